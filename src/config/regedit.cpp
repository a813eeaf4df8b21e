/*
 * Exports the HKEY_CURRENT_USER tree of the hive as REGEDIT4 text and imports such text back.
 * Export walks the keys with RecorreClaves inside one transaction, writing one section per key:
 * texts quoted, 4-byte dwords as dword:, everything else as hex. Import takes two passes. Lector
 * turns every line into a Cambio and stops at the first error, naming its line. Only after the
 * whole text parses does Aplica replay the changes in a transaction, which it confirms only when
 * every change succeeded. A text that fails to parse therefore changes nothing.
 */
#include "config/regedit.h"

#include "config/recorrido_claves.h"
#include "util/cadenas.h"
#include "util/utf8.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace telvimar {

namespace {

constexpr std::string_view kEncabezado = "REGEDIT4";
constexpr std::string_view kCima = "HKEY_CURRENT_USER";
constexpr auto kSz = static_cast<std::uint32_t>(TipoRegistro::REG_SZ);
constexpr auto kBinario = static_cast<std::uint32_t>(TipoRegistro::REG_BINARY);
constexpr auto kDword = static_cast<std::uint32_t>(TipoRegistro::REG_DWORD);
constexpr std::size_t kAnchoHex = 80; // hex lines, with their closing "\", fit in 80 columns

// As deep as a Windows hive nests keys. Nothing real goes deeper, and every section names its
// whole path, so an export would grow with the square of the depth.
constexpr std::size_t kNivelesMaximos = 512;

// Counts the names in a path: "A\B\C" gives 3, and the empty path, the top itself, gives 0.
std::size_t Niveles(std::string_view ruta)
{
    return ruta.empty() ? 0 : static_cast<std::size_t>(std::count(ruta.begin(), ruta.end(), '\\')) + 1;
}

// Escapes only backslash and double quote, the two escapes LeeCadena accepts: a\b becomes "a\\b".
std::string Entrecomilla(std::string_view texto)
{
    std::string salida = "\"";
    for (const char c : texto) {
        if (c == '\\' || c == '"')
            salida += '\\';
        salida += c;
    }
    return salida + '"';
}

// `linea` starts as the value's prefix, such as "x"=hex:. Each byte is two hex digits plus a
// comma, except the last. A line breaks with "\" when the next byte and that backslash would pass
// 80 columns, and continues indented by two spaces. Empty data leaves the prefix alone on its
// line.
void AnadeHex(std::string &salida, std::string linea, const std::vector<std::uint8_t> &datos)
{
    static constexpr char kDigitos[] = "0123456789abcdef";
    for (std::size_t i = 0; i < datos.size(); ++i) {
        std::string byte{kDigitos[datos[i] >> 4], kDigitos[datos[i] & 0xF]};
        if (i + 1 < datos.size())
            byte += ',';
        if (linea.size() + byte.size() + 1 > kAnchoHex) {
            salida += linea + "\\\n";
            linea = "  ";
        }
        linea += byte;
    }
    salida += linea + '\n';
}

void AnadeValor(std::string &salida, std::string_view nombre, const ValorRegistro &valor)
{
    // An empty name is the key's default value, written as @.
    const std::string inicio = (nombre.empty() ? std::string("@") : Entrecomilla(nombre)) + "=";
    std::string_view texto(reinterpret_cast<const char *>(valor.datos.data()), valor.datos.size());
    if (valor.tipo == kSz) {
        // A terminating nul is dropped. Texts with an inner nul, CR or LF, or invalid UTF-8 fall
        // through to the hex(N) form with their type number, so their bytes are kept as they are.
        if (texto.ends_with('\0'))
            texto.remove_suffix(1);
        if (texto.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos && EsUtf8Valido(texto)) {
            salida += inicio + Entrecomilla(texto) + '\n';
            return;
        }
    } else if (valor.tipo == kDword && valor.datos.size() == 4) {
        // The 4 bytes are read little-endian: 78 56 34 12 is written as dword:12345678. The top
        // byte is widened to 32 bits first, because shifting an int-promoted 0x80 left by 24 would
        // overflow.
        char numero[16];
        std::snprintf(numero, sizeof numero, "%08x",
                      valor.datos[0] | valor.datos[1] << 8 | valor.datos[2] << 16
                          | static_cast<std::uint32_t>(valor.datos[3]) << 24);
        salida += inicio + "dword:" + numero + '\n';
        return;
    }
    char tipo[24];
    std::snprintf(tipo, sizeof tipo, "hex(%x):", valor.tipo);
    // REG_BINARY gets the plain hex: prefix; every other type gets hex(N): with its number in
    // lowercase hex.
    AnadeHex(salida, inicio + (valor.tipo == kBinario ? "hex:" : tipo), valor.datos);
}

// One key's section: its path and its values.
void ExportaClave(Registro &registro, Clave clave, std::string_view ruta, std::string &salida)
{
    const auto valores = registro.EnumerarValores(clave);
    // The top node has a section only when it holds values: it is not a key of ours.
    if (ruta == kCima && valores.empty())
        return;
    salida += "[";
    salida += ruta;
    salida += "]\n";
    for (const auto &entrada : valores) {
        ValorRegistro valor;
        // Values are read raw by name; one whose read fails is left out of the section.
        if (registro.LeerValorCrudo(clave, entrada.first, valor))
            AnadeValor(salida, entrada.first, valor);
    }
    salida += '\n';
}

// One change read from the text, applied only once the whole text has been read.
struct Cambio {
    enum Tipo { AbreClave, BorraClave, Escribe, BorraValor } tipo = AbreClave;
    // The line the change started on, for the messages Aplica gives.
    int linea = 0;
    std::string ruta;   // relative to HKEY_CURRENT_USER, for AbreClave and BorraClave
    std::string nombre; // for Escribe and BorraValor
    ValorRegistro valor;
    bool conNulo = false; // a quoted text, stored as EscribirTexto does
};

// Trims spaces, tabs and CR, so files with CRLF ends read like LF ones; a blank line becomes
// empty.
std::string_view Recorta(std::string_view texto)
{
    const auto inicio = texto.find_first_not_of(" \t\r");
    if (inicio == std::string_view::npos)
        return {};
    return texto.substr(inicio, texto.find_last_not_of(" \t\r") - inicio + 1);
}

// Accepts 1 to 8 hex digits in either case, with no prefix or sign, so the result always fits in
// 32 bits: "1A" gives 26. An empty text gives nothing.
std::optional<std::uint32_t> NumeroHex(std::string_view texto)
{
    if (texto.empty() || texto.size() > 8)
        return std::nullopt;
    std::uint32_t numero = 0;
    for (const char c : texto) {
        const int digito = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
            : std::isxdigit(static_cast<unsigned char>(c))               ? std::tolower(c) - 'a' + 10
                                                                          : -1;
        if (digito < 0)
            return std::nullopt;
        numero = numero << 4 | static_cast<std::uint32_t>(digito);
    }
    return numero;
}

class Lector {
public:
    // Drops a UTF-8 byte order mark and splits at '\n', keeping the piece after the last newline.
    // The lines are views into `texto`, which must outlive the Lector; ImportaRegedit keeps it for
    // the whole call.
    explicit Lector(std::string_view texto)
    {
        if (texto.starts_with("\xEF\xBB\xBF"))
            texto.remove_prefix(3);
        for (std::size_t corte; (corte = texto.find('\n')) != std::string_view::npos; texto.remove_prefix(corte + 1))
            lineas_.push_back(texto.substr(0, corte));
        lineas_.push_back(texto);
    }

    // The header must be the first line that is neither blank nor a comment; ';' starts a comment
    // only at the start of a trimmed line. A value line is accepted only after a section that
    // opens a key, never before any section or after a deleting one.
    bool Lee(std::vector<Cambio> &cambios, std::string &error)
    {
        enum { SinClave, EnClave, EnClaveBorrada } estado = SinClave;
        bool encabezado = false;
        for (n_ = 0; n_ < lineas_.size(); ++n_) {
            if (!EsUtf8Valido(lineas_[n_]))
                return Falla("el texto no está en UTF-8", error);
            const auto linea = Recorta(lineas_[n_]);
            if (linea.empty() || linea.front() == ';')
                continue;
            if (!encabezado) {
                if (linea != kEncabezado)
                    return Falla("falta el encabezado REGEDIT4", error);
                encabezado = true;
            } else if (linea.front() == '[') {
                Cambio cambio;
                cambio.linea = Linea();
                if (!LeeSeccion(linea, cambio))
                    return Falla(motivo_, error);
                estado = cambio.tipo == Cambio::BorraClave ? EnClaveBorrada : EnClave;
                cambios.push_back(std::move(cambio));
            } else {
                if (estado != EnClave)
                    return Falla(estado == SinClave ? "valor fuera de una clave" : "valor en una clave que se borra",
                                 error);
                Cambio cambio;
                cambio.tipo = Cambio::Escribe;
                // Taken before LeeValor, because LeeBytes can move n_ on across continuation
                // lines.
                cambio.linea = Linea();
                if (!LeeValor(linea, cambio))
                    return Falla(motivo_, error);
                cambios.push_back(std::move(cambio));
            }
        }
        if (!encabezado) {
            n_ = 0;
            return Falla("falta el encabezado REGEDIT4", error);
        }
        return true;
    }

private:
    int Linea() const { return static_cast<int>(n_) + 1; }

    // Uses the current n_, so an error inside continuation lines names the line reached.
    bool Falla(std::string_view motivo, std::string &error)
    {
        error = "línea " + std::to_string(Linea()) + ": " + std::string(motivo);
        return false;
    }
    // Stores the reason and returns false, so parsers can end with return Motivo(...); Lee turns
    // it into the message through Falla.
    bool Motivo(std::string motivo)
    {
        motivo_ = std::move(motivo);
        return false;
    }

    // "[-HKEY_CURRENT_USER\Software\X]" gives BorraClave with ruta "Software\X"; exactly
    // "[HKEY_CURRENT_USER]" gives an empty ruta, the top itself. The character after the top name
    // must be "\", so "HKEY_CURRENT_USERX" is refused. The depth limit applies only to opening,
    // since deleting creates nothing.
    bool LeeSeccion(std::string_view linea, Cambio &cambio)
    {
        // `linea` starts with '[', so it is not empty; "[" alone fails here, and "[]" fails the
        // top-name check.
        if (linea.back() != ']')
            return Motivo("falta el corchete de cierre");
        auto ruta = linea.substr(1, linea.size() - 2);
        if (ruta.starts_with('-')) {
            cambio.tipo = Cambio::BorraClave;
            ruta.remove_prefix(1);
        }
        if (!EmpiezaSinMayusculas(ruta, kCima) || (ruta.size() > kCima.size() && ruta[kCima.size()] != '\\'))
            return Motivo("solo se admiten claves de HKEY_CURRENT_USER");
        ruta.remove_prefix(std::min(ruta.size(), kCima.size() + 1));
        if (cambio.tipo == Cambio::BorraClave && ruta.empty())
            return Motivo("no se puede borrar HKEY_CURRENT_USER");
        if (!ruta.empty() && (ruta.front() == '\\' || ruta.back() == '\\' || ruta.find("\\\\") != std::string_view::npos))
            return Motivo("la ruta de la clave tiene un nombre vacío");
        if (cambio.tipo == Cambio::AbreClave && Niveles(ruta) > kNivelesMaximos)
            return Motivo("la clave está a más de " + std::to_string(kNivelesMaximos)
                          + " niveles de HKEY_CURRENT_USER, más de lo que admite un registro");
        cambio.ruta = ruta;
        return true;
    }

    // A quoted text at the start of `resto`, with \\ and \" undone; `resto` is left after it.
    bool LeeCadena(std::string_view &resto, std::string &texto)
    {
        // Starts at 1 to skip the opening quote the callers have already checked. Appends to
        // `texto` without clearing it.
        for (std::size_t i = 1; i < resto.size(); ++i) {
            if (resto[i] == '"') {
                resto.remove_prefix(i + 1);
                return true;
            }
            if (resto[i] == '\\') {
                if (++i == resto.size() || (resto[i] != '\\' && resto[i] != '"'))
                    return Motivo("secuencia de escape no válida (solo \\\\ y \\\")");
            }
            texto += resto[i];
        }
        return Motivo("faltan las comillas de cierre");
    }

    bool LeeValor(std::string_view linea, Cambio &cambio)
    {
        std::string_view resto = linea;
        // @ names the default value, so the name stays empty.
        if (resto.front() == '@') {
            resto.remove_prefix(1);
        } else if (resto.front() != '"') {
            return Motivo("se esperaba el nombre de un valor entre comillas o @");
        } else if (!LeeCadena(resto, cambio.nombre)) {
            return false;
        }
        resto = Recorta(resto);
        if (!resto.starts_with('='))
            return Motivo("falta el signo \"=\"");
        resto = Recorta(resto.substr(1));

        // "-" deletes the value; nothing else is read.
        if (resto == "-") {
            cambio.tipo = Cambio::BorraValor;
            return true;
        }
        if (resto.starts_with('"')) {
            std::string texto;
            if (!LeeCadena(resto, texto))
                return false;
            if (!Recorta(resto).empty())
                return Motivo("sobra texto tras las comillas de cierre");
            cambio.valor = ValorRegistro::Texto(texto);
            // Marks the text to be stored through EscribirTexto instead of as raw bytes.
            cambio.conNulo = true;
            return true;
        }
        if (EmpiezaSinMayusculas(resto, "dword:")) {
            // Skips the six characters of "dword:"; more than 8 digits is refused.
            const auto numero = NumeroHex(resto.substr(6));
            if (!numero)
                return Motivo("número dword no válido (de 1 a 8 cifras hexadecimales)");
            cambio.valor = ValorRegistro::Dword(*numero);
            return true;
        }
        if (EmpiezaSinMayusculas(resto, "hex")) {
            resto.remove_prefix(3);
            cambio.valor.tipo = kBinario;
            if (resto.starts_with('(')) {
                const auto cierre = resto.find(')');
                // With no ")" the type text is empty, which NumeroHex refuses before the prefix is
                // cut at cierre + 1.
                const auto tipo = NumeroHex(resto.substr(1, cierre == std::string_view::npos ? 0 : cierre - 1));
                if (!tipo)
                    return Motivo("tipo hex(N) no válido");
                cambio.valor.tipo = *tipo;
                resto.remove_prefix(cierre + 1);
            }
            if (!resto.starts_with(':'))
                return Motivo("falta \":\" tras hex");
            return LeeBytes(resto.substr(1), cambio.valor);
        }
        return Motivo("valor no reconocido: se esperaba \"texto\", dword:, hex: o -");
    }

    // Bytes as comma-separated hex pairs; a line ending in "\" goes on in the next one.
    bool LeeBytes(std::string_view resto, ValorRegistro &valor)
    {
        // Joins continuation lines, each trimmed, so "01,02,\" followed by "  03" gives
        // "01,02,03". The UTF-8 check covers lines the main loop will now skip. An empty list
        // gives zero bytes, and "100" parses as 256 and is refused as a byte.
        std::string datos(Recorta(resto));
        while (datos.ends_with('\\')) {
            datos.pop_back();
            if (n_ + 1 == lineas_.size())
                return Motivo("la línea sigue tras \"\\\" pero el archivo se acaba");
            if (!EsUtf8Valido(lineas_[n_ + 1]))
                return Motivo("el texto no está en UTF-8");
            datos += Recorta(lineas_[++n_]);
        }
        std::string_view lista = datos;
        while (!lista.empty()) {
            const auto coma = lista.find(',');
            const auto byte = NumeroHex(Recorta(lista.substr(0, coma)));
            if (!byte || *byte > 0xFF)
                return Motivo("byte hexadecimal no válido: \"" + std::string(Recorta(lista.substr(0, coma))) + "\"");
            valor.datos.push_back(static_cast<std::uint8_t>(*byte));
            lista = coma == std::string_view::npos ? std::string_view() : lista.substr(coma + 1);
            if (coma != std::string_view::npos && Recorta(lista).empty())
                return Motivo("falta un byte tras la última coma");
        }
        if (valor.tipo == kDword && valor.datos.size() != 4)
            return Motivo("un valor dword ocupa 4 bytes");
        return true;
    }

    std::vector<std::string_view> lineas_;
    std::size_t n_ = 0;
    std::string motivo_;
};

bool Aplica(Registro &registro, const std::vector<Cambio> &cambios, std::string &error)
{
    // `clave` is the key of the current section; it is closed whenever another section starts or a
    // change fails.
    Transaccion transaccion(registro);
    Clave clave = 0;
    ValorRegistro existente;
    auto falla = [&](const Cambio &cambio, std::string_view que) {
        registro.CerrarClave(clave);
        error = "línea " + std::to_string(cambio.linea) + ": no se pudo " + std::string(que) + " en el registro";
        return false;
    };
    for (const auto &cambio : cambios) {
        switch (cambio.tipo) {
        case Cambio::AbreClave:
            registro.CerrarClave(clave);
            // An empty path is the top itself, used without creating anything.
            if (cambio.ruta.empty())
                clave = HKEY_CURRENT_USER;
            else if (!registro.CrearClave(HKEY_CURRENT_USER, cambio.ruta, clave))
                return falla(cambio, "crear la clave");
            break;
        case Cambio::BorraClave: {
            registro.CerrarClave(clave);
            // Set to 0 because no value can follow a deleting section: Lee refuses one.
            clave = 0;
            Clave borrada = 0;
            // Deleting what is not there is no error, as regedit does it.
            const bool existe = registro.AbrirClave(HKEY_CURRENT_USER, cambio.ruta, borrada);
            registro.CerrarClave(borrada);
            if (existe && !registro.BorrarClave(HKEY_CURRENT_USER, cambio.ruta))
                return falla(cambio, "borrar la clave");
            break;
        }
        case Cambio::Escribe:
            if (!(cambio.conNulo ? registro.EscribirTexto(clave, cambio.nombre,
                                                          std::string_view(reinterpret_cast<const char *>(cambio.valor.datos.data()),
                                                                           cambio.valor.datos.size()))
                                 : registro.EscribirValor(clave, cambio.nombre, cambio.valor)))
                return falla(cambio, "escribir el valor");
            break;
        case Cambio::BorraValor:
            // Like a missing key, a missing value is no error: it is deleted only when it can be
            // read.
            if (registro.LeerValorCrudo(clave, cambio.nombre, existente) && !registro.BorrarValor(clave, cambio.nombre))
                return falla(cambio, "borrar el valor");
            break;
        }
    }
    registro.CerrarClave(clave);
    if (!transaccion.Confirma()) {
        error = "no se pudo guardar en el registro";
        return false;
    }
    return true;
}

} // namespace

// Builds each section's path from one string. Tracing it: "Software" at level 1 cuts the path back
// to 17, the length of HKEY_CURRENT_USER, and appends "\Software", 26 characters. "X" at level 2
// cuts back to 26 and appends "\X". The visitor always returns true, so the walk stops only when
// the keys run out.
std::string ExportaRegedit(Registro &registro)
{
    std::string salida = std::string(kEncabezado) + "\n\n";
    // One transaction: a program writing meanwhile does not leave half of a change in the copy.
    Transaccion instantanea(registro);
    // One path, cut back to the parent's length at each key: a copy per level would grow with
    // the square of the depth.
    std::string ruta;
    std::vector<std::size_t> largos;
    RecorreClaves(registro, HKEY_CURRENT_USER, [&](Clave clave, const std::string &nombre, std::size_t nivel) {
        largos.resize(nivel);
        if (nivel == 0) {
            ruta = kCima;
        } else {
            ruta.resize(largos.back());
            ruta.append("\\").append(nombre);
        }
        largos.push_back(ruta.size());
        ExportaClave(registro, clave, ruta, salida);
        return true;
    });
    instantanea.Confirma();
    return salida;
}

bool ImportaRegedit(Registro &registro, std::string_view texto, std::string &error)
{
    std::vector<Cambio> cambios;
    // Aplica runs only after the whole text has parsed; `error` holds the message of whichever
    // pass failed.
    return Lector(texto).Lee(cambios, error) && Aplica(registro, cambios, error);
}

bool ImportaArchivoRegedit(Registro &registro, const std::filesystem::path &archivo, std::string &error)
{
    // Binary mode passes every byte through unchanged, CR included, for Lector to judge.
    std::ifstream entrada(archivo, std::ios::binary);
    if (!entrada) {
        error = "No se puede leer el archivo \"" + archivo.string() + "\": " + std::strerror(errno) + ".";
        return false;
    }
    const std::string texto{std::istreambuf_iterator<char>(entrada), {}};
    // bad() catches a read that failed partway after a successful open.
    if (entrada.bad()) {
        error = "No se puede leer el archivo \"" + archivo.string() + "\".";
        return false;
    }
    if (!ImportaRegedit(registro, texto, error)) {
        // Wraps the line-numbered message with the file's name.
        error = "Error en \"" + archivo.string() + "\", " + error + ".";
        return false;
    }
    return true;
}

} // namespace telvimar
