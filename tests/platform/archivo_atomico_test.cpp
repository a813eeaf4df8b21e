/*
 * Tests GuardaArchivo and CreaArchivo against real files in a temporary directory. GuardaArchivo
 * is run over new files, regular files, symbolic and hard links, a FIFO, a device, a directory and
 * a broken link. For each, the test checks the error, that no stray entries are left, that the
 * kind of file is kept, and the resulting content and mode. The tests also cover a file-size limit
 * hit mid-write and the mode CreaArchivo applies under different umasks.
 */
#include "platform/archivo_atomico.h"

#include "apoyo/bytes.h"
#include "apoyo/limite_archivo.h"
#include "apoyo/temporal.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace telvimar;
using telvimar::prueba::DirectorioTemporal;
using telvimar::prueba::EscribeBytes;
using telvimar::prueba::LeeBytes;
namespace fs = std::filesystem;

namespace {

// Uses lstat, so a symbolic link is examined itself rather than its target.
struct stat Estado(const fs::path &ruta)
{
    struct stat st {};
    EXPECT_EQ(::lstat(ruta.c_str(), &st), 0) << ruta;
    return st;
}

std::size_t Archivos(const fs::path &carpeta)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(carpeta), fs::directory_iterator()));
}

} // namespace

// A file the user asks for replaces only a regular file with no other name, written through a
// symbolic link; what it replaces keeps its mode and what is new gets the umask's.
TEST(GuardaArchivo, SoloSobreUnArchivoNormalConservandoSuModo)
{
    const DirectorioTemporal dir;
    const struct Caso {
        const char *nombre;
        std::function<void()> prepara;
        std::error_code error;
        // For the link case this is real.csv, the link's target, which receives the content and
        // keeps its 0600.
        const char *escrito;  // the file that gets the content; none when refused
        mode_t modo;
    } casos[] = {
        {"nuevo.csv", [] {}, {}, "nuevo.csv", 0640},
        {"viejo.csv", [&] { EscribeBytes(dir / "viejo.csv", "viejo"); ::chmod((dir / "viejo.csv").c_str(), 0604); },
         {}, "viejo.csv", 0604},
        {"enlace.csv",
         [&] {
             EscribeBytes(dir / "real.csv", "viejo");
             ::chmod((dir / "real.csv").c_str(), 0600);
             fs::create_symlink("real.csv", dir / "enlace.csv");
         },
         {}, "real.csv", 0600},
        {"duro.csv",
         [&] {
             EscribeBytes(dir / "otro.csv", "viejo");
             fs::create_hard_link(dir / "otro.csv", dir / "duro.csv");
         },
         ErrorDestino::OtrosNombres, nullptr, 0},
        {"tuberia.csv", [&] { ::mkfifo((dir / "tuberia.csv").c_str(), 0644); }, ErrorDestino::EsTuberia, nullptr, 0},
        {"nulo.csv", [&] { fs::create_symlink("/dev/null", dir / "nulo.csv"); }, ErrorDestino::EsDispositivo, nullptr,
         0},
        {"carpeta.csv", [&] { fs::create_directory(dir / "carpeta.csv"); }, ErrorDestino::EsCarpeta, nullptr, 0},
        {"roto.csv", [&] { fs::create_symlink("no-esta.csv", dir / "roto.csv"); }, ErrorDestino::EnlaceRoto, nullptr,
         0},
    };
    // Under umask 027 the new file is expected at 0640, which is 0666 with the umask removed.
    const mode_t antes = ::umask(027);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        c.prepara();
        // st is zeroed and left so when lstat fails, so st_mode 0 marks a name that did not exist
        // before.
        const struct stat previo = [&] {
            struct stat st {};
            ::lstat((dir / c.nombre).c_str(), &st);
            return st;
        }();
        const std::size_t archivos = Archivos(dir.Ruta());
        std::error_code error;
        EXPECT_EQ(GuardaArchivo(dir / c.nombre, "nuevo", error), !c.error);
        EXPECT_EQ(error, c.error) << error.message();
        // Nothing is left behind, and a name is never turned into another kind of file.
        EXPECT_EQ(Archivos(dir.Ruta()), archivos + (previo.st_mode == 0 ? 1 : 0));
        if (previo.st_mode != 0)
            EXPECT_EQ(Estado(dir / c.nombre).st_mode & S_IFMT, previo.st_mode & S_IFMT);
        if (c.escrito) {
            EXPECT_EQ(LeeBytes(dir / c.escrito), "nuevo");
            EXPECT_EQ(Estado(dir / c.escrito).st_mode & 07777, c.modo);
        } else if (S_ISREG(previo.st_mode)) {
            EXPECT_EQ(LeeBytes(dir / c.nombre), "viejo");
            EXPECT_EQ(Estado(dir / c.nombre).st_nlink, previo.st_nlink);
        }
    }
    ::umask(antes);
}

// A disk that fills up while the file is written leaves the old one whole and nothing else.
TEST(GuardaArchivo, UnDiscoLlenoDejaElArchivoAnteriorEntero)
{
    const DirectorioTemporal dir;
    EscribeBytes(dir / "llamadas.csv", "viejo");
    std::error_code error;
    {
        // The 100-byte limit holds only inside this block, so the checks after it run without it;
        // the 1000-byte write exceeds it.
        const prueba::LimiteTamanoArchivo limite(100);
        EXPECT_FALSE(GuardaArchivo(dir / "llamadas.csv", std::string(1000, 'x'), error));
    }
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(LeeBytes(dir / "llamadas.csv"), "viejo");
    EXPECT_EQ(Archivos(dir.Ruta()), 1u);
}

TEST(CreaArchivo, ConElModoPedidoMenosLaUmask)
{
    const DirectorioTemporal dir;
    const mode_t antes = ::umask(0);
    std::error_code error;
    // With umask 0, 0600 is kept; below, 0666 under umask 022 gives 0644.
    EXPECT_TRUE(CreaArchivo(dir / "privado", "x", 0600, error)) << error.message();
    ::umask(022);
    EXPECT_TRUE(CreaArchivo(dir / "comun", "x", 0666, error)) << error.message();
    ::umask(antes);
    EXPECT_EQ(Estado(dir / "privado").st_mode & 07777, 0600u);
    EXPECT_EQ(Estado(dir / "comun").st_mode & 07777, 0644u);
}
