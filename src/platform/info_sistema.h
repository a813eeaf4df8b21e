#pragma once

#include "platform/reloj.h"
#include "util/regional.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace telvimar {

// One program file loaded into a process: the program itself or a shared library.
struct ModuloCargado {
    std::string nombre;           // the file's name
    std::string version;          // VersionArchivo; empty when it carries none
    std::string fechaHora;        // the file's last change, as the locale writes it
    std::uintmax_t tamano = 0;    // the file's length in bytes
    std::uintmax_t enMemoria = 0; // bytes of the process's address space it takes
    int mapas = 0;                // the process's mappings of it
    std::string ruta;
};

// The ELF files mapped by the process whose memory map is `mapas` (/proc/<pid>/maps), in the
// order they first appear; other mapped files (fonts, locale data, caches) are left out.
std::vector<ModuloCargado> ModulosCargados(const std::filesystem::path &mapas, const Regional &regional);

// A library's version: what follows ".so." in its file name ("libQt6Core.so.6.4.2" reads
// "6.4.2"), else in its ELF SONAME; empty when neither has one.
std::string VersionArchivo(const std::filesystem::path &ruta);

// The module lines, each after a line break: name, version, date, length, bytes in memory,
// "-" (Linux keeps no system-wide use count), mappings in the process, path, joined by tabs.
std::string ListaModulos(const std::vector<ModuloCargado> &modulos);

// The operating system (os-release and the kernel), then the processors.
std::string LineasSistema(const std::filesystem::path &raiz = "/");
// Physical and virtual memory (physical and swap together), total and available, one line
// each in bytes, then an empty line.
std::string TextoMemoria(const std::filesystem::path &raiz = "/");
// The whole report of this process: a line break, the date and time, the system, the memory
// and the modules.
std::string InformeSistema(FechaHora ahora, const Regional &regional);

class Dialogos;

// Appends the report and a line break to the file, made when missing. A step that fails (open,
// write, close) asks Anular / Reintentar / Omitir: Reintentar repeats it, Omitir goes on with the
// next, Anular ends. True when the whole report reached the file.
bool AnadeInformeAArchivo(Dialogos &dialogos, const std::string &ruta, const std::string &informe);

} // namespace telvimar
