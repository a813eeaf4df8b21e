/*
 * Checks the system report pieces against fixtures written into temporary folders and against the
 * running process itself. Escribe builds fake etc and proc trees under a temporary root, which
 * LineasSistema and TextoMemoria read instead of the real ones. It also writes fake memory maps
 * for ModulosCargados to parse. BibliotecaC finds the real C library in this process's own map, so
 * tests have a genuine ELF file to copy or list. AnadeInformeAArchivo is driven through
 * DialogosGuionados: its scripted answers decide whether a failed write is retried or given up,
 * and its record of shown messages is what the tests inspect.
 */
#include "platform/info_sistema.h"

#include "apoyo/temporal.h"
#include "platform/dialogos.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace telvimar {
namespace {

using prueba::DirectorioTemporal;

std::string Lee(const std::filesystem::path &ruta)
{
    // Reads the whole file as raw bytes, so the \r\n line ends written by the report come back
    // unchanged.
    std::ifstream archivo(ruta, std::ios::binary);
    std::ostringstream texto;
    texto << archivo.rdbuf();
    return texto.str();
}

void Escribe(const std::filesystem::path &ruta, const std::string &texto)
{
    // Creates any missing parent folders first, so files such as etc/os-release can be written
    // under a bare temporary root.
    std::filesystem::create_directories(ruta.parent_path());
    std::ofstream(ruta, std::ios::binary) << texto;
}

std::string MapasPropios() { return "/proc/" + std::to_string(getpid()) + "/maps"; }

// The C library this test runs on, as its memory map names it.
std::filesystem::path BibliotecaC()
{
    // Takes the first module whose name starts with libc.so or libc-. An empty result makes every
    // caller's ASSERT_FALSE fail.
    for (const ModuloCargado &m : ModulosCargados(MapasPropios(), Regional::Referencia()))
        if (m.nombre.rfind("libc.so", 0) == 0 || m.nombre.rfind("libc-", 0) == 0)
            return m.ruta;
    return {};
}

TEST(VersionArchivo, DelNombreDelArchivoOElSonameOVacia)
{
    DirectorioTemporal dir;
    // The expected versions come from what follows .so. in the name: 4.0.950 and 40000.1 are taken
    // whole. 1a, not all digits, and programa, with no .so. at all, give an empty version, and
    // none of these files is ELF.
    Escribe(dir / "libfoo.so.4.0.950", "no es ELF");
    Escribe(dir / "libfoo.so.40000.1", "no es ELF");
    Escribe(dir / "libraro.so.1a", "no es ELF");
    Escribe(dir / "programa", "no es ELF");
    // A real library under a name without a version: its SONAME gives it.
    const std::filesystem::path libc = BibliotecaC();
    ASSERT_FALSE(libc.empty());
    // The copy's name carries no version, so the expected 6 can only come from the SONAME inside
    // the ELF file.
    std::filesystem::copy_file(libc, dir / "libcopia.so");
    struct Caso {
        const char *archivo;
        const char *version;
    };
    const Caso casos[] = {
        {"libfoo.so.4.0.950", "4.0.950"},
        {"libfoo.so.40000.1", "40000.1"},
        {"libraro.so.1a", ""},
        {"programa", ""},
        {"libcopia.so", "6"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(VersionArchivo(dir / c.archivo), c.version) << c.archivo;
}

TEST(ModulosCargados, SoloArchivosELFUnaVezCadaUnoConSuMemoriaSumada)
{
    DirectorioTemporal dir;
    const std::filesystem::path libc = BibliotecaC();
    ASSERT_FALSE(libc.empty());
    Escribe(dir / "fuente.ttf", "no es ELF");
    // Six map lines: two for libc, a font that exists but is not ELF, the heap, an anonymous
    // mapping with no path, and a path that does not exist. Only libc is expected to survive.
    const std::string mapas = "00400000-00401000 r--p 00000000 08:01 11 " + libc.string() + "\n" +
                              "00401000-00403000 r-xp 00001000 08:01 11 " + libc.string() + "\n" +
                              "00500000-00501000 r--p 00000000 08:01 12 " + (dir / "fuente.ttf").string() + "\n" +
                              "00600000-00601000 rw-p 00000000 00:00 0 [heap]\n" +
                              "00700000-00701000 rw-p 00000000 00:00 0 \n" +
                              "00800000-00801000 r--p 00000000 08:01 13 /no/existe.so\n";
    Escribe(dir / "maps", mapas);
    const std::vector<ModuloCargado> modulos = ModulosCargados(dir / "maps", Regional::Referencia());
    ASSERT_EQ(modulos.size(), 1u);
    const ModuloCargado &m = modulos.front();
    EXPECT_EQ(m.ruta, libc.string());
    EXPECT_EQ(m.nombre, libc.filename().string());
    EXPECT_EQ(m.tamano, std::filesystem::file_size(libc));
    // Both libc lines merge into one module: 0x1000 from 00400000-00401000 plus 0x2000 from
    // 00401000-00403000 give 0x3000, over 2 maps. tamano above is the size on disk instead.
    EXPECT_EQ(m.enMemoria, 0x3000u);
    EXPECT_EQ(m.mapas, 2);
    EXPECT_EQ(m.fechaHora.size(), 19u) << m.fechaHora;  // dd/mm/yyyy hh:mm:ss
    // Each module line starts with \r\n and has tab-separated fields. 12288 is the 0x3000 mapped
    // bytes written in decimal.
    EXPECT_EQ(ListaModulos(modulos), "\r\n" + m.nombre + '\t' + m.version + '\t' + m.fechaHora + '\t' +
                                         std::to_string(m.tamano) + "\t12288\t-\t2\t" + m.ruta);
}

TEST(ModulosCargados, LosDeEsteProcesoEmpiezanPorElPropioPrograma)
{
    const std::vector<ModuloCargado> modulos = ModulosCargados(MapasPropios(), Regional::Referencia());
    ASSERT_FALSE(modulos.empty());
    EXPECT_EQ(modulos.front().ruta, std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_FALSE(BibliotecaC().empty());
}

TEST(InformeSistema, LineasDelSistemaDeOsReleaseCpuinfoYElNucleo)
{
    DirectorioTemporal raiz;
    // PRETTY_NAME, not NAME, gives the first line. Two processors with the same model give a count
    // of 2 followed by that model.
    Escribe(raiz / "etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    Escribe(raiz / "proc/cpuinfo", "processor\t: 0\nmodel name\t: Procesador de Prueba\n\n"
                                   "processor\t: 1\nmodel name\t: Procesador de Prueba\n\n");
    utsname nucleo{};
    ASSERT_EQ(uname(&nucleo), 0);
    // The kernel line uses the real uname, because LineasSistema takes it from the running system
    // rather than from the temporary root.
    EXPECT_EQ(LineasSistema(raiz.Ruta()), std::string("Debian GNU/Linux 12 (bookworm)\r\n") + nucleo.sysname + " " +
                                              nucleo.release + " " + nucleo.version + " (" + nucleo.machine +
                                              ")\r\nNúmero de procesadores: 2 Procesador de Prueba");

    // A processor without a name leaves the count followed by its space; no os-release, "Linux".
    DirectorioTemporal otra;
    Escribe(otra / "proc/cpuinfo", "processor\t: 0\n");
    const std::string lineas = LineasSistema(otra.Ruta());
    EXPECT_EQ(lineas.rfind("Linux\r\n", 0), 0u) << lineas;
    EXPECT_TRUE(lineas.ends_with("\r\nNúmero de procesadores: 1 ")) << lineas;
}

TEST(InformeSistema, MemoriaEnBytesDeMeminfo)
{
    DirectorioTemporal raiz;
    // kB values are multiplied by 1024, and MemAvailable is used rather than MemFree. Virtual adds
    // swap: 2048 + 512 = 2560 kB gives 2621440, and 1024 + 256 = 1280 kB gives 1310720.
    Escribe(raiz / "proc/meminfo", "MemTotal:        2048 kB\nMemFree:     100 kB\nMemAvailable:    1024 kB\n"
                                   "SwapTotal:        512 kB\nSwapFree:         256 kB\n");
    EXPECT_EQ(TextoMemoria(raiz.Ruta()), "Memoria fisica total: 2097152\r\n"
                                         "Memoria fisica disponible: 1048576\r\n"
                                         "Memoria virtual total: 2621440\r\n"
                                         "Memoria virtual disponible: 1310720\r\n\r\n");
}

TEST(InformeSistema, EnEstaMaquinaTieneSusSeccionesEnOrden)
{
    using namespace std::chrono;
    const FechaHora ahora = local_days{year{2026} / 12 / 13} + hours{20} + minutes{5} + seconds{7};
    const std::string informe = InformeSistema(ahora, Regional::Referencia());
    EXPECT_EQ(informe.rfind("\r\n13/12/2026 20:05:07\r\n", 0), 0u) << informe.substr(0, 40);
    // All five markers must be present, in the order: system, processors, memory, the program's
    // module line, then libc's.
    const auto sistema = informe.find(LineasSistema());
    const auto memoria = informe.find("\r\nMemoria fisica total: ");
    const auto procesadores = informe.find("Número de procesadores: ");
    const auto programa = informe.find("\r\n" + std::filesystem::read_symlink("/proc/self/exe").filename().string() + "\t");
    const auto libc = informe.find("\r\n" + BibliotecaC().filename().string() + "\t");
    ASSERT_NE(sistema, std::string::npos);
    ASSERT_NE(procesadores, std::string::npos);
    ASSERT_NE(memoria, std::string::npos);
    ASSERT_NE(programa, std::string::npos);
    ASSERT_NE(libc, std::string::npos);
    EXPECT_LT(sistema, procesadores);
    EXPECT_LT(procesadores, memoria);
    EXPECT_LT(memoria, programa);
    EXPECT_LT(programa, libc);
    // This machine's figures.
    EXPECT_NE(informe.find("Número de procesadores: " + std::to_string(sysconf(_SC_NPROCESSORS_CONF))),
              std::string::npos);
    // memoria points at the \r\n before the 22-character label, so the number starts 24 characters
    // on. It ends at the first \r found after skipping that leading \r\n.
    const std::string total = informe.substr(memoria + 24, informe.find('\r', memoria + 2) - memoria - 24);
    ASSERT_FALSE(total.empty());
    EXPECT_GT(std::stoull(total), 0u);
    EXPECT_EQ(std::stoull(total) % 1024, 0u) << "kB of /proc/meminfo in bytes";
}

TEST(AnadeInformeAArchivo, AnadeAlFinalDeUnArchivoQueExisteYLoCreaSiFalta)
{
    DirectorioTemporal dir;
    Escribe(dir / "informe.txt", "antes\r\n");
    DialogosGuionados dialogos;
    // Each call appends the text plus \r\n after what the file holds, and a missing file is
    // created, all without any dialog.
    EXPECT_TRUE(AnadeInformeAArchivo(dialogos, (dir / "informe.txt").string(), "\r\nprimero"));
    EXPECT_TRUE(AnadeInformeAArchivo(dialogos, (dir / "informe.txt").string(), "\r\nsegundo"));
    EXPECT_EQ(Lee(dir / "informe.txt"), "antes\r\n\r\nprimero\r\n\r\nsegundo\r\n");
    EXPECT_TRUE(AnadeInformeAArchivo(dialogos, (dir / "nuevo.txt").string(), "x"));
    EXPECT_EQ(Lee(dir / "nuevo.txt"), "x\r\n");
    EXPECT_TRUE(dialogos.Mostrados().empty());
}

TEST(AnadeInformeAArchivo, UnArchivoQueNoSePuedeEscribirLoDiceYReintentarRepite)
{
    DirectorioTemporal dir;
    Escribe(dir / "archivo", "");
    // A path through a regular file makes the open fail with ENOTDIR.
    const std::string ruta = (dir / "archivo" / "informe.txt").string();  // under a file, not a folder
    DialogosGuionados dialogos;
    // Reintentar answers the first message, so the write is tried and fails again; Anular then
    // ends the attempt, returning false.
    dialogos.Responde(Boton::Reintentar);
    dialogos.Responde(Boton::Anular);
    EXPECT_FALSE(AnadeInformeAArchivo(dialogos, ruta, "informe"));
    ASSERT_EQ(dialogos.Mostrados().size(), 2u);
    const Mensaje &m = dialogos.Mostrados().front();
    EXPECT_EQ(m.texto, "Se ha producido un Error al intentar grabar en el Archivo \n" + ruta + "\n(" +
                           std::strerror(ENOTDIR) + ")");
    EXPECT_EQ(m.icono, Icono::Error);
    EXPECT_EQ(m.botones, Botones::AnularReintentarOmitir);
    EXPECT_EQ(m.botonPorDefecto, 3);
    EXPECT_FALSE(std::filesystem::exists(ruta));
}

TEST(AnadeInformeAArchivo, UnDiscoLlenoSeAvisaYOmitirSigueHastaElFinal)
{
    DialogosGuionados dialogos;  // answers Omitir, the default, to every message
    // /dev/full opens, but every write to it fails with ENOSPC, so the error is reported from the
    // write.
    EXPECT_FALSE(AnadeInformeAArchivo(dialogos, "/dev/full", "informe"));
    ASSERT_FALSE(dialogos.Mostrados().empty());
    EXPECT_NE(dialogos.Mostrados().front().texto.find(std::strerror(ENOSPC)), std::string::npos)
        << dialogos.Mostrados().front().texto;
}

} // namespace
} // namespace telvimar
