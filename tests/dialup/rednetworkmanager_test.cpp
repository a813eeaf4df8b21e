#include "apoyo/bus_networkmanager.h"
#include "apoyo/motor_prueba.h"
#include "apoyo/temporal.h"
#include "dialup/estadosnetworkmanager.h"
#include "dialup/rednetworkmanager.h"
#include "records/archivo_lineas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDBusPendingCall>
#include <QDBusPendingReply>

#include <filesystem>
#include <fstream>

using namespace telvimar;
using namespace telvimar::prueba;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// NetworkManager's device states and reasons the tests use.
constexpr std::uint32_t kConfigurando = 50;
constexpr std::uint32_t kPideSecretos = 60;
constexpr std::uint32_t kConfigurandoIP = 70;
constexpr std::uint32_t kPortadoraPerdida = 40;
constexpr std::uint32_t kDispositivoDesconectado = 3;

TEST(EstadosNetworkManager, LasFasesDeLaActivacionSonLasDelMarcado)
{
    struct Caso {
        std::uint32_t activa, dispositivo, estado;
    };
    const Caso casos[] = {
        {kNMActivando, 0, 0},          {kNMActivando, 30, 0},         {kNMActivando, 40, 2},
        {kNMActivando, 50, 3},         {kNMActivando, 60, 4096},      {kNMActivando, 70, 10},
        {kNMActivando, 80, 18},        {kNMActivando, 100, 18},       {kNMActivando, 120, 8193},
        {kNMActivada, 100, 8192},      {kNMDesactivando, 110, 8193},  {kNMDesactivada, 30, 8193},
        {0, 0, 0},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(EstadoMarcado(c.activa, c.dispositivo), c.estado) << c.activa << "/" << c.dispositivo;
    // Waiting for the user's PIN or password puts nothing on the line; PPP authenticates while
    // IP is configured.
    EXPECT_EQ(EstadoMarcado(kNMActivando, kPideSecretos), kRasEsperaAlUsuario);
    EXPECT_LE(EstadoMarcado(kNMActivando, kConfigurando), 4u);
    EXPECT_GT(EstadoMarcado(kNMActivando, kConfigurandoIP), 4u);
}

TEST(EstadosNetworkManager, CadaMotivoDaSuCodigoDeAccesoTelefonico)
{
    struct Caso {
        MotivoFinNM motivo;
        std::uint32_t codigo;
        const char *texto;
    };
    const Caso casos[] = {
        {{23, 3}, 676, "el módem está ocupado"},
        {{24, 0}, 680, "el módem no tiene tono de marcado"},
        {{43, 0}, 630, "no se encuentra el módem"},
        {{7, 9}, 691, "faltan los secretos (usuario o contraseña)"},
        {{0, 10}, 691, "el inicio de sesión ha fallado"},
        {{40, 3}, 628, "se ha perdido la portadora"},
        {{99, 0}, 628, "motivo de dispositivo 99"},
        {{39, 2}, 0, ""},
        {{0, 1}, 0, ""},
    };
    for (const Caso &c : casos) {
        const FalloNM f = FalloDeMotivo(c.motivo);
        EXPECT_EQ(f.codigo, c.codigo) << c.motivo.dispositivo << "/" << c.motivo.activa;
        EXPECT_EQ(f.motivo, c.texto);
    }
}

// NetworkManager on a private bus, with a modem and a mobile-broadband connection.
class RedNetworkManagerPrueba : public ::testing::Test {
protected:
    EstadoConexionRAS Estado(HandleRAS h)
    {
        EstadoConexionRAS e;
        EXPECT_EQ(red.LeeEstadoConexion(h, e), kRasCorrecto);
        return e;
    }
    // Waits until the signals have brought the connection into `estado`.
    bool LlegaA(HandleRAS h, std::uint32_t estado)
    {
        return QTest::qWaitFor([&] {
            EstadoConexionRAS e;
            return red.LeeEstadoConexion(h, e) == kRasCorrecto && e.estado == estado;
        });
    }
    std::vector<RegistroConexionRAS> Conexiones()
    {
        std::vector<RegistroConexionRAS> c;
        EXPECT_EQ(red.EnumeraConexiones(9, c), kRasCorrecto);
        return c;
    }
    HandleRAS Marca(const std::string &entrada, const std::string &usuario = {}, const std::string &contrasena = {})
    {
        ParametrosMarcadoRAS p;
        p.entrada = entrada;
        p.usuario = usuario;
        p.contrasena = contrasena;
        HandleRAS h = 0;
        EXPECT_EQ(red.Marca(p, false, h), kRasCorrecto);
        return h;
    }

    BusNetworkManager bus;
    // A NetworkManager that starts again finds the modem and reads its saved connection again.
    void VuelvenElModemYLaConexion()
    {
        modem = bus.Modem();
        movil = bus.Conexion("Movil", "gsm", "*99#", "movistar");
    }

    QString modem = bus.Modem();
    QString movil = bus.Conexion("Movil", "gsm", "*99#", "movistar");
    RelojManual reloj{FechaHora{std::chrono::seconds{1'700'000'000}}};
    RedNetworkManager red{reloj};
};

TEST_F(RedNetworkManagerPrueba, SoloLasConexionesQueSePaganPorTiempoSonEntradas)
{
    bus.Conexion("ADSL", "pppoe", "", "cliente");
    bus.Conexion("Telefono", "bluetooth", "*99#");
    bus.Conexion("Casa", "802-11-wireless");
    bus.Conexion("Cable", "802-3-ethernet");
    bus.Conexion("Oficina", "vpn");
    ASSERT_EQ(red.Prepara(), kRasCorrecto) << red.Detalle();
    std::vector<std::string> nombres;
    ASSERT_EQ(red.EnumeraEntradas(256, nombres), kRasCorrecto);
    EXPECT_THAT(nombres, ElementsAre("Movil", "ADSL", "Telefono"));
    EXPECT_EQ(red.EnumeraEntradas(2, nombres), kRasBufferPequeno);

    ParametrosMarcadoRAS p;
    p.entrada = "Movil";
    bool devuelta = false;
    ASSERT_EQ(red.LeeParametrosMarcado(p, devuelta), kRasCorrecto);
    EXPECT_EQ(p.numero, "*99#");
    EXPECT_EQ(p.usuario, "movistar");
    EXPECT_TRUE(devuelta) << "NetworkManager lets us read its secrets, though it keeps none";
    EXPECT_EQ(p.contrasena, "");
    p.entrada = "Casa";
    EXPECT_EQ(red.LeeParametrosMarcado(p, devuelta), kRasEntradaNoEncontrada);

    // Brought up by others, neither Wi-Fi nor wired connections are ever listed.
    bus.ActivaDesdeFuera(bus.Conexion("Casa2", "802-11-wireless"), modem);
    const QString cable = bus.ActivaDesdeFuera(bus.Conexion("Cable2", "802-3-ethernet"), modem);
    bus.Conecta(cable, "192.168.1.2");
    const QString adsl = bus.ActivaDesdeFuera(bus.Conexion("ADSL2", "pppoe"), modem);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Conexiones().size() == 1; }));
    EXPECT_EQ(Conexiones().front().entrada, "ADSL2");
    bus.Falla(adsl, kPortadoraPerdida, kDispositivoDesconectado);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        EstadoConexionRAS e;
        return red.LeeEstadoConexion(Conexiones().front().handle, e) == kRasCorrecto && e.estado == 8193;
    }));
    reloj.Avanza(std::chrono::milliseconds{RedNetworkManager::kMsHastaLiberar});
    EXPECT_TRUE(Conexiones().empty());
}

// Dialed by us: the password goes to NetworkManager alone, during the activation only; the
// states follow the device's phases; the handle stays while the connection lives; we hang up.
TEST_F(RedNetworkManagerPrueba, UnaConexionMarcadaPasaPorLosEstadosYSeCuelga)
{
    ASSERT_EQ(red.Prepara(), kRasCorrecto) << red.Detalle();
    const HandleRAS h = Marca("Movil", "", "clave");
    ASSERT_NE(h, 0u);
    const QStringList activaciones = bus.Activaciones();
    ASSERT_EQ(activaciones.size(), 1);
    const QString activa = activaciones.front();
    EXPECT_EQ(Estado(h).estado, 2u);
    EXPECT_EQ(Estado(h).nombreDispositivo, "ttyUSB2");
    EXPECT_EQ(Estado(h).tipoDispositivo, "gsm");
    ASSERT_EQ(Conexiones().size(), 1u);
    EXPECT_EQ(Conexiones().front().handle, h);
    EXPECT_EQ(Conexiones().front().entrada, "Movil");
    HandleRAS otro = 0;
    ParametrosMarcadoRAS p;
    p.entrada = "Movil";
    EXPECT_EQ(red.Marca(p, false, otro), kRasPuertoAbierto) << "it is being dialed already";

    bus.EstadoDispositivo(activa, kConfigurando);
    EXPECT_TRUE(LlegaA(h, 3));
    bus.EstadoDispositivo(activa, kPideSecretos);
    EXPECT_TRUE(LlegaA(h, kRasEsperaAlUsuario));

    // NetworkManager asks the registered agent for the secrets; anyone else is refused.
    const QString agente = bus.Texto("AgentName");
    ASSERT_FALSE(agente.isEmpty());
    const QMap<QString, QString> secretos = bus.PideSecretos(movil, "gsm");
    EXPECT_EQ(secretos.value("gsm.password").toStdString(), "clave") << secretos.value("error").toStdString();
    EXPECT_EQ(secretos.size(), 1);
    QDBusMessage intruso = QDBusMessage::createMethodCall(agente, "/org/freedesktop/NetworkManager/SecretAgent",
                                                          "org.freedesktop.NetworkManager.SecretAgent", "GetSecrets");
    intruso << QVariant::fromValue(AjustesNM()) << QVariant::fromValue(QDBusObjectPath(movil)) << QString("gsm")
            << QStringList() << 1u;
    QDBusPendingCall respuesta = bus.Control().asyncCall(intruso, 3000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return respuesta.isFinished(); }));
    EXPECT_TRUE(respuesta.isError());
    EXPECT_EQ(respuesta.error().name().toStdString(), "org.freedesktop.NetworkManager.SecretAgent.NoSecrets")
        << respuesta.error().message().toStdString();

    bus.EstadoDispositivo(activa, kConfigurandoIP);
    EXPECT_TRUE(LlegaA(h, 10));
    DatosProyeccionRAS datos;
    EXPECT_EQ(red.LeeProyeccion(h, ProyeccionRAS::IP, datos), kRasProyeccionIncompleta);
    bus.Conecta(activa, "10.64.0.7");
    EXPECT_TRUE(LlegaA(h, kRasEstadoConectado));
    EXPECT_EQ(Estado(h).error, 0u);
    ASSERT_EQ(red.LeeProyeccion(h, ProyeccionRAS::IP, datos), kRasCorrecto);
    EXPECT_EQ(datos.direccion, "10.64.0.7");
    EXPECT_EQ(red.LeeProyeccion(h, ProyeccionRAS::IPX, datos), kRasProtocoloNoConfigurado);

    // Once connected the password is forgotten.
    EXPECT_EQ(bus.PideSecretos(movil, "gsm").value("error").toStdString(), "org.freedesktop.NetworkManager.SecretAgent.NoSecrets");

    ASSERT_EQ(red.Cuelga(h), kRasCorrecto);
    EstadoConexionRAS e;
    EXPECT_EQ(red.LeeEstadoConexion(h, e), kRasHandleNoValido);
    EXPECT_EQ(red.Cuelga(h), kRasHandleNoValido);
    // NetworkManager takes a moment to take it down: meanwhile it is no new connection.
    bool nuncaListada = true;
    const auto activas = [&] {
        const QDBusMessage r = bus.Control().call(
            QDBusMessage::createMethodCall("org.freedesktop.NetworkManager", "/org/freedesktop/NetworkManager",
                                           "org.freedesktop.DBus.Properties", "Get")
            << QString("org.freedesktop.NetworkManager") << QString("ActiveConnections"));
        const QVariant lista = r.arguments().front().value<QDBusVariant>().variant();
        return qdbus_cast<QList<QDBusObjectPath>>(lista.value<QDBusArgument>()).size();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] {
        nuncaListada = nuncaListada && Conexiones().empty();
        return activas() == 0;
    }));
    EXPECT_TRUE(nuncaListada);
    EXPECT_TRUE(Conexiones().empty());
    EXPECT_EQ(bus.Activaciones().size(), 1);
}

// A restarted program finds a call still up under the handle its journal kept, also when the
// program before it had seen other connections come and go.
TEST_F(RedNetworkManagerPrueba, OtraInstanciaVeLaConexionConElMismoHandle)
{
    ASSERT_EQ(red.Prepara(), kRasCorrecto) << red.Detalle();
    const HandleRAS fallida = Marca("Movil");
    bus.Falla(bus.Activaciones().back(), 23, 3);
    ASSERT_TRUE(LlegaA(fallida, kRasEstadoDesconectado));
    ASSERT_EQ(red.Cuelga(fallida), kRasCorrecto);
    const HandleRAS h = Marca("Movil");
    const QString activa = bus.Activaciones().back();
    EXPECT_EQ(QString::number(h), activa.section('/', -1)) << activa.toStdString();

    RedNetworkManager reiniciada{reloj};
    ASSERT_EQ(reiniciada.Prepara(), kRasCorrecto) << reiniciada.Detalle();
    std::vector<RegistroConexionRAS> vistas;
    ASSERT_EQ(reiniciada.EnumeraConexiones(9, vistas), kRasCorrecto);
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas.front().handle, h);
    EXPECT_EQ(vistas.front().entrada, "Movil");
}

// A hang-up NetworkManager refuses leaves the line up and listed, and a refusal for want of
// rights says how to hang up; one it says is down already is done.
TEST_F(RedNetworkManagerPrueba, ColgarFallaSiNetworkManagerLoRechaza)
{
    struct Caso {
        const char *error;
        std::uint32_t codigo;
        bool sigueListada;
        const char *texto;  // what the user reads
    };
    const Caso casos[] = {
        {"org.freedesktop.NetworkManager.PermissionDenied", kRasComoHacerlo, true,
         "NetworkManager no le permite colgar la conexión Movil (refused). Puede colgarla un usuario al que las "
         "reglas de polkit de NetworkManager se lo permitan, por ejemplo con\n  nmcli connection down 'Movil'"},
        {"org.freedesktop.NetworkManager.Failed", kRasModemNoResponde, true,
         "El módem no responde. (NetworkManager: refused)"},
        {"org.freedesktop.NetworkManager.ConnectionNotActive", kRasCorrecto, false, nullptr},
    };
    ASSERT_EQ(red.Prepara(), kRasCorrecto) << red.Detalle();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.error);
        const HandleRAS h = Marca("Movil");
        bus.ErrorAlColgar(c.error);
        EXPECT_EQ(red.Cuelga(h), c.codigo);
        if (c.texto) {
            std::string texto;
            ASSERT_EQ(red.TextoError(c.codigo, texto), kRasCorrecto);
            EXPECT_EQ(texto, c.texto);
        }
        EstadoConexionRAS e;
        EXPECT_EQ(red.LeeEstadoConexion(h, e) == kRasCorrecto, c.sigueListada);
        bus.ErrorAlColgar({});
        if (c.sigueListada) {
            ASSERT_EQ(red.Cuelga(h), kRasCorrecto);
            ASSERT_TRUE(QTest::qWaitFor([&] { return Conexiones().empty(); }));
        } else {
            bus.Falla(bus.Activaciones().back(), 39, 2);
        }
    }
}

// Another dial-up connection coming up or ending leaves the password typed for our dial alone.
TEST_F(RedNetworkManagerPrueba, LaContrasenaSeGuardaAunqueOtraConexionCambie)
{
    const QString adsl = bus.ActivaDesdeFuera(bus.Conexion("ADSL", "pppoe", "", "cliente"), bus.Modem("ttyUSB3"));
    bus.Conecta(adsl, "192.168.1.2");
    ASSERT_EQ(red.Prepara(), kRasCorrecto) << red.Detalle();
    Marca("Movil", "", "clave");
    EXPECT_EQ(bus.PideSecretos(movil, "gsm").value("gsm.password").toStdString(), "clave");
    bus.Falla(adsl, kPortadoraPerdida, kDispositivoDesconectado);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Conexiones().size() == 2 && Estado(Conexiones().front().handle).estado == 8193; }));
    EXPECT_EQ(bus.PideSecretos(movil, "gsm").value("gsm.password").toStdString(), "clave");
}

// Of all the property changes on the system bus, only those of what is read bring a new read.
TEST_F(RedNetworkManagerPrueba, SoloLosCambiosDeLoQueSeLeeSeVuelvenALeer)
{
    const QString otroModem = bus.Modem("ttyUSB3");
    ASSERT_EQ(red.Prepara(), kRasCorrecto) << red.Detalle();
    const HandleRAS h = Marca("Movil");
    // The dial's own signals are read first.
    QTest::qWait(300);
    ASSERT_EQ(Estado(h).estado, 2u);
    bus.EstadoDispositivoCallado(bus.Activaciones().back(), kConfigurando);
    const QString dispositivo = "org.freedesktop.NetworkManager.Device";
    const QString modemNM = "org.freedesktop.NetworkManager.Device.Modem";
    bus.Propiedad(otroModem, dispositivo, "Managed", false);
    bus.Propiedad(modem, modemNM, "CurrentCapabilities", 8u);
    EXPECT_FALSE(LlegaA(h, 3)) << "a device not ours, or an interface not read, changed";
    bus.Propiedad(modem, dispositivo, "Managed", false);
    EXPECT_TRUE(LlegaA(h, 3));
}

// A restarted NetworkManager knows no agent: the next dial with a password registers one again.
// A restarted NetworkManager numbers its activations from 1 again: the same number of the same
// connection on the same device is another activation, which a restarted program must not take
// for the call it was metering.
TEST_F(RedNetworkManagerPrueba, ElMismoNumeroEnOtroNetworkManagerEsOtraActivacion)
{
    ASSERT_EQ(red.Prepara(), kRasCorrecto) << red.Detalle();
    const QString activa = bus.ActivaDesdeFuera(movil, modem);
    const HandleRAS h = activa.section('/', -1).toUInt();
    ASSERT_TRUE(LlegaA(h, 2));
    const std::string identidad = red.IdentidadConexion(h);
    EXPECT_FALSE(identidad.empty());
    RedNetworkManager otroPrograma{reloj};
    ASSERT_EQ(otroPrograma.Prepara(), kRasCorrecto) << otroPrograma.Detalle();
    EXPECT_EQ(otroPrograma.IdentidadConexion(h), identidad) << "the same activation, seen by a restarted program";

    bus.Reinicia();
    ASSERT_TRUE(LlegaA(h, kRasEstadoDesconectado));
    VuelvenElModemYLaConexion();
    ASSERT_EQ(bus.ActivaDesdeFuera(movil, modem), activa);
    RedNetworkManager tercero{reloj};
    ASSERT_EQ(tercero.Prepara(), kRasCorrecto) << tercero.Detalle();
    std::vector<RegistroConexionRAS> vistas;
    ASSERT_EQ(tercero.EnumeraConexiones(9, vistas), kRasCorrecto);
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas.front().handle, h);
    EXPECT_NE(tercero.IdentidadConexion(h), identidad);
    EXPECT_EQ(red.IdentidadConexion(999), "");
}

// NetworkManager stopped, or not started yet when the program starts, is waited for: the
// phonebook is empty meanwhile, and everything works again once it is back.
TEST_F(RedNetworkManagerPrueba, SinNetworkManagerSeLoEsperaYAlVolverSigueFuncionando)
{
    ASSERT_EQ(red.Prepara(), kRasCorrecto) << red.Detalle();
    EXPECT_EQ(red.Ausencia(), "");
    bus.Para();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !red.Ausencia().empty(); }));
    RedNetworkManager tardio{reloj};
    ASSERT_EQ(tardio.Prepara(), kRasCorrecto) << "NetworkManager may come after the program";
    for (RedNetworkManager *r : {&red, &tardio}) {
        EXPECT_EQ(r->Ausencia(), "NetworkManager no está en funcionamiento");
        std::vector<std::string> nombres{"x"};
        EXPECT_EQ(r->EnumeraEntradas(9, nombres), kRasCorrecto);
        EXPECT_TRUE(nombres.empty());
        EXPECT_TRUE(Conexiones().empty());
    }

    bus.Vuelve();
    VuelvenElModemYLaConexion();
    const QString activa = bus.ActivaDesdeFuera(movil, modem);
    for (RedNetworkManager *r : {&red, &tardio}) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return r->Ausencia().empty(); }));
        std::vector<std::string> nombres;
        EXPECT_EQ(r->EnumeraEntradas(9, nombres), kRasCorrecto);
        EXPECT_THAT(nombres, ElementsAre("Movil"));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            std::vector<RegistroConexionRAS> c;
            return r->EnumeraConexiones(9, c) == kRasCorrecto && c.size() == 1 &&
                   c.front().handle == activa.section('/', -1).toUInt();
        }));
    }
}

TEST_F(RedNetworkManagerPrueba, TrasReiniciarNetworkManagerElAgenteSeRegistraDeNuevo)
{
    ASSERT_EQ(red.Prepara(), kRasCorrecto) << red.Detalle();
    const HandleRAS h = Marca("Movil", "", "clave");
    ASSERT_FALSE(bus.Texto("AgentName").isEmpty());
    bus.Reinicia();
    ASSERT_TRUE(LlegaA(h, kRasEstadoDesconectado));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bus.Texto("AgentName").isEmpty(); }))
        << "registered with the new NetworkManager before any dial";
    bus.Modem();
    const QString nueva = bus.Conexion("Movil", "gsm", "*99#", "movistar");
    Marca("Movil", "", "clave");
    EXPECT_FALSE(bus.Texto("AgentName").isEmpty());
    EXPECT_EQ(bus.PideSecretos(nueva, "gsm").value("gsm.password").toStdString(), "clave");
}

TEST_F(RedNetworkManagerPrueba, UnaActivacionFallidaDaSuCodigoYElMotivoDeNetworkManager)
{
    struct Caso {
        std::uint32_t motivoDispositivo, motivoActiva, codigo;
        const char *texto;
    };
    const Caso casos[] = {
        {23, 3, 676, "La línea está ocupada. (NetworkManager: el módem está ocupado)"},
        {7, 9, 691, "El nombre de usuario o la contraseña no son válidos en el servidor remoto. "
                    "(NetworkManager: faltan los secretos (usuario o contraseña))"},
        {43, 3, 630, "El módem no responde. (NetworkManager: no se encuentra el módem)"},
    };
    ASSERT_EQ(red.Prepara(), kRasCorrecto) << red.Detalle();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        const HandleRAS h = Marca("Movil");
        bus.Falla(bus.Activaciones().back(), c.motivoDispositivo, c.motivoActiva);
        ASSERT_TRUE(LlegaA(h, kRasEstadoDesconectado));
        EXPECT_EQ(Estado(h).error, c.codigo);
        std::string texto;
        ASSERT_EQ(red.TextoError(c.codigo, texto), kRasCorrecto);
        EXPECT_EQ(texto, c.texto);
        ASSERT_EQ(red.Cuelga(h), kRasCorrecto);
    }
}

TEST_F(RedNetworkManagerPrueba, GuardarLaContrasenaLaDejaEnElAlmacenDeNetworkManager)
{
    ASSERT_EQ(red.Prepara(), kRasCorrecto) << red.Detalle();
    ParametrosMarcadoRAS p;
    p.entrada = "Movil";
    p.usuario = "yo";
    p.contrasena = "nueva";
    ASSERT_EQ(red.GuardaParametrosMarcado(p, false), kRasCorrecto);
    QVariantMap ajustes = bus.Ajustes(movil);
    EXPECT_EQ(ajustes.value("gsm.username").toString(), "yo");
    EXPECT_EQ(ajustes.value("gsm.password").toString(), "nueva");
    EXPECT_EQ(ajustes.value("gsm.password-flags").toUInt(), 0u) << "kept by NetworkManager itself";
    EXPECT_EQ(ajustes.value("update2-flags").toUInt(), 1u) << "written to disk";
    bool devuelta = false;
    ParametrosMarcadoRAS leidos;
    leidos.entrada = "Movil";
    ASSERT_EQ(red.LeeParametrosMarcado(leidos, devuelta), kRasCorrecto);
    EXPECT_TRUE(devuelta);
    EXPECT_EQ(leidos.contrasena, "nueva");

    // Not kept any more: NetworkManager is told so, or it would keep the one it has.
    ASSERT_EQ(red.GuardaParametrosMarcado(p, true), kRasCorrecto);
    ajustes = bus.Ajustes(movil);
    EXPECT_FALSE(ajustes.contains("gsm.password"));
    EXPECT_EQ(ajustes.value("gsm.password-flags").toUInt(), 4u) << "not saved";
    ASSERT_EQ(red.LeeParametrosMarcado(leidos, devuelta), kRasCorrecto);
    EXPECT_EQ(leidos.contrasena, "");

    // A user name typed for one dial changes only NetworkManager's copy in memory.
    Marca("Movil", "otro");
    ajustes = bus.Ajustes(movil);
    EXPECT_EQ(ajustes.value("gsm.username").toString(), "otro");
    EXPECT_EQ(ajustes.value("update2-flags").toUInt(), 2u);
}

// Without the desktop's editor the text says how to do it with nmcli; with it, the editor is
// started with its arguments as they are, through no shell.
TEST_F(RedNetworkManagerPrueba, LasEntradasSeCreanYEditanConElEditorDelEscritorio)
{
    ASSERT_EQ(red.Prepara(), kRasCorrecto) << red.Detalle();
    DirectorioTemporal dir;
    {
        VariableEntorno path("PATH", dir.Ruta().c_str());
        const std::uint32_t r = red.CreaEntrada(nullptr);
        EXPECT_NE(r, kRasCorrecto);
        EXPECT_GE(r, 600u);
        EXPECT_LE(r, 750u) << "shown with the service's text";
        std::string texto;
        ASSERT_EQ(red.TextoError(r, texto), kRasCorrecto);
        EXPECT_THAT(texto, HasSubstr("nmcli connection add type gsm"));
    }
    const auto guion = dir / "nm-connection-editor";
    const auto argumentos = dir / "argumentos";
    std::ofstream(guion) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << argumentos.string() << "'\n";
    std::filesystem::permissions(guion, std::filesystem::perms::owner_all);
    VariableEntorno path("PATH", (dir.Ruta().string() + ":/usr/bin:/bin").c_str());
    ASSERT_EQ(red.CreaEntrada(nullptr), kRasCorrecto);
    ASSERT_EQ(red.EditaEntrada(nullptr, "Movil"), kRasCorrecto);
    EXPECT_EQ(red.EditaEntrada(nullptr, "Nadie"), kRasEntradaNoEncontrada);
    const std::string uuid = bus.Ajustes(movil).value("connection.uuid").toString().toStdString();
    std::vector<std::string> lineas;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        lineas.clear();
        std::ifstream in(argumentos);
        for (std::string l; std::getline(in, l);)
            lineas.push_back(l);
        return lineas.size() >= 2;
    }));
    std::sort(lineas.begin(), lineas.end());
    EXPECT_THAT(lineas, ElementsAre("--create", "--edit=" + uuid));
}

// The real controller over NetworkManager: a connection brought up by another program is
// metered from authentication on, and the call is written when the line drops, also when the
// bus itself goes away.
class LlamadaNetworkManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        m.Tarifa("Normal");
        m.NuevaConexion("Movil", TipoRAS, "Normal", (m.dir / "Movil.LOG").string());
        m.Arranca();
        ASSERT_TRUE(m.monitor.HayATR());
        ASSERT_EQ(m.monitor.Backend()->Nombre(), "networkmanager");
    }
    // Pumps the bus's signals until the poll sees `estado`.
    bool LlegaA(std::uint32_t estado)
    {
        return QTest::qWaitFor([&] {
            m.monitor.SondeaRAS();
            return m.monitor.EstadoRAS() == estado;
        });
    }
    // The call, metered from authentication, is in the connection's totals and its call file.
    void LlamadaEscrita()
    {
        EXPECT_EQ(m.Guardada("Movil").NumeroLlamadas, 1);
        EXPECT_EQ(m.Guardada("Movil").TiempoAcumulado, 15 + 62) << "the negotiation time and 62 ticks";
        std::vector<std::string> lineas;
        std::error_code error;
        ASSERT_TRUE(LeerLineas(m.dir / "Movil.LOG", lineas, error)) << error.message();
        ASSERT_EQ(lineas.size(), 10u);
        EXPECT_THAT(lineas[9], ::testing::StartsWith("Movil       Normal"));
        EXPECT_THAT(lineas[9], HasSubstr(" 09:59:49 10:01:06 00:01:17 "));
    }
    // Brought up from outside and metered for a minute, connected.
    void Conectada()
    {
        activa = bus.ActivaDesdeFuera(movil, modem);
        ASSERT_TRUE(LlegaA(2));
        m.Segundos(3);
        EXPECT_FALSE(m.ctx.RelojEnMarcha) << "still dialing";
        bus.EstadoDispositivo(activa, kConfigurandoIP);
        ASSERT_TRUE(LlegaA(10));
        m.Segundo();
        ASSERT_TRUE(m.ctx.RelojEnMarcha);
        EXPECT_EQ(m.ctx.ConexionActual.Nombre, "Movil");
        EXPECT_EQ(m.ctx.Control.Semaforo, 1);
        bus.Conecta(activa, "10.64.0.9");
        ASSERT_TRUE(LlegaA(kRasEstadoConectado));
        m.Segundo();
        EXPECT_EQ(m.ctx.Control.Semaforo, 2);
        m.Segundos(60);
        EXPECT_TRUE(m.ctx.RelojEnMarcha);
    }

    BusNetworkManager bus;
    // As in RedNetworkManagerPrueba.
    void VuelvenElModemYLaConexion()
    {
        modem = bus.Modem();
        movil = bus.Conexion("Movil", "gsm", "*99#");
    }

    QString modem = bus.Modem();
    QString movil = bus.Conexion("Movil", "gsm", "*99#");
    QString activa;
    MotorPrueba m;
};

TEST_F(LlamadaNetworkManager, UnaConexionDeOtroProgramaSeMideHastaQueCaeLaLinea)
{
    Conectada();
    Connections &conexiones = m.monitor.Motor()->Connections();
    ASSERT_EQ(conexiones.Count(), 1);
    EXPECT_EQ(conexiones.Item(0).EntryName(), "Movil");
    EXPECT_EQ(conexiones.Item(0).IPAddress(), "10.64.0.9");
    EXPECT_EQ(conexiones.Item(0).DeviceName(), "ttyUSB2");
    EXPECT_EQ(conexiones.Item(0).DeviceType(), "gsm");
    // Counted, with its initial steps, as it starts.
    EXPECT_EQ(m.Guardada("Movil").NumeroLlamadas, 1);

    bus.Falla(activa, kPortadoraPerdida, kDispositivoDesconectado);
    ASSERT_TRUE(LlegaA(kRasEstadoDesconectado));
    m.Segundo();
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
    EXPECT_EQ(m.ctx.Control.Semaforo, 0);
    LlamadaEscrita();
}

TEST_F(LlamadaNetworkManager, SiElBusDesapareceLaLlamadaTerminaComoUnaLineaCortada)
{
    Conectada();
    bus.Cae();
    ASSERT_TRUE(LlegaA(kRasEstadoDesconectado));
    m.Segundo();
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
    LlamadaEscrita();
    EstadoConexionRAS e;
    std::vector<RegistroConexionRAS> lista;
    ASSERT_EQ(m.monitor.Backend()->EnumeraConexiones(9, lista), kRasCorrecto);
    ASSERT_EQ(lista.size(), 1u);
    ASSERT_EQ(m.monitor.Backend()->LeeEstadoConexion(lista.front().handle, e), kRasCorrecto);
    EXPECT_EQ(e.error, kRasPuertoDesconectado);
}

// A PIN or password prompt left open, then failed for want of secrets: nothing was dialed.
TEST_F(LlamadaNetworkManager, MientrasNetworkManagerPideLaContrasenaNoSeCobra)
{
    activa = bus.ActivaDesdeFuera(movil, modem);
    ASSERT_TRUE(LlegaA(2));
    bus.EstadoDispositivo(activa, kPideSecretos);
    ASSERT_TRUE(LlegaA(kRasEsperaAlUsuario));
    m.Segundos(25);
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
    bus.Falla(activa, 7, 9);
    ASSERT_TRUE(LlegaA(kRasEstadoDesconectado));
    m.Segundos(15);
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
    EXPECT_EQ(m.Guardada("Movil").NumeroLlamadas, 0);
}

// NetworkManager stopped during a call, and started again: the call ends as a cut line, the
// window says once that NetworkManager is away (no hint to install it), and once it is back
// its connections are listed and metered again.
TEST_F(LlamadaNetworkManager, NetworkManagerQueSeVaYVuelveSigueVigilado)
{
    Conectada();
    bus.Para();
    ASSERT_TRUE(LlegaA(kRasEstadoDesconectado));
    m.Segundo();
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
    LlamadaEscrita();
    m.Segundos(3);
    EXPECT_THAT(m.sup.Sucesos("AvisoServicio"),
                ElementsAre("AvisoServicio NetworkManager no está en funcionamiento: sus conexiones se vigilarán en "
                            "cuanto vuelva."));
    EXPECT_TRUE(m.p.dialogos.Mostrados().empty());
    EXPECT_TRUE(m.monitor.HayATR());

    bus.Vuelve();
    VuelvenElModemYLaConexion();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.monitor.AusenciaServicio().empty(); }));
    m.Segundo();
    EXPECT_EQ(m.sup.avisoServicio, "");
    ASSERT_EQ(m.sup.filas.conexiones.size(), 1u);
    EXPECT_FALSE(m.sup.filas.conexiones.front().atenuada);
    activa = bus.ActivaDesdeFuera(movil, modem);
    bus.EstadoDispositivo(activa, kConfigurandoIP);
    ASSERT_TRUE(LlegaA(10));
    m.Segundo();
    EXPECT_TRUE(m.ctx.RelojEnMarcha);
    EXPECT_EQ(m.Guardada("Movil").NumeroLlamadas, 2);
    EXPECT_TRUE(m.p.dialogos.Mostrados().empty());
}

// Killed during a call; NetworkManager restarts and the same connection comes up again as the
// same number 64 s later. Started again, the program ends the old call where it was last seen
// and meters the new one as a call of its own, instead of charging the gap.
TEST_F(LlamadaNetworkManager, TrasMatarloYReiniciarNetworkManagerLaConexionQueVuelveEsOtraLlamada)
{
    Conectada();
    bus.Reinicia();
    VuelvenElModemYLaConexion();
    ASSERT_EQ(bus.ActivaDesdeFuera(movil, modem), activa);
    bus.Conecta(activa, "10.64.0.10");

    MotorPrueba n(m, m.p.reloj.Ahora() + std::chrono::seconds{64}, 987'654u);
    n.Arranca();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        n.monitor.SondeaRAS();
        return n.monitor.EstadoRAS() == kRasEstadoConectado;
    }));
    n.control.RecuperaLlamadaEnCurso();
    EXPECT_FALSE(n.ctx.RelojEnMarcha);
    EXPECT_EQ(n.Guardada("Movil").NumeroLlamadas, 1);
    EXPECT_EQ(n.Guardada("Movil").TiempoAcumulado, 15 + 61) << "ended at the last second it was seen";
    n.Segundo();
    EXPECT_TRUE(n.ctx.RelojEnMarcha);
    EXPECT_EQ(n.Guardada("Movil").NumeroLlamadas, 2);
}

} // namespace
