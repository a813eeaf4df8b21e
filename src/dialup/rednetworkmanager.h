#pragma once

#include "dialup/agentesecretos.h"
#include "dialup/estadosnetworkmanager.h"
#include "dialup/textosras.h"
#include "platform/backendatr.h"
#include "platform/reloj.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDBusServiceWatcher;

namespace telvimar {

// A saved NetworkManager connection of a dial-up kind: a phonebook entry.
struct EntradaNM {
    QString ruta;    // its settings object
    std::string nombre;  // connection.id
    std::string uuid;
    std::string tipo;    // connection.type
    QString ajuste;      // the setting with its number and credentials: gsm, cdma or pppoe
    std::string numero;
    std::string usuario;
};

// An active dial-up connection as NetworkManager's signals last left it.
struct ConexionNM {
    HandleRAS handle = 0;
    QString ruta;  // the active connection's object
    QString rutaAjustes;
    QString rutaDispositivo;
    QString rutaIP4;
    QString rutaIP6;
    std::string entrada;
    std::string uuid;         // of its settings connection
    std::string tipo;
    std::string dispositivo;  // the device's interface
    std::string instancia;    // the NetworkManager that activated it, by its name on the bus
    std::uint32_t estado = 0;
    std::uint32_t error = 0;
    std::string direccion;  // IPv4, else IPv6
    bool conectada = false;  // it reached the connected state
    bool cortada = false;    // the bus or NetworkManager went away under it
    std::optional<std::uint32_t> motivoDispositivo;  // why its device failed, as the device said
    std::optional<std::uint32_t> finTick;  // when it ended
};

// The dial-up service of a Linux desktop: NetworkManager over the system D-Bus. Its saved
// mobile-broadband, PPPoE and Bluetooth connections are the phonebook, and its active ones of
// those kinds the active connections, whoever brought them up. What the one-second tick reads
// is kept up to date from NetworkManager's signals, so reading it costs no bus round trip.
class RedNetworkManager final : public QObject, public BackendATR {
    Q_OBJECT

public:
    // How long an ended connection stays listed, in state 8193, before it is gone.
    static constexpr int kMsHastaLiberar = 3000;

    explicit RedNetworkManager(const Reloj &reloj);
    ~RedNetworkManager() override;

    // Whether NetworkManager is on the system bus now, or installed to come onto it: at boot the
    // desktop may start first.
    static bool Presente();

    // BackendATR
    std::string Nombre() const override { return "networkmanager"; }
    const std::string &Detalle() const override { return detalle_; }
    std::uint32_t Prepara() override;
    std::uint32_t EnumeraEntradas(std::size_t capacidad, std::vector<std::string> &nombres) override;
    std::uint32_t EnumeraConexiones(std::size_t capacidad, std::vector<RegistroConexionRAS> &conexiones) override;
    std::uint32_t LeeEstadoConexion(HandleRAS handle, EstadoConexionRAS &estado) override;
    std::uint32_t LeeProyeccion(HandleRAS handle, ProyeccionRAS tipo, DatosProyeccionRAS &datos) override;
    std::string IdentidadConexion(HandleRAS handle) override;
    std::string Ausencia() const override;
    std::uint32_t Marca(const ParametrosMarcadoRAS &parametros, bool sincrono, HandleRAS &handle) override;
    std::uint32_t Cuelga(HandleRAS handle) override;
    std::uint32_t LeeParametrosMarcado(ParametrosMarcadoRAS &parametros, bool &contrasenaDevuelta) override;
    std::uint32_t GuardaParametrosMarcado(const ParametrosMarcadoRAS &parametros, bool quitaContrasena) override;
    std::uint32_t CreaEntrada(void *propietaria) override;
    std::uint32_t EditaEntrada(void *propietaria, const std::string &entrada) override;
    std::uint32_t TextoError(std::uint32_t codigo, std::string &texto) override;

private slots:
    void CambioEnNM(const QString &interfaz, const QVariantMap &, const QStringList &, const QDBusMessage &mensaje);
    void EstadoActivaCambiado(uint estado, uint motivo, const QDBusMessage &mensaje);
    void EstadoDispositivoCambiado(uint nuevo, uint viejo, uint motivo, const QDBusMessage &mensaje);
    void NMDesaparece();
    void NMAparece();
    void Actualiza();

private:
    bool Conectado();
    QDBusMessage Llama(const QString &ruta, const QString &interfaz, const QString &metodo, const QVariantList &args = {});
    QVariant Propiedad(const QString &ruta, const QString &interfaz, const QString &nombre);
    QVariantMap Propiedades(const QString &ruta, const QString &interfaz);
    bool Suscribe();
    bool Sigue(const QString &ruta) const;
    std::uint32_t LeeEntradas(std::vector<EntradaNM> &entradas);
    std::uint32_t BuscaEntrada(const std::string &nombre, EntradaNM &entrada);
    bool LeeAjustes(const QString &ruta, AjustesNM &ajustes);
    // The setting's secrets; nullopt when NetworkManager does not hand them to us.
    std::optional<QVariantMap> LeeSecretos(const EntradaNM &entrada);
    std::uint32_t CambiaAjustes(const EntradaNM &entrada, const AjustesNM &ajustes, std::uint32_t flags);
    void LeeConexion(ConexionNM &c, const QVariantMap &activa);
    void Termina(ConexionNM &c);
    void CalculaFallo(ConexionNM &c);
    void MotivoTardio(const QString &ruta);
    void CortaTodas(const std::string &motivo);
    void Olvida();
    void OlvidaContrasena(const QString &rutaAjustes);
    ConexionNM *Conexion(HandleRAS handle);
    std::uint32_t Falla(std::uint32_t codigo, std::string motivo);
    void Programa();
    std::uint32_t EsperaFinMarcado(HandleRAS handle);

    const Reloj &reloj_;
    QString direccionBus_;
    QString nombreConexion_;
    QDBusConnection bus_;
    std::unique_ptr<AgenteSecretos> agente_;
    std::unique_ptr<QDBusServiceWatcher> vigilante_;
    bool suscrito_ = false;
    bool presente_ = false;        // NetworkManager is on the bus
    bool agenteAusente_ = false;   // the agent went with the NetworkManager that left
    bool programado_ = false;
    std::vector<ConexionNM> conexiones_;  // in the order they were first seen
    std::vector<QString> colgadas_;       // hung up by us, until NetworkManager lets them go
    std::map<QString, std::uint32_t> motivoActiva_;       // active connection -> reason it ended
    std::map<QString, std::uint32_t> motivoDispositivo_;  // device -> reason it failed
    MotivosRAS motivos_{"NetworkManager"};
    std::string detalle_;
};

} // namespace telvimar
