/*
 * A NetworkManager secret agent exported on D-Bus at a fixed path. Registra exports the object and
 * then registers it with the agent manager. Entrega stores one dial's credentials before the
 * connection is activated. GetSecrets hands over the password only to NetworkManager itself, and
 * only for the stored connection and setting. Olvida wipes the password afterwards, and the
 * destructor wipes it again and unexports the object.
 */
#include "dialup/agentesecretos.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <algorithm>

namespace telvimar {

namespace {

const QString kServicio = QStringLiteral("org.freedesktop.NetworkManager");
const QString kRutaAgente = QStringLiteral("/org/freedesktop/NetworkManager/SecretAgent");
const QString kRutaGestor = QStringLiteral("/org/freedesktop/NetworkManager/AgentManager");
const QString kInterfazGestor = QStringLiteral("org.freedesktop.NetworkManager.AgentManager");
const QString kSinSecretos = QStringLiteral("org.freedesktop.NetworkManager.SecretAgent.NoSecrets");
// Timeout for the blocking Register call to the agent manager.
constexpr int kEsperaMs = 2000;

void Borra(std::string &texto)
{
    // Overwrites the characters in place before clearing, so the password's bytes do not stay in
    // the buffer.
    std::fill(texto.begin(), texto.end(), '\0');
    texto.clear();
}

} // namespace

AgenteSecretos::AgenteSecretos(QDBusConnection conexion) : conexion_(std::move(conexion))
{
    // D-Bus finds the slots' types by the names they are written with.
    qRegisterMetaType<AjustesNM>("AjustesNM");
}

AgenteSecretos::~AgenteSecretos()
{
    Olvida();
    if (registrado_)
        conexion_.unregisterObject(kRutaAgente);
}

bool AgenteSecretos::Registra()
{
    if (registrado_)
        return true;
    // ExportAllSlots makes the four public slots callable as the agent interface's methods.
    if (!conexion_.registerObject(kRutaAgente, this, QDBusConnection::ExportAllSlots))
        return false;
    QDBusMessage llamada = QDBusMessage::createMethodCall(kServicio, kRutaGestor, kInterfazGestor, QStringLiteral("Register"));
    // The agent's identifier, passed as Register's only argument.
    llamada << QStringLiteral("telvimar");
    // An error reply or a timeout unexports the object, so a later Registra starts again from
    // scratch.
    if (conexion_.call(llamada, QDBus::Block, kEsperaMs).type() != QDBusMessage::ReplyMessage) {
        conexion_.unregisterObject(kRutaAgente);
        return false;
    }
    registrado_ = true;
    return true;
}

void AgenteSecretos::Entrega(CredencialesMarcado credenciales)
{
    // Any previous password is wiped before the new credentials replace it.
    Olvida();
    credenciales_ = std::move(credenciales);
}

void AgenteSecretos::Olvida()
{
    Borra(credenciales_.contrasena);
    // Resetting clears rutaAjustes too, so TieneCredenciales becomes false.
    credenciales_ = {};
}

// Anyone on the system bus can call an agent: only NetworkManager is answered.
AjustesNM AgenteSecretos::GetSecrets(const AjustesNM &, const QDBusObjectPath &connection_path,
                                     const QString &setting_name, const QStringList &, uint)
{
    // This is the unique name currently owning NetworkManager's well-known name, compared below
    // with the caller's. An empty owner rejects every call.
    const QString nm = conexion_.interface()->serviceOwner(kServicio);
    const bool nuestro = !nm.isEmpty() && message().service() == nm && TieneCredenciales() &&
                         connection_path.path() == credenciales_.rutaAjustes && setting_name == credenciales_.ajuste;
    if (!nuestro) {
        // The error reply is what the caller receives; the empty map returned next is not sent.
        sendErrorReply(kSinSecretos, QStringLiteral("Telvimar no tiene secretos para esta conexión"));
        return {};
    }
    QVariantMap secretos;
    secretos.insert(QStringLiteral("password"), QString::fromStdString(credenciales_.contrasena));
    AjustesNM respuesta;
    // For setting "gsm" this gives {"gsm": {"password": ...}}.
    respuesta.insert(setting_name, secretos);
    return respuesta;
}

// Nothing to cancel: each request is answered before GetSecrets returns.
void AgenteSecretos::CancelGetSecrets(const QDBusObjectPath &, const QString &) {}

// Secrets are kept by NetworkManager or by the desktop's own agent, never here.
void AgenteSecretos::SaveSecrets(const AjustesNM &, const QDBusObjectPath &) {}
void AgenteSecretos::DeleteSecrets(const AjustesNM &, const QDBusObjectPath &) {}

} // namespace telvimar
