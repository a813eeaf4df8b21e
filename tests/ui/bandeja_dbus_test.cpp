// The notification icon on a StatusNotifierItem desktop: a private session bus with a watcher
// that has a host, as KDE Plasma, GNOME's AppIndicator extension and XFCE's plugin give. Qt
// makes such an icon only through a platform theme with D-Bus (xcb, wayland), so the ctest
// entry ui_bandeja runs these under Xvfb with QT_QPA_PLATFORM=xcb.

#include "apoyo/entorno.h"
#include "config/configuracion.h"
#include "ui/escritorio.h"
#include "ui/frmPrincipal.h"
#include "ui/imprime_qt.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <stdexcept>
#include <sys/prctl.h>

namespace telvimar {
namespace {

const QString kVigia = QStringLiteral("org.kde.StatusNotifierWatcher");

// A session bus of the test's own with the desktop's watcher on it; the process's session bus
// while it lives.
class BusSesion {
public:
    BusSesion()
    {
        for (QProcess *p : {&demonio_, &vigia_})
            p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        demonio_.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!demonio_.waitForStarted(5000) || !demonio_.waitForReadyRead(5000))
            throw std::runtime_error("no arranca dbus-daemon");
        const QByteArray direccion = demonio_.readLine().trimmed();
        variable_ = std::make_unique<prueba::VariableEntorno>("DBUS_SESSION_BUS_ADDRESS", direccion.constData());
        vigia_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        vigia_.setStandardOutputFile(QProcess::nullDevice());
        vigia_.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                      QStringLiteral("--template"), QStringLiteral(TELVIMAR_FIXTURES "/vigia_bandeja.py")});
        if (!vigia_.waitForStarted(5000))
            throw std::runtime_error("no arranca /usr/bin/python3 -m dbusmock (paquete python3-dbusmock)");
        if (!QTest::qWaitFor([] { return Bus().interface()->isServiceRegistered(kVigia); }, 15000))
            throw std::runtime_error("el vigía de iconos no aparece en el bus");
    }
    ~BusSesion()
    {
        for (QProcess *p : {&vigia_, &demonio_}) {
            p->terminate();
            p->waitForFinished(3000);
        }
    }

    static QDBusConnection Bus() { return QDBusConnection::sessionBus(); }

private:
    QProcess demonio_;
    QProcess vigia_;
    std::unique_ptr<prueba::VariableEntorno> variable_;
};

// A call answered while the test's event loop runs: the icon that answers lives in this thread.
QDBusMessage Llama(const QString &servicio, const QString &ruta, const QString &interfaz, const QString &metodo,
                   const QVariantList &argumentos = {})
{
    QDBusMessage m = QDBusMessage::createMethodCall(servicio, ruta, interfaz, metodo);
    m.setArguments(argumentos);
    QDBusPendingCall pendiente = BusSesion::Bus().asyncCall(m, 5000);
    if (!QTest::qWaitFor([&] { return pendiente.isFinished(); }, 6000))
        return {};
    return pendiente.reply();
}

QVariant Propiedad(const QString &servicio, const QString &ruta, const QString &interfaz, const QString &nombre)
{
    const QDBusMessage r = Llama(servicio, ruta, QStringLiteral("org.freedesktop.DBus.Properties"),
                                 QStringLiteral("Get"), {interfaz, nombre});
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
        return {};
    const QVariant valor = qvariant_cast<QDBusVariant>(r.arguments().front()).variant();
    return valor.canConvert<QDBusArgument>() ? QVariant(qdbus_cast<QStringList>(valor)) : valor;
}

struct Entrada {
    QString texto;  // "-" for a separator
    bool habilitada;
};

// The menu's first level as GetLayout gives it, (ia{sv}av) for each entry; hidden ones left out.
std::vector<Entrada> EntradasDelMenu(const QDBusMessage &layout)
{
    std::vector<Entrada> entradas;
    if (layout.arguments().size() < 2)
        return entradas;
    const QDBusArgument raiz = qvariant_cast<QDBusArgument>(layout.arguments().at(1));
    int id = 0;
    QVariantMap propiedades;
    raiz.beginStructure();
    raiz >> id >> propiedades;
    raiz.beginArray();
    while (!raiz.atEnd()) {
        QDBusVariant hijo;
        raiz >> hijo;
        const QDBusArgument nodo = qvariant_cast<QDBusArgument>(hijo.variant());
        nodo.beginStructure();
        nodo >> id >> propiedades;
        nodo.endStructure();
        if (!propiedades.value(QStringLiteral("visible"), true).toBool())
            continue;
        const bool separador = propiedades.value(QStringLiteral("type")).toString() == QStringLiteral("separator");
        entradas.push_back({separador ? QStringLiteral("-") : propiedades.value(QStringLiteral("label")).toString(),
                            propiedades.value(QStringLiteral("enabled"), true).toBool()});
    }
    raiz.endArray();
    raiz.endStructure();
    return entradas;
}

TEST(BandejaDBus, ElIconoSeAnunciaAbreLaVentanaConUnClicYPublicaSuMenu)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "Qt's StatusNotifierItem needs a platform theme with D-Bus: ctest's ui_bandeja runs it";
    const BusSesion bus;

    // The program's own main window and notification area, hidden behind the icon.
    Configuracion cfg;
    std::int16_t modales = 0;
    frmPrincipal ventana;
    prueba::PreparaVentanaConCasa(ventana, cfg, modales);
    ventana.PonConMiniIcono(true);
    ASSERT_TRUE(ventana.ConMiniIcono());

    QStringList items;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        items = Propiedad(kVigia, QStringLiteral("/StatusNotifierWatcher"), kVigia,
                          QStringLiteral("RegisteredStatusNotifierItems")).toStringList();
        return !items.isEmpty();
    })) << "the icon never registered with the watcher";
    const QString item = items.front();
    const QString interfazItem = QStringLiteral("org.kde.StatusNotifierItem");
    const QString rutaItem = QStringLiteral("/StatusNotifierItem");

    // The desktop draws the program's menu: a host asks for it as it opens it.
    const QString rutaMenu = Propiedad(item, rutaItem, interfazItem, QStringLiteral("Menu"))
                                 .value<QDBusObjectPath>().path();
    ASSERT_FALSE(rutaMenu.isEmpty()) << "no menu exported";
    const QString dbusmenu = QStringLiteral("com.canonical.dbusmenu");
    const auto Menu = [&] {
        Llama(item, rutaMenu, dbusmenu, QStringLiteral("AboutToShow"), {0});
        return EntradasDelMenu(Llama(item, rutaMenu, dbusmenu, QStringLiteral("GetLayout"),
                                     {0, -1, QStringList()}));
    };
    std::vector<Entrada> menu = Menu();
    QStringList textos;
    for (const Entrada &e : menu)
        textos << e.texto;
    EXPECT_EQ(textos, QStringList({"Abrir Telvimar", "-", "Conectar Casa", "-", "Modo", "-", "Acerca de Telvimar",
                                   "Cerrar"}));
    for (const Entrada &e : menu)
        EXPECT_TRUE(e.habilitada) << e.texto.toStdString();

    // While a modal window is up the menu opens all the same, and offers nothing.
    modales = 1;
    for (const Entrada &e : Menu())
        EXPECT_FALSE(e.habilitada && e.texto != QStringLiteral("-")) << e.texto.toStdString();
    modales = 0;

    // A click on the icon is Activate: it opens the window.
    ASSERT_FALSE(ventana.isVisible());
    const QDBusMessage activa = Llama(item, rutaItem, interfazItem, QStringLiteral("Activate"), {0, 0});
    EXPECT_EQ(activa.type(), QDBusMessage::ReplyMessage) << activa.errorMessage().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ventana.isVisible(); }));
    EXPECT_FALSE(ventana.isMinimized());
    ventana.PonConMiniIcono(false);
}

} // namespace
} // namespace telvimar
