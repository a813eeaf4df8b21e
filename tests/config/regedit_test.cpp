/*
 * Tests the REGEDIT4 text export and import of a Registro hive. One test fixes the exact exported
 * form of each value type and the order of keys, and another checks that an export imported into a
 * new hive exports the same text again. Further tests cover what the importer accepts: a
 * byte-order mark, CRLF line ends, comment lines, deletions and hex lists continued over several
 * lines. Errors must name their line and leave the hive unchanged. Depth is tested both ways:
 * exporting a very deep key on a small stack, and a limit of 512 levels on import that deletions
 * do not follow. Each test opens its own hive files in a temporary directory.
 */
#include "apoyo/pila_corta.h"
#include "apoyo/temporal.h"
#include "config/regedit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace telvimar;
using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

namespace {

// Copies the bytes verbatim, so a string_view built with an explicit length keeps its embedded
// NULs.
ValorRegistro Crudo(std::uint32_t tipo, std::string_view bytes)
{
    return {tipo, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

class RegeditPrueba : public ::testing::Test {
protected:
    // On failure it records the error text as a test failure but still returns the result, which
    // the caller then uses.
    std::unique_ptr<Registro> Nuevo(const std::string &nombre)
    {
        std::string error;
        auto registro = Registro::Abre(dir / nombre, error);
        EXPECT_TRUE(registro) << error;
        return registro;
    }
    // Creates the whole path under HKEY_CURRENT_USER. On failure it returns 0 and records a test
    // failure.
    Clave Crea(Registro &registro, std::string_view ruta)
    {
        Clave clave = 0;
        EXPECT_TRUE(registro.CrearClave(HKEY_CURRENT_USER, ruta, clave)) << ruta;
        return clave;
    }

    prueba::DirectorioTemporal dir;
};

TEST_F(RegeditPrueba, ExportaCadaTipoEnSuFormaYEnElOrdenDeEnumeracion)
{
    auto registro = Nuevo("a.sqlite");
    // A new hive already contains this key, as a later test's export shows. Deleting it makes the
    // expected text below hold only the keys created here.
    ASSERT_TRUE(registro->BorrarClave(HKEY_CURRENT_USER, "Software"));
    const Clave general = Crea(*registro, "Software\\Telvimar\\General");
    Crea(*registro, "Software\\Telvimar\\Conexiones\\Casa");
    std::string largo;
    // 30 bytes, 0x00 to 0x1d, are enough to force a wrap. The exported line holds bytes 00 to 15
    // (22 bytes), then ends with a backslash, and the rest follows on a line indented by two
    // spaces.
    for (int i = 0; i < 30; ++i)
        largo += static_cast<char>(i);
    ASSERT_TRUE(registro->EscribirTexto(general, "Dir", "C:\\Telvim\\"));
    ASSERT_TRUE(registro->EscribirValor(general, "Cita", "dice \"hola\""));
    ASSERT_TRUE(registro->EscribirTexto(general, "AñadirIVA", "-1"));
    ASSERT_TRUE(registro->EscribirValor(general, "Numero", ValorRegistro::Dword(10)));
    ASSERT_TRUE(registro->EscribirValor(general, "Bytes", Crudo(3, "\x01\xff")));
    ASSERT_TRUE(registro->EscribirValor(general, "Largo", Crudo(3, largo)));
    // A type 2 value is exported as a hex(2) byte list, not as quoted text.
    ASSERT_TRUE(registro->EscribirValor(general, "Expandible", Crudo(2, std::string_view("%\0", 2))));
    // Text containing a newline cannot be quoted on one line, so it is written as hex(1) with its
    // terminating NUL: 61,0a,62,00.
    ASSERT_TRUE(registro->EscribirTexto(general, "Lineas", "a\nb"));
    // A type 1 value whose bytes are not valid UTF-8 is written as hex(1) exactly as stored, with
    // no NUL added.
    ASSERT_TRUE(registro->EscribirValor(general, "Latin1", Crudo(1, "\xF1")));
    // The value with an empty name is exported as @.
    ASSERT_TRUE(registro->EscribirTexto(general, "", "defecto"));

    // Keys come out depth first in sorted order, so Conexiones comes before General. Values keep
    // the order in which they were written, and each key's block ends with a blank line.
    EXPECT_EQ(ExportaRegedit(*registro), R"(REGEDIT4

[HKEY_CURRENT_USER\Software]

[HKEY_CURRENT_USER\Software\Telvimar]

[HKEY_CURRENT_USER\Software\Telvimar\Conexiones]

[HKEY_CURRENT_USER\Software\Telvimar\Conexiones\Casa]

[HKEY_CURRENT_USER\Software\Telvimar\General]
"Dir"="C:\\Telvim\\"
"Cita"="dice \"hola\""
"AñadirIVA"="-1"
"Numero"=dword:0000000a
"Bytes"=hex:01,ff
"Largo"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\
  16,17,18,19,1a,1b,1c,1d
"Expandible"=hex(2):25,00
"Lineas"=hex(1):61,0a,62,00
"Latin1"=hex(1):f1
@="defecto"

)");
}

TEST_F(RegeditPrueba, LoExportadoSeImportaIgualEnUnRegistroNuevo)
{
    auto origen = Nuevo("origen.sqlite");
    Clave clave = Crea(*origen, "Software\\Orvande\\Telvimar\\2.0\\Tarifas\\Ñandú");
    const std::pair<const char *, ValorRegistro> valores[] = {
        {"ConNulo", Crudo(1, std::string_view("abc\0", 4))},
        {"SinNulo", Crudo(1, "abc")},
        {"Vacio", Crudo(1, "")},
        {"NuloEnMedio", Crudo(1, std::string_view("ab\0cd", 5))},
        {"Barras", Crudo(1, std::string_view("\\\"\\\\\"\0", 6))},
        {"Dword", ValorRegistro::Dword(0xFFFFFFFFu)},
        {"Binario", Crudo(3, std::string(200, '\x7f'))},
        {"BinarioVacio", Crudo(3, "")},
        {"Qword", Crudo(11, "12345678")},
        {"", Crudo(1, std::string_view("defecto\0", 8))},
    };
    for (const auto &[nombre, valor] : valores)
        ASSERT_TRUE(origen->EscribirValor(clave, nombre, valor)) << nombre;
    const std::string texto = ExportaRegedit(*origen);

    auto destino = Nuevo("destino.sqlite");
    std::string error;
    ASSERT_TRUE(ImportaRegedit(*destino, texto, error)) << error;
    EXPECT_EQ(ExportaRegedit(*destino), texto);
    // Opening with different letter case, including ñ against Ñ, shows that key lookup in the
    // imported hive ignores case.
    ASSERT_TRUE(destino->AbrirClave(HKEY_CURRENT_USER, "software\\ORVANDE\\telvimar\\2.0\\TARIFAS\\ñandú", clave));
    for (const auto &[nombre, valor] : valores) {
        SCOPED_TRACE(nombre);
        ValorRegistro leido;
        ASSERT_TRUE(destino->LeerValorCrudo(clave, nombre, leido));
        // A text without its NUL comes back with it: both forms read the same.
        ValorRegistro esperado = valor;
        // These two were stored without a NUL. Export writes them as quoted text, and import adds
        // the NUL back.
        if (std::string_view(nombre) == "SinNulo" || std::string_view(nombre) == "Vacio")
            esperado.datos.push_back(0);
        EXPECT_EQ(leido, esperado);
    }
}

TEST_F(RegeditPrueba, ImportaBorradosYUneLineasHexPartidas)
{
    auto registro = Nuevo("r.sqlite");
    std::string error;
    // One text exercises the leniencies together: a byte-order mark, CRLF line ends, a comment
    // line, a lower-case root, spaces around '=', a hex list continued over three lines and an
    // upper-case DWORD with a short number.
    ASSERT_TRUE(ImportaRegedit(*registro, "\xEF\xBB\xBFREGEDIT4\r\n\r\n"
                                          "; un comentario\r\n"
                                          "[HKEY_CURRENT_USER\\Prueba\\Vieja]\r\n"
                                          "[hkey_current_user\\Prueba]\r\n"
                                          "\"Quita\"=\"x\"\r\n"
                                          "\"Deja\" = \"y\"\r\n"
                                          "\"Partido\"=hex:01,02,\\\r\n"
                                          "  03,\\\r\n"
                                          "  04\r\n"
                                          "\"Mayus\"=DWORD:FF\r\n",
                               error))
        << error;
    // Deletes a key and a value. Deleting a key or value that does not exist is not an error.
    ASSERT_TRUE(ImportaRegedit(*registro, "REGEDIT4\n[-HKEY_CURRENT_USER\\Prueba\\Vieja]\n"
                                          "[-HKEY_CURRENT_USER\\NoExiste]\n"
                                          "[HKEY_CURRENT_USER\\Prueba]\n\"Quita\"=-\n\"TampocoExiste\"=-\n",
                               error))
        << error;
    // Vieja and Quita are gone, Partido is joined into one list, and FF is padded to eight hex
    // digits.
    EXPECT_THAT(ExportaRegedit(*registro), StartsWith("REGEDIT4\n\n[HKEY_CURRENT_USER\\Prueba]\n\"Deja\"=\"y\"\n"
                                                     "\"Partido\"=hex:01,02,03,04\n\"Mayus\"=dword:000000ff\n\n"
                                                     "[HKEY_CURRENT_USER\\Software]\n"));
}

TEST_F(RegeditPrueba, UnErrorNombraSuLineaYNoImportaNada)
{
    struct Caso {
        const char *texto;
        int linea;
        const char *motivo;
    } casos[] = {
        {"", 1, "REGEDIT4"},
        {"Windows Registry Editor Version 5.00\n", 1, "REGEDIT4"},
        {"REGEDIT4\n\"a\"=\"b\"\n", 2, "fuera de una clave"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=\"b\"\n[HKEY_LOCAL_MACHINE\\B]\n", 4, "HKEY_CURRENT_USER"},
        {"REGEDIT4\n[HKEY_CURRENT_USERS\\A]\n", 2, "HKEY_CURRENT_USER"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A\n", 2, "corchete"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A\\\\B]\n", 2, "nombre vacío"},
        {"REGEDIT4\n[-HKEY_CURRENT_USER]\n", 2, "no se puede borrar"},
        {"REGEDIT4\n[-HKEY_CURRENT_USER\\A]\n\"a\"=\"b\"\n", 3, "se borra"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=\"b\"\n\"c\"=\"d\n", 4, "comillas de cierre"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=\"b\" x\n", 3, "sobra texto"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=\"C:\\x\"\n", 3, "escape"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\" \"b\"\n", 3, "\"=\""},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\nNombre=\"b\"\n", 3, "nombre de un valor"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=dword:123456789\n", 3, "dword"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=dword:\n", 3, "dword"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,zz\n", 3, "\"zz\""},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,100\n", 3, "\"100\""},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,\n", 3, "última coma"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,\\\n  02,\\\n  0g\n", 5, "\"0g\""},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,\\\n", 4, "última coma"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,\\", 3, "se acaba"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=hex(4):01,02\n", 3, "4 bytes"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=hex(zz):01\n", 3, "hex(N)"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=12\n", 3, "no reconocido"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"a\"=\"\xF1o\"\n", 3, "UTF-8"},
    };
    auto registro = Nuevo("r.sqlite");
    // Every failing import must leave the export identical to this snapshot, so an error imports
    // nothing, even from the lines before it.
    const std::string antes = ExportaRegedit(*registro);
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.texto);
        std::string error;
        EXPECT_FALSE(ImportaRegedit(*registro, caso.texto, error));
        // Every message starts with "línea N: ", where N counts lines from 1.
        EXPECT_THAT(error, StartsWith("línea " + std::to_string(caso.linea) + ": "));
        EXPECT_THAT(error, HasSubstr(caso.motivo));
        EXPECT_EQ(ExportaRegedit(*registro), antes);
    }
}

TEST_F(RegeditPrueba, ExportarNoAnidaUnaLlamadaPorNivelDeClave)
{
    auto registro = Nuevo("r.sqlite");
    // 4000 levels run on a 256 KiB stack, so an export that recursed once per level would overflow
    // it.
    const std::string honda = prueba::RutaAnidada(4000);
    ASSERT_TRUE(registro->EscribirTexto(Crea(*registro, honda), "Fondo", "sí"));
    Crea(*registro, "k\\k\\Zeta");
    std::string exportado;
    prueba::EnPilaCorta(256 * 1024, [&] { exportado = ExportaRegedit(*registro); });
    EXPECT_THAT(exportado, HasSubstr("\n[HKEY_CURRENT_USER\\" + honda + "]\n\"Fondo\"=\"sí\"\n"));
    EXPECT_THAT(exportado, HasSubstr("\n[HKEY_CURRENT_USER\\k\\k\\Zeta]\n"));
    // Depth first: the sister comes after the whole deep branch, which sorts before her.
    EXPECT_GT(exportado.find("\\Zeta]"), exportado.find("\"Fondo\""));
}

TEST_F(RegeditPrueba, UnaClaveMasHondaQueLaDeUnRegistroRealSeRechaza)
{
    auto registro = Nuevo("r.sqlite");
    // Builds a one-key import text at the given depth; with signo "-" the section deletes that key
    // instead.
    const auto seccion = [](std::size_t niveles, const char *signo = "") {
        return std::string("REGEDIT4\n[") + signo + "HKEY_CURRENT_USER\\" + prueba::RutaAnidada(niveles) + "]\n";
    };
    std::string error;
    // Exactly 512 levels is still accepted.
    ASSERT_TRUE(ImportaRegedit(*registro, seccion(512) + "\"a\"=\"b\"\n", error)) << error;
    const std::string antes = ExportaRegedit(*registro);
    EXPECT_FALSE(ImportaRegedit(*registro, "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\n" + seccion(513).substr(9), error));
    EXPECT_THAT(error, StartsWith("línea 4: "));
    EXPECT_THAT(error, HasSubstr("más de 512 niveles"));
    EXPECT_EQ(ExportaRegedit(*registro), antes);
    // Deleting reaches any depth: it cannot leave a key too deep behind.
    EXPECT_TRUE(ImportaRegedit(*registro, seccion(600, "-"), error)) << error;
    EXPECT_TRUE(ImportaRegedit(*registro, seccion(1, "-"), error)) << error;
    // Deleting the first level removes the whole branch, so no key named k remains anywhere in the
    // export.
    EXPECT_EQ(ExportaRegedit(*registro).find("\\k]"), std::string::npos);
}

TEST_F(RegeditPrueba, ImportarUnArchivoNombraElArchivoYLaLinea)
{
    auto registro = Nuevo("r.sqlite");
    const auto reg = dir / "ajustes.reg";
    std::ofstream(reg) << "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"a\"=\"b\"\n\n[HKEY_CURRENT_USER\\B]\n\"c\"\n";
    std::string error;
    EXPECT_FALSE(ImportaArchivoRegedit(*registro, reg, error));
    EXPECT_EQ(error, "Error en \"" + reg.string() + "\", línea 7: falta el signo \"=\".");
    Clave clave = 0;
    EXPECT_FALSE(registro->AbrirClave(HKEY_CURRENT_USER, "A", clave)) << "nothing of the file was imported";

    EXPECT_FALSE(ImportaArchivoRegedit(*registro, dir / "no-existe.reg", error));
    // A file that cannot be read is reported with its path in the message.
    EXPECT_THAT(error, HasSubstr((dir / "no-existe.reg").string()));
}

} // namespace
