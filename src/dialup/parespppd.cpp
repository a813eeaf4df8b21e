/*
 * Reads pppd's peers folder as a phonebook: it lists the peer files and reads one peer's options
 * into a ParPppd. PalabrasOpciones splits an options file into words the way pppd does, and LeePar
 * walks those words for user, linkname, demand, connect and the serial device. A connect command
 * is split again, and NumeroDeChat searches its inline chat script, or the script file named by
 * -f, for the number an ATD command dials. ExistePar goes through ListaPares, so a name that EsPar
 * filters out counts as absent.
 */
#include "dialup/parespppd.h"

#include "platform/backendatr.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace telvimar {

namespace {

bool Espacio(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// What follows a backslash, from `i` on; moves `i` past it.
std::string Escape(std::string_view t, std::size_t &i)
{
    // The caller ensures `i` points at the character after the backslash.
    const char c = t[i++];
    switch (c) {
    case 'n': return "\n";
    case 't': return "\t";
    case 'r': return "\r";
    // A backslash before a newline joins the two lines and adds nothing to the word.
    case '\n': return {};  // the line goes on
    default: break;
    }
    // Takes at most three octal digits: "\123x" gives 1, then 1*8+2=10, then 10*8+3=83, and stops
    // before x.
    if (c >= '0' && c <= '7') {
        int valor = c - '0';
        for (int n = 1; n < 3 && i < t.size() && t[i] >= '0' && t[i] <= '7'; ++n)
            valor = valor * 8 + (t[i++] - '0');
        return std::string(1, static_cast<char>(valor));
    }
    // Any other escaped character stands for itself, so \" or \# enter the word instead of opening
    // a quote or a comment.
    return std::string(1, c);
}

// Editors' backups and the package manager's leftovers are no peers.
bool EsPar(const std::string &nombre)
{
    return !nombre.empty() && nombre.front() != '.' && nombre.back() != '~' &&
           nombre.find(".dpkg-") == std::string::npos && nombre.find(".ucf-") == std::string::npos;
}

bool LeeArchivo(const std::filesystem::path &ruta, std::string &texto, std::string &problema)
{
    std::ifstream f(ruta, std::ios::binary);
    if (!f) {
        problema = ruta.string() + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream s;
    s << f.rdbuf();
    // Only bad() counts as a failure, so an empty file reads as empty text.
    if (f.bad()) {
        problema = ruta.string() + ": " + std::strerror(errno);
        return false;
    }
    texto = s.str();
    return true;
}

// The number a connect line dials: its own chat script, or the script file it names, with
// chat's -T number for \T.
std::string NumeroDeConexion(const RutasPppd &rutas, std::string_view conexion)
{
    // The connect value is one quoted word, for example `chat -T 555 -f guion`, which is split
    // again here.
    const std::vector<std::string> palabras = PalabrasOpciones(conexion);
    std::string numeroT, archivo;
    for (std::size_t i = 0; i < palabras.size(); ++i) {
        const std::string &p = palabras[i];
        // Both "-T 555" and "-T555" set the \T number; the last -T or -f given wins.
        if ((p == "-T" || p == "-f") && i + 1 < palabras.size())
            (p == "-T" ? numeroT : archivo) = palabras[++i];
        else if (p.starts_with("-T") && p.size() > 2)
            numeroT = p.substr(2);
    }
    // The inline script is tried first; the -f file is read only when the command itself holds no
    // ATD number.
    if (std::string numero = NumeroDeChat(conexion, numeroT); !numero.empty())
        return numero;
    std::string guion, problema;
    if (!archivo.empty() && LeeArchivo(rutas.EnRaiz(archivo), guion, problema))
        if (std::string numero = NumeroDeChat(guion, numeroT); !numero.empty())
            return numero;
    // With no number found in either, the -T number is returned, which may be empty.
    return numeroT;
}

} // namespace

std::vector<std::string> PalabrasOpciones(std::string_view t)
{
    std::vector<std::string> palabras;
    std::size_t i = 0;
    while (i < t.size()) {
        if (Espacio(t[i])) {
            ++i;
            continue;
        }
        // A # starts a comment only where a word would start; inside a word it is kept.
        if (t[i] == '#') {
            while (i < t.size() && t[i] != '\n')
                ++i;
            continue;
        }
        std::string palabra;
        char comilla = 0;
        // Inside quotes, spaces stay in the word and the quote marks are dropped, so "" yields an
        // empty word.
        while (i < t.size() && (comilla || !Espacio(t[i]))) {
            const char c = t[i++];
            if (c == '\\' && i < t.size())
                palabra += Escape(t, i);
            else if (comilla && c == comilla)
                comilla = 0;
            else if (!comilla && (c == '"' || c == '\''))
                comilla = c;
            else
                palabra += c;
        }
        palabras.push_back(std::move(palabra));
    }
    return palabras;
}

std::string NumeroDeChat(std::string_view guion, std::string_view numeroT)
{
    // An ATD needs at least one character after it to be considered.
    for (std::size_t i = 0; i + 3 < guion.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(guion[i])) != 'A' ||
            std::toupper(static_cast<unsigned char>(guion[i + 1])) != 'T' ||
            std::toupper(static_cast<unsigned char>(guion[i + 2])) != 'D')
            continue;
        std::size_t j = i + 3;
        // Skips an optional tone or pulse letter, then any spaces.
        if (j < guion.size() && (guion[j] == 'T' || guion[j] == 'P' || guion[j] == 't' || guion[j] == 'p'))
            ++j;
        while (j < guion.size() && guion[j] == ' ')
            ++j;
        if (guion.substr(j).starts_with("\\T"))
            return std::string(numeroT);
        std::string numero;
        while (j < guion.size() && std::strchr("0123456789*#,+-()Ww@!", guion[j]) && guion[j] != '\0')
            numero += guion[j++];
        // An ATD followed by no dialing characters is passed over, and the search moves on to the
        // next ATD.
        if (!numero.empty())
            return numero;
    }
    return {};
}

std::uint32_t ListaPares(const RutasPppd &rutas, std::vector<std::string> &nombres, std::string &detalle)
{
    nombres.clear();
    std::error_code error;
    std::filesystem::directory_iterator carpeta(rutas.Pares(), error);
    // A missing peers folder is success with an empty list.
    if (error == std::errc::no_such_file_or_directory)
        return kRasCorrecto;
    if (error) {
        detalle = "no se puede leer " + rutas.Pares().string() + ": " + error.message();
        return kRasAgendaIlegible;
    }
    for (const auto &archivo : carpeta) {
        const std::string nombre = archivo.path().filename().string();
        std::error_code e;
        // Directories are skipped; an entry whose type cannot be read counts as a file.
        if (EsPar(nombre) && !archivo.is_directory(e))
            nombres.push_back(nombre);
    }
    std::sort(nombres.begin(), nombres.end());
    return kRasCorrecto;
}

bool ExistePar(const RutasPppd &rutas, std::string_view nombre)
{
    std::vector<std::string> nombres;
    std::string detalle;
    return ListaPares(rutas, nombres, detalle) == kRasCorrecto &&
           std::find(nombres.begin(), nombres.end(), nombre) != nombres.end();
}

ParPppd LeePar(const RutasPppd &rutas, std::string_view nombre)
{
    ParPppd par;
    par.nombre = nombre;
    std::string texto;
    // An unreadable peer still returns its name, with the reason in problema.
    if (!LeeArchivo(rutas.Pares() / nombre, texto, par.problema))
        return par;
    const std::vector<std::string> palabras = PalabrasOpciones(texto);
    for (std::size_t i = 0; i < palabras.size(); ++i) {
        const std::string &p = palabras[i];
        // A keyword that is the last word has no value and is ignored.
        const bool conValor = i + 1 < palabras.size();
        if (p == "user" && conValor)
            par.usuario = palabras[++i];
        else if (p == "linkname" && conValor)
            par.enlace = palabras[++i];
        else if (p == "demand")
            par.demanda = true;
        else if (p == "connect" && conValor)
            par.numero = NumeroDeConexion(rutas, palabras[++i]);
        else if (p.starts_with("/dev/"))
            par.dispositivo = p;
        else if (p.starts_with("tty"))
            par.dispositivo = "/dev/" + p;
    }
    return par;
}

} // namespace telvimar
