/*
 * Keeps a simulated dial-up network in three tab-separated text files inside one folder: the
 * phonebook (agenda), the passwords, and the connections together with the next handle to hand
 * out. Read-only calls load the files directly, while every change goes through Modifica, which
 * takes an exclusive flock on the folder's "bloqueo" file, loads all three files, drops
 * connections no longer listed, applies the change and writes back only the files whose text
 * changed. A connection stores only when it started, its failure code and when its line was cut,
 * so EstadoEn works out its state at any moment from the clock. Entries pass ProblemaCampos before
 * they are added or changed, and an editor object supplies the dialogs that create and edit them.
 */
#include "dialup/redsimulada.h"

#include "dialup/textosras.h"
#include "platform/archivo_atomico.h"
#include "platform/carpetas.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace telvimar {

namespace fs = std::filesystem;

namespace {

// A file's first line must equal its header exactly, or LeeFilas rejects the whole file as not one
// of the network's.
constexpr std::string_view kCabeceraAgenda = "# telvimar ras-simulado agenda 1";
constexpr std::string_view kCabeceraContrasenas = "# telvimar ras-simulado contrasenas 1";
constexpr std::string_view kCabeceraConexiones = "# telvimar ras-simulado conexiones 1";
// The first row after the connections header holds this word and the next handle to give out;
// every later row is one connection.
constexpr std::string_view kSiguiente = "siguiente";

// The service's own limits on what an entry holds.
constexpr std::size_t kMaxNombre = 256;
// Sizes are std::string lengths, so they count bytes: a name in a multibyte encoding reaches the
// limit in fewer characters.
constexpr std::size_t kMaxNumero = 128;
constexpr std::size_t kMaxUsuario = 256;

// Stands for a moment that never comes: an unset failure or cut becomes this, so std::min in
// MomentoFin picks whichever real moment exists.
constexpr std::int64_t kNunca = std::numeric_limits<std::int64_t>::max();

// Failures found while the modem calls fail in the device state; the rest while authenticating.
const std::vector<FallaSimulada> kFallas = {
    {629, 5, 4000}, {630, 2, 2000}, {676, 2, 2000}, {678, 2, 2000}, {680, 2, 2000}, {691, 5, 4000},
};
// A failure code written into the files by hand fails like an authentication.
constexpr FallaSimulada kFallaOtra = {0, 5, 4000};

// Fields are tab-separated; a field's own tabs, line breaks and other control characters,
// and its percent signs, are written as %XX.
std::string Escapa(std::string_view texto)
{
    std::string r;
    r.reserve(texto.size());
    for (const char c : texto) {
        const auto u = static_cast<unsigned char>(c);
        // The percent sign is escaped too, so that Desescapa can tell a literal '%' from an
        // escape: a tab becomes "%09" and "50%" becomes "50%25".
        if (u < 0x20 || u == 0x7F || c == '%') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            r += '%';
            r += kHex[u >> 4];
            r += kHex[u & 0xF];
        } else {
            r += c;
        }
    }
    return r;
}

// Reverses Escapa; false when a '%' is not followed by two hex digits, which LeeFilas reports as a
// bad line.
bool Desescapa(std::string_view texto, std::string &r)
{
    r.clear();
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] != '%') {
            r += texto[i];
            continue;
        }
        unsigned valor = 0;
        // The two digits sit at i+1 and i+2, so i+2 must still be inside the text; a '%' at or
        // next to the end fails.
        if (i + 2 >= texto.size())
            return false;
        const auto [p, ec] = std::from_chars(texto.data() + i + 1, texto.data() + i + 3, valor, 16);
        // Both characters must be consumed: in "%4g" from_chars stops after the '4', and the line
        // is rejected.
        if (ec != std::errc() || p != texto.data() + i + 3)
            return false;
        r += static_cast<char>(valor);
        // Skips the two digits; the loop's ++i then moves past the last one.
        i += 2;
    }
    return true;
}

template <class N>
bool LeeNumero(std::string_view texto, N &n)
{
    // The whole field must be a number of type N: an empty field, trailing text such as "12x", or
    // a value out of N's range all fail.
    const auto [p, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), n);
    return ec == std::errc() && p == texto.data() + texto.size();
}

// One line of a file, its fields unescaped.
struct Fila {
    int numero;
    std::vector<std::string> campos;
};

std::string LineaMala(const Fila &fila, const fs::path &archivo)
{
    return "La línea " + std::to_string(fila.numero) + " de " + archivo.string() + " no es válida";
}

// The lines of a file after its header; a missing file has none. False with `problema` when
// it cannot be read or is not ours.
bool LeeFilas(const fs::path &archivo, std::string_view cabecera, std::string &texto, std::vector<Fila> &filas,
              std::string &problema)
{
    texto.clear();
    filas.clear();
    std::ifstream in(archivo, std::ios::binary);
    if (!in) {
        // A missing file reads as an empty one, so a new folder starts with no entries, passwords
        // or connections.
        if (errno == ENOENT)
            return true;
        problema = "No se puede leer " + archivo.string() + ": " + std::strerror(errno);
        return false;
    }
    texto.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        problema = "No se puede leer " + archivo.string();
        return false;
    }
    std::istringstream s(texto);
    std::string linea;
    // An existing but empty file fails here too, since it lacks the header line.
    if (!std::getline(s, linea) || linea != cabecera) {
        problema = archivo.string() + " no es un archivo de la red simulada";
        return false;
    }
    for (int numero = 2; std::getline(s, linea); ++numero) {
        Fila fila{numero, {}};
        std::size_t desde = 0;
        while (true) {
            const std::size_t tab = linea.find('\t', desde);
            const std::string_view parte =
                std::string_view(linea).substr(desde, tab == std::string::npos ? std::string::npos : tab - desde);
            // Every tab starts a new field: "a\tb\t" gives three fields, the last one empty, and
            // an empty line gives one empty field.
            if (!Desescapa(parte, fila.campos.emplace_back())) {
                problema = LineaMala(fila, archivo);
                return false;
            }
            if (tab == std::string::npos)
                break;
            desde = tab + 1;
        }
        filas.push_back(std::move(fila));
    }
    return true;
}

// Joins the escaped fields with tabs and turns the final tab into the newline, so {"a", "b"} gives
// "a\tb\n"; the list needs at least one field for r.back() to have a character.
std::string Linea(std::initializer_list<std::string_view> campos)
{
    std::string r;
    for (const std::string_view c : campos) {
        r += Escapa(c);
        r += '\t';
    }
    r.back() = '\n';
    return r;
}

// Every file of the network is private to the user (the passwords are in one).
bool EscribeAtomico(const fs::path &archivo, const std::string &texto, std::string &problema)
{
    std::error_code error;
    // Mode 0600 is applied to every file written, not only the passwords file.
    if (ReemplazaArchivo(archivo, texto, 0600, error))
        return true;
    problema = "No se puede escribir " + archivo.string() + ": " + error.message();
    return false;
}

// An exclusive lock on the folder's lock file, held while it lives.
class Cerrojo {
public:
    // Creates the lock file when needed and blocks in flock until the exclusive lock is granted,
    // waiting again after a signal interrupts it; on any other failure fd_ stays -1, Tomado is
    // false and errno tells why.
    explicit Cerrojo(const fs::path &archivo)
    {
        fd_ = ::open(archivo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return;
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~Cerrojo()
    {
        if (fd_ >= 0)
            ::close(fd_);  // closing releases the lock
    }
    Cerrojo(const Cerrojo &) = delete;
    Cerrojo &operator=(const Cerrojo &) = delete;
    bool Tomado() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A code missing from kFallas, as when one is written into the files by hand, takes kFallaOtra's
// state and timing.
const FallaSimulada &FallaDe(std::uint32_t codigo)
{
    const FallaSimulada *f = RedSimulada::BuscaFalla(codigo);
    return f ? *f : kFallaOtra;
}

std::int64_t MomentoFalla(const ConexionSimulada &c)
{
    // Failure code 0 means the connection never fails; otherwise it fails the failure's ms after
    // it started, e.g. a failure of 2000 ms on a dial started at 10000 fails at 12000.
    return c.falla == 0 ? kNunca : c.inicioMs + FallaDe(c.falla).ms;
}

// When the connection stopped: it failed or its line dropped.
std::int64_t MomentoFin(const ConexionSimulada &c)
{
    // Whichever comes first, the failure or the cut; kNunca when neither is set.
    return std::min(MomentoFalla(c), c.corteMs == 0 ? kNunca : c.corteMs);
}

bool Terminada(const ConexionSimulada &c, std::int64_t ahora)
{
    return MomentoFin(c) <= ahora;
}

// What is wrong with an entry's own fields; empty when nothing is.
std::string ProblemaCampos(const EntradaSimulada &e)
{
    // Rejects an empty or overlong name or number and an overlong user; failure 0 is allowed, any
    // other code must be one of kFallas.
    if (e.nombre.empty() || e.nombre.size() > kMaxNombre)
        return "El nombre de la entrada debe tener de 1 a " + std::to_string(kMaxNombre) + " caracteres";
    if (e.numero.empty() || e.numero.size() > kMaxNumero)
        return "El número de teléfono debe tener de 1 a " + std::to_string(kMaxNumero) + " caracteres";
    if (e.usuario.size() > kMaxUsuario)
        return "El nombre de usuario no puede pasar de " + std::to_string(kMaxUsuario) + " caracteres";
    if (e.falla != 0 && !RedSimulada::BuscaFalla(e.falla))
        return "La red simulada no sabe fallar con el código " + std::to_string(e.falla);
    return {};
}

} // namespace

// One in-memory copy of the three files, loaded fresh for each call.
struct RedSimulada::Datos {
    std::vector<EntradaSimulada> entradas;
    std::map<std::string, std::string> contrasenas;
    std::vector<ConexionSimulada> conexiones;
    // The handle the next dial gets; it starts at 1 when the connections file does not exist yet.
    HandleRAS siguiente = 1;
    // The files as they were read, so that only what changed is written back.
    std::string textoAgenda, textoContrasenas, textoConexiones;

    // Linear search by exact name; null when no entry has it.
    EntradaSimulada *Entrada(std::string_view nombre)
    {
        const auto e = std::find_if(entradas.begin(), entradas.end(), [&](const auto &x) { return x.nombre == nombre; });
        return e == entradas.end() ? nullptr : &*e;
    }
    // What stops adding (`nueva`) or changing the entry of that name; empty when nothing.
    std::string ProblemaExistencia(const std::string &nombre, bool nueva)
    {
        const bool existe = Entrada(nombre) != nullptr;
        if (nueva && existe)
            return "Ya existe la entrada " + nombre;
        if (!nueva && !existe)
            return "No existe la entrada " + nombre;
        return {};
    }
    // Finds only a connection that is still listed: one that ended more than kMsHastaLiberar ago
    // is not found even while its row is still in the file.
    ConexionSimulada *Conexion(HandleRAS handle, std::int64_t ahora)
    {
        const auto c = std::find_if(conexiones.begin(), conexiones.end(),
                                    [&](const auto &x) { return x.handle == handle && Listada(x, ahora); });
        return c == conexiones.end() ? nullptr : &*c;
    }
};

RedSimulada::RedSimulada(fs::path carpeta, const Reloj &reloj) : carpeta_(std::move(carpeta)), reloj_(reloj) {}

fs::path RedSimulada::CarpetaPorDefecto()
{
    return CarpetaConfiguracion() / "ras-simulado";
}

const std::vector<FallaSimulada> &RedSimulada::Fallas()
{
    return kFallas;
}

const FallaSimulada *RedSimulada::BuscaFalla(std::uint32_t codigo)
{
    const auto f = std::find_if(kFallas.begin(), kFallas.end(), [&](const auto &x) { return x.codigo == codigo; });
    return f == kFallas.end() ? nullptr : &*f;
}

// Milliseconds since the clock's epoch; inicioMs and corteMs are stored in the same unit and
// compared against this value.
std::int64_t RedSimulada::AhoraMs() const
{
    return reloj_.AhoraMs().time_since_epoch().count();
}

EstadoConexionRAS RedSimulada::EstadoEn(const ConexionSimulada &c, std::int64_t ahora)
{
    EstadoConexionRAS e;
    e.nombreDispositivo = c.dispositivo;
    e.tipoDispositivo = c.tipoDispositivo;
    const std::int64_t falla = MomentoFalla(c);
    const std::int64_t corte = c.corteMs == 0 ? kNunca : c.corteMs;
    // A cut counts only if it came before the failure moment: failure at 14000 and cut at 12000
    // read as disconnected from 12000, but with the cut at 15000 the failure's own state shows
    // from 14000.
    if (corte <= ahora && corte < falla) {
        e.estado = kRasEstadoDesconectado;
        e.error = kRasPuertoDesconectado;
    } else if (falla <= ahora) {
        e.estado = FallaDe(c.falla).estado;
        e.error = c.falla;
    } else {
        // Neither ended yet: the state is that of the last step in kPasos whose ms has elapsed
        // since the dial began.
        const std::int64_t transcurrido = ahora - c.inicioMs;
        // A bare number (a voice call, a line-service code) is answered by no modem: the dial
        // stays on the device connecting until it is hung up.
        for (const Paso &p : kPasos)
            if (transcurrido >= p.ms && (!c.entrada.empty() || p.estado <= kEstadoConectandoDispositivo))
                e.estado = p.estado;
    }
    return e;
}

bool RedSimulada::Listada(const ConexionSimulada &c, std::int64_t ahora)
{
    // A connection that has not ended is always listed; one that ended stays listed for
    // kMsHastaLiberar after its end moment.
    const std::int64_t fin = MomentoFin(c);
    return fin == kNunca || ahora < fin + kMsHastaLiberar;
}

std::uint32_t RedSimulada::Prepara()
{
    std::error_code ec;
    fs::create_directories(carpeta_, ec);
    if (ec) {
        detalle_ = "No se puede crear " + carpeta_.string() + ": " + ec.message();
        // Returns the system error number itself as the code, not one of the kRas codes, with the
        // message in detalle_.
        return static_cast<std::uint32_t>(ec.value());
    }
    if (::access(carpeta_.c_str(), R_OK | W_OK | X_OK) != 0) {
        const int error = errno;
        detalle_ = "No se puede usar " + carpeta_.string() + ": " + std::strerror(error);
        return static_cast<std::uint32_t>(error);
    }
    return kRasCorrecto;
}

std::uint32_t RedSimulada::Carga(Datos &d)
{
    if (const std::uint32_t r = CargaAgenda(d); r != kRasCorrecto)
        return r;
    return CargaConexiones(d);
}

std::uint32_t RedSimulada::CargaAgenda(Datos &d)
{
    const fs::path agenda = carpeta_ / "agenda";
    const fs::path contrasenas = carpeta_ / "contrasenas";
    std::vector<Fila> filas;

    // The raw text is kept in d so Guarda can skip writing the file when nothing changed.
    if (!LeeFilas(agenda, kCabeceraAgenda, d.textoAgenda, filas, detalle_))
        return kRasAgendaIlegible;
    for (auto &f : filas) {
        auto &c = f.campos;
        EntradaSimulada e;
        // Exactly eight fields, the last being the failure code; any other count rejects the whole
        // agenda.
        if (c.size() != 8 || !LeeNumero(c[7], e.falla)) {
            detalle_ = LineaMala(f, agenda);
            return kRasAgendaIlegible;
        }
        e.nombre = c[0], e.numero = c[1], e.dispositivo = c[2], e.tipoDispositivo = c[3];
        e.usuario = c[4], e.dominio = c[5], e.numeroRetrollamada = c[6];
        d.entradas.push_back(std::move(e));
    }

    // LeeFilas clears filas first, so the vector can be reused for the second file.
    if (!LeeFilas(contrasenas, kCabeceraContrasenas, d.textoContrasenas, filas, detalle_))
        return kRasAgendaIlegible;
    for (auto &f : filas) {
        if (f.campos.size() != 2) {
            detalle_ = LineaMala(f, contrasenas);
            return kRasAgendaIlegible;
        }
        // With two lines for the same name, the later line's password wins.
        d.contrasenas[f.campos[0]] = f.campos[1];
    }
    // Whether an entry has a password comes from the passwords file only; it is never written to
    // the agenda.
    for (auto &e : d.entradas)
        e.conContrasena = d.contrasenas.count(e.nombre) != 0;
    return kRasCorrecto;
}

std::uint32_t RedSimulada::CargaConexiones(Datos &d)
{
    const fs::path conexiones = carpeta_ / "conexiones";
    std::vector<Fila> filas;
    if (!LeeFilas(conexiones, kCabeceraConexiones, d.textoConexiones, filas, detalle_))
        return kRasAgendaIlegible;
    for (auto &f : filas) {
        auto &c = f.campos;
        bool bien;
        // The first row must be the next-handle row, and every row after it must be a connection.
        if (&f == &filas.front()) {
            bien = c.size() == 2 && c[0] == kSiguiente && LeeNumero(c[1], d.siguiente);
        } else {
            ConexionSimulada x;
            // The columns are handle, entry, number, device, device type, start, failure code and
            // cut moment.
            bien = c.size() == 8 && LeeNumero(c[0], x.handle) && LeeNumero(c[5], x.inicioMs) &&
                   LeeNumero(c[6], x.falla) && LeeNumero(c[7], x.corteMs);
            if (bien) {
                x.entrada = c[1], x.numero = c[2], x.dispositivo = c[3], x.tipoDispositivo = c[4];
                d.conexiones.push_back(std::move(x));
            }
        }
        if (!bien) {
            detalle_ = LineaMala(f, conexiones);
            return kRasAgendaIlegible;
        }
    }
    return kRasCorrecto;
}

// Rebuilds all three texts from d and compares each with what was read into antes; a file that was
// missing was read as empty text, so it always differs and the first change creates every file.
std::uint32_t RedSimulada::Guarda(const Datos &antes, const Datos &d)
{
    std::string agenda{kCabeceraAgenda};
    agenda += '\n';
    for (const auto &e : d.entradas)
        agenda += Linea({e.nombre, e.numero, e.dispositivo, e.tipoDispositivo, e.usuario, e.dominio,
                         e.numeroRetrollamada, std::to_string(e.falla)});
    std::string contrasenas{kCabeceraContrasenas};
    contrasenas += '\n';
    // The map keeps the passwords sorted by entry name, whatever order they were added in.
    for (const auto &[nombre, contrasena] : d.contrasenas)
        contrasenas += Linea({nombre, contrasena});
    std::string conexiones{kCabeceraConexiones};
    conexiones += '\n';
    conexiones += Linea({kSiguiente, std::to_string(d.siguiente)});
    for (const auto &c : d.conexiones)
        conexiones += Linea({std::to_string(c.handle), c.entrada, c.numero, c.dispositivo, c.tipoDispositivo,
                             std::to_string(c.inicioMs), std::to_string(c.falla), std::to_string(c.corteMs)});

    // The passwords go first: an entry never names a password that is not on disk yet.
    const std::pair<const std::string *, std::pair<const std::string *, const char *>> archivos[] = {
        {&contrasenas, {&antes.textoContrasenas, "contrasenas"}},
        {&agenda, {&antes.textoAgenda, "agenda"}},
        {&conexiones, {&antes.textoConexiones, "conexiones"}},
    };
    // Files are written one by one: if a write fails, the files before it stay written and the
    // later ones are not tried.
    for (const auto &[nuevo, viejo] : archivos) {
        if (*nuevo == *viejo.first)
            continue;
        if (!EscribeAtomico(carpeta_ / viejo.second, *nuevo, detalle_))
            return kRasAgendaNoGrabable;
    }
    return kRasCorrecto;
}

// Runs `cambio` on the network's data under the folder's lock and writes back what it changed.
// Connections no longer listed are forgotten on the way.
template <class Cambio>
std::uint32_t RedSimulada::Modifica(Cambio &&cambio)
{
    // Prepara's own code is replaced with kRasAgendaNoGrabable, while detalle_ keeps its message.
    if (const std::uint32_t r = Prepara(); r != kRasCorrecto)
        return kRasAgendaNoGrabable;
    Cerrojo cerrojo(carpeta_ / "bloqueo");
    if (!cerrojo.Tomado()) {
        // errno here is the one left by the failed open or flock inside Cerrojo.
        detalle_ = "No se puede bloquear " + (carpeta_ / "bloqueo").string() + ": " + std::strerror(errno);
        return kRasAgendaNoGrabable;
    }
    Datos d;
    if (const std::uint32_t r = Carga(d); r != kRasCorrecto)
        return r;
    // Copied before pruning and changing, so Guarda compares the new texts with the files as they
    // were on disk.
    const Datos antes = d;
    const std::int64_t ahora = AhoraMs();
    // Pruning happens under the lock, so dropping an ended connection alone is enough to make the
    // connections file be rewritten.
    std::erase_if(d.conexiones, [&](const ConexionSimulada &c) { return !Listada(c, ahora); });
    // Guarda runs even when the change reports an error, so the pruning is saved either way; the
    // change's code is returned only when the write succeeds.
    const std::uint32_t resultado = cambio(d, ahora);
    if (const std::uint32_t r = Guarda(antes, d); r != kRasCorrecto)
        return r;
    return resultado;
}

std::uint32_t RedSimulada::EnumeraEntradas(std::size_t capacidad, std::vector<std::string> &nombres)
{
    nombres.clear();
    Datos d;
    if (const std::uint32_t r = CargaAgenda(d); r != kRasCorrecto)
        return r;
    // Too many entries returns kRasBufferPequeno with nombres left empty.
    if (d.entradas.size() > capacidad)
        return kRasBufferPequeno;
    for (const auto &e : d.entradas)
        nombres.push_back(e.nombre);
    return kRasCorrecto;
}

std::uint32_t RedSimulada::EnumeraConexiones(std::size_t capacidad, std::vector<RegistroConexionRAS> &conexiones)
{
    conexiones.clear();
    std::vector<ConexionSimulada> todas;
    if (const std::uint32_t r = LeeConexiones(todas); r != kRasCorrecto)
        return r;
    // The capacity is compared with the listed connections only, after LeeConexiones has filtered
    // out the ended ones.
    if (todas.size() > capacidad)
        return kRasBufferPequeno;
    for (const auto &c : todas)
        conexiones.push_back({c.handle, c.entrada});
    return kRasCorrecto;
}

std::uint32_t RedSimulada::LeeConexiones(std::vector<ConexionSimulada> &conexiones)
{
    // Reads without taking the lock, and drops connections no longer listed without writing that
    // back.
    conexiones.clear();
    Datos d;
    if (const std::uint32_t r = CargaConexiones(d); r != kRasCorrecto)
        return r;
    const std::int64_t ahora = AhoraMs();
    for (auto &c : d.conexiones)
        if (Listada(c, ahora))
            conexiones.push_back(std::move(c));
    return kRasCorrecto;
}

// The connection of that handle if it is listed now.
std::uint32_t RedSimulada::LeeConexion(HandleRAS handle, ConexionSimulada &conexion, std::int64_t &ahora)
{
    Datos d;
    if (const std::uint32_t r = CargaConexiones(d); r != kRasCorrecto)
        return r;
    // The time is taken after loading, and LeeConexion's callers compute the state with this same
    // moment.
    ahora = AhoraMs();
    const ConexionSimulada *c = d.Conexion(handle, ahora);
    if (!c)
        return kRasHandleNoValido;
    conexion = *c;
    return kRasCorrecto;
}

std::uint32_t RedSimulada::LeeEstadoConexion(HandleRAS handle, EstadoConexionRAS &estado)
{
    ConexionSimulada c;
    std::int64_t ahora = 0;
    const std::uint32_t r = LeeConexion(handle, c, ahora);
    if (r == kRasCorrecto)
        estado = EstadoEn(c, ahora);
    return r;
}

std::uint32_t RedSimulada::LeeProyeccion(HandleRAS handle, ProyeccionRAS tipo, DatosProyeccionRAS &datos)
{
    ConexionSimulada c;
    std::int64_t ahora = 0;
    if (const std::uint32_t r = LeeConexion(handle, c, ahora); r != kRasCorrecto)
        return r;
    // Only a connection that is connected at this moment has an address.
    if (EstadoEn(c, ahora).estado != kRasEstadoConectado)
        return kRasProyeccionIncompleta;
    // The simulated server speaks only IP, and hands each connection an address of its own.
    if (tipo != ProyeccionRAS::IP)
        return kRasProtocoloNoConfigurado;
    datos = {};
    datos.direccion = "10.64." + std::to_string(handle / 254 % 256) + "." + std::to_string(handle % 254 + 1);
    return kRasCorrecto;
}

std::uint32_t RedSimulada::Marca(const ParametrosMarcadoRAS &p, bool sincrono, HandleRAS &handle)
{
    handle = 0;
    return Modifica([&](Datos &d, std::int64_t ahora) -> std::uint32_t {
        ConexionSimulada c;
        if (!p.entrada.empty()) {
            const EntradaSimulada *e = d.Entrada(p.entrada);
            if (!e)
                return kRasEntradaNoEncontrada;
            // One connection per entry at a time; an ended connection that is still listed does
            // not block a new dial.
            const bool enCurso = std::any_of(d.conexiones.begin(), d.conexiones.end(), [&](const auto &x) {
                return x.entrada == e->nombre && !Terminada(x, ahora);
            });
            if (enCurso)
                return kRasPuertoAbierto;
            c.entrada = e->nombre;
            // A number given with the dial overrides the entry's number for this call only.
            c.numero = p.numero.empty() ? e->numero : p.numero;
            c.dispositivo = e->dispositivo;
            c.tipoDispositivo = e->tipoDispositivo;
            c.falla = e->falla;
        } else {
            // A dial with no entry needs a number; it takes the default device of EntradaSimulada,
            // never fails and, its entry being empty, stays on the device connecting in EstadoEn.
            if (p.numero.empty())
                return kRasParametroIncorrecto;
            const EntradaSimulada porDefecto;
            c.numero = p.numero;
            c.dispositivo = porDefecto.dispositivo;
            c.tipoDispositivo = porDefecto.tipoDispositivo;
        }
        c.handle = d.siguiente;
        // Wraps from the largest handle back to 1, so 0, the handle left on failure, is never
        // given out.
        d.siguiente = d.siguiente == std::numeric_limits<HandleRAS>::max() ? 1 : d.siguiente + 1;
        c.inicioMs = ahora;
        std::uint32_t resultado = kRasCorrecto;
        if (sincrono) {
            // Nobody can watch a synchronous dial: it has run its whole course when it returns.
            const int duracion = c.falla ? FallaDe(c.falla).ms : kPasos[std::size(kPasos) - 1].ms;
            c.inicioMs = ahora - duracion;
            resultado = c.falla;
        }
        // handle is set only when the change runs to here; Modifica may still fail to save it
        // afterwards.
        handle = c.handle;
        d.conexiones.push_back(std::move(c));
        return resultado;
    });
}

std::uint32_t RedSimulada::Cuelga(HandleRAS handle)
{
    return Modifica([&](Datos &d, std::int64_t) -> std::uint32_t {
        // Removes the connection at once, so a hung-up dial is not listed in an ended state.
        const auto n = std::erase_if(d.conexiones, [&](const ConexionSimulada &c) { return c.handle == handle; });
        return n ? kRasCorrecto : kRasHandleNoValido;
    });
}

// Simulates a dropped line: EstadoEn then shows disconnected with kRasPuertoDesconectado until
// kMsHastaLiberar has passed.
std::uint32_t RedSimulada::Corta(HandleRAS handle)
{
    return Modifica([&](Datos &d, std::int64_t ahora) -> std::uint32_t {
        ConexionSimulada *c = d.Conexion(handle, ahora);
        if (!c)
            return kRasHandleNoValido;
        // A connection that already failed or was cut keeps its first end moment.
        if (!Terminada(*c, ahora))
            c->corteMs = ahora;
        return kRasCorrecto;
    });
}

std::uint32_t RedSimulada::LeeParametrosMarcado(ParametrosMarcadoRAS &p, bool &contrasenaDevuelta)
{
    contrasenaDevuelta = false;
    Datos d;
    if (const std::uint32_t r = Carga(d); r != kRasCorrecto)
        return r;
    const EntradaSimulada *e = d.Entrada(p.entrada);
    if (!e)
        return kRasEntradaNoEncontrada;
    p.numero = e->numero;
    p.numeroRetrollamada = e->numeroRetrollamada;
    p.usuario = e->usuario;
    p.dominio = e->dominio;
    p.contrasena.clear();
    // Unlike the pppd network, the stored password is handed back, with contrasenaDevuelta set to
    // say so.
    if (const auto c = d.contrasenas.find(e->nombre); c != d.contrasenas.end()) {
        p.contrasena = c->second;
        contrasenaDevuelta = true;
    }
    return kRasCorrecto;
}

std::uint32_t RedSimulada::GuardaParametrosMarcado(const ParametrosMarcadoRAS &p, bool quitaContrasena)
{
    return Modifica([&](Datos &d, std::int64_t) -> std::uint32_t {
        EntradaSimulada *e = d.Entrada(p.entrada);
        if (!e)
            return kRasEntradaNoEncontrada;
        // An empty number keeps the stored one, while callback number, user and domain are
        // overwritten even when empty.
        if (!p.numero.empty())
            e->numero = p.numero;
        e->numeroRetrollamada = p.numeroRetrollamada;
        e->usuario = p.usuario;
        e->dominio = p.dominio;
        // Unless it is removed, the password given is stored even when empty, so the entry then
        // counts as having one.
        if (quitaContrasena)
            d.contrasenas.erase(e->nombre);
        else
            d.contrasenas[e->nombre] = p.contrasena;
        return kRasCorrecto;
    });
}

// Cancelling a dialog is no failure: the dialog was run, and nothing changed.
std::uint32_t RedSimulada::CreaEntrada(void *propietaria)
{
    if (!editor_)
        return kRasNoSoportado;
    EntradaSimulada e;
    // Edita returning false means the dialog was cancelled: nothing is saved and the call still
    // succeeds.
    if (!editor_->Edita(propietaria, *this, e, true))
        return kRasCorrecto;
    return AgregaEntrada(e);
}

std::uint32_t RedSimulada::EditaEntrada(void *propietaria, const std::string &nombre)
{
    if (!editor_)
        return kRasNoSoportado;
    Datos d;
    if (const std::uint32_t r = Carga(d); r != kRasCorrecto)
        return r;
    const EntradaSimulada *vieja = d.Entrada(nombre);
    if (!vieja)
        return kRasEntradaNoEncontrada;
    EntradaSimulada e = *vieja;
    if (!editor_->Edita(propietaria, *this, e, false))
        return kRasCorrecto;
    // The name is put back, so the change always applies to the entry that was opened, whatever
    // the dialog did to the name.
    e.nombre = nombre;
    return CambiaEntrada(e);
}

std::uint32_t RedSimulada::TextoError(std::uint32_t codigo, std::string &texto)
{
    // A code without a text is reported as a wrong parameter, leaving texto unchanged.
    const char *t = TextoServicioRAS(codigo);
    if (!t)
        return kRasParametroIncorrecto;
    texto = t;
    return kRasCorrecto;
}

std::uint32_t RedSimulada::LeeAgenda(std::vector<EntradaSimulada> &entradas)
{
    Datos d;
    const std::uint32_t r = Carga(d);
    // On a load error the entries already parsed, possibly all of them, are handed back alongside
    // the error code.
    entradas = std::move(d.entradas);
    return r;
}

std::uint32_t RedSimulada::AgregaEntrada(const EntradaSimulada &e)
{
    // The fields are checked before the lock is taken; existence is checked inside Modifica, on
    // the files as they are under the lock.
    if (std::string problema = ProblemaCampos(e); !problema.empty()) {
        detalle_ = std::move(problema);
        return kRasParametroIncorrecto;
    }
    return Modifica([&](Datos &d, std::int64_t) -> std::uint32_t {
        if (std::string problema = d.ProblemaExistencia(e.nombre, true); !problema.empty()) {
            detalle_ = std::move(problema);
            return kRasYaExiste;
        }
        EntradaSimulada nueva = e;
        // A new entry never starts with a password, whatever the caller's copy says.
        nueva.conContrasena = false;
        d.entradas.push_back(std::move(nueva));
        return kRasCorrecto;
    });
}

std::uint32_t RedSimulada::CambiaEntrada(const EntradaSimulada &e)
{
    if (std::string problema = ProblemaCampos(e); !problema.empty()) {
        detalle_ = std::move(problema);
        return kRasParametroIncorrecto;
    }
    return Modifica([&](Datos &d, std::int64_t) -> std::uint32_t {
        if (std::string problema = d.ProblemaExistencia(e.nombre, false); !problema.empty()) {
            detalle_ = std::move(problema);
            return kRasEntradaNoEncontrada;
        }
        EntradaSimulada *vieja = d.Entrada(e.nombre);
        // The entry's password flag is kept, since the dialog's copy may not match the passwords
        // file.
        const bool conContrasena = vieja->conContrasena;
        *vieja = e;
        vieja->conContrasena = conContrasena;
        return kRasCorrecto;
    });
}

// Returns the first problem with the fields, then the agenda's read error, then whether the name
// is taken or missing; empty when the entry can be saved.
std::string RedSimulada::ProblemaEntrada(const EntradaSimulada &e, bool nueva)
{
    if (std::string problema = ProblemaCampos(e); !problema.empty())
        return problema;
    Datos d;
    if (CargaAgenda(d) != kRasCorrecto)
        return detalle_;
    return d.ProblemaExistencia(e.nombre, nueva);
}

std::uint32_t RedSimulada::BorraEntrada(std::string_view nombre)
{
    return Modifica([&](Datos &d, std::int64_t) -> std::uint32_t {
        const auto n = std::erase_if(d.entradas, [&](const EntradaSimulada &e) { return e.nombre == nombre; });
        if (n == 0) {
            detalle_ = "No existe la entrada " + std::string(nombre);
            return kRasEntradaNoEncontrada;
        }
        // The entry's password goes with it, so both the agenda and the passwords file are
        // rewritten.
        d.contrasenas.erase(std::string(nombre));
        return kRasCorrecto;
    });
}

} // namespace telvimar
