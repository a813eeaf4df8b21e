/*
 * Reads and writes call files as runs of 81-byte lines, converting each 79-character text between
 * UTF-8 and Windows-1252. ArchivoLineas holds an open descriptor and reads and writes at computed
 * offsets with pread and pwrite, so the descriptor's own offset is never used; EscribirLinea keeps
 * its place in posicion_ instead. Every opening checks the path's type with stat before and fstat
 * after, and opens with O_NONBLOCK and O_NOCTTY, so a FIFO cannot stall the caller and a terminal
 * does not become the controlling one. Failures travel as std::error_code, from errno or from
 * ErrorArchivoLlamadas through its own category.
 */
#include "records/archivo_lineas.h"

#include "platform/archivo_atomico.h"
#include "util/cadenas.h"
#include "util/cp1252.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace telvimar {

namespace fs = std::filesystem;

namespace {

// The category that turns ErrorArchivoLlamadas values into the messages shown to the user.
class Categoria final : public std::error_category {
public:
    const char *name() const noexcept override { return "archivo de llamadas"; }
    std::string message(int valor) const override
    {
        switch (static_cast<ErrorArchivoLlamadas>(valor)) {
        case ErrorArchivoLlamadas::Vacio: return "El archivo está vacío";
        case ErrorArchivoLlamadas::LongitudNoValida:
            return "El archivo no es un Archivo de Llamadas: su longitud no es múltiplo de 81 bytes";
        case ErrorArchivoLlamadas::SinCabecera:
            return "El archivo no es un Archivo de Llamadas: le faltan líneas de la cabecera";
        case ErrorArchivoLlamadas::CabeceraNoValida:
            return "El archivo no es un Archivo de Llamadas: su cabecera no es la de un Archivo de Llamadas";
        case ErrorArchivoLlamadas::EsCarpeta: return "No es un Archivo de Llamadas sino una carpeta";
        case ErrorArchivoLlamadas::EsDispositivo: return "No es un Archivo de Llamadas sino un dispositivo";
        case ErrorArchivoLlamadas::EsTuberia:
            return "No es un Archivo de Llamadas sino una tubería (FIFO) o un socket";
        case ErrorArchivoLlamadas::DemasiadoGrande:
            // Shifting by 20 turns bytes into whole MB: 16 for kMaxBytesLectura.
            return "El archivo es demasiado grande: pasa de " + std::to_string(kMaxBytesLectura >> 20) +
                   " MB, lo más que se lee (diez años de llamadas ocupan unos pocos MB)";
        case ErrorArchivoLlamadas::DemasiadasLineas:
            return "El archivo tiene demasiadas líneas: pasa de " + std::to_string(kMaxLineasImprimir) +
                   ", lo más que se imprime (unas 3500 páginas)";
        }
        // Reached for an int that is no value of the enum.
        return "Error desconocido";
    }
};

std::error_code ErrorSistema()
{
    // Must run right after the failing call, before anything else can change errno.
    return {errno, std::generic_category()};
}

// Byte offset of the character `indice` (from 0) of a UTF-8 text; its size when shorter.
std::size_t Desplazamiento(std::string_view texto, std::size_t indice)
{
    std::size_t i = 0;
    // Each step skips one lead byte and its 10xxxxxx continuation bytes: in "añb", index 2 lands
    // on byte 3, since ñ takes two bytes.
    for (; i < texto.size() && indice > 0; --indice) {
        ++i;
        while (i < texto.size() && (static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

// Why a file of that mode is not a call file; nothing for a regular file.
std::error_code ErrorDeTipo(mode_t modo)
{
    if (S_ISREG(modo))
        return {};
    if (S_ISDIR(modo))
        return ErrorArchivoLlamadas::EsCarpeta;
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return ErrorArchivoLlamadas::EsDispositivo;
    // Anything not regular, folder or device (a FIFO or a socket) falls here.
    return ErrorArchivoLlamadas::EsTuberia;
}

} // namespace

const std::error_category &CategoriaArchivoLlamadas()
{
    // One instance for the program: error codes compare their category by address.
    static const Categoria categoria;
    return categoria;
}

std::error_code make_error_code(ErrorArchivoLlamadas e)
{
    return {static_cast<int>(e), CategoriaArchivoLlamadas()};
}

std::string LineaEnDisco(std::string_view texto)
{
    std::string linea = Cp1252DeUtf8(texto);
    // Windows-1252 has one byte per character, so 79 bytes are 79 characters.
    linea.resize(kAnchoLinea, ' ');
    linea += "\r\n";
    return linea;
}

std::string LineasEnDisco(const std::vector<std::string> &textos)
{
    std::string bytes;
    bytes.reserve(textos.size() * kLongitudLinea);
    for (const auto &texto : textos)
        bytes += LineaEnDisco(texto);
    return bytes;
}

std::unique_ptr<ArchivoLineas> ArchivoLineas::Abre(const fs::path &ruta, std::error_code &error)
{
    // Opening a device may act on it (a serial line raises DTR), so what is not a regular file
    // is refused before it is opened; and once more after, in case the path changed meanwhile.
    struct stat st {};
    // A failing stat means the path does not exist yet, and open is left to create it.
    if (::stat(ruta.c_str(), &st) == 0 && (error = ErrorDeTipo(st.st_mode)))
        return nullptr;
    const int fd = ::open(ruta.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                          kModoArchivoLlamadas);
    if (fd < 0) {
        error = ErrorSistema();
        return nullptr;
    }
    // Checks what the descriptor actually opened, since the path may have been replaced after the
    // stat.
    if (::fstat(fd, &st) != 0)
        error = ErrorSistema();
    else
        error = ErrorDeTipo(st.st_mode);
    if (error) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<ArchivoLineas>(new ArchivoLineas(ruta, fd));
}

ArchivoLineas::~ArchivoLineas()
{
    ::close(fd_);
}

std::int64_t ArchivoLineas::Longitud(std::error_code &error) const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        error = ErrorSistema();
        return -1;
    }
    error.clear();
    return st.st_size;
}

std::error_code ArchivoLineas::Escribe(std::int64_t desplazamiento, std::string_view bytes)
{
    std::error_code error;
    // The length before writing, to cut the file back to if the write fails.
    const std::int64_t antes = Longitud(error);
    if (error)
        return error;
    while (!bytes.empty()) {
        // pwrite can write less than asked, so the loop goes on from where it stopped; EINTR just
        // retries.
        const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), desplazamiento);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = ErrorSistema();
            // The file may still be cut back: that frees blocks, it needs none.
            std::error_code ahora;
            // Only growth is undone; bytes overwritten inside the old length stay as written.
            if (Longitud(ahora) > antes)
                while (::ftruncate(fd_, antes) != 0 && errno == EINTR) {
                }
            return error;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        desplazamiento += n;
    }
    return {};
}

std::error_code ArchivoLineas::QuitaLineaIncompleta()
{
    std::error_code error;
    const std::int64_t longitud = Longitud(error);
    // 850 bytes hold ten whole lines and 40 bytes more, so the file is cut to 810.
    if (!error && longitud % kLongitudLinea != 0 && ::ftruncate(fd_, longitud - longitud % kLongitudLinea) != 0)
        error = ErrorSistema();
    return error;
}

std::error_code ArchivoLineas::EscribirLinea(std::string_view texto)
{
    const auto error = Escribe(posicion_, LineaEnDisco(texto));
    // A line that could not be written is skipped; the next one still goes to its own place.
    posicion_ += kLongitudLinea;
    return error;
}

std::error_code ArchivoLineas::EscribirLineaEn(std::int64_t numero, std::string_view texto)
{
    if (numero < 1)
        return std::make_error_code(std::errc::invalid_argument);
    return Escribe(kLongitudLinea * (numero - 1), LineaEnDisco(texto));
}

std::error_code ArchivoLineas::EscribirLineasEn(std::int64_t numero, const std::vector<std::string> &textos)
{
    if (numero < 1)
        return std::make_error_code(std::errc::invalid_argument);
    return Escribe(kLongitudLinea * (numero - 1), LineasEnDisco(textos));
}

std::error_code ArchivoLineas::LeerLinea(std::int64_t numero, std::string &linea) const
{
    if (numero < 1)
        return std::make_error_code(std::errc::invalid_argument);
    // Prefilled with spaces, so bytes past the file's end stay spaces after a short read.
    std::string bytes(kLongitudLinea, ' ');
    std::size_t leidos = 0;
    while (leidos < bytes.size()) {
        const ssize_t n = ::pread(fd_, bytes.data() + leidos, bytes.size() - leidos,
                                  kLongitudLinea * (numero - 1) + static_cast<std::int64_t>(leidos));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return ErrorSistema();
        }
        if (n == 0)
            break;
        leidos += static_cast<std::size_t>(n);
    }
    // The line always ends in CR LF, whatever the file held in those two bytes.
    bytes[kAnchoLinea] = '\r';
    bytes[kAnchoLinea + 1] = '\n';
    linea = Utf8DeCp1252(bytes);
    return {};
}

std::string Columnas(std::string_view texto, int columna, int ancho)
{
    if (columna < 1 || ancho < 1)
        return {};
    // Columns count characters, not bytes: "añbcd" from column 2 with width 2 gives "ñb".
    const std::size_t desde = Desplazamiento(texto, static_cast<std::size_t>(columna - 1));
    const auto resto = texto.substr(desde);
    return std::string(resto.substr(0, Desplazamiento(resto, static_cast<std::size_t>(ancho))));
}

void PonColumnas(std::string &texto, int columna, std::string_view valor)
{
    if (columna < 1)
        return;
    // Characters past the text's end are dropped: "abcde" from column 4 with "XYZ" becomes
    // "abcXY".
    const std::size_t total = LongitudCaracteres(texto);
    const auto desde = static_cast<std::size_t>(columna - 1);
    if (desde >= total)
        return;
    const std::size_t cuantos = std::min(LongitudCaracteres(valor), total - desde);
    const std::size_t inicio = Desplazamiento(texto, desde);
    const std::size_t fin = inicio + Desplazamiento(std::string_view(texto).substr(inicio), cuantos);
    texto.replace(inicio, fin - inicio, valor.substr(0, Desplazamiento(valor, cuantos)));
}

bool ExisteArchivo(std::string_view ruta)
{
    std::string r(ruta);
    // The lone "/" keeps its slash; others lose a trailing one.
    if (r.size() > 1 && r.back() == '/')
        r.pop_back();
    if (r.empty())
        return false;
    // Opening a FIFO for reading would wait for a writer.
    struct stat st {};
    if (::stat(r.c_str(), &st) != 0 || ErrorDeTipo(st.st_mode))
        return false;
    const int fd = ::open(r.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    // A path that changed between the stat and the open is judged by what was opened.
    const bool esArchivo = ::fstat(fd, &st) == 0 && !ErrorDeTipo(st.st_mode);
    ::close(fd);
    return esArchivo;
}

bool LeerArchivoEntero(const fs::path &ruta, std::string &contenido, std::error_code &error, std::int64_t maxBytes)
{
    contenido.clear();
    // A FIFO would wait for a writer and a device such as /dev/zero never ends.
    struct stat st {};
    // When stat fails, open reports the error.
    if (::stat(ruta.c_str(), &st) == 0 && (error = ErrorDeTipo(st.st_mode)))
        return false;
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = ErrorSistema();
        return false;
    }
    error.clear();
    if (::fstat(fd, &st) != 0)
        error = ErrorSistema();
    else if (!(error = ErrorDeTipo(st.st_mode)) && st.st_size > maxBytes)
        error = ErrorArchivoLlamadas::DemasiadoGrande;
    // 64 KiB read at a time.
    char bloque[1 << 16];
    while (!error) {
        const ssize_t n = ::read(fd, bloque, sizeof bloque);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = ErrorSistema();
        else if (n == 0)
            break;
        // The file may grow while it is read.
        else if (static_cast<std::int64_t>(contenido.size()) + n > maxBytes)
            error = ErrorArchivoLlamadas::DemasiadoGrande;
        else
            contenido.append(bloque, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // No partial content is left on failure.
    if (error)
        contenido.clear();
    return !error;
}

bool LeerLineas(const fs::path &ruta, std::vector<std::string> &lineas, std::error_code &error, std::int64_t maxBytes)
{
    lineas.clear();
    std::string contenido;
    if (!LeerArchivoEntero(ruta, contenido, error, maxBytes))
        return false;
    // A part line at the end is dropped: 850 bytes give ten lines.
    const std::size_t n = contenido.size() / kLongitudLinea;
    lineas.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        lineas.push_back(Utf8DeCp1252(std::string_view(contenido).substr(i * kLongitudLinea, kAnchoLinea)));
    return true;
}

std::string CarpetaDe(std::string_view ruta)
{
    const auto barra = ruta.rfind('/');
    if (barra == std::string_view::npos) {
        std::error_code error;
        std::string actual = fs::current_path(error).string();
        if (actual.empty() || actual.back() != '/')
            actual += '/';
        return actual;
    }
    // The slash is kept: "dir/a.log" gives "dir/".
    return std::string(ruta.substr(0, barra + 1));
}

bool ReescribirArchivoLlamadas(const fs::path &ruta, const std::vector<std::string> &lineas,
                               std::error_code &error)
{
    // A link keeps pointing at the file: the file it names is the one replaced.
    fs::path destino = fs::weakly_canonical(ruta, error);
    // A path that cannot be resolved is used as given.
    if (error)
        destino = ruta;
    struct stat st {};
    if (::stat(destino.c_str(), &st) != 0) {
        error = ErrorSistema();
        return false;
    }
    if ((error = ErrorDeTipo(st.st_mode)))
        return false;
    if (st.st_size == 0) {
        error = ErrorArchivoLlamadas::Vacio;
        return false;
    }
    if (st.st_size % kLongitudLinea != 0) {
        error = ErrorArchivoLlamadas::LongitudNoValida;
        return false;
    }

    // The new file keeps the old one's permission bits, setuid, setgid and sticky included.
    return ReemplazaArchivo(destino, LineasEnDisco(lineas), st.st_mode & 07777, error);
}

} // namespace telvimar
