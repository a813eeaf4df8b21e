#pragma once

#include "entorno.h"

#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>

namespace telvimar::prueba {

// A private D-Bus daemon standing in for the system bus (DBUS_SYSTEM_BUS_ADDRESS points at it
// while this lives), with python-dbusmock's NetworkManager on it, extended for dial-up by
// tests/fixtures/networkmanager_marcado.py. Its methods drive the mock as other programs and
// the modem would.
class BusNetworkManager {
public:
    static constexpr const char *kPlantilla = TELVIMAR_FIXTURES "/networkmanager_marcado.py";

    BusNetworkManager()
    {
        // A test that crashes leaves neither behind.
        for (QProcess *p : {&demonio_, &simulador_})
            p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        demonio_.setProgram(QStringLiteral("dbus-daemon"));
        demonio_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        demonio_.start();
        if (!demonio_.waitForStarted(5000) || !demonio_.waitForReadyRead(5000))
            throw std::runtime_error("no arranca dbus-daemon (paquete dbus-daemon)");
        direccion_ = QString::fromUtf8(demonio_.readLine()).trimmed();
        variable_ = std::make_unique<VariableEntorno>("DBUS_SYSTEM_BUS_ADDRESS", direccion_.toUtf8().constData());

        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), direccion_);
        simulador_.setProcessEnvironment(entorno);
        simulador_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        simulador_.setStandardOutputFile(QProcess::nullDevice());
        control_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(direccion_, nombre_));
        ArrancaSimulador();
    }

    ~BusNetworkManager()
    {
        control_.reset();
        QDBusConnection::disconnectFromBus(nombre_);
        for (QProcess *p : {&simulador_, &demonio_}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    BusNetworkManager(const BusNetworkManager &) = delete;
    BusNetworkManager &operator=(const BusNetworkManager &) = delete;

    const QString &Direccion() const { return direccion_; }
    // The test's own connection to the bus, as any other program's.
    QDBusConnection &Control() { return *control_; }

    // NetworkManager restarts: a new one, that knows nothing of the one before.
    void Reinicia()
    {
        Para();
        Vuelve();
    }
    // NetworkManager stops and leaves the bus...
    void Para()
    {
        simulador_.terminate();
        simulador_.waitForFinished(5000);
        if (!QTest::qWaitFor([this] { return !control_->interface()->isServiceRegistered(QStringLiteral("org.freedesktop.NetworkManager")); }))
            throw std::runtime_error("NetworkManager simulado no deja el bus");
    }
    // ...and starts again, knowing nothing of the one before.
    void Vuelve() { ArrancaSimulador(); }

    // The bus daemon dies, and every connection to it with it.
    void Cae()
    {
        demonio_.kill();
        demonio_.waitForFinished(3000);
    }

    // A method of the mock's control interface; throws when it fails.
    QDBusMessage Simula(const char *metodo, const QVariantList &args = {})
    {
        QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.NetworkManager"),
                                                        QStringLiteral("/org/freedesktop"),
                                                        QStringLiteral("org.freedesktop.DBus.Mock"),
                                                        QString::fromUtf8(metodo));
        m.setArguments(args);
        const QDBusMessage r = control_->call(m, QDBus::Block, 5000);
        if (r.type() != QDBusMessage::ReplyMessage)
            throw std::runtime_error(std::string(metodo) + ": " + r.errorMessage().toStdString());
        return r;
    }
    QString Texto(const char *metodo, const QVariantList &args = {})
    {
        const QDBusMessage r = Simula(metodo, args);
        return r.arguments().isEmpty() ? QString() : r.arguments().front().toString();
    }

    QString Modem(const QString &interfaz = QStringLiteral("ttyUSB2"))
    {
        return Texto("AddModemDevice", {interfaz, interfaz});
    }
    QString Conexion(const QString &nombre, const QString &tipo, const QString &numero = {},
                     const QString &usuario = {}, const QString &contrasena = {})
    {
        return Texto("AddDialupConnection", {nombre, tipo, numero, usuario, contrasena});
    }
    // Another program brings the connection up on that device: the new active connection.
    QString ActivaDesdeFuera(const QString &conexion, const QString &dispositivo)
    {
        return Texto("ActivateFromOutside", {conexion, dispositivo});
    }
    void EstadoDispositivo(const QString &activa, std::uint32_t estado)
    {
        Simula("SetDeviceStateOf", {activa, estado});
    }
    // The same, with no signal: only a reader of the device's properties sees it.
    void EstadoDispositivoCallado(const QString &activa, std::uint32_t estado)
    {
        Simula("SetDeviceStateQuietly", {activa, estado});
    }
    // Any program with the right sets a property of an object, which says so in PropertiesChanged.
    void Propiedad(const QString &ruta, const QString &interfaz, const QString &nombre, const QVariant &valor)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.NetworkManager"), ruta,
                                                        QStringLiteral("org.freedesktop.DBus.Properties"),
                                                        QStringLiteral("Set"));
        m << interfaz << nombre << QVariant::fromValue(QDBusVariant(valor));
        const QDBusMessage r = control_->call(m, QDBus::Block, 5000);
        if (r.type() != QDBusMessage::ReplyMessage)
            throw std::runtime_error("Set: " + r.errorMessage().toStdString());
    }
    void Conecta(const QString &activa, const QString &direccion)
    {
        Simula("Connect", {activa, direccion});
    }
    // The activation fails, or the line drops, for those NetworkManager reasons.
    void Falla(const QString &activa, std::uint32_t motivoDispositivo, std::uint32_t motivoActiva)
    {
        Simula("Fail", {activa, motivoDispositivo, motivoActiva});
    }
    // DeactivateConnection answers with that D-Bus error; empty: it works again.
    void ErrorAlColgar(const QString &error) { Simula("SetDeactivationError", {error}); }
    QStringList Activaciones() { return Simula("Activations").arguments().front().toStringList(); }
    // NetworkManager asks the registered secret agent for the connection's secrets, and waits
    // for its answer: setting.key -> value, or "error" -> the D-Bus error.
    QMap<QString, QString> PideSecretos(const QString &conexion, const QString &ajuste)
    {
        Simula("AskSecrets", {conexion, ajuste});
        QMap<QString, QString> recibidos;
        // Nothing received by then is the empty answer.
        static_cast<void>(QTest::qWaitFor([&] {
            const QDBusMessage r = Simula("ReceivedSecrets");
            recibidos = qdbus_cast<QMap<QString, QString>>(r.arguments().front());
            return !recibidos.isEmpty();
        }));
        return recibidos;
    }
    // Everything the saved connection holds, secrets included, as setting.key.
    QVariantMap Ajustes(const QString &conexion)
    {
        const QDBusMessage r = Simula("ConnectionSettings", {conexion});
        return qdbus_cast<QVariantMap>(r.arguments().front());
    }

private:
    void ArrancaSimulador()
    {
        simulador_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                                                            QStringLiteral("--system"), QStringLiteral("--template"),
                                                            QString::fromUtf8(kPlantilla)});
        if (!simulador_.waitForStarted(5000))
            throw std::runtime_error("no arranca /usr/bin/python3 -m dbusmock (paquete python3-dbusmock)");
        const bool listo = QTest::qWaitFor([this] {
            return control_->interface()->isServiceRegistered(QStringLiteral("org.freedesktop.NetworkManager")) ||
                   simulador_.state() == QProcess::NotRunning;
        }, 15000);
        if (!listo || simulador_.state() == QProcess::NotRunning)
            throw std::runtime_error("NetworkManager simulado no aparece en el bus");
    }

    QProcess demonio_;
    QProcess simulador_;
    QString direccion_;
    QString nombre_ = QStringLiteral("telvimar-prueba-control");
    std::unique_ptr<VariableEntorno> variable_;
    std::unique_ptr<QDBusConnection> control_;
};

} // namespace telvimar::prueba
