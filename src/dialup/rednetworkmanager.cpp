#include "dialup/rednetworkmanager.h"

#include "dialup/esperamarcado.h"
#include "dialup/textosras.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace telvimar {

namespace {

const QString kServicio = QStringLiteral("org.freedesktop.NetworkManager");
const QString kRutaNM = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kRutaAjustes = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString kInterfazNM = QStringLiteral("org.freedesktop.NetworkManager");
const QString kInterfazAjustes = QStringLiteral("org.freedesktop.NetworkManager.Settings");
const QString kInterfazConexion = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
const QString kInterfazActiva = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString kInterfazDispositivo = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString kInterfazIP4 = QStringLiteral("org.freedesktop.NetworkManager.IP4Config");
const QString kInterfazIP6 = QStringLiteral("org.freedesktop.NetworkManager.IP6Config");
const QString kInterfazPropiedades = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kErrorNoActiva = QStringLiteral("org.freedesktop.NetworkManager.ConnectionNotActive");
const QString kSistemaPorDefecto = QStringLiteral("unix:path=/run/dbus/system_bus_socket");

// NetworkManager answers in milliseconds; a service that hangs must not hang the windows.
constexpr int kEsperaMs = 2000;
// How long the signals of one change take to arrive.
constexpr int kRafagaMs = 20;
// A synchronous dial waits this long for the connection to come up or fail.
constexpr int kEsperaMarcadoSincronoMs = 180'000;

constexpr std::uint32_t kDispositivoFallido = 120;

// Settings::Update2 flags: keep the change in NetworkManager's memory, or write it to disk.
constexpr std::uint32_t kCambioEnMemoria = 0x2;
constexpr std::uint32_t kCambioEnDisco = 0x1;
// A secret NetworkManager itself keeps.
constexpr std::uint32_t kSecretoDelSistema = 0;
// A secret nobody keeps: it is asked for at every activation.
constexpr std::uint32_t kSecretoNoGuardado = 4;

const char kComoCrear[] =
    "No está instalado el editor de conexiones de NetworkManager (nm-connection-editor).\n"
    "Cree la conexión con nmcli, por ejemplo:\n"
    "  nmcli connection add type gsm ifname '*' con-name Movil apn internet\n"
    "  nmcli connection add type pppoe ifname eth0 con-name ADSL username usuario\n"
    "  nmcli connection add type bluetooth bt-type dun con-name Telefono bluetooth.bdaddr XX:XX:XX:XX:XX:XX\n"
    "y modifíquela con: nmcli connection edit NOMBRE";

std::string Texto(const QVariant &v) { return v.toString().toStdString(); }

QString Ruta(const QVariant &v) { return v.value<QDBusObjectPath>().path(); }

QList<QDBusObjectPath> Rutas(const QVariant &v)
{
    if (v.canConvert<QDBusArgument>())
        return qdbus_cast<QList<QDBusObjectPath>>(v.value<QDBusArgument>());
    return v.value<QList<QDBusObjectPath>>();
}

// The first address of an IP configuration's AddressData.
std::string PrimeraDireccion(const QVariant &datos)
{
    if (!datos.canConvert<QDBusArgument>())
        return {};
    const auto direcciones = qdbus_cast<QList<QVariantMap>>(datos.value<QDBusArgument>());
    return direcciones.isEmpty() ? std::string() : Texto(direcciones.front().value(QStringLiteral("address")));
}

// The reason of a device's StateReason (state, reason).
std::uint32_t MotivoEstado(const QVariant &v)
{
    if (!v.canConvert<QDBusArgument>())
        return 0;
    const QDBusArgument a = v.value<QDBusArgument>();
    uint estado = 0, motivo = 0;
    a.beginStructure();
    a >> estado >> motivo;
    a.endStructure();
    return motivo;
}

// NetworkManager numbers its active connections and never reuses a number while it runs: that
// number is the handle, so that a restarted program finds a call still up under the same one.
HandleRAS HandleDeRuta(const QString &ruta)
{
    bool ok = false;
    const uint numero = ruta.section(QLatin1Char('/'), -1).toUInt(&ok);
    return ok ? numero : 0;
}

QVariantMap Mapa(const QVariant &v)
{
    if (v.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
    return v.toMap();
}

// The setting of a dial-up connection that holds its number and credentials.
QString AjusteCredenciales(const AjustesNM &ajustes)
{
    for (const char *nombre : {"gsm", "cdma", "pppoe"})
        if (ajustes.contains(QLatin1String(nombre)))
            return QLatin1String(nombre);
    return {};
}

QString DireccionBusSistema()
{
    if (const char *d = std::getenv("DBUS_SYSTEM_BUS_ADDRESS"); d && *d)
        return QString::fromLocal8Bit(d);
    return kSistemaPorDefecto;
}

// Each backend has a connection of its own, so that one that has lost the bus never hands a
// dead connection to the next.
QString NuevoNombreConexion()
{
    static std::atomic<int> n{0};
    return QStringLiteral("telvimar-networkmanager-%1").arg(++n);
}

} // namespace

RedNetworkManager::RedNetworkManager(const Reloj &reloj)
    : reloj_(reloj), direccionBus_(DireccionBusSistema()), nombreConexion_(NuevoNombreConexion()),
      bus_(QDBusConnection::connectToBus(direccionBus_, nombreConexion_))
{
    qDBusRegisterMetaType<AjustesNM>();
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

RedNetworkManager::~RedNetworkManager()
{
    agente_.reset();
    vigilante_.reset();
    bus_ = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(nombreConexion_);
}

bool RedNetworkManager::Presente()
{
    const QString nombre = NuevoNombreConexion();
    bool presente = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(DireccionBusSistema(), nombre);
        presente = bus.isConnected() &&
                   (bus.interface()->isServiceRegistered(kServicio) ||
                    !QStandardPaths::findExecutable(QStringLiteral("NetworkManager"),
                                                    {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                         .isEmpty());
    }
    QDBusConnection::disconnectFromBus(nombre);
    return presente;
}

bool RedNetworkManager::Conectado()
{
    if (bus_.isConnected())
        return true;
    CortaTodas("se ha perdido la comunicación con el bus del sistema");
    return false;
}

QDBusMessage RedNetworkManager::Llama(const QString &ruta, const QString &interfaz, const QString &metodo,
                                      const QVariantList &args)
{
    QDBusMessage llamada = QDBusMessage::createMethodCall(kServicio, ruta, interfaz, metodo);
    llamada.setArguments(args);
    return bus_.call(llamada, QDBus::Block, kEsperaMs);
}

QVariant RedNetworkManager::Propiedad(const QString &ruta, const QString &interfaz, const QString &nombre)
{
    const QDBusMessage r = Llama(ruta, kInterfazPropiedades, QStringLiteral("Get"), {interfaz, nombre});
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
        return {};
    return r.arguments().front().value<QDBusVariant>().variant();
}

QVariantMap RedNetworkManager::Propiedades(const QString &ruta, const QString &interfaz)
{
    const QDBusMessage r = Llama(ruta, kInterfazPropiedades, QStringLiteral("GetAll"), {interfaz});
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
        return {};
    return Mapa(r.arguments().front());
}

bool RedNetworkManager::Suscribe()
{
    if (suscrito_)
        return true;
    const auto senal = [this](const QString &interfaz, const QString &nombre, const char *slot) {
        return bus_.connect(kServicio, QString(), interfaz, nombre, this, slot);
    };
    // Every change of what is read is a property change; the two state signals also say why.
    suscrito_ = senal(kInterfazPropiedades, QStringLiteral("PropertiesChanged"), SLOT(CambioEnNM(QString, QVariantMap, QStringList, QDBusMessage))) &&
                senal(kInterfazActiva, QStringLiteral("StateChanged"),
                      SLOT(EstadoActivaCambiado(uint, uint, QDBusMessage))) &&
                senal(kInterfazDispositivo, QStringLiteral("StateChanged"),
                      SLOT(EstadoDispositivoCambiado(uint, uint, uint, QDBusMessage)));
    if (!suscrito_)
        return false;
    vigilante_ = std::make_unique<QDBusServiceWatcher>(kServicio, bus_, QDBusServiceWatcher::WatchForOwnerChange);
    connect(vigilante_.get(), &QDBusServiceWatcher::serviceUnregistered, this, &RedNetworkManager::NMDesaparece);
    connect(vigilante_.get(), &QDBusServiceWatcher::serviceRegistered, this, &RedNetworkManager::NMAparece);
    return true;
}

std::uint32_t RedNetworkManager::Prepara()
{
    if (!bus_.isConnected()) {
        detalle_ = "no se puede conectar con el bus del sistema (" + direccionBus_.toStdString() +
                   "): " + bus_.lastError().message().toStdString();
        return kRasNoSoportado;
    }
    if (!Suscribe()) {
        detalle_ = "no se pueden recibir las señales de NetworkManager: " + bus_.lastError().message().toStdString();
        return kRasNoSoportado;
    }
    // One not there yet (the desktop started first) or stopped is taken up when it comes.
    presente_ = bus_.interface()->isServiceRegistered(kServicio);
    Actualiza();
    return kRasCorrecto;
}

// --- The active connections, kept from the signals ---

// NetworkManager tells one change in a burst of signals: the connections are read again once
// the burst is over.
void RedNetworkManager::Programa()
{
    if (programado_)
        return;
    programado_ = true;
    QTimer::singleShot(kRafagaMs, this, &RedNetworkManager::Actualiza);
}

// Every property change on the system bus comes here, a Wi-Fi's strength as well: only those
// of what is read are worth reading everything again.
void RedNetworkManager::CambioEnNM(const QString &interfaz, const QVariantMap &, const QStringList &,
                                   const QDBusMessage &mensaje)
{
    static const QStringList leidas{kInterfazNM, kInterfazActiva, kInterfazDispositivo, kInterfazIP4, kInterfazIP6};
    if (leidas.contains(interfaz) && Sigue(mensaje.path()))
        Programa();
}

bool RedNetworkManager::Sigue(const QString &ruta) const
{
    return ruta == kRutaNM || std::any_of(conexiones_.begin(), conexiones_.end(), [&](const ConexionNM &c) {
               return !c.finTick && (c.ruta == ruta || c.rutaDispositivo == ruta || c.rutaIP4 == ruta || c.rutaIP6 == ruta);
           });
}

// Why a connection ended is told only as it ends: it is kept for when the connection is read.
void RedNetworkManager::EstadoActivaCambiado(uint estado, uint motivo, const QDBusMessage &mensaje)
{
    if (estado == kNMDesactivada) {
        motivoActiva_[mensaje.path()] = motivo;
        MotivoTardio(mensaje.path());
    }
    Programa();
}

void RedNetworkManager::EstadoDispositivoCambiado(uint nuevo, uint, uint motivo, const QDBusMessage &mensaje)
{
    if (nuevo == kDispositivoFallido) {
        motivoDispositivo_[mensaje.path()] = motivo;
        MotivoTardio(mensaje.path());
    } else if (nuevo == kDispositivoPreparando) {
        motivoDispositivo_.erase(mensaje.path());
    }
    Programa();
}

void RedNetworkManager::NMDesaparece()
{
    presente_ = false;
    CortaTodas("NetworkManager ha dejado el bus del sistema");
    agenteAusente_ = agenteAusente_ || agente_ != nullptr;
    agente_.reset();
}

// A NetworkManager that comes (back) knows no agent: the one we had registers with it again.
void RedNetworkManager::NMAparece()
{
    presente_ = true;
    if (agenteAusente_) {
        agente_ = std::make_unique<AgenteSecretos>(bus_);
        agenteAusente_ = !agente_->Registra();
    }
    Programa();
}

std::string RedNetworkManager::Ausencia() const
{
    return presente_ ? std::string() : "NetworkManager no está en funcionamiento";
}

void RedNetworkManager::Actualiza()
{
    programado_ = false;
    if (!Conectado() || !presente_)
        return;
    const QVariant lista = Propiedad(kRutaNM, kInterfazNM, QStringLiteral("ActiveConnections"));
    if (!lista.isValid())
        return;
    const QList<QDBusObjectPath> rutas = Rutas(lista);
    std::erase_if(colgadas_, [&](const QString &ruta) { return !rutas.contains(QDBusObjectPath(ruta)); });
    std::vector<QString> vivas;
    for (const QDBusObjectPath &r : rutas) {
        if (std::find(colgadas_.begin(), colgadas_.end(), r.path()) != colgadas_.end())
            continue;
        const QVariantMap activa = Propiedades(r.path(), kInterfazActiva);
        const HandleRAS handle = HandleDeRuta(r.path());
        if (handle == 0 || activa.isEmpty() || !EsTipoAccesoTelefonico(Texto(activa.value(QStringLiteral("Type")))))
            continue;
        vivas.push_back(r.path());
        auto c = std::find_if(conexiones_.begin(), conexiones_.end(),
                              [&](const ConexionNM &x) { return x.ruta == r.path() && !x.finTick; });
        if (c == conexiones_.end()) {
            // A NetworkManager restarted numbers again from 1: what ended under the one before
            // gives its number up.
            std::erase_if(conexiones_, [&](const ConexionNM &x) { return x.handle == handle; });
            ConexionNM nueva;
            nueva.handle = handle;
            nueva.ruta = r.path();
            nueva.instancia = bus_.interface()->serviceOwner(kServicio).value().toStdString();
            conexiones_.push_back(std::move(nueva));
            c = conexiones_.end() - 1;
        }
        LeeConexion(*c, activa);
    }
    for (ConexionNM &c : conexiones_)
        if (!c.finTick && std::find(vivas.begin(), vivas.end(), c.ruta) == vivas.end())
            Termina(c);
}

void RedNetworkManager::LeeConexion(ConexionNM &c, const QVariantMap &activa)
{
    c.entrada = Texto(activa.value(QStringLiteral("Id")));
    c.uuid = Texto(activa.value(QStringLiteral("Uuid")));
    c.tipo = Texto(activa.value(QStringLiteral("Type")));
    c.rutaAjustes = Ruta(activa.value(QStringLiteral("Connection")));
    const QList<QDBusObjectPath> dispositivos = Rutas(activa.value(QStringLiteral("Devices")));
    std::uint32_t estadoDispositivo = 0;
    if (!dispositivos.isEmpty()) {
        c.rutaDispositivo = dispositivos.front().path();
        const QVariantMap d = Propiedades(c.rutaDispositivo, kInterfazDispositivo);
        c.dispositivo = Texto(d.value(QStringLiteral("Interface")));
        estadoDispositivo = d.value(QStringLiteral("State")).toUInt();
        // Why it failed is also in its properties, whenever its signal comes.
        if (estadoDispositivo == kDispositivoFallido)
            c.motivoDispositivo = MotivoEstado(d.value(QStringLiteral("StateReason")));
    }
    c.estado = EstadoMarcado(activa.value(QStringLiteral("State")).toUInt(), estadoDispositivo);
    if (c.estado == kRasEstadoConectado) {
        c.conectada = true;
        c.rutaIP4 = Ruta(activa.value(QStringLiteral("Ip4Config")));
        c.rutaIP6 = Ruta(activa.value(QStringLiteral("Ip6Config")));
        std::string direccion;
        if (c.rutaIP4.size() > 1)
            direccion = PrimeraDireccion(Propiedad(c.rutaIP4, kInterfazIP4, QStringLiteral("AddressData")));
        if (direccion.empty() && c.rutaIP6.size() > 1)
            direccion = PrimeraDireccion(Propiedad(c.rutaIP6, kInterfazIP6, QStringLiteral("AddressData")));
        c.direccion = direccion;
        OlvidaContrasena(c.rutaAjustes);
    } else if (c.estado == kRasEstadoDesconectado) {
        Termina(c);
    }
}

void RedNetworkManager::Termina(ConexionNM &c)
{
    if (c.finTick)
        return;
    c.estado = kRasEstadoDesconectado;
    c.finTick = reloj_.Tick();
    // A device still failed says why in its properties, which are this activation's; a signal
    // may be a late one of the activation before.
    if (!c.rutaDispositivo.isEmpty()) {
        const QVariantMap d = Propiedades(c.rutaDispositivo, kInterfazDispositivo);
        if (d.value(QStringLiteral("State")).toUInt() == kDispositivoFallido)
            c.motivoDispositivo = MotivoEstado(d.value(QStringLiteral("StateReason")));
    }
    CalculaFallo(c);
    OlvidaContrasena(c.rutaAjustes);
}

// The error of an ended connection from what NetworkManager has said of it so far: the signals
// that say why may come after the end was seen.
void RedNetworkManager::CalculaFallo(ConexionNM &c)
{
    MotivoFinNM motivo;
    if (c.motivoDispositivo)
        motivo.dispositivo = *c.motivoDispositivo;
    else if (const auto d = motivoDispositivo_.find(c.rutaDispositivo); d != motivoDispositivo_.end())
        motivo.dispositivo = d->second;
    if (const auto a = motivoActiva_.find(c.ruta); a != motivoActiva_.end())
        motivo.activa = a->second;
    FalloNM fallo = FalloDeMotivo(motivo);
    // A dial that never came up has failed, whatever NetworkManager says.
    if (fallo.codigo == kRasCorrecto && !c.conectada)
        fallo.codigo = kRasPuertoDesconectado;
    c.error = fallo.codigo == kRasCorrecto ? kRasCorrecto : Falla(fallo.codigo, fallo.motivo);
}

void RedNetworkManager::MotivoTardio(const QString &ruta)
{
    for (ConexionNM &c : conexiones_)
        if (c.finTick && !c.cortada && (c.ruta == ruta || (c.rutaDispositivo == ruta && !c.motivoDispositivo)))
            CalculaFallo(c);
}

// The bus or NetworkManager has gone: every connection is cut, as a line that drops.
void RedNetworkManager::CortaTodas(const std::string &motivo)
{
    for (ConexionNM &c : conexiones_) {
        if (c.finTick)
            continue;
        c.estado = kRasEstadoDesconectado;
        c.finTick = reloj_.Tick();
        c.cortada = true;
        c.error = Falla(kRasPuertoDesconectado, motivo);
    }
    if (agente_)
        agente_->Olvida();
}

// The password typed for a dial is kept until that connection is up or has ended; other
// connections coming and going are no business of it.
void RedNetworkManager::OlvidaContrasena(const QString &rutaAjustes)
{
    if (agente_ && agente_->EsDe(rutaAjustes))
        agente_->Olvida();
}

// Ended connections are gone once they have been listed for a while.
void RedNetworkManager::Olvida()
{
    const std::uint32_t ahora = reloj_.Tick();
    std::erase_if(conexiones_, [&](const ConexionNM &c) {
        const bool olvidada = c.finTick && MsEntre(*c.finTick, ahora) >= kMsHastaLiberar;
        if (olvidada)
            motivoActiva_.erase(c.ruta);
        return olvidada;
    });
}

ConexionNM *RedNetworkManager::Conexion(HandleRAS handle)
{
    Conectado();
    Olvida();
    const auto c = std::find_if(conexiones_.begin(), conexiones_.end(),
                                [&](const ConexionNM &x) { return x.handle == handle; });
    return c == conexiones_.end() ? nullptr : &*c;
}

std::uint32_t RedNetworkManager::Falla(std::uint32_t codigo, std::string motivo)
{
    return motivos_.Anota(codigo, std::move(motivo));
}

std::uint32_t RedNetworkManager::EnumeraConexiones(std::size_t capacidad, std::vector<RegistroConexionRAS> &conexiones)
{
    conexiones.clear();
    Conectado();
    Olvida();
    if (conexiones_.size() > capacidad)
        return kRasBufferPequeno;
    for (const ConexionNM &c : conexiones_)
        conexiones.push_back({c.handle, c.entrada});
    return kRasCorrecto;
}

std::uint32_t RedNetworkManager::LeeEstadoConexion(HandleRAS handle, EstadoConexionRAS &estado)
{
    const ConexionNM *c = Conexion(handle);
    if (!c)
        return kRasHandleNoValido;
    estado.estado = c->estado;
    estado.error = c->error;
    estado.nombreDispositivo = c->dispositivo;
    estado.tipoDispositivo = c->tipo;
    return kRasCorrecto;
}

std::uint32_t RedNetworkManager::LeeProyeccion(HandleRAS handle, ProyeccionRAS tipo, DatosProyeccionRAS &datos)
{
    const ConexionNM *c = Conexion(handle);
    if (!c)
        return kRasHandleNoValido;
    if (c->estado != kRasEstadoConectado)
        return kRasProyeccionIncompleta;
    if (tipo != ProyeccionRAS::IP || c->direccion.empty())
        return kRasProtocoloNoConfigurado;
    datos = {};
    datos.direccion = c->direccion;
    return kRasCorrecto;
}

// NetworkManager numbers its active connections from 1 each time it starts: the same number
// in another NetworkManager, or of another connection or device, is another activation.
std::string RedNetworkManager::IdentidadConexion(HandleRAS handle)
{
    const ConexionNM *c = Conexion(handle);
    return c ? c->instancia + " " + c->uuid + " " + c->dispositivo : std::string();
}

// --- Dialing ---

std::uint32_t RedNetworkManager::Marca(const ParametrosMarcadoRAS &p, bool sincrono, HandleRAS &handle)
{
    handle = 0;
    if (!Conectado())
        return kRasPuertoDesconectado;
    // NetworkManager dials saved connections only.
    if (p.entrada.empty())
        return kRasEntradaNoEncontrada;
    EntradaNM e;
    if (const std::uint32_t r = BuscaEntrada(p.entrada, e); r != kRasCorrecto)
        return r;
    Actualiza();
    Olvida();
    if (std::any_of(conexiones_.begin(), conexiones_.end(),
                    [&](const ConexionNM &c) { return c.rutaAjustes == e.ruta && !c.finTick; }))
        return kRasPuertoAbierto;

    // NetworkManager keeps a user name among the connection's settings, not its secrets: one
    // typed differently changes only its copy in memory; the password goes to this activation.
    if (!p.usuario.empty() && p.usuario != e.usuario) {
        AjustesNM ajustes;
        if (!LeeAjustes(e.ruta, ajustes))
            return Falla(kRasAgendaIlegible, "no se pueden leer los ajustes de " + e.nombre);
        ajustes[e.ajuste].insert(QStringLiteral("username"), QString::fromStdString(p.usuario));
        if (const std::uint32_t r = CambiaAjustes(e, ajustes, kCambioEnMemoria); r != kRasCorrecto)
            return r;
    }
    if (!p.contrasena.empty() && !e.ajuste.isEmpty()) {
        if (!agente_)
            agente_ = std::make_unique<AgenteSecretos>(bus_);
        if (agente_->Registra())
            agente_->Entrega({e.ruta, e.ajuste, p.contrasena});
    }

    const QDBusMessage r = Llama(kRutaNM, kInterfazNM, QStringLiteral("ActivateConnection"),
                                 {QVariant::fromValue(QDBusObjectPath(e.ruta)),
                                  QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))),
                                  QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))});
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) {
        if (agente_)
            agente_->Olvida();
        return Falla(kRasModemNoResponde, r.errorMessage().toStdString());
    }
    const QString ruta = r.arguments().front().value<QDBusObjectPath>().path();
    Actualiza();
    auto c = std::find_if(conexiones_.begin(), conexiones_.end(),
                          [&](const ConexionNM &x) { return x.ruta == ruta && !x.finTick; });
    if (c == conexiones_.end()) {
        // Gone before it could be read: it failed at once.
        c = std::find_if(conexiones_.begin(), conexiones_.end(), [&](const ConexionNM &x) { return x.ruta == ruta; });
        if (c == conexiones_.end())
            return Falla(kRasPuertoDesconectado, "la conexión terminó al activarse");
    }
    handle = c->handle;
    if (c->finTick)
        return c->error;
    return sincrono ? EsperaFinMarcado(handle) : kRasCorrecto;
}

std::uint32_t RedNetworkManager::EsperaFinMarcado(HandleRAS handle)
{
    if (const std::optional<std::uint32_t> r = telvimar::EsperaFinMarcado(*this, handle, kEsperaMarcadoSincronoMs))
        return *r;
    return Falla(kRasSinRespuesta, "NetworkManager no terminó de activar la conexión");
}

std::uint32_t RedNetworkManager::Cuelga(HandleRAS handle)
{
    ConexionNM *c = Conexion(handle);
    if (!c)
        return kRasHandleNoValido;
    if (!c->finTick && bus_.isConnected()) {
        const QDBusMessage r = Llama(kRutaNM, kInterfazNM, QStringLiteral("DeactivateConnection"),
                                     {QVariant::fromValue(QDBusObjectPath(c->ruta))});
        // Refused, the line stays up and is still metered; one already down is hung up.
        if (r.errorName() == QLatin1String("org.freedesktop.NetworkManager.PermissionDenied"))
            return Falla(kRasComoHacerlo,
                         "NetworkManager no le permite colgar la conexión " + c->entrada + " (" +
                             r.errorMessage().toStdString() +
                             "). Puede colgarla un usuario al que las reglas de polkit de NetworkManager se lo "
                             "permitan, por ejemplo con\n  nmcli connection down '" + c->entrada + "'");
        if (r.type() != QDBusMessage::ReplyMessage && r.errorName() != kErrorNoActiva)
            return Falla(kRasModemNoResponde, r.errorMessage().toStdString());
        // While NetworkManager takes it down it is still listed: it is not a new connection.
        colgadas_.push_back(c->ruta);
    }
    OlvidaContrasena(c->rutaAjustes);
    std::erase_if(conexiones_, [&](const ConexionNM &x) { return x.handle == handle; });
    return kRasCorrecto;
}

// --- The phonebook ---

bool RedNetworkManager::LeeAjustes(const QString &ruta, AjustesNM &ajustes)
{
    const QDBusMessage r = Llama(ruta, kInterfazConexion, QStringLiteral("GetSettings"));
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
        return false;
    ajustes = qdbus_cast<AjustesNM>(r.arguments().front());
    return true;
}

std::uint32_t RedNetworkManager::LeeEntradas(std::vector<EntradaNM> &entradas)
{
    entradas.clear();
    if (!Conectado()) {
        detalle_ = "no hay comunicación con el bus del sistema";
        return kRasAgendaIlegible;
    }
    // Its connections are back with it.
    if (!presente_)
        return kRasCorrecto;
    const QDBusMessage r = Llama(kRutaAjustes, kInterfazAjustes, QStringLiteral("ListConnections"));
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) {
        detalle_ = "NetworkManager no da sus conexiones: " + r.errorMessage().toStdString();
        return kRasAgendaIlegible;
    }
    for (const QDBusObjectPath &ruta : qdbus_cast<QList<QDBusObjectPath>>(r.arguments().front())) {
        AjustesNM ajustes;
        if (!LeeAjustes(ruta.path(), ajustes))
            continue;
        const QVariantMap conexion = ajustes.value(QStringLiteral("connection"));
        EntradaNM e;
        e.tipo = Texto(conexion.value(QStringLiteral("type")));
        e.nombre = Texto(conexion.value(QStringLiteral("id")));
        if (!EsTipoAccesoTelefonico(e.tipo) || e.nombre.empty())
            continue;
        // Names are what entries are found by: a second connection of the same name is not one.
        if (std::any_of(entradas.begin(), entradas.end(), [&](const EntradaNM &x) { return x.nombre == e.nombre; }))
            continue;
        e.ruta = ruta.path();
        e.uuid = Texto(conexion.value(QStringLiteral("uuid")));
        e.ajuste = AjusteCredenciales(ajustes);
        const QVariantMap credenciales = ajustes.value(e.ajuste);
        e.numero = Texto(credenciales.value(QStringLiteral("number")));
        e.usuario = Texto(credenciales.value(QStringLiteral("username")));
        entradas.push_back(std::move(e));
    }
    return kRasCorrecto;
}

std::uint32_t RedNetworkManager::BuscaEntrada(const std::string &nombre, EntradaNM &entrada)
{
    std::vector<EntradaNM> entradas;
    if (const std::uint32_t r = LeeEntradas(entradas); r != kRasCorrecto)
        return r;
    for (EntradaNM &e : entradas) {
        if (e.nombre == nombre) {
            entrada = std::move(e);
            return kRasCorrecto;
        }
    }
    return kRasEntradaNoEncontrada;
}

std::uint32_t RedNetworkManager::EnumeraEntradas(std::size_t capacidad, std::vector<std::string> &nombres)
{
    nombres.clear();
    std::vector<EntradaNM> entradas;
    if (const std::uint32_t r = LeeEntradas(entradas); r != kRasCorrecto)
        return r;
    if (entradas.size() > capacidad)
        return kRasBufferPequeno;
    for (const EntradaNM &e : entradas)
        nombres.push_back(e.nombre);
    return kRasCorrecto;
}

std::optional<QVariantMap> RedNetworkManager::LeeSecretos(const EntradaNM &e)
{
    if (e.ajuste.isEmpty())
        return std::nullopt;
    const QDBusMessage r = Llama(e.ruta, kInterfazConexion, QStringLiteral("GetSecrets"), {e.ajuste});
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
        return std::nullopt;
    return qdbus_cast<AjustesNM>(r.arguments().front()).value(e.ajuste);
}

// The password is handed over when NetworkManager lets us read the connection's secrets, even
// when it keeps none: then it may also be told to keep one.
std::uint32_t RedNetworkManager::LeeParametrosMarcado(ParametrosMarcadoRAS &p, bool &contrasenaDevuelta)
{
    contrasenaDevuelta = false;
    EntradaNM e;
    if (const std::uint32_t r = BuscaEntrada(p.entrada, e); r != kRasCorrecto)
        return r;
    p.numero = e.numero;
    p.usuario = e.usuario;
    p.numeroRetrollamada.clear();
    p.dominio.clear();
    p.contrasena.clear();
    if (const std::optional<QVariantMap> secretos = LeeSecretos(e)) {
        p.contrasena = Texto(secretos->value(QStringLiteral("password")));
        contrasenaDevuelta = true;
    }
    return kRasCorrecto;
}

std::uint32_t RedNetworkManager::CambiaAjustes(const EntradaNM &e, const AjustesNM &ajustes, std::uint32_t flags)
{
    const QDBusMessage r = Llama(e.ruta, kInterfazConexion, QStringLiteral("Update2"),
                                 {QVariant::fromValue(ajustes), flags, QVariantMap()});
    if (r.type() != QDBusMessage::ReplyMessage)
        return Falla(kRasAgendaNoGrabable, r.errorMessage().toStdString());
    return kRasCorrecto;
}

// Keeping the password asks NetworkManager to keep it in its own store; a password it did not
// hand over is left as it is.
std::uint32_t RedNetworkManager::GuardaParametrosMarcado(const ParametrosMarcadoRAS &p, bool quitaContrasena)
{
    EntradaNM e;
    if (const std::uint32_t r = BuscaEntrada(p.entrada, e); r != kRasCorrecto)
        return r;
    if (e.ajuste.isEmpty())
        return kRasNoSoportado;
    AjustesNM ajustes;
    if (!LeeAjustes(e.ruta, ajustes))
        return Falla(kRasAgendaIlegible, "no se pueden leer los ajustes de " + e.nombre);
    QVariantMap &credenciales = ajustes[e.ajuste];
    credenciales.insert(QStringLiteral("username"), QString::fromStdString(p.usuario));
    if (const std::optional<QVariantMap> secretos = LeeSecretos(e)) {
        for (auto s = secretos->begin(); s != secretos->end(); ++s)
            credenciales.insert(s.key(), s.value());
        // NetworkManager keeps a secret of its own that an update leaves out: one not to keep
        // says so in its flags.
        if (quitaContrasena) {
            credenciales.insert(QStringLiteral("password-flags"), kSecretoNoGuardado);
            credenciales.remove(QStringLiteral("password"));
        } else {
            credenciales.insert(QStringLiteral("password-flags"), kSecretoDelSistema);
            credenciales.insert(QStringLiteral("password"), QString::fromStdString(p.contrasena));
        }
    }
    return CambiaAjustes(e, ajustes, kCambioEnDisco);
}

// The desktop's own editor, started without a shell; without it, the user is told how to do it
// with nmcli.
std::uint32_t RedNetworkManager::CreaEntrada(void *)
{
    const QString editor = QStandardPaths::findExecutable(QStringLiteral("nm-connection-editor"));
    if (editor.isEmpty())
        return Falla(kRasComoHacerlo, kComoCrear);
    return QProcess::startDetached(editor, {QStringLiteral("--create")}) ? kRasCorrecto
                                                                        : Falla(kRasComoHacerlo, kComoCrear);
}

std::uint32_t RedNetworkManager::EditaEntrada(void *, const std::string &nombre)
{
    EntradaNM e;
    if (const std::uint32_t r = BuscaEntrada(nombre, e); r != kRasCorrecto)
        return r;
    const QString editor = QStandardPaths::findExecutable(QStringLiteral("nm-connection-editor"));
    if (editor.isEmpty())
        return Falla(kRasComoHacerlo, kComoCrear);
    return QProcess::startDetached(editor, {QStringLiteral("--edit=") + QString::fromStdString(e.uuid)})
               ? kRasCorrecto
               : Falla(kRasComoHacerlo, kComoCrear);
}

std::uint32_t RedNetworkManager::TextoError(std::uint32_t codigo, std::string &texto)
{
    return motivos_.Texto(codigo, texto);
}

} // namespace telvimar
