#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <string>

namespace telvimar {

// A NetworkManager connection's settings, or its secrets: setting name -> property -> value.
using AjustesNM = QMap<QString, QVariantMap>;

// The password typed for one dial, for NetworkManager to ask for while it activates that
// connection.
struct CredencialesMarcado {
    QString rutaAjustes;  // the settings connection dialed
    QString ajuste;       // the setting that holds it: gsm, cdma or pppoe
    std::string contrasena;
};

// A NetworkManager secret agent that hands the password typed for a dial to NetworkManager,
// for that activation only: nmcli hands secrets the same way. It answers
// NetworkManager alone, only for the connection being dialed, and keeps nothing afterwards.
class AgenteSecretos final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager.SecretAgent")

public:
    explicit AgenteSecretos(QDBusConnection conexion);
    ~AgenteSecretos() override;

    // Registers with NetworkManager's agent manager the first time; false when it cannot be.
    bool Registra();
    void Entrega(CredencialesMarcado credenciales);
    // The dial has ended: the credentials are wiped.
    void Olvida();
    bool TieneCredenciales() const { return !credenciales_.rutaAjustes.isEmpty(); }
    // Whether it holds the password for that settings connection.
    bool EsDe(const QString &rutaAjustes) const { return TieneCredenciales() && credenciales_.rutaAjustes == rutaAjustes; }

public slots:
    AjustesNM GetSecrets(const AjustesNM &connection, const QDBusObjectPath &connection_path,
                         const QString &setting_name, const QStringList &hints, uint flags);
    void CancelGetSecrets(const QDBusObjectPath &connection_path, const QString &setting_name);
    void SaveSecrets(const AjustesNM &connection, const QDBusObjectPath &connection_path);
    void DeleteSecrets(const AjustesNM &connection, const QDBusObjectPath &connection_path);

private:
    QDBusConnection conexion_;
    CredencialesMarcado credenciales_;
    bool registrado_ = false;
};

} // namespace telvimar
