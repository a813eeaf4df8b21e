/*
 * Checks the fixed-width line layer, in which every record on disk is 79 Windows-1252 bytes plus
 * CR LF, 81 bytes in all. ArchivoLineas opens an existing or new file and reads or writes lines by
 * number from 1. Columnas and PonColumnas address text by character columns. The path helpers and
 * LeerLineas/LeerArchivoEntero refuse anything but a regular file, or one over a size limit.
 * ReescribirArchivoLlamadas replaces a file's lines through a temporary file and leaves the
 * original byte for byte as it was when the content is not a call file or the write fails;
 * LimiteTamanoArchivo stands in for a full disk.
 */
#include "records/archivo_lineas.h"

#include "apoyo/bytes.h"
#include "apoyo/limite_archivo.h"
#include "apoyo/temporal.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace telvimar;
using telvimar::prueba::DirectorioTemporal;
using telvimar::prueba::EscribeBytes;
using telvimar::prueba::LeeBytes;
using telvimar::prueba::LimiteTamanoArchivo;

namespace {

// One complete on-disk line: 79 copies of c plus CR LF, 81 bytes, the unit every expected file
// content below is built from.
std::string Linea(char c)
{
    return std::string(kAnchoLinea, c) + "\r\n";
}

} // namespace

// Each case pairs UTF-8 input with the 79 bytes expected. Short text is padded with spaces and
// long text is cut. Accented characters take one byte each, and a character outside the code page
// becomes '?'. In the last case, 78 'z' plus "ñü" is 82 UTF-8 bytes, but ñ fills column 79 as a
// single byte and ü is dropped, so the cut counts converted characters, not UTF-8 bytes.
TEST(LineaEnDisco, SiempreSetentaYNueveCaracteresEnWindows1252YCrLf)
{
    struct Caso {
        std::string texto;
        std::string esperado;  // the 79 bytes before CR LF
    } casos[] = {
        {"", std::string(79, ' ')},
        {"abc", "abc" + std::string(76, ' ')},
        {std::string(79, 'x'), std::string(79, 'x')},
        {std::string(120, 'y'), std::string(79, 'y')},
        {"Infovía €", "Infov\xED" "a \x80" + std::string(70, ' ')},
        {"✓ñ", "?\xF1" + std::string(77, ' ')},
        {std::string(78, 'z') + "ñü", std::string(78, 'z') + "\xF1"},
    };
    for (const auto &c : casos) {
        // Labels a failure with the input that caused it.
        SCOPED_TRACE(c.texto);
        const std::string linea = LineaEnDisco(c.texto);
        ASSERT_EQ(linea.size(), 81u);
        EXPECT_EQ(linea.substr(0, 79), c.esperado);
        EXPECT_EQ(linea.substr(79), "\r\n");
    }
}

class ArchivoLineasTest : public ::testing::Test {
protected:
    DirectorioTemporal carpeta;
    std::string ruta = carpeta / "llamadas.LOG";
};

TEST_F(ArchivoLineasTest, EscribeCadaLineaEnSuSitioSinTocarLasDemas)
{
    std::error_code error;
    auto archivo = ArchivoLineas::Abre(ruta, error);
    ASSERT_TRUE(archivo) << error.message();
    EXPECT_FALSE(archivo->EscribirLinea(std::string(79, 'a')));
    EXPECT_FALSE(archivo->EscribirLinea(std::string(79, 'b')));
    EXPECT_FALSE(archivo->EscribirLinea(std::string(79, 'c')));
    EXPECT_FALSE(archivo->EscribirLineaEn(2, "B"));
    EXPECT_FALSE(archivo->EscribirLineaEn(4, std::string(79, 'd')));
    // Four lines of 81 bytes each: 324 bytes.
    EXPECT_EQ(archivo->Longitud(error), 4 * 81);

    EXPECT_EQ(LeeBytes(ruta), Linea('a') + "B" + std::string(78, ' ') + "\r\n" + Linea('c') + Linea('d'));

    std::string linea;
    // LeerLinea returns all 81 bytes, CR LF included, unlike LeerLineas.
    EXPECT_FALSE(archivo->LeerLinea(3, linea));
    EXPECT_EQ(linea, Linea('c'));
    EXPECT_FALSE(archivo->LeerLinea(6, linea));
    EXPECT_EQ(linea, std::string(79, ' ') + "\r\n");
    EXPECT_TRUE(archivo->EscribirLineaEn(0, "x"));
}

TEST_F(ArchivoLineasTest, LeeYEscribeTextoUtf8)
{
    std::error_code error;
    auto archivo = ArchivoLineas::Abre(ruta, error);
    ASSERT_TRUE(archivo);
    // "Conexión Año" is 12 characters but 14 UTF-8 bytes. It takes 12 bytes on disk and comes back
    // as UTF-8, so columns 1 to 12 give the original text.
    ASSERT_FALSE(archivo->EscribirLineaEn(1, "Conexión Año"));
    std::string linea;
    ASSERT_FALSE(archivo->LeerLinea(1, linea));
    EXPECT_EQ(Columnas(linea, 1, 12), "Conexión Año");
    EXPECT_EQ(LeeBytes(ruta).substr(0, 12), "Conexi\xF3n A\xF1o");
}

TEST_F(ArchivoLineasTest, AbrirUnArchivoExistenteNoLoCambia)
{
    // A file that already holds one line must be neither truncated nor padded by opening it and
    // closing it through reset.
    EscribeBytes(ruta, Linea('q'));
    std::error_code error;
    auto archivo = ArchivoLineas::Abre(ruta, error);
    ASSERT_TRUE(archivo);
    archivo.reset();
    EXPECT_EQ(LeeBytes(ruta), Linea('q'));
}

TEST_F(ArchivoLineasTest, UnaCarpetaQueNoExisteNoSeCrea)
{
    std::error_code error;
    // Abre does not create missing parent folders; it reports ENOENT and leaves no folder behind.
    EXPECT_FALSE(ArchivoLineas::Abre(carpeta / "no/existe.LOG", error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(std::filesystem::exists(carpeta / "no"));
}

// Columns count from 1 by character. (2, 4) takes 4 characters from column 2. (8, 10) stops at the
// end of the text, giving 3. A start past the end gives "". PonColumnas overwrites in place and
// never changes the length: "XYZ" at column 5 of a 6-character text keeps only "XY". Column 0, or
// a column past the end, leaves the text as it is.
TEST(Columnas, CuentanCaracteresNoBytes)
{
    EXPECT_EQ(Columnas("Añadir más", 2, 4), "ñadi");
    EXPECT_EQ(Columnas("Añadir más", 8, 10), "más");
    EXPECT_EQ(Columnas("abc", 5, 2), "");

    struct Caso {
        std::string texto;
        int columna;
        std::string valor;
        std::string esperado;
    } casos[] = {
        {"Pasos:      0 fin", 8, "   123", "Pasos:    123 fin"},
        {"ñañaña", 3, "ÑÑ", "ñaÑÑña"},
        {"abcdef", 5, "XYZ", "abcdXY"},   // never grows
        {"abc", 4, "X", "abc"},
        {"abc", 0, "X", "abc"},
    };
    for (const auto &c : casos) {
        std::string texto = c.texto;
        PonColumnas(texto, c.columna, c.valor);
        EXPECT_EQ(texto, c.esperado) << c.texto << " @" << c.columna;
    }
}

// Only regular files count, even empty ones or ones named with a trailing slash. Folders (with or
// without a slash), a missing name, the empty path, a FIFO and a device all give false.
TEST(ExisteArchivo, SoloUnArchivoQueSePuedeLeer)
{
    DirectorioTemporal carpeta;
    EscribeBytes(carpeta / "a.LOG", "x");
    EscribeBytes(carpeta / "vacio.LOG", "");
    std::filesystem::create_directory(carpeta / "sub");
    EXPECT_TRUE(ExisteArchivo((carpeta / "a.LOG").string()));
    EXPECT_TRUE(ExisteArchivo((carpeta / "a.LOG/").string()));
    EXPECT_TRUE(ExisteArchivo((carpeta / "vacio.LOG").string()));
    EXPECT_FALSE(ExisteArchivo((carpeta / "b.LOG").string()));
    EXPECT_FALSE(ExisteArchivo((carpeta / "sub").string()));
    EXPECT_FALSE(ExisteArchivo((carpeta / "sub/").string()));
    EXPECT_FALSE(ExisteArchivo(""));
    // A named pipe made for the check; it must not count as a file.
    ASSERT_EQ(::mkfifo((carpeta / "tuberia.LOG").c_str(), 0600), 0);
    EXPECT_FALSE(ExisteArchivo((carpeta / "tuberia.LOG").string()));
    EXPECT_FALSE(ExisteArchivo("/dev/null"));
}

// CarpetaDe keeps everything up to and including the last slash. A bare name resolves against the
// current folder, and when that folder is the root the result stays "/" rather than "//".
TEST(CarpetaDe, HastaLaUltimaBarraIncluida)
{
    EXPECT_EQ(CarpetaDe("/home/ana/Logs/Internet.LOG"), "/home/ana/Logs/");
    EXPECT_EQ(CarpetaDe("/home/ana/Logs/"), "/home/ana/Logs/");
    EXPECT_EQ(CarpetaDe("/Internet.LOG"), "/");
    EXPECT_EQ(CarpetaDe("Logs/Internet.LOG"), "Logs/");
    const std::string actual = std::filesystem::current_path().string();
    EXPECT_EQ(CarpetaDe("Internet.LOG"), actual == "/" ? "/" : actual + "/");
}

// The file holds two full lines and 5 loose bytes. LeerLineas returns only the two whole lines,
// without CR LF and converted back to UTF-8, so the one-byte ñ becomes "ñ" again.
TEST(LeerLineas, LasLineasEnterasSinCrLf)
{
    DirectorioTemporal carpeta;
    EscribeBytes(carpeta / "a.LOG", Linea('a') + "Pe\xF1" "a" + std::string(75, ' ') + "\r\n" + "resto");
    std::vector<std::string> lineas;
    std::error_code error;
    ASSERT_TRUE(LeerLineas(carpeta / "a.LOG", lineas, error));
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0], std::string(79, 'a'));
    EXPECT_EQ(lineas[1], "Peña" + std::string(75, ' '));

    // A missing file gives false and ENOENT.
    EXPECT_FALSE(LeerLineas(carpeta / "b.LOG", lineas, error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

// Each path that is not a regular file gets its own ErrorArchivoLlamadas code. The output vector,
// which starts with "antes", must come back empty even on refusal.
TEST(LeerLineas, SoloDeUnArchivoNormal)
{
    DirectorioTemporal carpeta;
    ASSERT_EQ(::mkfifo((carpeta / "tuberia.LOG").c_str(), 0600), 0);
    const struct {
        std::filesystem::path ruta;
        std::error_code error;
    } casos[] = {
        {"/dev/null", ErrorArchivoLlamadas::EsDispositivo},
        {"/dev/zero", ErrorArchivoLlamadas::EsDispositivo},
        {carpeta / "tuberia.LOG", ErrorArchivoLlamadas::EsTuberia},
        {carpeta.Ruta(), ErrorArchivoLlamadas::EsCarpeta},
    };
    for (const auto &c : casos) {
        std::vector<std::string> lineas{"antes"};
        std::error_code error;
        EXPECT_FALSE(LeerLineas(c.ruta, lineas, error)) << c.ruta;
        EXPECT_EQ(error, c.error) << c.ruta;
        EXPECT_TRUE(lineas.empty()) << c.ruta;
    }
}

// What is larger than the limit is refused before anything is read: a sparse file of 2 GB
// costs no disk and, read whole, would take gigabytes of memory.
TEST(LeerLineas, UnArchivoMayorQueElLimiteSeRechazaSinLeerlo)
{
    // Five full lines: 405 bytes.
    DirectorioTemporal carpeta;
    const std::string cinco = Linea('a') + Linea('b') + Linea('c') + Linea('d') + Linea('e');
    EscribeBytes(carpeta / "cinco.LOG", cinco);
    EscribeBytes(carpeta / "enorme.LOG", "");
    // Grows the empty file to 2 << 30 = 2147483648 bytes as a sparse file.
    ASSERT_EQ(::truncate((carpeta / "enorme.LOG").c_str(), std::int64_t{2} << 30), 0);
    const struct {
        const char *archivo;
        std::int64_t limite;
        bool leido;
    } casos[] = {
        {"cinco.LOG", 5 * kLongitudLinea, true},
        {"cinco.LOG", 5 * kLongitudLinea - 1, false},
        {"enorme.LOG", kMaxBytesLectura, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.archivo) + " " + std::to_string(c.limite));
        std::vector<std::string> lineas;
        std::string texto;
        std::error_code error;
        EXPECT_EQ(LeerLineas(carpeta / c.archivo, lineas, error, c.limite), c.leido);
        // A refusal appends nothing to the vector.
        EXPECT_EQ(lineas.size(), c.leido ? 5u : 0u);
        EXPECT_EQ(LeerArchivoEntero(carpeta / c.archivo, texto, error, c.limite), c.leido);
        if (!c.leido) {
            EXPECT_EQ(error, ErrorArchivoLlamadas::DemasiadoGrande);
            // Every refused case must have "16 MB" in its message, including the one with a limit
            // of 404 bytes.
            EXPECT_NE(error.message().find("16 MB"), std::string::npos) << error.message();
        }
    }
}

// Archivos lists the names in the folder, so each test can show that no temporary file is left
// next to the target.
class ReescribirTest : public ::testing::Test {
protected:
    DirectorioTemporal carpeta;
    std::string ruta = carpeta / "Internet000.LOG";

    std::vector<std::filesystem::path> Archivos() const
    {
        std::vector<std::filesystem::path> archivos;
        for (const auto &e : std::filesystem::directory_iterator(carpeta.Ruta()))
            archivos.push_back(e.path().filename());
        return archivos;
    }
};

// Lines of any length are fitted to 79 columns, as LineaEnDisco does. The 0640 mode survives the
// replacement, and the folder ends up holding only the target file.
TEST_F(ReescribirTest, SustituyeElArchivoPorLasLineasYConservaSusPermisos)
{
    EscribeBytes(ruta, Linea('a') + Linea('b') + Linea('c'));
    ::chmod(ruta.c_str(), 0640);
    std::error_code error;
    ASSERT_TRUE(ReescribirArchivoLlamadas(ruta, {std::string(79, 'a'), "corta", std::string(100, 'z')}, error))
        << error.message();
    EXPECT_EQ(LeeBytes(ruta), Linea('a') + "corta" + std::string(74, ' ') + "\r\n" + Linea('z'));
    struct stat st {};
    ::stat(ruta.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Archivos(), std::vector<std::filesystem::path>{"Internet000.LOG"});
}

// Rewriting through a symlink changes the file the link points to, and the link itself stays a
// link.
TEST_F(ReescribirTest, ReescribeElArchivoAlQueApuntaUnEnlace)
{
    EscribeBytes(ruta, Linea('a'));
    std::filesystem::create_symlink(ruta, carpeta / "enlace.LOG");
    std::error_code error;
    ASSERT_TRUE(ReescribirArchivoLlamadas(carpeta / "enlace.LOG", {"x"}, error));
    EXPECT_TRUE(std::filesystem::is_symlink(carpeta / "enlace.LOG"));
    EXPECT_EQ(LeeBytes(ruta), "x" + std::string(78, ' ') + "\r\n");
}

// The old content is checked before anything is written. An empty file gives Vacio. A size that is
// not a multiple of 81 gives LongitudNoValida, and 80 bytes with no CR LF counts as such a size.
// In every case the file stays as it was, no temporary file remains, and the error has a message.
TEST_F(ReescribirTest, UnArchivoQueNoEsDeLlamadasNoSeToca)
{
    struct Caso {
        const char *nombre;
        std::string contenido;
        std::error_code error;
    } casos[] = {
        {"vacio", "", ErrorArchivoLlamadas::Vacio},
        {"longitud no multiplo de 81", Linea('a') + "sobra", ErrorArchivoLlamadas::LongitudNoValida},
        {"una linea sin CR", std::string(80, 'a'), ErrorArchivoLlamadas::LongitudNoValida},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        EscribeBytes(ruta, c.contenido);
        std::error_code error;
        EXPECT_FALSE(ReescribirArchivoLlamadas(ruta, {"nueva"}, error));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(error.message().empty());
        EXPECT_EQ(LeeBytes(ruta), c.contenido);
        EXPECT_EQ(Archivos().size(), 1u);
    }
    std::error_code error;
    // A missing target gives ENOENT and creates nothing.
    EXPECT_FALSE(ReescribirArchivoLlamadas(carpeta / "no-existe.LOG", {"nueva"}, error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(Archivos().size(), 1u);
}

// The original is 2 lines, 162 bytes. The new content, 100 lines × 81 = 8100 bytes, cannot fit
// under a 1000-byte limit.
TEST_F(ReescribirTest, SiNoSePuedeEscribirElTemporalElArchivoQuedaEntero)
{
    const std::string original = Linea('a') + Linea('b');
    EscribeBytes(ruta, original);
    const std::vector<std::string> muchas(100, std::string(79, 'n'));

    // A file size limit makes the temporary file's writing fail half-way, as a full disk would.
    std::error_code error;
    bool hecho = true;
    {
        // The limit lives only in this block, so it is lifted before the file is read back.
        const LimiteTamanoArchivo limite(1000);
        hecho = ReescribirArchivoLlamadas(ruta, muchas, error);
    }

    EXPECT_FALSE(hecho);
    // The failed write surfaces as EFBIG, the original bytes stay, and the temporary file is
    // removed.
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(LeeBytes(ruta), original);
    EXPECT_EQ(Archivos(), std::vector<std::filesystem::path>{"Internet000.LOG"});
}
