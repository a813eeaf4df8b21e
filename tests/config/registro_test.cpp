/*
 * Tests for Registro, a registry kept in a SQLite file: keys opened by handle under
 * HKEY_CURRENT_USER, typed values, groups of changes under Transaccion, and refusal of files that
 * are not a hive. Each test gets a fresh temporary directory, and SetUp opens the hive there, so
 * every test starts from a newly made hive. The fixture's helpers create, test and read keys from
 * HKEY_CURRENT_USER. Instantanea flattens the whole tree into one string, so a test can compare
 * the hive before and after an operation.
 */
#include "apoyo/bytes.h"
#include "apoyo/entorno.h"
#include "apoyo/pila_corta.h"
#include "apoyo/temporal.h"
#include "config/registro.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sys/stat.h>

using namespace telvimar;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;
namespace fs = std::filesystem;

namespace {

// Raw type numbers, so Crudo can build values with types and byte lengths that the typed
// constructors of ValorRegistro would not produce.
constexpr auto kSz = static_cast<std::uint32_t>(TipoRegistro::REG_SZ);
constexpr auto kBinario = static_cast<std::uint32_t>(TipoRegistro::REG_BINARY);

// Copies the bytes exactly, NULs included: Crudo(kSz, string_view("abc\0", 4)) stores four bytes,
// which a C string could not carry.
ValorRegistro Crudo(std::uint32_t tipo, std::string_view bytes)
{
    return {tipo, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

// Every key and value under a key, with types and bytes: two equal snapshots mean nothing changed.
void Recorre(Registro &registro, Clave clave, const std::string &ruta, std::string &salida)
{
    // The header holds the full path, so a value that moved to another key still changes the
    // snapshot.
    salida += "[" + ruta + "]\n";
    // Values come from the enumeration but are read again raw, because the text form alone would
    // hide a change of type or of trailing bytes.
    for (const auto &[nombre, texto] : registro.EnumerarValores(clave)) {
        ValorRegistro valor;
        registro.LeerValorCrudo(clave, nombre, valor);
        salida += nombre + "=" + std::to_string(valor.tipo) + ":" + std::string(valor.datos.begin(), valor.datos.end()) + "\n";
    }
    for (const auto &nombre : registro.EnumerarSubclaves(clave)) {
        Clave hija = 0;
        // Each child is opened from its parent's handle and closed after the recursion, so a walk
        // leaves no handles behind.
        registro.AbrirClave(clave, nombre, hija);
        Recorre(registro, hija, ruta + "\\" + nombre, salida);
        registro.CerrarClave(hija);
    }
}

std::string Instantanea(Registro &registro)
{
    std::string salida;
    // The walk starts at the predefined key itself, which needs no opening or closing.
    Recorre(registro, HKEY_CURRENT_USER, "HKEY_CURRENT_USER", salida);
    return salida;
}

// The hive lies two directories deep in a new temporary folder, so a successful SetUp shows that
// Abre makes the missing folders.
class RegistroPrueba : public ::testing::Test {
protected:
    void SetUp() override { registro = Abre(); }

    // EXPECT rather than ASSERT, so a test that opens a second connection still runs on after a
    // failure and gets a null pointer back.
    std::unique_ptr<Registro> Abre()
    {
        std::string error;
        auto abierto = Registro::Abre(archivo, error);
        EXPECT_TRUE(abierto) << error;
        return abierto;
    }
    // The handle stays open for the rest of the test; CrearClave makes every missing key along the
    // path.
    Clave Crea(std::string_view ruta)
    {
        Clave clave = 0;
        EXPECT_TRUE(registro->CrearClave(HKEY_CURRENT_USER, ruta, clave)) << ruta;
        return clave;
    }
    bool Existe(std::string_view ruta)
    {
        Clave clave = 0;
        // Existe closes the handle whatever the result, so repeated checks do not pile up handles.
        const bool existe = registro->AbrirClave(HKEY_CURRENT_USER, ruta, clave);
        registro->CerrarClave(clave);
        return existe;
    }
    std::string Lee(Clave clave, std::string_view nombre)
    {
        std::string texto;
        // The "<defecto>" default lets a test tell a missing value apart from an empty one.
        registro->LeerValor(clave, nombre, texto, "<defecto>");
        return texto;
    }

    prueba::DirectorioTemporal dir;
    fs::path archivo = dir / "config" / "telvimar" / "registro.sqlite";
    std::unique_ptr<Registro> registro;
};

// The six keys come back in alphabetical order. Every file next to the hive, such as its journal,
// must carry the hive's name and mode 0600, and no temporary file from the creation may be left
// behind.
TEST_F(RegistroPrueba, UnRegistroNuevoTraeLaClaveRaizConSusSeisClavesYSoloLoLeeSuDueno)
{
    Clave raiz = 0;
    ASSERT_TRUE(registro->AbrirClave(HKEY_CURRENT_USER, kRutaRaiz, raiz));
    EXPECT_THAT(registro->EnumerarSubclaves(raiz),
                ElementsAre("Conexiones", "General", "Inicio", "Pantalla", "Programas", "Tarifas"));
    for (const auto &entrada : fs::directory_iterator(archivo.parent_path())) {
        EXPECT_THAT(entrada.path().filename().string(), ::testing::StartsWith("registro.sqlite"));
        EXPECT_THAT(entrada.path().filename().string(), ::testing::Not(HasSubstr("nuevo"))) << "temporary left behind";
        struct stat datos {};
        ASSERT_EQ(::stat(entrada.path().c_str(), &datos), 0);
        EXPECT_EQ(datos.st_mode & 0777, 0600u) << entrada.path();
    }
}

// A non-empty TELVIMAR_REGISTRO wins. An empty one counts as unset. XDG_CONFIG_HOME is used only
// when absolute; otherwise HOME/.config is used, as in the fourth row.
TEST(RutaPorDefecto, SigueTelvimarRegistroLuegoXdgConfigHomeLuegoHome)
{
    struct Caso {
        const char *registro, *xdg, *home, *esperada;
    } casos[] = {
        {"/datos/mio.sqlite", "/cfg", "/home/ana", "/datos/mio.sqlite"},
        {nullptr, "/cfg", "/home/ana", "/cfg/telvimar/registro.sqlite"},
        {"", "/cfg", "/home/ana", "/cfg/telvimar/registro.sqlite"},
        {nullptr, "relativa/no/vale", "/home/ana", "/home/ana/.config/telvimar/registro.sqlite"},
        {nullptr, nullptr, "/home/ana", "/home/ana/.config/telvimar/registro.sqlite"},
    };
    for (const auto &caso : casos) {
        // The three guards live for one iteration, so each row sees only its own environment.
        const prueba::VariableEntorno registro{"TELVIMAR_REGISTRO", caso.registro};
        const prueba::VariableEntorno xdg{"XDG_CONFIG_HOME", caso.xdg};
        const prueba::VariableEntorno casa{"HOME", caso.home};
        EXPECT_EQ(Registro::RutaPorDefecto(), fs::path(caso.esperada));
    }
}

// LeerValor and the values of a key read at once (ValoresLeidos) give the same texts.
TEST_F(RegistroPrueba, LeerValorDaElTextoDeCadaTipoOElDefecto)
{
    // leido is what LeerValor returns; when it is false, texto must be the default.
    struct Caso {
        const char *caso;
        ValorRegistro valor;
        std::string texto;
        bool leido;
    } casos[] = {
        {"texto vacío", ValorRegistro::Texto(""), "", true},
        {"texto sin NUL", ValorRegistro::Texto("abc"), "abc", true},
        {"texto con NUL final", Crudo(kSz, std::string_view("abc\0", 4)), "abc", true},
        {"los mismos bytes como binario", Crudo(kBinario, std::string_view("abc\0", 4)), std::string("abc\0", 4), true},
        {"y otra vez como texto", Crudo(kSz, std::string_view("abc\0", 4)), "abc", true},
        {"texto con NUL en medio", Crudo(kSz, std::string_view("ab\0cd", 5)), "ab", true},
        {"dword", ValorRegistro::Dword(10), "10", true},
        {"dword con el bit alto", ValorRegistro::Dword(0xFFFFFFFFu), "-1", true},
        {"dword mínimo", ValorRegistro::Dword(0x80000000u), "-2147483648", true},
        {"binario", Crudo(kBinario, std::string_view("A\0B", 3)), std::string("A\0B", 3), true},
        {"REG_EXPAND_SZ", Crudo(2, "%HOME%"), "<defecto>", false},
        {"REG_MULTI_SZ", Crudo(7, std::string_view("a\0b\0\0", 5)), "<defecto>", false},
    };
    // Every case writes the same value "v", so each write replaces the type and bytes of the one
    // before. The fifth row checks that a value turned back from binary into text reads as text
    // again.
    const Clave clave = Crea("Lectura");
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The raw read must give back exactly the type and bytes that were written, with nothing
        // added or trimmed.
        ASSERT_TRUE(registro->EscribirValor(clave, "v", caso.valor));
        ValorRegistro crudo;
        ASSERT_TRUE(registro->LeerValorCrudo(clave, "v", crudo));
        EXPECT_EQ(crudo, caso.valor);
        // Set beforehand so the test sees that LeerValor always overwrites texto, with the default
        // when it fails.
        std::string texto = "basura";
        EXPECT_EQ(registro->LeerValor(clave, "v", texto, "<defecto>"), caso.leido);
        EXPECT_EQ(texto, caso.texto);
        // Looking up "V" rather than "v" checks that ValoresLeidos finds names whatever their
        // case.
        EXPECT_EQ(ValoresLeidos(*registro, clave).Texto("V", "<defecto>"), caso.texto) << "by name, any case";
    }

    std::string texto;
    EXPECT_FALSE(registro->LeerValor(clave, "NoExiste", texto, "d1"));
    EXPECT_EQ(texto, "d1");
    // Handle 0 is never an open key, so the read fails and gives the default.
    EXPECT_FALSE(registro->LeerValor(0, "v", texto, "d2"));
    EXPECT_EQ(texto, "d2");
    EXPECT_EQ(ValoresLeidos(*registro, clave).Texto("NoExiste", "d1"), "d1");
    EXPECT_EQ(ValoresLeidos(*registro, 0).Texto("v", "d2"), "d2");
}

// EscribirTexto adds a terminating NUL ("abc" takes 4 bytes, "ab\0cd" takes 6), and EscribirValor
// with a string stores none. Both read the same, and the reading stops at the first NUL, so
// "ab\0cd" reads as "ab".
TEST_F(RegistroPrueba, LasDosFormasDeTextoOcupanDistintoYSeLeenIgual)
{
    const Clave clave = Crea("Formas");
    ASSERT_TRUE(registro->EscribirTexto(clave, "ConNulo", "abc"));
    ASSERT_TRUE(registro->EscribirValor(clave, "SinNulo", "abc"));
    ASSERT_TRUE(registro->EscribirTexto(clave, "NuloEnMedio", std::string_view("ab\0cd", 5)));
    ValorRegistro con, sin, medio;
    ASSERT_TRUE(registro->LeerValorCrudo(clave, "ConNulo", con));
    ASSERT_TRUE(registro->LeerValorCrudo(clave, "SinNulo", sin));
    ASSERT_TRUE(registro->LeerValorCrudo(clave, "NuloEnMedio", medio));
    EXPECT_EQ(con, Crudo(kSz, std::string_view("abc\0", 4)));
    EXPECT_EQ(sin, Crudo(kSz, "abc"));
    EXPECT_EQ(medio, Crudo(kSz, std::string_view("ab\0cd\0", 6)));
    EXPECT_EQ(Lee(clave, "ConNulo"), "abc");
    EXPECT_EQ(Lee(clave, "SinNulo"), "abc");
    EXPECT_EQ(Lee(clave, "NuloEnMedio"), "ab");
    EXPECT_THAT(registro->EnumerarValores(clave),
                ElementsAre(Pair("ConNulo", "abc"), Pair("SinNulo", "abc"), Pair("NuloEnMedio", "ab")));
}

// Each failing operation must leave the snapshot unchanged. The cases are: bad paths, handle 0 or
// never-opened handles, another predefined root, a dword of 3 bytes, and removals of names that
// are not there.
TEST_F(RegistroPrueba, LasOperacionesQueFallanNoTocanElRegistro)
{
    const Clave clave = Crea("Existente\\Hija");
    ASSERT_TRUE(registro->EscribirTexto(clave, "Valor", "1"));
    const std::string antes = Instantanea(*registro);
    Clave nueva = 12345;
    struct Caso {
        const char *caso;
        std::function<bool()> operacion;
        bool abre;
    } casos[] = {
        {"CrearClave con ruta vacía", [&] { return registro->CrearClave(clave, "", nueva); }, true},
        {"CrearClave con ruta de solo separador", [&] { return registro->CrearClave(clave, "\\", nueva); }, true},
        {"CrearClave con separador inicial", [&] { return registro->CrearClave(clave, "\\X", nueva); }, true},
        {"CrearClave con nombre vacío en medio", [&] { return registro->CrearClave(clave, "X\\\\Y", nueva); }, true},
        {"CrearClave desde la clave 0", [&] { return registro->CrearClave(0, "X", nueva); }, true},
        {"CrearClave desde una clave no abierta", [&] { return registro->CrearClave(777, "X", nueva); }, true},
        {"AbrirClave que no existe", [&] { return registro->AbrirClave(HKEY_CURRENT_USER, "No\\Existe", nueva); }, true},
        {"AbrirClave desde la clave 0", [&] { return registro->AbrirClave(0, "", nueva); }, true},
        {"AbrirClave de otra clave predefinida", [&] { return registro->AbrirClave(0x80000002u, "", nueva); }, true},
        {"EscribirTexto en la clave 0", [&] { return registro->EscribirTexto(0, "V", "x"); }, false},
        {"EscribirValor en la clave 0", [&] { return registro->EscribirValor(0, "V", "x"); }, false},
        {"EscribirValor dword de 3 bytes", [&] { return registro->EscribirValor(clave, "V", Crudo(4, "abc")); }, false},
        {"BorrarClave que no existe", [&] { return registro->BorrarClave(clave, "NoExiste"); }, false},
        {"BorrarClave sin nombre", [&] { return registro->BorrarClave(clave, ""); }, false},
        {"BorrarValor que no existe", [&] { return registro->BorrarValor(clave, "NoExiste"); }, false},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Reset before every case, so a failed open has to write 0 itself rather than leaving a
        // previous result.
        nueva = 12345;
        EXPECT_FALSE(caso.operacion());
        EXPECT_EQ(Instantanea(*registro), antes);
        if (caso.abre) {
            EXPECT_EQ(nueva, 0u) << "a failed open leaves no handle";
        }
    }
}

// AbrirClave never creates. CrearClave accepts a trailing separator and makes each key along the
// path.
TEST_F(RegistroPrueba, CrearClaveCreaLaRutaEnteraYAbrirClaveNuncaCrea)
{
    Clave clave = 0;
    EXPECT_FALSE(registro->AbrirClave(HKEY_CURRENT_USER, "Uno\\Dos", clave));
    EXPECT_FALSE(Existe("Uno"));

    ASSERT_TRUE(registro->CrearClave(HKEY_CURRENT_USER, "Uno\\Dos\\Tres\\", clave));
    ASSERT_TRUE(registro->EscribirTexto(clave, "V", "3"));
    EXPECT_TRUE(Existe("Uno"));
    EXPECT_TRUE(Existe("Uno\\Dos"));

    Clave otra = 0, mismo = 0;
    // Opening an existing key again gives a new handle. The handles are independent: closing one
    // leaves the other working, and a closed handle reads only defaults.
    ASSERT_TRUE(registro->CrearClave(HKEY_CURRENT_USER, "Uno\\Dos\\Tres", otra)) << "an existing key opens";
    EXPECT_NE(otra, clave);
    EXPECT_EQ(Lee(otra, "V"), "3");
    ASSERT_TRUE(registro->AbrirClave(otra, "", mismo)) << "an empty path opens the key itself";
    EXPECT_EQ(Lee(mismo, "V"), "3");
    registro->CerrarClave(mismo);
    EXPECT_EQ(Lee(otra, "V"), "3") << "closing one handle leaves the other open";
    registro->CerrarClave(otra);
    EXPECT_EQ(Lee(otra, "V"), "<defecto>");
}

// Removal matches names whatever their case and takes the whole branch. Its siblings stay.
TEST_F(RegistroPrueba, BorrarClaveQuitaLaRamaEnteraYSusAsasDejanDeFuncionar)
{
    Clave hoja = Crea("Tarifas\\Normal\\LAV");
    const Clave tarifa = Crea("Tarifas\\Normal");
    ASSERT_TRUE(registro->EscribirValor(hoja, "1", "0;86400;2;180000;0;65280"));
    ASSERT_TRUE(registro->EscribirTexto(tarifa, "Nombre", "Normal"));
    Crea("Tarifas\\Otra");

    ASSERT_TRUE(registro->BorrarClave(HKEY_CURRENT_USER, "tarifas\\NORMAL"));
    EXPECT_FALSE(Existe("Tarifas\\Normal"));
    EXPECT_FALSE(Existe("Tarifas\\Normal\\LAV"));
    EXPECT_TRUE(Existe("Tarifas\\Otra"));
    EXPECT_FALSE(registro->BorrarClave(HKEY_CURRENT_USER, "Tarifas\\Normal")) << "already gone";

    // A key of the same name made afterwards is another key: the old handles stay dead.
    Crea("Tarifas\\Normal\\LAV");
    Clave nueva = 0;
    std::string texto;
    EXPECT_FALSE(registro->LeerValor(hoja, "1", texto, ""));
    EXPECT_FALSE(registro->EscribirTexto(hoja, "1", "x"));
    EXPECT_FALSE(registro->EscribirValor(tarifa, "Nombre", "x"));
    EXPECT_FALSE(registro->BorrarValor(tarifa, "Nombre"));
    EXPECT_FALSE(registro->CrearClave(tarifa, "LAV", nueva));
    EXPECT_FALSE(registro->AbrirClave(tarifa, "", nueva));
    EXPECT_FALSE(registro->AbrirClave(tarifa, "LAV", nueva));
    EXPECT_FALSE(registro->BorrarClave(tarifa, "LAV"));
    EXPECT_TRUE(registro->EnumerarSubclaves(tarifa).empty());
    EXPECT_TRUE(registro->EnumerarValores(hoja).empty());
    EXPECT_TRUE(Existe("Tarifas\\Normal\\LAV"));
}

// Depths on both sides of the 1000-level limit, and far past it, show that removal does not rely
// on a single cascade.
TEST_F(RegistroPrueba, BorrarClaveQuitaRamasDeCualquierProfundidad)
{
    // SQLite stops nested foreign-key cascades at 1000 levels.
    for (const std::size_t niveles : {1u, 999u, 1001u, 5000u}) {
        SCOPED_TRACE(niveles);
        const std::string honda = "Honda\\" + prueba::RutaAnidada(niveles);
        ASSERT_TRUE(registro->EscribirTexto(Crea(honda), "Fondo", "x"));
        // A second child of Honda makes the removal take more than the single deep chain.
        ASSERT_TRUE(registro->EscribirTexto(Crea("Honda\\k"), "Arriba", "x"));
        {
            // Undone inside a group that is not confirmed, as any other operation.
            Transaccion sinConfirmar(*registro);
            EXPECT_TRUE(registro->BorrarClave(HKEY_CURRENT_USER, "Honda"));
        }
        // The Transaccion was destroyed without Confirma, so the removal was undone and the
        // deepest key is back.
        EXPECT_TRUE(Existe(honda));

        EXPECT_TRUE(registro->BorrarClave(HKEY_CURRENT_USER, "Honda"));
        EXPECT_FALSE(Existe("Honda"));
        // Crea makes Honda again, empty. That is why the removal after it succeeds and leaves the
        // next depth a clean start.
        EXPECT_TRUE(registro->EnumerarSubclaves(Crea("Honda")).empty());
        EXPECT_TRUE(registro->BorrarClave(HKEY_CURRENT_USER, "Honda"));
    }
}

// Case folding covers letters beyond ASCII (ñ/Ñ, ú/Ú, á/Á, ç/Ç), but accented and plain letters
// stay distinct: "Año" and "Ano" are two keys.
TEST_F(RegistroPrueba, LosNombresSeComparanSinDistinguirMayusculasYConservanLasDeCreacion)
{
    struct Caso {
        const char *creado, *buscado;
        bool mismo;
    } casos[] = {
        {"AñadirIVA", "AÑADIRiva", true},
        {"Ñandú", "ñANDÚ", true},
        {"árbol", "ÁRBOL", true},
        {"GuardarContraseñas", "guardarcontraseÑas", true},
        {"Ça", "çA", true},
        {"Año", "Ano", false},
        {"Calle", "Callé", false},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(caso.creado) + " / " + caso.buscado);
        Clave padre = Crea("Nombres");
        Clave creada = 0, buscada = 0;
        ASSERT_TRUE(registro->CrearClave(padre, caso.creado, creada));
        EXPECT_EQ(registro->AbrirClave(padre, caso.buscado, buscada), caso.mismo);
        registro->CerrarClave(buscada);
        // Creating under the other spelling opens the existing key when the names match, and the
        // listing keeps the spelling it was created with.
        ASSERT_TRUE(registro->CrearClave(padre, caso.buscado, buscada));
        if (caso.mismo)
            EXPECT_THAT(registro->EnumerarSubclaves(padre), ElementsAre(caso.creado));
        else
            EXPECT_EQ(registro->EnumerarSubclaves(padre).size(), 2u);

        ASSERT_TRUE(registro->EscribirTexto(creada, caso.creado, "1"));
        // Writing under the other spelling replaces the value but keeps its first name.
        // BorrarValor also matches names whatever their case.
        ASSERT_TRUE(registro->EscribirValor(creada, caso.buscado, "2"));
        if (caso.mismo)
            EXPECT_THAT(registro->EnumerarValores(creada), ElementsAre(Pair(caso.creado, "2")));
        else
            EXPECT_THAT(registro->EnumerarValores(creada), ElementsAre(Pair(caso.creado, "1"), Pair(caso.buscado, "2")));
        EXPECT_TRUE(registro->BorrarValor(creada, caso.buscado));
        EXPECT_EQ(registro->EnumerarValores(creada).size(), caso.mismo ? 0u : 1u);
        // The branch is removed after each case, so the cases do not mix.
        ASSERT_TRUE(registro->BorrarClave(HKEY_CURRENT_USER, "Nombres"));
    }
}

// Subkeys compare by their upper-case form, so "a1" comes before "A_" ('1' is below '_'), and
// accented or non-ASCII letters sort after "Zeta". Values keep the order they were written in.
TEST_F(RegistroPrueba, LasSubclavesSeListanEnOrdenAlfabeticoYLosValoresEnElDeCreacion)
{
    const Clave clave = Crea("Orden");
    Clave hija = 0;
    EXPECT_TRUE(registro->EnumerarSubclaves(clave).empty());
    EXPECT_TRUE(registro->EnumerarValores(clave).empty());
    for (const char *nombre : {"b", "Ñu", "a", "Zeta", "ábaco", "C", "nube", "a1", "A_"})
        ASSERT_TRUE(registro->CrearClave(clave, nombre, hija));
    // As the registry lists them: by the upper-case form, character by character.
    EXPECT_THAT(registro->EnumerarSubclaves(clave),
                ElementsAre("a", "a1", "A_", "b", "C", "nube", "Zeta", "ábaco", "Ñu"));

    for (const char *nombre : {"uno", "dos", "tres", "cuatro"})
        ASSERT_TRUE(registro->EscribirValor(clave, nombre, nombre));
    // Rewriting "UNO" keeps the slot and the name "uno". Removing "dos" and writing it again moves
    // it to the end.
    ASSERT_TRUE(registro->EscribirTexto(clave, "UNO", "otra vez"));
    ASSERT_TRUE(registro->BorrarValor(clave, "dos"));
    // Its enumerated text is "AB", not the decimal form LeerValor gives for a dword.
    ASSERT_TRUE(registro->EscribirValor(clave, "dos", ValorRegistro::Dword(0x4241)));
    // The empty name is a value like any other and is listed in its creation order.
    ASSERT_TRUE(registro->EscribirValor(clave, "", "por defecto"));
    EXPECT_THAT(registro->EnumerarValores(clave),
                ElementsAre(Pair("uno", "otra vez"), Pair("tres", "tres"), Pair("cuatro", "cuatro"), Pair("dos", "AB"),
                            Pair("", "por defecto")));
}

// Every case must leave the hive as it was, both for this connection and for a newly opened one.
TEST_F(RegistroPrueba, UnaTransaccionSinConfirmarNoDejaNada)
{
    Clave conexiones = 0;
    ASSERT_TRUE(registro->AbrirClave(HKEY_CURRENT_USER, std::string(kRutaRaiz) + "\\Conexiones", conexiones));
    ASSERT_TRUE(registro->EscribirTexto(conexiones, "Ultima", "Casa"));
    const std::string antes = Instantanea(*registro);

    struct Caso {
        const char *caso;
        bool anidada;
    } casos[] = {{"el grupo se abandona", false}, {"un grupo interior se abandona", true}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        {
            Transaccion exterior(*registro);
            Clave nueva = 0;
            ASSERT_TRUE(registro->CrearClave(conexiones, "Trabajo\\Sub", nueva));
            ASSERT_TRUE(registro->EscribirValor(nueva, "Gasto", "12"));
            ASSERT_TRUE(registro->EscribirTexto(conexiones, "Ultima", "Trabajo"));
            // Inside the group, reads on the same connection already see the uncommitted writes.
            EXPECT_EQ(Lee(conexiones, "Ultima"), "Trabajo") << "the group sees its own writes";
            if (caso.anidada) {
                {
                    // Abandoning an inner group spoils the outer one: later writes fail and
                    // Confirma returns false, so none of the outer group's changes stay.
                    Transaccion interior(*registro);
                    ASSERT_TRUE(registro->BorrarValor(conexiones, "Ultima"));
                }
                EXPECT_FALSE(registro->EscribirTexto(conexiones, "Tarde", "1")) << "the group is lost";
                EXPECT_FALSE(exterior.Confirma());
            }
        }
        EXPECT_EQ(Instantanea(*registro), antes);
        EXPECT_EQ(Instantanea(*Abre()), antes);
    }
}

// The inner Confirma only joins its changes to the outer group. The second connection sees nothing
// until the outer group is confirmed.
TEST_F(RegistroPrueba, UnaTransaccionConfirmadaLlegaEnteraAOtraConexion)
{
    auto otra = Abre();
    Clave clave = 0;
    {
        Transaccion exterior(*registro);
        ASSERT_TRUE(registro->CrearClave(HKEY_CURRENT_USER, "Grupo", clave));
        {
            Transaccion interior(*registro);
            ASSERT_TRUE(registro->EscribirTexto(clave, "A", "1"));
            EXPECT_TRUE(interior.Confirma());
        }
        // A failed operation inside the group changes nothing and does not spoil the group.
        Clave muerta = 0;
        // The empty name between separators makes this fail without spoiling the group, so "B"
        // still lands.
        EXPECT_FALSE(registro->CrearClave(clave, "X\\\\Y", muerta));
        ASSERT_TRUE(registro->EscribirTexto(clave, "B", "2"));
        Clave vista = 0;
        EXPECT_FALSE(otra->AbrirClave(HKEY_CURRENT_USER, "Grupo", vista)) << "not before the commit";
        EXPECT_TRUE(exterior.Confirma());
    }
    Clave vista = 0;
    ASSERT_TRUE(otra->AbrirClave(HKEY_CURRENT_USER, "Grupo", vista));
    EXPECT_THAT(otra->EnumerarValores(vista), ElementsAre(Pair("A", "1"), Pair("B", "2")));
}

// Removing Software takes the root key with it. Reopening the hive does not bring the default keys
// back.
TEST_F(RegistroPrueba, UnRegistroSinLaClaveRaizSeQuedaComoEsta)
{
    ASSERT_TRUE(registro->BorrarClave(HKEY_CURRENT_USER, "Software"));
    registro.reset();
    registro = Abre();
    ASSERT_TRUE(registro);
    EXPECT_FALSE(Existe("Software"));
    EXPECT_FALSE(Existe(kRutaRaiz));
}

// Each rejected file must stay byte for byte the same, with no other file created beside it. The
// message names the path and the reason.
TEST(RegistroArchivoAjeno, SeRechazaConUnMensajeYNoSeToca)
{
    prueba::DirectorioTemporal dir;
    // A real hive with its second page overwritten, for the damaged case.
    std::string danado;
    {
        const auto modelo = dir / "modelo.sqlite";
        std::string error;
        ASSERT_TRUE(Registro::Abre(modelo, error)) << error;
        danado = prueba::LeeBytes(modelo);
        // At least three 4096-byte blocks, so that overwriting the second one leaves a file that
        // still starts as SQLite.
        ASSERT_GE(danado.size(), 3 * 4096u);
        std::fill(danado.begin() + 4096, danado.begin() + 2 * 4096, '\xA5');
    }
    // Another program's database.
    std::string ajena;
    {
        const auto otra = dir / "otra.sqlite";
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(otra.c_str(), &db), SQLITE_OK);
        // A valid SQLite database with a table of its own, for the "otra base de datos" case.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE agenda(nombre TEXT); INSERT INTO agenda VALUES ('Ana');", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        ajena = prueba::LeeBytes(otra);
    }
    struct Caso {
        const char *caso;
        std::string bytes;
        const char *motivo;
    } casos[] = {
        {"texto", "[General]\nDir=/home\n", "no es una base de datos SQLite"},
        {"binario corto", std::string("\x00\x01\x02", 3), "no es una base de datos SQLite"},
        {"vacío", "", "no es un registro de Telvimar"},
        {"otra base de datos", ajena, "no es un registro de Telvimar"},
        {"dañado", danado, "dañado"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        prueba::DirectorioTemporal propio;
        const auto archivo = propio / "registro.sqlite";
        prueba::EscribeBytes(archivo, caso.bytes);
        std::string error;
        EXPECT_FALSE(Registro::Abre(archivo, error));
        EXPECT_THAT(error, HasSubstr(archivo.string()));
        EXPECT_THAT(error, HasSubstr(caso.motivo));
        EXPECT_EQ(prueba::LeeBytes(archivo), caso.bytes);
        // Exactly one entry: no journal, shared-memory or temporary file was created by the failed
        // opening.
        EXPECT_EQ(std::distance(fs::directory_iterator(propio.Ruta()), fs::directory_iterator()), 1);
    }

    std::string error;
    // A directory path is refused too, and the message names it.
    EXPECT_FALSE(Registro::Abre(dir.Ruta(), error)) << "a folder";
    EXPECT_THAT(error, HasSubstr(dir.Ruta().string()));
}

} // namespace
