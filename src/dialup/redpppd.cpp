#include "dialup/redpppd.h"

#include "dialup/esperamarcado.h"
#include "dialup/estadospppd.h"
#include "dialup/parespppd.h"
#include "platform/editor.h"

#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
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
bool EsPppdVivo(HandleRAS pid)
{
    const std::string comm = LeeTexto(Proceso(pid) / "comm");
    return comm == "pppd" || comm == "pppd\n";
}

// The peer a pppd was called with: `call PEER` on its command line.
std::string ParDeOrden(HandleRAS pid)
{
    const std::string orden = LeeTexto(Proceso(pid) / "cmdline");
    std::vector<std::string> argumentos;
    for (std::size_t i = 0; i < orden.size();) {
        const std::size_t fin = orden.find('\0', i);
        argumentos.push_back(orden.substr(i, fin == std::string::npos ? std::string::npos : fin - i));
        i = fin == std::string::npos ? orden.size() : fin + 1;
    }
    for (std::size_t i = 0; i + 1 < argumentos.size(); ++i)
        if (argumentos[i] == "call")
            return argumentos[i + 1];
    return {};
}

InterfazPppd LeeInterfaz(const RutasPppd &rutas, const std::string &interfaz)
{
    if (interfaz.empty())
        return InterfazPppd::Ninguna;
    const std::filesystem::path carpeta = rutas.Interfaces() / interfaz;
    std::error_code e;
    if (!std::filesystem::is_directory(carpeta, e))
        return InterfazPppd::Ninguna;
    // IFF_UP of the interface's flags, which pppd raises once the link's network protocols run.
    const std::string flags = LeeTexto(carpeta / "flags");
    unsigned long valor = 0;
    try {
        valor = std::stoul(flags, nullptr, 16);
    } catch (const std::exception &) {
        return InterfazPppd::Abajo;
    }
    return (valor & 1u) ? InterfazPppd::Arriba : InterfazPppd::Abajo;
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
    std::erase_if(colgadas_, [&](HandleRAS pid) { return !vivos.contains(pid); });

    for (const auto &vivo : vivos) {
        const HandleRAS pid = vivo.first;
        const auto &v = vivo.second;
        if (std::find(colgadas_.begin(), colgadas_.end(), pid) != colgadas_.end())
            continue;
        auto c = std::find_if(conexiones_.begin(), conexiones_.end(),
                              [&](const ConexionPppd &x) { return x.handle == pid && !x.finTick; });
        if (c == conexiones_.end()) {
            // A number given up by a pppd that ended here is a new pppd's now.
            std::erase_if(conexiones_, [&](const ConexionPppd &x) { return x.handle == pid; });
            ConexionPppd nueva;
            nueva.handle = pid;
            if (const auto p = propios_.find(pid); p != propios_.end())
                nueva.entrada = p->second.par;
            else if (!v.enlace.empty())
                nueva.entrada = v.enlace;
            else
                nueva.entrada = ParDeOrden(pid);
            if (!nueva.entrada.empty())
                nueva.dispositivo = LeePar(rutas_, nueva.entrada).dispositivo;
            conexiones_.push_back(std::move(nueva));
            c = conexiones_.end() - 1;
        }
        c->interfaz = v.interfaz;
        if (c->entrada.empty())
            c->entrada = !v.interfaz.empty() ? v.interfaz : "pppd " + std::to_string(pid);
        c->estado = EstadoPppd(LeeInterfaz(rutas_, c->interfaz), c->conectada);
        c->conectada = c->conectada || c->estado == kRasEstadoConectado;
    }

    // A pppd of someone else's that has gone is gone; one of ours says how it ended for a while.
    const std::uint32_t ahora = reloj_.Tick();
    for (ConexionPppd &c : conexiones_) {
        if (c.finTick || vivos.contains(c.handle))
            continue;
        if (const auto p = propios_.find(c.handle); p != propios_.end())
            TerminaPropio(c, p->second);
    }
    std::erase_if(conexiones_, [&](const ConexionPppd &c) {
        if (c.finTick)
            return MsEntre(*c.finTick, ahora) >= kMsHastaLiberar;
        return !vivos.contains(c.handle);
    });
    std::erase_if(propios_, [&](const auto &p) {
        return p.second.proceso->state() == QProcess::NotRunning &&
               std::none_of(conexiones_.begin(), conexiones_.end(),
                            [&](const ConexionPppd &c) { return c.handle == p.first; });
    });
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
    const auto c = std::find_if(conexiones_.begin(), conexiones_.end(),
                                [&](const ConexionPppd &x) { return x.handle == handle; });
    return c == conexiones_.end() ? nullptr : &*c;
}

std::uint32_t RedPppd::EnumeraConexiones(std::size_t capacidad, std::vector<RegistroConexionRAS> &conexiones)
{
    conexiones.clear();
    Actualiza();
    if (conexiones_.size() > capacidad)
        return kRasBufferPequeno;
    for (const ConexionPppd &c : conexiones_)
        conexiones.push_back({c.handle, c.entrada});
    return kRasCorrecto;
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
    if (!c->finTick) {
        if (::kill(static_cast<pid_t>(handle), SIGTERM) != 0 && errno != ESRCH) {
            const int fallo = errno;
            struct stat datos {};
            const std::string dueno =
                ::stat(Proceso(handle).c_str(), &datos) == 0 ? NombreCuenta(datos.st_uid) : std::string("otro");
            if (fallo == EPERM)
                return Falla(kRasComoHacerlo, "La conexión " + c->entrada + " la ha establecido el usuario " + dueno +
                                                  " (pppd, proceso " + std::to_string(handle) +
                                                  "): solo ese usuario o root pueden colgarla, por ejemplo con\n"
                                                  "  sudo poff " + c->entrada);
            return Falla(kRasComoHacerlo, "No se puede colgar la conexión " + c->entrada + ": " + std::strerror(fallo));
        }
        // pppd takes a moment to end the link: it is no new connection meanwhile.
        colgadas_.push_back(handle);
    }
    std::erase_if(conexiones_, [&](const ConexionPppd &x) { return x.handle == handle; });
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
