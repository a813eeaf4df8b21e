/*
 * Builds a plain-text system report: the date, the operating system and kernel, the processor
 * count and model, memory figures from /proc/meminfo, and one tab-separated line for each ELF file
 * mapped into this process, read from /proc/<pid>/maps. A module's version comes from its file
 * name or, failing that, from the SONAME in its ELF dynamic section. Lines are joined with CRLF.
 * AnadeInformeAArchivo appends a report to a file and asks the user whether to abort, retry or
 * skip each step that fails.
 */
#include "platform/info_sistema.h"

#include "platform/dialogos.h"
#include "util/formato.h"

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <elf.h>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace telvimar {

namespace {

constexpr std::string_view kSalto = "\r\n";

std::string LeeArchivo(const std::filesystem::path &ruta)
{
    // A missing or unreadable file gives an empty string, so callers fall back to their defaults.
    std::ifstream archivo(ruta, std::ios::binary);
    std::ostringstream texto;
    texto << archivo.rdbuf();
    return texto.str();
}

std::string Recorta(std::string_view texto)
{
    // Spaces, tabs and both kinds of quote are trimmed from each end, so "Mi Sistema 1.0" in
    // quotes becomes Mi Sistema 1.0; a text made only of those characters gives an empty string.
    const auto inicio = texto.find_first_not_of(" \t\"'");
    if (inicio == std::string_view::npos)
        return {};
    const auto fin = texto.find_last_not_of(" \t\"'");
    return std::string(texto.substr(inicio, fin - inicio + 1));
}

// "clave<separador>valor" lines: the value of the first line with that key.
std::string Valor(const std::string &texto, std::string_view clave, char separador)
{
    std::istringstream lineas(texto);
    for (std::string linea; std::getline(lineas, linea);) {
        // The line is split at the first separator only, so a value may contain it. The key is
        // trimmed before the comparison, so "model name\t: X" matches "model name".
        const auto corte = linea.find(separador);
        if (corte != std::string::npos && Recorta(std::string_view(linea).substr(0, corte)) == clave)
            return Recorta(std::string_view(linea).substr(corte + 1));
    }
    return {};
}

bool EsELF(const std::filesystem::path &ruta)
{
    std::ifstream archivo(ruta, std::ios::binary);
    char magia[SELFMAG] = {};
    return archivo.read(magia, SELFMAG) && std::memcmp(magia, ELFMAG, SELFMAG) == 0;
}

std::string VersionDeNombre(std::string_view nombre)
{
    // The version is everything after the first ".so.", kept only when it is made of digits and
    // dots: libx.so.1.2.3 gives 1.2.3, while libx.so and libx.so.1-rc give nothing.
    const auto so = nombre.find(".so.");
    if (so == std::string_view::npos)
        return {};
    const std::string_view version = nombre.substr(so + 4);
    const bool valida = !version.empty() && std::ranges::all_of(version, [](char c) {
        return (c >= '0' && c <= '9') || c == '.';
    });
    return valida ? std::string(version) : std::string();
}

// `tamano` bytes from `desde`; fewer when the file ends first.
std::string Trozo(std::ifstream &archivo, std::uint64_t desde, std::uint64_t tamano)
{
    // Capping each read at 1 MiB keeps a size field from a corrupt header from allocating a huge
    // buffer.
    constexpr std::uint64_t kMaximo = 1 << 20;  // no section a SONAME needs is larger
    std::string trozo(static_cast<std::size_t>(std::min(tamano, kMaximo)), '\0');
    // Clearing the eof and fail bits left by an earlier short read is needed, or seekg and read
    // would do nothing.
    archivo.clear();
    archivo.seekg(static_cast<std::streamoff>(desde));
    archivo.read(trozo.data(), static_cast<std::streamsize>(trozo.size()));
    // After a short read the buffer is cut to the gcount bytes actually read, so a section that
    // runs past the end of the file gives fewer bytes and no trailing zeros.
    trozo.resize(archivo ? trozo.size() : static_cast<std::size_t>(std::max<std::streamsize>(archivo.gcount(), 0)));
    return trozo;
}

template <typename T>
bool Lee(const std::string &bytes, std::size_t en, T &valor)
{
    // The test is written as a subtraction so that en + sizeof cannot overflow. It fails when
    // fewer than sizeof(T) bytes remain after en, and memcpy avoids unaligned reads.
    if (en > bytes.size() || bytes.size() - en < sizeof valor)
        return false;
    std::memcpy(&valor, bytes.data() + en, sizeof valor);
    return true;
}

// Only the ELF header, the section headers, the dynamic section and its strings are read.
template <typename Cabecera, typename Seccion, typename Dinamica>
std::string SonameDe(std::ifstream &archivo)
{
    Cabecera cabecera;
    // A section header size different from the struct's own means the table cannot be walked as an
    // array of Seccion, so no name is returned.
    if (!Lee(Trozo(archivo, 0, sizeof cabecera), 0, cabecera) || cabecera.e_shentsize != sizeof(Seccion))
        return {};
    // With 30 sections of 64 bytes, 1920 bytes are read from e_shoff. A table cut short by the end
    // of the file makes a later Lee fail, which ends the search.
    const std::string secciones = Trozo(archivo, cabecera.e_shoff, std::uint64_t{cabecera.e_shnum} * sizeof(Seccion));
    for (std::size_t i = 0; i < cabecera.e_shnum; ++i) {
        Seccion dinamica, cadenas;
        if (!Lee(secciones, i * sizeof(Seccion), dinamica))
            return {};
        // The sh_link of a dynamic section is the index of its string table, and the header at
        // that index gives where the names are stored.
        if (dinamica.sh_type != SHT_DYNAMIC || !Lee(secciones, dinamica.sh_link * sizeof(Seccion), cadenas))
            continue;
        const std::string entradas = Trozo(archivo, dinamica.sh_offset, dinamica.sh_size);
        for (std::size_t d = 0;; d += sizeof(Dinamica)) {
            Dinamica entrada;
            if (!Lee(entradas, d, entrada) || entrada.d_tag == DT_NULL)
                break;
            // The d_val of DT_SONAME is an offset into the string table. The name is read from
            // there up to the end of the table and cut at its first NUL.
            if (entrada.d_tag == DT_SONAME && entrada.d_un.d_val < cadenas.sh_size) {
                const std::string texto = Trozo(archivo, cadenas.sh_offset + entrada.d_un.d_val,
                                                cadenas.sh_size - entrada.d_un.d_val);
                return texto.substr(0, texto.find('\0'));
            }
        }
    }
    return {};
}

std::string Soname(const std::filesystem::path &ruta)
{
    std::ifstream archivo(ruta, std::ios::binary);
    const std::string identidad = Trozo(archivo, 0, EI_NIDENT);
    if (identidad.size() < EI_NIDENT || identidad.compare(0, SELFMAG, ELFMAG) != 0)
        return {};
    // The EI_CLASS byte chooses the 64-bit or 32-bit layouts; any other class gives an empty name.
    if (identidad[EI_CLASS] == ELFCLASS64)
        return SonameDe<Elf64_Ehdr, Elf64_Shdr, Elf64_Dyn>(archivo);
    if (identidad[EI_CLASS] == ELFCLASS32)
        return SonameDe<Elf32_Ehdr, Elf32_Shdr, Elf32_Dyn>(archivo);
    return {};
}

std::string FechaDeArchivo(std::time_t momento, const Regional &regional)
{
    std::tm local{};
    localtime_r(&momento, &local);
    using namespace std::chrono;
    // The local broken-down time is rebuilt as a FechaHora so that FormatoFecha can apply the
    // regional settings.
    const FechaHora fecha = local_days{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday} +
                            hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
    return FormatoFecha(fecha, "dd/mm/yyyy hh:nn:ss", regional);
}

// A "kB" figure of /proc/meminfo in bytes; 0 when missing.
std::uint64_t Bytes(const std::string &meminfo, std::string_view clave)
{
    const std::string kb = Valor(meminfo, clave, ':');
    try {
        // "MemTotal:  16384 kB" gives "16384 kB" from Valor, then 16384 before the space, then
        // 16777216 bytes; text that is not a number gives 0.
        return kb.empty() ? 0 : std::stoull(kb.substr(0, kb.find(' '))) * 1024;
    } catch (const std::exception &) {
        return 0;
    }
}

} // namespace

std::vector<ModuloCargado> ModulosCargados(const std::filesystem::path &mapas, const Regional &regional)
{
    std::vector<ModuloCargado> modulos;
    std::map<std::string, std::size_t> porRuta;
    std::ifstream archivo(mapas);
    for (std::string linea; std::getline(archivo, linea);) {
        // start-end perms offset dev inode path
        std::istringstream campos(linea);
        std::string rango, permisos, desplazamiento, dispositivo, inodo;
        // Reading with >> makes runs of spaces between fields harmless. The path is the rest of
        // the line after leading blanks, so a path containing spaces stays whole.
        campos >> rango >> permisos >> desplazamiento >> dispositivo >> inodo;
        std::string ruta;
        std::getline(campos >> std::ws, ruta);
        // Anonymous mappings, pseudo-entries such as [heap] and mappings with inode 0 name no file
        // to list.
        if (ruta.empty() || ruta.front() != '/' || inodo == "0")
            continue;
        const auto guion = rango.find('-');
        std::uintmax_t desde = 0, hasta = 0;
        try {
            // The addresses are hex: 7f0000-7f2000 gives 0x2000, that is 8192 bytes in memory.
            desde = std::stoull(rango.substr(0, guion), nullptr, 16);
            hasta = std::stoull(rango.substr(guion + 1), nullptr, 16);
        } catch (const std::exception &) {
            continue;
        }
        // A file mapped several times is listed once, at the place it was first seen. Each later
        // mapping adds its size and one map to the entry whose index porRuta holds.
        if (const auto visto = porRuta.find(ruta); visto != porRuta.end()) {
            modulos[visto->second].enMemoria += hasta - desde;
            ++modulos[visto->second].mapas;
            continue;
        }
        struct stat datos {};
        // Only regular files that start with the ELF magic bytes are listed, which leaves out
        // mapped data files and paths that no longer exist.
        if (stat(ruta.c_str(), &datos) != 0 || !S_ISREG(datos.st_mode) || !EsELF(ruta))
            continue;
        ModuloCargado modulo;
        modulo.ruta = ruta;
        modulo.nombre = std::filesystem::path(ruta).filename().string();
        modulo.version = VersionArchivo(ruta);
        modulo.fechaHora = FechaDeArchivo(datos.st_mtime, regional);
        modulo.tamano = static_cast<std::uintmax_t>(datos.st_size);
        modulo.enMemoria = hasta - desde;
        modulo.mapas = 1;
        porRuta.emplace(ruta, modulos.size());
        modulos.push_back(std::move(modulo));
    }
    return modulos;
}

std::string VersionArchivo(const std::filesystem::path &ruta)
{
    // The file name is tried first. The SONAME is read from the file only when the name carries no
    // version, so a file named libx.so whose SONAME is libx.so.2 gives 2.
    if (std::string version = VersionDeNombre(ruta.filename().string()); !version.empty())
        return version;
    return VersionDeNombre(Soname(ruta));
}

std::string ListaModulos(const std::vector<ModuloCargado> &modulos)
{
    std::string lista;
    for (const ModuloCargado &m : modulos) {
        // Every module line, including the first, begins with CRLF, so the list follows straight
        // after the text before it.
        lista += kSalto;
        lista += m.nombre + '\t' + m.version + '\t' + m.fechaHora + '\t' + std::to_string(m.tamano) + '\t' +
                 std::to_string(m.enMemoria) + "\t-\t" + std::to_string(m.mapas) + '\t' + m.ruta;
    }
    return lista;
}

std::string LineasSistema(const std::filesystem::path &raiz)
{
    // PRETTY_NAME is read from os-release under raiz, and "Linux" is used when it is missing, so
    // the first line is never empty.
    std::string sistema = Valor(LeeArchivo(raiz / "etc/os-release"), "PRETTY_NAME", '=');
    if (sistema.empty())
        sistema = "Linux";
    std::string lineas = sistema;
    if (utsname nucleo{}; uname(&nucleo) == 0)
        lineas += std::string(kSalto) + nucleo.sysname + " " + nucleo.release + " " + nucleo.version + " (" +
                  nucleo.machine + ")";
    const std::string cpu = LeeArchivo(raiz / "proc/cpuinfo");
    int procesadores = 0;
    // The first "processor" may be at the very start of the file; later ones are counted only at a
    // line start. A file with entries processor 0 to 3 gives 4.
    for (std::size_t at = cpu.find("processor"); at != std::string::npos; at = cpu.find("\nprocessor", at + 1))
        ++procesadores;
    std::string modelo = Valor(cpu, "model name", ':');
    if (modelo.empty())
        modelo = Valor(cpu, "Model", ':');
    lineas += std::string(kSalto) + "Número de procesadores: " + std::to_string(procesadores) + " " + modelo;
    return lineas;
}

std::string TextoMemoria(const std::filesystem::path &raiz)
{
    // Virtual memory is what the system can back: the physical memory and the swap together.
    const std::string memoria = LeeArchivo(raiz / "proc/meminfo");
    const std::uint64_t total = Bytes(memoria, "MemTotal");
    const std::uint64_t disponible = Bytes(memoria, "MemAvailable");
    // With MemTotal at 8 GiB and SwapTotal at 2 GiB, the virtual total is 10 GiB.
    const std::uint64_t virtualTotal = total + Bytes(memoria, "SwapTotal");
    const std::uint64_t virtualDisponible = disponible + Bytes(memoria, "SwapFree");
    const std::string salto(kSalto);
    return "Memoria fisica total: " + std::to_string(total) + salto + "Memoria fisica disponible: " +
           std::to_string(disponible) + salto + "Memoria virtual total: " + std::to_string(virtualTotal) + salto +
           "Memoria virtual disponible: " + std::to_string(virtualDisponible) + salto + salto;
}

std::string InformeSistema(FechaHora ahora, const Regional &regional)
{
    const std::string pid = std::to_string(getpid());
    // The modules come from this process's own maps, found through getpid.
    return std::string(kSalto) + FechaHoraGeneral(ahora, regional) + std::string(kSalto) + LineasSistema() +
           std::string(kSalto) + TextoMemoria() +
           ListaModulos(ModulosCargados("/proc/" + pid + "/maps", regional));
}

bool AnadeInformeAArchivo(Dialogos &dialogos, const std::string &ruta, const std::string &informe)
{
    std::FILE *archivo = nullptr;
    // A CRLF is added after the report so that reports appended one after another to the same file
    // stay apart.
    const std::string texto = informe + std::string(kSalto);
    // Each step: true when done; on failure errno says why.
    const std::function<bool()> pasos[] = {
        [&] { return (archivo = std::fopen(ruta.c_str(), "ab")) != nullptr; },
        [&] {
            // errno is reset so that a failed fwrite or fflush reports its own cause. When the
            // open was skipped there is no stream, so this step fails with EBADF and asks again.
            errno = archivo ? 0 : EBADF;
            return archivo && std::fwrite(texto.data(), 1, texto.size(), archivo) == texto.size() &&
                   std::fflush(archivo) == 0;
        },
        [&] {
            errno = archivo ? 0 : EBADF;
            const bool cerrado = archivo && std::fclose(archivo) == 0;
            // archivo is cleared even when fclose fails, because the stream cannot be used after
            // fclose; retrying the close then fails with EBADF.
            archivo = nullptr;
            return cerrado;
        },
    };
    bool completo = true;
    for (const auto &paso : pasos) {
        // Reintentar runs the same step again. Omitir, the default third button, marks the result
        // incomplete and moves to the next step. Anular closes any open file and returns false at
        // once.
        while (!paso()) {
            Mensaje m;
            m.texto = "Se ha producido un Error al intentar grabar en el Archivo \n" + ruta + "\n(" +
                      std::strerror(errno) + ")";
            m.icono = Icono::Error;
            m.botones = Botones::AnularReintentarOmitir;
            m.botonPorDefecto = 3;
            const Boton respuesta = dialogos.Muestra(m);
            if (respuesta == Boton::Reintentar)
                continue;
            completo = false;
            if (respuesta == Boton::Anular) {
                if (archivo)
                    std::fclose(archivo);
                return false;
            }
            break;
        }
    }
    return completo;
}

} // namespace telvimar
