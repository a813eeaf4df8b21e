#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <sys/types.h>
#include <vector>

namespace telvimar {

// A call file is a run of fixed lines: 79 characters of Windows-1252 text, then CR LF.
inline constexpr int kAnchoLinea = 79;
inline constexpr int kLongitudLinea = 81;
// The most bytes of a file that are read whole, to show, print or export it. Ten years of
// calls fill a few MB; what is larger is not a call file, and would take gigabytes of memory.
inline constexpr std::int64_t kMaxBytesLectura = std::int64_t{16} << 20;
// The most lines of a text that are printed: about as many as a call file of kMaxBytesLectura
// holds, some 3,500 pages. A text of short lines would otherwise take minutes and gigabytes.
inline constexpr std::int64_t kMaxLineasImprimir = 200'000;
// A new call file is the user's alone: it holds the calls made and the numbers dialed.
inline constexpr mode_t kModoArchivoLlamadas = 0600;

// Why a file is not taken as a call file; the messages are the program's own.
enum class ErrorArchivoLlamadas {
    Vacio = 1,          // nothing in it to rewrite
    LongitudNoValida,   // its length is not a whole number of lines
    SinCabecera,        // shorter than the nine header lines
    CabeceraNoValida,   // its first nine lines are not a call file's header
    EsCarpeta,          // the path names a folder,
    EsDispositivo,      // a device,
    EsTuberia,          // a FIFO or a socket: only a regular file is a call file
    DemasiadoGrande,    // larger than kMaxBytesLectura
    DemasiadasLineas,   // more lines than kMaxLineasImprimir
};
const std::error_category &CategoriaArchivoLlamadas();
std::error_code make_error_code(ErrorArchivoLlamadas e);

// The 81 bytes a text becomes on disk: converted to Windows-1252 ("?" for a character outside
// it), cut or padded with spaces to 79 characters, then CR LF.
std::string LineaEnDisco(std::string_view texto);
// The texts as lines on disk, one after another.
std::string LineasEnDisco(const std::vector<std::string> &textos);

// A file open for reading and writing by line numbers (from 1); line n starts at byte
// 81 × (n − 1), so a line is written in place without reading the rest of the file.
// Texts go in and come out as UTF-8. Closed when destroyed.
class ArchivoLineas {
public:
    // Opens a regular file, creating it when it does not exist. A folder, a device, a FIFO or a
    // socket is refused (ErrorArchivoLlamadas) without being opened.
    static std::unique_ptr<ArchivoLineas> Abre(const std::filesystem::path &ruta, std::error_code &error);
    ~ArchivoLineas();
    ArchivoLineas(const ArchivoLineas &) = delete;
    ArchivoLineas &operator=(const ArchivoLineas &) = delete;

    const std::filesystem::path &Ruta() const { return ruta_; }
    // The file's length in bytes; -1 with `error` set when it cannot be read.
    std::int64_t Longitud(std::error_code &error) const;

    // Cuts the file after its last whole line; the bytes of a line left half written go.
    std::error_code QuitaLineaIncompleta();

    // Writes fail whole: what a write that fails (a full disk) added to the file is cut off
    // again, so a line is on disk whole or not at all.
    // Writes the text as one line at the current position, which then moves to the next line
    // (also when the writing failed).
    std::error_code EscribirLinea(std::string_view texto);
    // Writes the text as line `numero`, overwriting what is there or extending the file.
    std::error_code EscribirLineaEn(std::int64_t numero, std::string_view texto);
    // Writes the texts as lines from `numero` on in a single write.
    std::error_code EscribirLineasEn(std::int64_t numero, const std::vector<std::string> &textos);
    // The whole line `numero`: 79 characters, CR, LF. What lies past the file's end reads as spaces.
    std::error_code LeerLinea(std::int64_t numero, std::string &linea) const;

private:
    ArchivoLineas(std::filesystem::path ruta, int fd) : ruta_(std::move(ruta)), fd_(fd) {}
    std::error_code Escribe(std::int64_t desplazamiento, std::string_view bytes);

    std::filesystem::path ruta_;
    int fd_;
    std::int64_t posicion_ = 0;
};

// Characters `columna` (from 1) to `columna + ancho − 1` of a text; fewer past its end.
std::string Columnas(std::string_view texto, int columna, int ancho);
// Overwrites the text's characters from `columna` on with those of `valor`; the text never grows.
void PonColumnas(std::string &texto, int columna, std::string_view valor);

// True when the path names a regular file that can be opened for reading (a trailing "/" is
// ignored).
bool ExisteArchivo(std::string_view ruta);
// The folder of a path, ending in "/": everything up to its last "/", or the current folder.
std::string CarpetaDe(std::string_view ruta);

// The text of every whole line of the file (the first 79 characters of each 81 bytes).
// False with `error` set when the file cannot be read, is not a regular file, or is larger
// than `maxBytes` (DemasiadoGrande).
bool LeerLineas(const std::filesystem::path &ruta, std::vector<std::string> &lineas, std::error_code &error,
                std::int64_t maxBytes = kMaxBytesLectura);
// The whole content of a regular file of `maxBytes` at most; false with `error` set when it
// cannot be read, is not a regular file, or is larger (DemasiadoGrande).
bool LeerArchivoEntero(const std::filesystem::path &ruta, std::string &contenido, std::error_code &error,
                       std::int64_t maxBytes = kMaxBytesLectura);

// Replaces a call file by the texts given, one line each. The old file stays whole until the new
// one is complete on disk: the lines go to a temporary file in the same folder, which is flushed
// and then renamed over the old one. False, with nothing changed, when the file does not exist,
// is empty, its length is not a whole number of lines, or the new file cannot be written
// (then `error` says why).
bool ReescribirArchivoLlamadas(const std::filesystem::path &ruta, const std::vector<std::string> &lineas,
                               std::error_code &error);

} // namespace telvimar

template <>
struct std::is_error_code_enum<telvimar::ErrorArchivoLlamadas> : std::true_type {};
