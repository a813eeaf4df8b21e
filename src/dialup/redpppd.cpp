#include "dialup/redpppd.h"

#include "dialup/esperamarcado.h"
#include "dialup/parespppd.h"
#include "platform/editor.h"

#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <ifaddrs.h>
#include <netdb.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace telvimar {

namespace {

// A synchronous dial waits this long for the link to come up or fail.
constexpr int kEsperaMarcadoSincronoMs = 180'000;
// What a password and a user name may take in the options handed to pppd.
constexpr std::size_t kMaximoOpciones = 4096;

const char kTipoDispositivo[] = "modem";

const char kPlantillaPar[] =
    "# Conexión de pppd: complete el puerto, el guion de marcado y el usuario.\n"
    "# Se marca con «pon NOMBRE» o desde Telvimar; el nombre es el de este archivo.\n"
    "/dev/ttyS0\n"
    "115200\n"
    "connect \"/usr/sbin/chat -v -f /etc/chatscripts/NOMBRE -T 000000000\"\n"
    "user \"usuario\"\n"
    "noauth\n"
    "defaultroute\n"
    "usepeerdns\n";

bool SoloCifras(const std::string &texto)
{
    return !texto.empty() && std::all_of(texto.begin(), texto.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

std::string LeeTexto(const std::filesystem::path &ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// pppd writes its process id on the first line of a pid file, and a link file adds the
// interface on the second once it has one.
struct ArchivoPid {
    HandleRAS pid = 0;
    std::string interfaz;
    std::string enlace;
};

std::optional<ArchivoPid> LeeArchivoPid(const std::filesystem::path &ruta)
{
    const std::string nombre = ruta.filename().string();
    if (!nombre.starts_with("ppp") || !nombre.ends_with(".pid"))
        return std::nullopt;
    const std::string medio = nombre.substr(3, nombre.size() - 7);
    ArchivoPid a;
    if (medio.starts_with("-") && medio.size() > 1) {
        a.enlace = medio.substr(1);
    } else if (SoloCifras(medio)) {
        a.interfaz = "ppp" + medio;
    } else {
        return std::nullopt;
    }
    std::ifstream f(ruta);
    std::string pid, interfaz;
    if (!std::getline(f, pid) || pid.size() > 9 || !SoloCifras(pid))
        return std::nullopt;
    a.pid = static_cast<HandleRAS>(std::stoul(pid));
    if (a.interfaz.empty() && std::getline(f, interfaz))
        a.interfaz = interfaz;
    return a.pid > 0 ? std::optional(a) : std::nullopt;
}

std::filesystem::path Proceso(HandleRAS pid) { return std::filesystem::path("/proc") / std::to_string(pid); }

// A pid file outlives a pppd that was killed, and its number may be another program's by now.
// A pppd that ended but whose parent has not collected it yet has ended too.
bool EsPppdVivo(HandleRAS pid)
{
    const std::string estado = LeeTexto(Proceso(pid) / "stat");
    const std::size_t fin = estado.rfind(") ");
    return estado.find(" (pppd) ") != std::string::npos && fin != std::string::npos && fin + 2 < estado.size() &&
           estado[fin + 2] != 'Z';
}

// When the process started, in clock ticks since boot (the 22nd field of its stat, the 20th
// after the command's name); empty when it is gone.
std::string ArranqueProceso(HandleRAS pid)
{
    const std::string estado = LeeTexto(Proceso(pid) / "stat");
    const std::size_t fin = estado.rfind(") ");
    if (fin == std::string::npos)
        return {};
    std::istringstream campos(estado.substr(fin + 2));
    std::string campo;
    for (int i = 0; i < 20 && campos >> campo; ++i) {
    }
    return campos ? campo : std::string();
}

// A pppd's command line, one word each.
std::vector<std::string> Argumentos(HandleRAS pid)
{
    const std::string orden = LeeTexto(Proceso(pid) / "cmdline");
    std::vector<std::string> argumentos;
    for (std::size_t i = 0; i < orden.size();) {
        const std::size_t fin = orden.find('\0', i);
        argumentos.push_back(orden.substr(i, fin == std::string::npos ? std::string::npos : fin - i));
        i = fin == std::string::npos ? orden.size() : fin + 1;
    }
    return argumentos;
}

// The peer a pppd was called with: `call PEER` on its command line.
std::string ParDeOrden(const std::vector<std::string> &argumentos)
{
    for (std::size_t i = 0; i + 1 < argumentos.size(); ++i)
        if (argumentos[i] == "call")
            return argumentos[i + 1];
    return {};
}

// The pppd that holds a serial port writes its process id in the port's UUCP lock file (its
// `lock` option), from the dial to the hang-up.
bool TienePuerto(const RutasPppd &rutas, const std::string &dispositivo, HandleRAS pid)
{
    if (dispositivo.empty())
        return false;
    std::string texto = LeeTexto(rutas.Bloqueos() / ("LCK.." + std::filesystem::path(dispositivo).filename().string()));
    std::erase_if(texto, [](char c) { return c == ' ' || c == '\n'; });
    return SoloCifras(texto) && texto.size() <= 9 && std::stoul(texto) == pid;
}

// While the modem dials, pppd runs its connect script (chat) as a child.
bool MarcaSuGuion(HandleRAS pid)
{
    const std::string hijos = LeeTexto(Proceso(pid) / "task" / std::to_string(pid) / "children");
    return hijos.find_first_not_of(" \n") != std::string::npos;
}

// Dial numbers above a process id: pid_max is at most 2^22.
constexpr int kBitsPid = 22;
constexpr std::uint32_t kLlamadasPorHandle = 1u << (32 - kBitsPid);

// The kernel keeps pppd's interface only while pppd has a link to carry: made when the modem
// has connected, down while the link negotiates, up (IFF_UP) once its network protocols run.
EnlacePppd LeeInterfaz(const RutasPppd &rutas, const std::string &interfaz)
{
    if (interfaz.empty())
        return EnlacePppd::Marcando;
    const std::filesystem::path carpeta = rutas.Interfaces() / interfaz;
    std::error_code e;
    if (!std::filesystem::is_directory(carpeta, e))
        return EnlacePppd::Marcando;
    const std::string flags = LeeTexto(carpeta / "flags");
    unsigned long valor = 0;
    try {
        valor = std::stoul(flags, nullptr, 16);
    } catch (const std::exception &) {
        return EnlacePppd::Negociando;
    }
    return (valor & 1u) ? EnlacePppd::Arriba : EnlacePppd::Negociando;
}

std::string DireccionIP(const std::string &interfaz)
{
    ifaddrs *lista = nullptr;
    if (::getifaddrs(&lista) != 0)
        return {};
    std::string direccion;
    for (ifaddrs *i = lista; i && direccion.empty(); i = i->ifa_next) {
        if (!i->ifa_addr || interfaz != i->ifa_name || i->ifa_addr->sa_family != AF_INET)
            continue;
        char texto[NI_MAXHOST] = {};
        if (::getnameinfo(i->ifa_addr, sizeof(sockaddr_in), texto, sizeof texto, nullptr, 0, NI_NUMERICHOST) == 0)
            direccion = texto;
    }
    ::freeifaddrs(lista);
    return direccion;
}

// A word of a pppd options file that reads back as `texto`, whatever it holds.
std::string Entrecomilla(const std::string &texto)
{
    std::string r = "\"";
    for (const unsigned char c : texto) {
        if (c == '"' || c == '\\') {
            r += '\\';
            r += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            r += octal;
        } else {
            r += static_cast<char>(c);
        }
    }
    return r + "\"";
}

std::string NombreCuenta(uid_t uid)
{
    if (const passwd *p = ::getpwuid(uid))
        return p->pw_name;
    return std::to_string(uid);
}

} // namespace

RedPppd::RedPppd(RutasPppd rutas, const Reloj &reloj) : rutas_(std::move(rutas)), reloj_(reloj) {}

// A call dialed here stays up after the program ends, as one dialed with pon does: its pppd is
// left running, not killed with the QProcess that started it.
// A pppd the user keeps connected outlives the program: destroying its QProcess would kill it,
// so it is kept here, still reachable, until the program ends.
static std::vector<QProcess *> &ProcesosQueSiguen()
{
    static auto *procesos = new std::vector<QProcess *>;
    return *procesos;
}

RedPppd::~RedPppd()
{
    for (auto &[pid, propio] : propios_)
        if (propio.proceso->state() != QProcess::NotRunning)
            ProcesosQueSiguen().push_back(propio.proceso.release());
}

bool RedPppd::HayPares(const RutasPppd &rutas)
{
    std::vector<std::string> nombres;
    std::string detalle;
    return ListaPares(rutas, nombres, detalle) == kRasCorrecto && !nombres.empty();
}

std::uint32_t RedPppd::Prepara()
{
    if (rutas_.programa.empty()) {
        detalle_ = "no se encuentra el programa pppd (paquete ppp)";
        return kRasNoSoportado;
    }
    std::vector<std::string> pares;
    if (const std::uint32_t r = ListaPares(rutas_, pares, detalle_); r != kRasCorrecto)
        return r;
    Actualiza();
    return kRasCorrecto;
}

std::uint32_t RedPppd::Falla(std::uint32_t codigo, std::string motivo)
{
    return motivos_.Anota(codigo, std::move(motivo));
}

std::uint32_t RedPppd::TextoError(std::uint32_t codigo, std::string &texto)
{
    return motivos_.Texto(codigo, texto);
}

// --- The active connections ---

void RedPppd::Actualiza()
{
    std::map<HandleRAS, ArchivoPid> vivos;
    std::error_code error;
    for (const auto &archivo : std::filesystem::directory_iterator(rutas_.Run(), error)) {
        const std::optional<ArchivoPid> a = LeeArchivoPid(archivo.path());
        if (!a || !EsPppdVivo(a->pid))
            continue;
        ArchivoPid &v = vivos[a->pid];
        v.pid = a->pid;
        if (v.interfaz.empty())
            v.interfaz = a->interfaz;
        if (v.enlace.empty())
            v.enlace = a->enlace;
    }
    // Ours are known before pppd writes any file.
    for (auto &[pid, propio] : propios_) {
        if (propio.proceso->state() != QProcess::NotRunning)
            propio.proceso->waitForFinished(0);
        if (propio.proceso->state() != QProcess::NotRunning)
            vivos[pid].pid = pid;
    }
    // A persist pppd between dials leaves no file; what is known of it is kept.
    for (const ConexionPppd &c : conexiones_)
        if (!c.terminado && !vivos.contains(c.pid) && EsPppdVivo(c.pid))
            vivos[c.pid].pid = c.pid;
    std::erase_if(colgadas_, [&](HandleRAS pid) { return !vivos.contains(pid); });

    const std::uint32_t ahora = reloj_.Tick();
    const auto ultima = [&](HandleRAS pid) {
        const auto c = std::find_if(conexiones_.rbegin(), conexiones_.rend(),
                                    [&](const ConexionPppd &x) { return x.pid == pid; });
        return c == conexiones_.rend() ? nullptr : &*c;
    };
    for (const auto &vivo : vivos) {
        const HandleRAS pid = vivo.first;
        const auto &v = vivo.second;
        if (std::find(colgadas_.begin(), colgadas_.end(), pid) != colgadas_.end())
            continue;
        ConexionPppd *c = ultima(pid);
        if (c && c->terminado) {
            // A number given up by a pppd that ended here is a new pppd's now.
            std::erase_if(conexiones_, [&](const ConexionPppd &x) { return x.pid == pid; });
            c = nullptr;
        }
        EnlacePppd enlace;
        if (!c) {
            ConexionPppd nueva = Descubre(pid, v.enlace);
            nueva.interfaz = v.interfaz;
            enlace = Enlace(nueva);
            // A pppd on demand waiting for traffic has made no call yet.
            if (enlace == EnlacePppd::Libre)
                continue;
            conexiones_.push_back(std::move(nueva));
            c = &conexiones_.back();
        } else {
            c->interfaz = v.interfaz;
            if (c->finTick) {
                ConexionPppd nueva = *c;
                nueva.llamada = (c->llamada + 1) % kLlamadasPorHandle;
                nueva.handle = pid | (nueva.llamada << kBitsPid);
                nueva.estado = nueva.error = 0;
                nueva.conectada = false;
                nueva.finTick.reset();
                enlace = Enlace(nueva);
                if (enlace <= c->menor) {
                    c->menor = std::min(c->menor, enlace);
                    continue;
                }
                // The link is under way again: another dial, another call.
                conexiones_.push_back(std::move(nueva));
                c = &conexiones_.back();
            } else {
                enlace = Enlace(*c);
            }
        }
        if (c->entrada.empty())
            c->entrada = !v.interfaz.empty() ? v.interfaz : "pppd " + std::to_string(pid);
        c->estado = EstadoPppd(enlace, c->conectada);
        c->conectada = c->conectada || c->estado == kRasEstadoConectado;
        if (c->estado == kRasEstadoDesconectado) {
            c->finTick = ahora;
            c->menor = enlace;
        }
    }

    // A pppd of someone else's that has gone is gone; one of ours says how it ended for a while.
    for (ConexionPppd &c : conexiones_) {
        if (c.terminado || vivos.contains(c.pid))
            continue;
        if (const auto p = propios_.find(c.pid); p != propios_.end()) {
            if (!c.finTick)
                TerminaPropio(c, p->second);
            c.terminado = true;
        }
    }
    // The last dial of a running pppd is kept, listed or not, to tell its next dial by.
    for (auto c = conexiones_.begin(); c != conexiones_.end();) {
        const bool quitada = (c->terminado || vivos.contains(c->pid))
                                 ? !Visible(*c, ahora) && (c->terminado || &*c != ultima(c->pid))
                                 : true;
        c = quitada ? conexiones_.erase(c) : c + 1;
    }
    std::erase_if(propios_, [&](const auto &p) {
        return p.second.proceso->state() == QProcess::NotRunning &&
               std::none_of(conexiones_.begin(), conexiones_.end(),
                            [&](const ConexionPppd &c) { return c.pid == p.first; });
    });
}

// What is known of a pppd first seen: the peer it was called with, else its link's name; its
// port; whether it dials on demand.
ConexionPppd RedPppd::Descubre(HandleRAS pid, const std::string &enlace)
{
    ConexionPppd c;
    c.pid = c.handle = pid;
    const std::vector<std::string> argumentos = Argumentos(pid);
    // The phonebook is the peers: a link name is the connection's name only for a pppd that
    // was not called with a peer.
    if (const auto p = propios_.find(pid); p != propios_.end())
        c.entrada = p->second.par;
    else
        c.entrada = ParDeOrden(argumentos);
    if (c.entrada.empty())
        c.entrada = enlace;
    ParPppd par;
    if (!c.entrada.empty())
        par = LeePar(rutas_, c.entrada);
    c.dispositivo = par.dispositivo;
    c.bajoDemanda = par.demanda || std::find(argumentos.begin(), argumentos.end(), "demand") != argumentos.end();
    for (const std::string &a : argumentos)
        if (c.dispositivo.empty() && a.starts_with("/dev/"))
            c.dispositivo = a;
    return c;
}

// On demand, pppd keeps its interface up from its start to its end, whether a call is on or
// not, and the kernel's flags and operstate of a ppp interface never change with the link: the
// serial port pppd holds tells a call, and its connect script the dialing.
EnlacePppd RedPppd::Enlace(const ConexionPppd &c) const
{
    if (!c.bajoDemanda)
        return LeeInterfaz(rutas_, c.interfaz);
    if (!TienePuerto(rutas_, c.dispositivo, c.pid))
        return EnlacePppd::Libre;
    // Once up, a child is ip-up or another script of the link's.
    return !c.conectada && MarcaSuGuion(c.pid) ? EnlacePppd::Marcando : EnlacePppd::Arriba;
}

bool RedPppd::Visible(const ConexionPppd &c, std::uint32_t ahora) const
{
    return !c.finTick || MsEntre(*c.finTick, ahora) < kMsHastaLiberar;
}

void RedPppd::TerminaPropio(ConexionPppd &c, const Propio &propio)
{
    c.finTick = reloj_.Tick();
    c.estado = kRasEstadoDesconectado;
    FalloPppd fallo;
    if (propio.proceso->exitStatus() == QProcess::CrashExit)
        fallo = {kRasPuertoDesconectado, "pppd terminó de forma anormal"};
    else
        fallo = FalloDeSalida(propio.proceso->exitCode(), c.conectada);
    c.error = fallo.codigo == kRasCorrecto ? kRasCorrecto : Falla(fallo.codigo, fallo.motivo);
}

ConexionPppd *RedPppd::Conexion(HandleRAS handle)
{
    Actualiza();
    const std::uint32_t ahora = reloj_.Tick();
    const auto c = std::find_if(conexiones_.begin(), conexiones_.end(),
                                [&](const ConexionPppd &x) { return x.handle == handle && Visible(x, ahora); });
    return c == conexiones_.end() ? nullptr : &*c;
}

std::uint32_t RedPppd::EnumeraConexiones(std::size_t capacidad, std::vector<RegistroConexionRAS> &conexiones)
{
    conexiones.clear();
    Actualiza();
    const std::uint32_t ahora = reloj_.Tick();
    for (const ConexionPppd &c : conexiones_)
        if (Visible(c, ahora))
            conexiones.push_back({c.handle, c.entrada});
    if (conexiones.size() > capacidad) {
        conexiones.clear();
        return kRasBufferPequeno;
    }
    return kRasCorrecto;
}

// A process id comes round again: its process's start tells another pppd that got it apart.
std::string RedPppd::IdentidadConexion(HandleRAS handle)
{
    const ConexionPppd *c = Conexion(handle);
    return c ? ArranqueProceso(c->pid) : std::string();
}

std::uint32_t RedPppd::LeeEstadoConexion(HandleRAS handle, EstadoConexionRAS &estado)
{
    const ConexionPppd *c = Conexion(handle);
    if (!c)
        return kRasHandleNoValido;
    estado.estado = c->estado;
    estado.error = c->error;
    estado.nombreDispositivo = !c->dispositivo.empty() ? c->dispositivo : c->interfaz;
    estado.tipoDispositivo = kTipoDispositivo;
    return kRasCorrecto;
}

std::uint32_t RedPppd::LeeProyeccion(HandleRAS handle, ProyeccionRAS tipo, DatosProyeccionRAS &datos)
{
    const ConexionPppd *c = Conexion(handle);
    if (!c)
        return kRasHandleNoValido;
    if (c->estado != kRasEstadoConectado)
        return kRasProyeccionIncompleta;
    const std::string direccion = tipo == ProyeccionRAS::IP ? DireccionIP(c->interfaz) : std::string();
    if (direccion.empty())
        return kRasProtocoloNoConfigurado;
    datos = {};
    datos.direccion = direccion;
    return kRasCorrecto;
}

// --- Dialing ---

// pppd reads the user and the password of this dial from a pipe it inherits, as an options
// file, so that they are never on its command line, where every user can read them.
std::uint32_t RedPppd::Marca(const ParametrosMarcadoRAS &p, bool sincrono, HandleRAS &handle)
{
    handle = 0;
    if (rutas_.programa.empty())
        return Falla(kRasErrorDelDispositivo, "no se encuentra el programa pppd");
    if (p.entrada.empty() || !ExistePar(rutas_, p.entrada))
        return kRasEntradaNoEncontrada;
    Actualiza();
    if (std::any_of(conexiones_.begin(), conexiones_.end(),
                    [&](const ConexionPppd &c) { return c.entrada == p.entrada && !c.finTick; }))
        return kRasPuertoAbierto;

    QStringList argumentos{QStringLiteral("call"), QString::fromStdString(p.entrada), QStringLiteral("nodetach")};
    std::string opciones;
    if (!p.usuario.empty())
        opciones += "user " + Entrecomilla(p.usuario) + "\n";
    if (!p.contrasena.empty())
        opciones += "password " + Entrecomilla(p.contrasena) + "\n";
    if (opciones.size() > kMaximoOpciones)
        return kRasParametroIncorrecto;
    int tuberia[2] = {-1, -1};
    if (!opciones.empty()) {
        if (::pipe2(tuberia, O_CLOEXEC) != 0)
            return Falla(kRasErrorDelDispositivo, std::strerror(errno));
        // Far below a pipe's buffer: written whole before pppd starts.
        const bool escrito = ::write(tuberia[1], opciones.data(), opciones.size()) ==
                             static_cast<ssize_t>(opciones.size());
        ::close(tuberia[1]);
        if (!escrito) {
            ::close(tuberia[0]);
            return Falla(kRasErrorDelDispositivo, "no se pueden pasar el usuario y la contraseña a pppd");
        }
        argumentos << QStringLiteral("file") << QStringLiteral("/dev/fd/%1").arg(tuberia[0]);
    }

    auto proceso = std::make_unique<QProcess>();
    proceso->setProgram(QString::fromStdString(rutas_.programa.string()));
    proceso->setArguments(argumentos);
    proceso->setStandardInputFile(QProcess::nullDevice());
    proceso->setStandardOutputFile(QProcess::nullDevice());
    proceso->setStandardErrorFile(QProcess::nullDevice());
    // A session of its own: closing the terminal the program was started from does not hang up.
    // Only pppd inherits the pipe with the password: the program's other threads may start
    // processes too.
    const int leida = tuberia[0];
    proceso->setChildProcessModifier([leida] {
        ::setsid();
        if (leida >= 0)
            ::fcntl(leida, F_SETFD, 0);
    });
    proceso->start();
    const bool iniciado = proceso->waitForStarted();
    if (tuberia[0] >= 0)
        ::close(tuberia[0]);
    if (!iniciado)
        return Falla(kRasErrorDelDispositivo, "no se pudo iniciar pppd: " + proceso->errorString().toStdString());
    handle = static_cast<HandleRAS>(proceso->processId());
    propios_[handle] = Propio{std::move(proceso), p.entrada};
    Actualiza();
    if (!sincrono)
        return kRasCorrecto;
    if (const std::optional<std::uint32_t> r = telvimar::EsperaFinMarcado(*this, handle, kEsperaMarcadoSincronoMs))
        return *r;
    return Falla(kRasSinRespuesta, "pppd no terminó de establecer el enlace");
}

// pppd hangs up when it is asked to end; only its owner (or root) may ask it.
std::uint32_t RedPppd::Cuelga(HandleRAS handle)
{
    ConexionPppd *c = Conexion(handle);
    if (!c)
        return kRasHandleNoValido;
    const HandleRAS pid = c->pid;
    if (!c->terminado) {
        // A dial that ended is hung up too: its pppd, on demand or persist, would dial again.
        if (::kill(static_cast<pid_t>(pid), SIGTERM) != 0 && errno != ESRCH) {
            const int fallo = errno;
            struct stat datos {};
            const std::string dueno =
                ::stat(Proceso(pid).c_str(), &datos) == 0 ? NombreCuenta(datos.st_uid) : std::string("otro");
            if (fallo == EPERM)
                return Falla(kRasComoHacerlo, "La conexión " + c->entrada + " la ha establecido el usuario " + dueno +
                                                  " (pppd, proceso " + std::to_string(pid) +
                                                  "): solo ese usuario o root pueden colgarla, por ejemplo con\n"
                                                  "  sudo poff " + c->entrada);
            return Falla(kRasComoHacerlo, "No se puede colgar la conexión " + c->entrada + ": " + std::strerror(fallo));
        }
        // pppd takes a moment to end the link: it is no new connection meanwhile.
        colgadas_.push_back(pid);
    }
    std::erase_if(conexiones_, [&](const ConexionPppd &x) { return x.pid == pid; });
    return kRasCorrecto;
}

// --- The phonebook ---

std::uint32_t RedPppd::EnumeraEntradas(std::size_t capacidad, std::vector<std::string> &nombres)
{
    if (const std::uint32_t r = ListaPares(rutas_, nombres, detalle_); r != kRasCorrecto)
        return Falla(r, detalle_);
    if (nombres.size() > capacidad) {
        nombres.clear();
        return kRasBufferPequeno;
    }
    return kRasCorrecto;
}

// A peer file says its number and user; pppd keeps passwords in its secrets files, which are
// root's, so none is handed over.
std::uint32_t RedPppd::LeeParametrosMarcado(ParametrosMarcadoRAS &p, bool &contrasenaDevuelta)
{
    contrasenaDevuelta = false;
    if (!ExistePar(rutas_, p.entrada))
        return kRasEntradaNoEncontrada;
    const ParPppd par = LeePar(rutas_, p.entrada);
    p.numero = par.numero;
    p.usuario = par.usuario;
    p.numeroRetrollamada.clear();
    p.contrasena.clear();
    p.dominio.clear();
    return kRasCorrecto;
}

// The user name is the peer file's and the password pppd's secrets files', both root's: nothing
// is stored, and what was typed serves the dial it was typed for.
std::uint32_t RedPppd::GuardaParametrosMarcado(const ParametrosMarcadoRAS &p, bool)
{
    return ExistePar(rutas_, p.entrada) ? kRasCorrecto : kRasEntradaNoEncontrada;
}

std::uint32_t RedPppd::AbreEnEditor(const std::filesystem::path &ruta)
{
    if (std::string problema = telvimar::AbreEnEditor(editor_(), ruta.string()); !problema.empty())
        return Falla(kRasComoHacerlo, std::move(problema));
    return kRasCorrecto;
}

// A new peer is a file made from a template, for the user to complete in the editor.
std::uint32_t RedPppd::CreaEntrada(void *)
{
    if (!editor_)
        return kRasNoSoportado;
    const std::filesystem::path carpeta = rutas_.Pares();
    if (::access(carpeta.c_str(), W_OK) != 0)
        return Falla(kRasComoHacerlo, "Solo root puede crear conexiones en " + carpeta.string() +
                                          ". Créela como root, por ejemplo con\n  sudo editor " +
                                          (carpeta / "NOMBRE").string() +
                                          "\ny vuelva a abrir esta ventana para verla.");
    std::filesystem::path ruta = carpeta / "nueva";
    for (int n = 2; std::filesystem::exists(ruta); ++n)
        ruta = carpeta / ("nueva-" + std::to_string(n));
    {
        std::ofstream f(ruta);
        f << kPlantillaPar;
        if (!f.flush())
            return Falla(kRasAgendaNoGrabable, ruta.string() + ": " + std::strerror(errno));
    }
    return AbreEnEditor(ruta);
}

std::uint32_t RedPppd::EditaEntrada(void *, const std::string &nombre)
{
    if (!editor_)
        return kRasNoSoportado;
    if (!ExistePar(rutas_, nombre))
        return kRasEntradaNoEncontrada;
    const std::filesystem::path ruta = rutas_.Pares() / nombre;
    if (::access(ruta.c_str(), W_OK) != 0) {
        const std::string lectura = ::access(ruta.c_str(), R_OK) == 0 ? "" : " (ni leerlo)";
        return Falla(kRasComoHacerlo, "No tiene permiso para cambiar " + ruta.string() + lectura +
                                          ". Modifíquelo como root, por ejemplo con\n  sudo editor " + ruta.string());
    }
    return AbreEnEditor(ruta);
}

} // namespace telvimar
