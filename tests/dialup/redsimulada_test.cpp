/*
 * Tests the simulated dial-up network through the RedPrueba fixture: each test adds phonebook
 * entries with Nueva, dials with Marca or red.Marca, sets the time with En and checks what the
 * status, enumeration, projection, phonebook and dialog calls return. VeEn joins a status read and
 * a connection enumeration into one check, so every timing test also asserts that the two agree.
 * Later tests inspect the files in red.Carpeta(): the password file's mode, that the secret
 * appears in no other file, and that a damaged phonebook is reported and left as it was.
 * EditorGuionado is installed with FijaEditor to play scripted answers to the entry dialog.
 */
#include "apoyo/bytes.h"
#include "red_prueba.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>

using namespace telvimar;
using namespace telvimar::prueba;
using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

namespace {

class RedSimuladaPrueba : public RedPrueba {
protected:
    // The state, error and whether it is still listed, at `ms` after the dial.
    struct Visto {
        // False when the status call rejected the handle; estado and error are then zero whatever
        // the connection last showed, so callers test listada first.
        bool listada;
        std::uint32_t estado;
        std::uint32_t error;
    };
    // Sets the time, then reads the status and enumerates up to 256 connections: the handle must
    // be listed exactly when the status call succeeds, and the only failure accepted is
    // kRasHandleNoValido.
    Visto VeEn(HandleRAS h, std::int64_t ms)
    {
        En(ms);
        EstadoConexionRAS e;
        const std::uint32_t r = red.LeeEstadoConexion(h, e);
        std::vector<RegistroConexionRAS> lista;
        // 256 is room enough for every connection these tests open; a smaller limit than the count
        // gives kRasBufferPequeno, as the enumeration test shows.
        EXPECT_EQ(red.EnumeraConexiones(256, lista), kRasCorrecto);
        const bool enumerada =
            std::any_of(lista.begin(), lista.end(), [&](const RegistroConexionRAS &c) { return c.handle == h; });
        EXPECT_EQ(r == kRasCorrecto, enumerada) << "status and enumeration disagree at " << ms;
        if (r != kRasCorrecto) {
            EXPECT_EQ(r, kRasHandleNoValido);
            return {false, 0, 0};
        }
        return {true, e.estado, e.error};
    }
};

// An entry with no failure code reaches kRasEstadoConectado at 6000 ms and stays there, with error
// zero at every sampled moment.
TEST_F(RedSimuladaPrueba, UnaLlamadaPasaPorCadaEstadoEnSuMomento)
{
    Nueva("Infovia");
    const HandleRAS h = Marca("Infovia");
    ASSERT_NE(h, 0u);
    // Each pair is a moment in ms and the state expected then, so the boundaries are exact: 249 ms
    // is still state 0 and 250 is the first of state 1; the last pair checks the call is still
    // connected an hour later.
    const std::pair<int, std::uint32_t> casos[] = {
        {0, 0},     {249, 0},   {250, 1},  {500, 2},  {2499, 2},  {2500, 3},
        {2750, 4},  {2999, 4},  {3000, 5}, {5000, 14}, {5500, 18}, {5999, 18},
        {6000, kRasEstadoConectado},       {3'600'000, kRasEstadoConectado},
    };
    for (const auto &[ms, estado] : casos) {
        const Visto v = VeEn(h, ms);
        EXPECT_TRUE(v.listada) << ms;
        EXPECT_EQ(v.estado, estado) << ms;
        EXPECT_EQ(v.error, 0u) << ms;
    }
    // The device fields are read once the call is connected, at the last time VeEn set.
    EstadoConexionRAS e;
    ASSERT_EQ(red.LeeEstadoConexion(h, e), kRasCorrecto);
    EXPECT_EQ(e.nombreDispositivo, "Módem estándar");
    EXPECT_EQ(e.tipoDispositivo, "modem");
}

// A failing entry stops in the state where it fails, with the code in the error field, and
// is gone a moment later as the line is released.
TEST_F(RedSimuladaPrueba, LasFallasSeVenEnElCampoDeErrorYLuegoLaConexionDesaparece)
{
    struct Caso {
        std::uint32_t falla;
        int msFalla;
        std::uint32_t estado;
    };
    const Caso casos[] = {{kRasModemNoResponde, 2000, 2}, {676, 2000, 2}, {kRasAutentificacionFallida, 4000, 5}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.falla);
        // Each case adds its own entry named from its code, for example "Falla676".
        const std::string nombre = "Falla" + std::to_string(caso.falla);
        Nueva(nombre, "0909", caso.falla);
        // Sets the time back to 0 before dialing, since the previous case left it at msFalla +
        // kMsHastaLiberar; the VeEn times below count from here.
        En(0);
        const HandleRAS h = Marca(nombre);
        // The failure shows at exactly msFalla: one ms earlier the error field is still 0.
        Visto v = VeEn(h, caso.msFalla - 1);
        EXPECT_EQ(v.error, 0u);
        v = VeEn(h, caso.msFalla);
        EXPECT_EQ(v.estado, caso.estado);
        EXPECT_EQ(v.error, caso.falla);
        // The failed call stays listed with its code for kMsHastaLiberar ms counted from the
        // failure, not the dial: a failure at 2000 ms is last seen at 2000 + kMsHastaLiberar - 1.
        v = VeEn(h, caso.msFalla + RedSimulada::kMsHastaLiberar - 1);
        EXPECT_TRUE(v.listada);
        EXPECT_EQ(v.error, caso.falla);
        EXPECT_FALSE(VeEn(h, caso.msFalla + RedSimulada::kMsHastaLiberar).listada);
    }
}

// Corta does not remove a call at once: it shows kRasEstadoDesconectado with
// kRasPuertoDesconectado, then disappears.
TEST_F(RedSimuladaPrueba, CortarLaLineaLaMuestraDesconectadaUnMomentoYLuegoNada)
{
    Nueva("Infovia");
    Nueva("Otra");
    const HandleRAS conectada = Marca("Infovia");
    const HandleRAS marcando = Marca("Otra");
    En(10'000);
    ASSERT_EQ(red.Corta(conectada), kRasCorrecto);
    En(10'500);
    EXPECT_EQ(red.Corta(marcando), kRasCorrecto) << "a line drops while dialing too";
    for (const HandleRAS h : {conectada, marcando}) {
        Visto v = VeEn(h, 10'500);
        EXPECT_EQ(v.estado, kRasEstadoDesconectado);
        EXPECT_EQ(v.error, kRasPuertoDesconectado);
    }
    // Dropped at 10 000 ms, the line is still listed at 12 999 and gone at 13 000.
    EXPECT_TRUE(VeEn(conectada, 12'999).listada);
    EXPECT_FALSE(VeEn(conectada, 13'000).listada);
    // Once gone, the handle is unknown, so a second Corta fails.
    EXPECT_EQ(red.Corta(conectada), kRasHandleNoValido);
}

// Unlike Corta, Cuelga leaves no lingering disconnected state: the handle is invalid right away,
// and the next dial gets a new one.
TEST_F(RedSimuladaPrueba, ColgarQuitaLaConexionAlMomento)
{
    Nueva("Infovia");
    const HandleRAS h = Marca("Infovia");
    EXPECT_EQ(red.Cuelga(h), kRasCorrecto);
    EXPECT_FALSE(VeEn(h, 0).listada);
    EXPECT_EQ(red.Cuelga(h), kRasHandleNoValido);
    EXPECT_NE(Marca("Infovia"), h) << "a handle is never given twice";
}

TEST_F(RedSimuladaPrueba, MarcarDaElErrorQueDariaElServicio)
{
    Nueva("Infovia", "0909");
    HandleRAS h = 0;
    ParametrosMarcadoRAS p;
    p.entrada = "Nadie";
    // An unknown entry fails and leaves the handle output at 0.
    EXPECT_EQ(red.Marca(p, false, h), kRasEntradaNoEncontrada);
    EXPECT_EQ(h, 0u);

    const HandleRAS primera = Marca("Infovia");
    p.entrada = "Infovia";
    // A second dial of an entry whose call is still listed is refused.
    EXPECT_EQ(red.Marca(p, false, h), kRasPuertoAbierto) << "the entry is in a call already";
    ASSERT_EQ(red.Corta(primera), kRasCorrecto);
    // Corta frees the entry at once even though the dropped call stays listed for a while.
    EXPECT_EQ(red.Marca(p, false, h), kRasCorrecto) << "a dropped line frees the entry";

    // Without an entry, the bare number is dialed: what the line-service codes do.
    p = {};
    p.numero = "*43#";
    EXPECT_EQ(red.Marca(p, false, h), kRasCorrecto);
    std::vector<ConexionSimulada> conexiones;
    ASSERT_EQ(red.LeeConexiones(conexiones), kRasCorrecto);
    // Three connections: the dropped Infovia call still lingering, its redial, and the bare
    // number.
    ASSERT_EQ(conexiones.size(), 3u);
    EXPECT_EQ(conexiones[2].entrada, "");
    EXPECT_EQ(conexiones[2].numero, "*43#");
}

// With the true flag Marca returns the call's outcome: the handle is already connected for a good
// entry, and a bad entry's failure code is Marca's own result.
TEST_F(RedSimuladaPrueba, UnaLlamadaSincronaVuelveTerminada)
{
    Nueva("Infovia");
    Nueva("Mala", "0909", kRasModemNoResponde);
    ParametrosMarcadoRAS p;
    p.entrada = "Infovia";
    HandleRAS h = 0;
    ASSERT_EQ(red.Marca(p, true, h), kRasCorrecto);
    EstadoConexionRAS e;
    ASSERT_EQ(red.LeeEstadoConexion(h, e), kRasCorrecto);
    EXPECT_EQ(e.estado, kRasEstadoConectado);

    p.entrada = "Mala";
    h = 0;
    EXPECT_EQ(red.Marca(p, true, h), kRasModemNoResponde);
    EXPECT_NE(h, 0u) << "the handle comes back with the failure, to be hung up";
}

// A limit below the item count gives kRasBufferPequeno; a limit equal to it suffices, and items
// come back in the order they were made.
TEST_F(RedSimuladaPrueba, LasEnumeracionesDan603CuandoNoCabenEnElBuffer)
{
    for (const char *n : {"A", "B", "C"}) {
        Nueva(n);
        Marca(n);
    }
    std::vector<std::string> entradas;
    std::vector<RegistroConexionRAS> conexiones;
    EXPECT_EQ(red.EnumeraEntradas(2, entradas), kRasBufferPequeno);
    EXPECT_EQ(red.EnumeraConexiones(2, conexiones), kRasBufferPequeno);
    EXPECT_EQ(red.EnumeraEntradas(3, entradas), kRasCorrecto);
    EXPECT_EQ(entradas, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(red.EnumeraConexiones(3, conexiones), kRasCorrecto);
    ASSERT_EQ(conexiones.size(), 3u);
    EXPECT_EQ(conexiones[1].entrada, "B");
}

// Projection data is given only once connected (6000 ms here) and only for IP; other protocols
// report not configured.
TEST_F(RedSimuladaPrueba, SoloLaProyeccionIPYSoloConLaConexionHecha)
{
    Nueva("Infovia");
    const HandleRAS h = Marca("Infovia");
    DatosProyeccionRAS d;
    En(5999);
    EXPECT_EQ(red.LeeProyeccion(h, ProyeccionRAS::IP, d), kRasProyeccionIncompleta);
    En(6000);
    ASSERT_EQ(red.LeeProyeccion(h, ProyeccionRAS::IP, d), kRasCorrecto);
    EXPECT_THAT(d.direccion, ::testing::StartsWith("10.64."));
    for (const auto tipo : {ProyeccionRAS::AMB, ProyeccionRAS::NetBEUI, ProyeccionRAS::IPX})
        EXPECT_EQ(red.LeeProyeccion(h, tipo, d), kRasProtocoloNoConfigurado);
    // h + 1 is expected to be invalid, as h is the only handle dialed.
    EXPECT_EQ(red.LeeProyeccion(h + 1, ProyeccionRAS::IP, d), kRasHandleNoValido);
}

// The secret holds a tab, a percent sequence and a newline, so whatever encoding the password file
// uses must round-trip them exactly.
TEST_F(RedSimuladaPrueba, LaContrasenaSoloVaAUnArchivoQueSoloLeeElUsuario)
{
    Nueva("Infovia", "0909", 0, "ana");
    const std::string secreta = "s3creta\t%0A\nfin";
    ParametrosMarcadoRAS p;
    p.entrada = "Infovia";
    p.usuario = "ana";
    p.contrasena = secreta;
    ASSERT_EQ(red.GuardaParametrosMarcado(p, false), kRasCorrecto);

    const fs::path carpeta = red.Carpeta();
    struct stat st {};
    ASSERT_EQ(::stat((carpeta / "contrasenas").c_str(), &st), 0);
    // The password file must be readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (const char *otro : {"agenda", "conexiones"})
        EXPECT_THAT(prueba::LeeBytes(carpeta / otro), Not(HasSubstr("s3creta"))) << otro;
    // A name starting with a dot counts as a leftover temporary file.
    for (const auto &e : fs::directory_iterator(carpeta))
        EXPECT_THAT(e.path().filename().string(), Not(::testing::StartsWith("."))) << "temporary left behind";

    ParametrosMarcadoRAS leidos;
    leidos.entrada = "Infovia";
    bool devuelta = false;
    ASSERT_EQ(red.LeeParametrosMarcado(leidos, devuelta), kRasCorrecto);
    EXPECT_TRUE(devuelta);
    EXPECT_EQ(leidos.contrasena, secreta);
    EXPECT_EQ(leidos.numero, "0909");

    // Saving with the second argument true drops the stored password: the read then reports none
    // returned and an empty string.
    ASSERT_EQ(red.GuardaParametrosMarcado(p, true), kRasCorrecto);
    ASSERT_EQ(red.LeeParametrosMarcado(leidos, devuelta), kRasCorrecto);
    EXPECT_FALSE(devuelta);
    EXPECT_EQ(leidos.contrasena, "");
}

// A third line without its fields makes the phonebook unreadable; the detail names the line and
// path, and AgregaEntrada refuses to write, checked by comparing the file's bytes before and
// after.
TEST_F(RedSimuladaPrueba, UnArchivoEstropeadoSeSenalaYNoSeSobrescribe)
{
    Nueva("Infovia");
    const fs::path agenda = red.Carpeta() / "agenda";
    {
        std::ofstream out(agenda, std::ios::app);
        out << "media línea sin sus campos\n";
    }
    const std::string antes = prueba::LeeBytes(agenda);
    std::vector<std::string> nombres;
    EXPECT_EQ(red.EnumeraEntradas(256, nombres), kRasAgendaIlegible);
    EXPECT_THAT(red.Detalle(), HasSubstr("línea 3"));
    EXPECT_THAT(red.Detalle(), HasSubstr(agenda.string()));
    EntradaSimulada e;
    e.nombre = "Otra";
    e.numero = "1";
    EXPECT_EQ(red.AgregaEntrada(e), kRasAgendaIlegible);
    EXPECT_EQ(prueba::LeeBytes(agenda), antes);
}

TEST_F(RedSimuladaPrueba, LasEntradasNuevasSeValidan)
{
    struct Caso {
        std::string nombre, numero;
        std::uint32_t falla;
        std::uint32_t resultado;
    };
    // Rejected: an empty name, a 257-character name, an empty number and falla 999. A tab in a
    // name is allowed, and names compare by case, so repeating a name gives kRasYaExiste but its
    // upper-case form is new.
    const Caso casos[] = {
        {"", "1", 0, kRasParametroIncorrecto},
        {std::string(257, 'x'), "1", 0, kRasParametroIncorrecto},
        {"Sin número", "", 0, kRasParametroIncorrecto},
        {"Falla rara", "1", 999, kRasParametroIncorrecto},
        {"Tab\tuladora", "1", 0, kRasCorrecto},
        {"Tab\tuladora", "2", 0, kRasYaExiste},
        {"TAB\tULADORA", "2", 0, kRasCorrecto},
    };
    for (const auto &c : casos) {
        EntradaSimulada e;
        e.nombre = c.nombre;
        e.numero = c.numero;
        e.falla = c.falla;
        EXPECT_EQ(red.AgregaEntrada(e), c.resultado) << c.nombre;
    }
    std::vector<EntradaSimulada> entradas;
    ASSERT_EQ(red.LeeAgenda(entradas), kRasCorrecto);
    ASSERT_EQ(entradas.size(), 2u);
    EXPECT_EQ(entradas[0].nombre, "Tab\tuladora");
    EXPECT_EQ(entradas[0].numero, "1");
    // Deleting also matches case exactly, so the lower-case form is not found.
    EXPECT_EQ(red.BorraEntrada("tab\tuladora"), kRasEntradaNoEncontrada);
    EXPECT_EQ(red.BorraEntrada("Tab\tuladora"), kRasCorrecto);
}

// Stands for the entry dialog: each call applies the next of the user's answers (null: the user
// cancels), pressing Aceptar again while the network finds something wrong, as the dialog does.
class EditorGuionado final : public EditorEntradaSimulada {
public:
    using Respuesta = std::function<void(EntradaSimulada &)>;
    // Applied in order to one working copy, so each answer builds on the changes before it; a null
    // answer cancels.
    std::vector<Respuesta> respuestas;
    // The text ProblemaEntrada gave for each rejected try, in order.
    std::vector<std::string> problemas;
    // One pair per Edita call: the owner pointer and whether the entry is new.
    std::vector<std::pair<void *, bool>> llamadas;

    // Writes the copy back to entrada only when ProblemaEntrada returns empty; a cancel or running
    // out of answers returns false and leaves the caller's entry unchanged.
    bool Edita(void *propietaria, RedSimulada &red, EntradaSimulada &entrada, bool nueva) override
    {
        llamadas.emplace_back(propietaria, nueva);
        EntradaSimulada escrita = entrada;
        for (const Respuesta &r : respuestas) {
            if (!r)
                return false;
            r(escrita);
            std::string problema = red.ProblemaEntrada(escrita, nueva);
            if (problema.empty()) {
                entrada = escrita;
                return true;
            }
            problemas.push_back(std::move(problema));
        }
        return false;
    }
};

TEST_F(RedSimuladaPrueba, ElDialogoDeEntradaNuevaLaAnadeCuandoEsValida)
{
    Nueva("Infovia");
    EditorGuionado editor;
    red.FijaEditor(&editor);
    int duena = 0;
    // Three tries on one copy: a taken name, then a new name with no number, then the number added
    // to the kept name Casa; only the third passes.
    editor.respuestas = {
        [](EntradaSimulada &e) { e.nombre = "Infovia"; e.numero = "055"; },
        [](EntradaSimulada &e) { e.nombre = "Casa"; e.numero = ""; },
        [](EntradaSimulada &e) { e.numero = "917654321"; e.usuario = "ana"; e.falla = 691; },
    };
    ASSERT_EQ(red.CreaEntrada(&duena), kRasCorrecto);
    EXPECT_THAT(editor.problemas, ::testing::ElementsAre("Ya existe la entrada Infovia",
                                                         "El número de teléfono debe tener de 1 a 128 caracteres"));
    // The dialog opens once, with the owner pointer passed through and nueva true; the retries all
    // happen inside Edita.
    ASSERT_EQ(editor.llamadas.size(), 1u);
    EXPECT_EQ(editor.llamadas[0], std::make_pair(static_cast<void *>(&duena), true));
    std::vector<EntradaSimulada> entradas;
    ASSERT_EQ(red.LeeAgenda(entradas), kRasCorrecto);
    ASSERT_EQ(entradas.size(), 2u);
    EXPECT_EQ(entradas[1].nombre, "Casa");
    EXPECT_EQ(entradas[1].numero, "917654321");
    EXPECT_EQ(entradas[1].usuario, "ana");
    EXPECT_EQ(entradas[1].falla, 691u);

    // Cancelling runs the dialog all the same: no failure, and nothing added.
    editor.respuestas = {nullptr};
    EXPECT_EQ(red.CreaEntrada(nullptr), kRasCorrecto);
    ASSERT_EQ(red.LeeAgenda(entradas), kRasCorrecto);
    EXPECT_EQ(entradas.size(), 2u);
}

TEST_F(RedSimuladaPrueba, ElDialogoDeEdicionCambiaLaEntradaSinTocarSuContrasena)
{
    Nueva("Infovia", "055", 0, "pepe");
    // The braces fill the members in declaration order; the reads below confirm "pepe" landed as
    // user and "secreta" as password.
    ASSERT_EQ(red.GuardaParametrosMarcado({"Infovia", "", "", "pepe", "secreta", ""}, false), kRasCorrecto);
    EditorGuionado editor;
    red.FijaEditor(&editor);
    editor.respuestas = {[](EntradaSimulada &e) {
        e.numero = "0909";
        e.dispositivo = "Módem externo";
        e.falla = 630;
    }};
    ASSERT_EQ(red.EditaEntrada(nullptr, "Infovia"), kRasCorrecto);
    // nueva is false when an existing entry is edited.
    EXPECT_FALSE(editor.llamadas.at(0).second);
    std::vector<EntradaSimulada> entradas;
    ASSERT_EQ(red.LeeAgenda(entradas), kRasCorrecto);
    ASSERT_EQ(entradas.size(), 1u);
    EXPECT_EQ(entradas[0].nombre, "Infovia");
    EXPECT_EQ(entradas[0].numero, "0909");
    EXPECT_EQ(entradas[0].dispositivo, "Módem externo");
    EXPECT_EQ(entradas[0].falla, 630u);
    ParametrosMarcadoRAS p;
    p.entrada = "Infovia";
    bool devuelta = false;
    ASSERT_EQ(red.LeeParametrosMarcado(p, devuelta), kRasCorrecto);
    EXPECT_TRUE(devuelta);
    // The edit changes phonebook fields only: the saved user and password read back unchanged.
    EXPECT_EQ(p.contrasena, "secreta");
    EXPECT_EQ(p.usuario, "pepe");

    // The entry to edit is looked up by exact case.
    EXPECT_EQ(red.EditaEntrada(nullptr, "infovia"), kRasEntradaNoEncontrada);
    red.FijaEditor(nullptr);
    // With no editor installed, both dialog calls report kRasNoSoportado.
    EXPECT_EQ(red.EditaEntrada(nullptr, "Infovia"), kRasNoSoportado);
    EXPECT_EQ(red.CreaEntrada(nullptr), kRasNoSoportado);
}

} // namespace
