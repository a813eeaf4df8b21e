/*
 * Tests the engine's object model over the simulated network, and once over NetworkManager.
 * PhoneEntries lists phonebook entries, Connections lists active calls, and RASError holds the
 * last failure's number and text. A failing property or method raises ExcepcionRAS with a FalloRAS
 * whose number is the object error base plus the code, and records the code in RASError.
 * AddConnection, RemoveConnection and Count instead leave the failure pending for the caller. Each
 * test arranges the network before building a fresh engine. The recorded surroundings count
 * switch-offs, collect dials to follow and say which handle the program dialed.
 */
#include "apoyo/bus_networkmanager.h"
#include "dialup/objetosras.h"
#include "dialup/rednetworkmanager.h"
#include "red_prueba.h"

#include <gmock/gmock.h>

#include <fstream>
#include <functional>

using namespace telvimar;
using namespace telvimar::prueba;
using ::testing::ElementsAre;
using ::testing::StartsWith;
namespace fs = std::filesystem;

namespace {

// The program around the engine, recording what the engine asks of it.
struct EntornoGrabado : EntornoATR {
    // How many times the engine switched dial-up off.
    int noDisponible = 0;
    // Handles of the dials the engine asked to follow, in order.
    std::vector<HandleRAS> seguidos;
    // Handle reported as dialed by the program; when it is nonzero, a released engine hangs up
    // every connection.
    HandleRAS marcada = 0;

    void ATRNoDisponible() override { ++noDisponible; }
    void SigueMarcado(HandleRAS h) override { seguidos.push_back(h); }
    HandleRAS ConexionMarcada() const override { return marcada; }
};

class ObjetosRAS : public RedPrueba {
protected:
    // A new engine on each call, built over the fixture's network and the recording surroundings.
    std::unique_ptr<RASEngine> Motor() { return std::make_unique<RASEngine>(red, entorno); }

    // Runs `accion`, which must raise `numero` from `fuente`.
    static void EsperaFallo(const std::function<void()> &accion, std::uint32_t codigo, const std::string &fuente)
    {
        // The whole FalloRAS is compared, so the source and the fixed description RAS Failure must
        // match as well as NumeroErrorRAS(codigo).
        try {
            accion();
            // Reached only when accion returns without raising.
            ADD_FAILURE() << "no error raised, expected " << fuente;
        } catch (const ExcepcionRAS &e) {
            EXPECT_EQ(e.Fallo(), (FalloRAS{NumeroErrorRAS(codigo), fuente, "RAS Failure"}));
        }
    }

    EntornoGrabado entorno;
};

TEST_F(ObjetosRAS, SinEntradasNiConexionesLasCuentasSonCeroSinError)
{
    auto motor = Motor();
    EXPECT_EQ(motor->PhoneEntries().Count(), 0);
    EXPECT_EQ(motor->Connections().Count(), 0);
    EXPECT_EQ(motor->RASError().ErrorNumber(), 0u);
    EXPECT_FALSE(motor->ErrorPendiente());
    EXPECT_EQ(entorno.noDisponible, 0);
}

TEST_F(ObjetosRAS, ElErrorDeObjetoEsLaBaseMasElCodigo)
{
    // The base is -2147221504, so kPropiedadNoActualizable (1111) maps to -2147220393.
    EXPECT_EQ(NumeroErrorRAS(0), -2147221504);
    EXPECT_EQ(NumeroErrorRAS(kPropiedadNoActualizable), -2147221504 + 1111);
}

TEST_F(ObjetosRAS, LaEnumeracionLeeLosParametrosDeCadaEntrada)
{
    Nueva("Infovia", "0909", 0, "ana");
    Nueva("Trabajo", "912345678", 0, "luis");
    ParametrosMarcadoRAS p{"Trabajo", "912345678", "", "luis", "clave", "DOM"};
    // Stores a password for Trabajo only, so the enumeration can tell an entry with a retrieved
    // password from one without.
    ASSERT_EQ(red.GuardaParametrosMarcado(p, false), kRasCorrecto);

    auto motor = Motor();
    ASSERT_EQ(motor->PhoneEntries().Count(), 2);
    const PhoneEntry &a = motor->PhoneEntries(0);
    const PhoneEntry &b = motor->PhoneEntries(1);
    EXPECT_EQ(a.EntryName(), "Infovia");
    EXPECT_EQ(a.Index(), 0);
    EXPECT_EQ(a.UserName(), "ana");
    EXPECT_EQ(a.PhoneNumber(), "0909");
    EXPECT_FALSE(a.PasswordRetrieved());
    EXPECT_EQ(a.Password(), "");
    EXPECT_EQ(b.Index(), 1);
    EXPECT_TRUE(b.PasswordRetrieved());
    EXPECT_EQ(b.Password(), "clave");
    EXPECT_EQ(b.Domain(), "DOM");
}

// EntryName, Index and hRasConn belong to the enumeration: anyone else's write is refused.
TEST_F(ObjetosRAS, LasPropiedadesDeLaEnumeracionNoSeActualizanDesdeFuera)
{
    Nueva("Infovia");
    Marca("Infovia");
    auto motor = Motor();
    ASSERT_EQ(motor->PhoneEntries().Count(), 1);
    ASSERT_EQ(motor->Connections().Count(), 1);
    PhoneEntry &entrada = motor->PhoneEntries(0);
    Connection &conexion = motor->Connections(0);
    // Kept before the writes, so the handle can be shown unchanged afterwards.
    const HandleRAS handle = conexion.hRasConn();

    // Five read-only properties across both classes; every write must raise the same refusal.
    const std::pair<const char *, std::function<void()>> escrituras[] = {
        {"PhoneEntry.EntryName", [&] { entrada.EntryName("Otra"); }},
        {"PhoneEntry.Index", [&] { entrada.Index(5); }},
        {"Connection.hRasConn", [&] { conexion.hRasConn(handle + 1); }},
        {"Connection.EntryName", [&] { conexion.EntryName("Otra"); }},
        {"Connection.Index", [&] { conexion.Index(5); }},
    };
    for (const auto &[nombre, escribe] : escrituras) {
        SCOPED_TRACE(nombre);
        // Cleared before each write, so the number checked next comes from that write alone.
        motor->RASError().Clear();
        EsperaFallo(escribe, kPropiedadNoActualizable, "Property Not Updateable");
        EXPECT_EQ(motor->RASError().ErrorNumber(), kPropiedadNoActualizable);
        EXPECT_EQ(motor->RASError().Description(), "Property Not Updateable");
    }
    // After every refusal, the values are still those of the enumeration.
    EXPECT_EQ(entrada.EntryName(), "Infovia");
    EXPECT_EQ(entrada.Index(), 0);
    EXPECT_EQ(conexion.hRasConn(), handle);
    EXPECT_EQ(conexion.EntryName(), "Infovia");
    EXPECT_EQ(conexion.Index(), 0);
}

// The password goes back to the phonebook when the phonebook handed one over or the user gave
// one, as the logon dialog does on the first dial of an entry without one; the user name
// written alone sends it back empty, and the next enumeration finds what was stored.
TEST_F(ObjetosRAS, EscribirUsuarioYContrasenaGuardaLosParametrosDeLaEntrada)
{
    Nueva("Infovia", "0909", 0, "ana");
    Nueva("Trabajo", "912345678", 0, "luis");
    auto motor = Motor();
    ASSERT_EQ(motor->PhoneEntries().Count(), 2);
    // Reads back what the network stored for an entry, apart from the engine's objects.
    const auto guardados = [&](const std::string &entrada) {
        ParametrosMarcadoRAS p;
        p.entrada = entrada;
        bool devuelta = false;
        EXPECT_EQ(red.LeeParametrosMarcado(p, devuelta), kRasCorrecto);
        return p;
    };

    PhoneEntry &e = motor->PhoneEntries(0);
    // Infovia has no stored password, so this covers a password given by the user.
    ASSERT_FALSE(e.PasswordRetrieved());
    e.UserName("pepe");
    e.Password("secreta");
    EXPECT_EQ(e.Password(), "secreta");
    ParametrosMarcadoRAS p = guardados("Infovia");
    EXPECT_EQ(p.usuario, "pepe");
    EXPECT_EQ(p.contrasena, "secreta");
    EXPECT_EQ(p.numero, "0909");

    PhoneEntry &soloUsuario = motor->PhoneEntries(1);
    soloUsuario.UserName("maria");
    // Trabajo had no password retrieved. After the user name alone, its password reads No
    // Disponible and an empty one is stored.
    EXPECT_EQ(soloUsuario.Password(), "No Disponible");
    EXPECT_EQ(guardados("Trabajo").contrasena, "");

    // Count enumerates again, so the objects fetched next reflect what was stored above.
    ASSERT_EQ(motor->PhoneEntries().Count(), 2);
    PhoneEntry &otra = motor->PhoneEntries(0);
    EXPECT_TRUE(otra.PasswordRetrieved());
    EXPECT_EQ(otra.Password(), "secreta");
    otra.UserName("juan");
    EXPECT_EQ(guardados("Infovia").contrasena, "secreta") << "an untouched password stays";
    otra.Password("otra");
    EXPECT_EQ(otra.Password(), "otra");
    EXPECT_EQ(guardados("Infovia").contrasena, "otra");
}

// The same over NetworkManager, which keeps the password in its own store: a connection that
// has none gets the one the user gave on its first dial, and a user name written alone leaves
// a stored one as it is.
TEST(ObjetosRASNetworkManager, LaContrasenaDadaQuedaEnElAlmacenDeNetworkManager)
{
    // A private bus with one modem and two gsm connections, one with a stored password and one
    // without.
    BusNetworkManager bus;
    bus.Modem();
    const QString sinClave = bus.Conexion("Movil", "gsm", "*99#", "movistar");
    const QString conClave = bus.Conexion("Trabajo", "gsm", "*99#", "luis", "vieja");
    RelojManual reloj{FechaHora{std::chrono::seconds{kInicioMs / 1000}}};
    RedNetworkManager red{reloj};
    // Prepara must succeed before an engine is built over the backend; Detalle explains a failure.
    ASSERT_EQ(red.Prepara(), kRasCorrecto) << red.Detalle();
    EntornoGrabado entorno;
    RASEngine motor(red, entorno);
    ASSERT_EQ(motor.PhoneEntries().Count(), 2);
    // Picks the entry by name, so the test does not rely on the order NetworkManager lists
    // connections in.
    const auto entrada = [&](const std::string &nombre) -> PhoneEntry & {
        return motor.PhoneEntries(motor.PhoneEntries(0).EntryName() == nombre ? 0 : 1);
    };

    PhoneEntry &nueva = entrada("Movil");
    EXPECT_EQ(nueva.Password(), "");
    nueva.UserName("yo");
    nueva.Password("clave");
    QVariantMap ajustes = bus.Ajustes(sinClave);
    EXPECT_EQ(ajustes.value("gsm.username").toString(), "yo");
    EXPECT_EQ(ajustes.value("gsm.password").toString(), "clave");
    EXPECT_EQ(ajustes.value("gsm.password-flags").toUInt(), 0u) << "kept by NetworkManager itself";

    PhoneEntry &guardada = entrada("Trabajo");
    guardada.UserName("ana");
    ajustes = bus.Ajustes(conClave);
    EXPECT_EQ(ajustes.value("gsm.username").toString(), "ana");
    // Writing the user name alone leaves the stored password vieja in place.
    EXPECT_EQ(ajustes.value("gsm.password").toString(), "vieja");
}

TEST_F(ObjetosRAS, EscribirEnUnaEntradaQueYaNoExisteFallaYLaDejaNoDisponible)
{
    Nueva("Infovia", "0909", 0, "ana");
    auto motor = Motor();
    ASSERT_EQ(motor->PhoneEntries().Count(), 1);
    PhoneEntry &e = motor->PhoneEntries(0);
    // The entry is deleted from the network after the engine enumerated it.
    ASSERT_EQ(red.BorraEntrada("Infovia"), kRasCorrecto);
    EsperaFallo([&] { e.UserName("pepe"); }, kRasEntradaNoEncontrada, "UserName Set Failed");
    EsperaFallo([&] { e.Password("x"); }, kRasEntradaNoEncontrada, "Password Set Failed");
    // After the failed writes, the entry's reads give No Disponible instead of stale values.
    EXPECT_EQ(e.UserName(), "No Disponible");
    EXPECT_EQ(e.PhoneNumber(), "No Disponible");
    EXPECT_EQ(motor->RASError().ErrorNumber(), kRasEntradaNoEncontrada);
    EXPECT_EQ(motor->RASError().Description(), "No se encuentra la entrada en la agenda telefónica.");
}

TEST_F(ObjetosRAS, UnaAgendaIlegibleApagaElAccesoTelefonico)
{
    Nueva("Infovia");
    auto motor = Motor();
    ASSERT_EQ(entorno.noDisponible, 0);
    // Appending junk makes the phonebook unreadable on the next enumeration.
    std::ofstream(red.Carpeta() / "agenda", std::ios::app) << "basura\n";
    EXPECT_EQ(motor->PhoneEntries().Count(), 0);
    // Switching dial-up off is reported to the surroundings exactly once.
    EXPECT_EQ(entorno.noDisponible, 1);
    EXPECT_EQ(motor->RASError().ErrorNumber(), kRasAgendaIlegible);
}

TEST_F(ObjetosRAS, ConMasEntradasDeLasQueCabenSeConservaLaEnumeracionAnterior)
{
    Nueva("Primera");
    Nueva("Segunda");
    auto motor = Motor();
    ASSERT_EQ(motor->PhoneEntries().Count(), 2);
    {
        // 255 more in one go, written as the network writes its phonebook.
        std::ofstream agenda(red.Carpeta() / "agenda", std::ios::app);
        // These 255 plus the 2 already there give 257 entries, which the network lists when asked
        // for that many.
        for (int i = 0; i < 255; ++i)
            agenda << "Entrada " << i << "\t1\tMódem estándar\tmodem\t\t\t\t0\n";
    }
    std::vector<std::string> nombres;
    ASSERT_EQ(red.EnumeraEntradas(257, nombres), kRasCorrecto);
    ASSERT_EQ(nombres.size(), 257u);
    // The engine keeps its previous enumeration of two entries. It records no error and does not
    // switch dial-up off.
    EXPECT_EQ(motor->PhoneEntries().Count(), 2);
    EXPECT_EQ(motor->PhoneEntries(1).EntryName(), "Segunda");
    EXPECT_EQ(entorno.noDisponible, 0);
    EXPECT_EQ(motor->RASError().ErrorNumber(), 0u);
}

TEST_F(ObjetosRAS, AddConnectionConNumeroVacioMarcaElDeLaEntrada)
{
    Nueva("Infovia", "0909");
    Nueva("Trabajo", "912345678");
    auto motor = Motor();
    auto &conexiones = motor->Connections();
    // An empty number dials the entry's own number 0909; the given 555 overrides Trabajo's.
    const auto a = conexiones.AddConnection("Infovia", "", "", "ana", "clave", "", true);
    const auto b = conexiones.AddConnection("Trabajo", "555", "", "", "", "", true);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_FALSE(motor->ErrorPendiente());
    // Both asynchronous dials are handed to the surroundings to follow, in dial order.
    EXPECT_THAT(entorno.seguidos, ElementsAre(a->hRasConn(), b->hRasConn()));
    EXPECT_EQ(a->EntryName(), "Infovia");
    EXPECT_EQ(b->Index(), 1);
    // The clock has not moved, so the first dial is still in state 0.
    EXPECT_EQ(a->State(), 0u);
    EXPECT_EQ(a->DeviceName(), "Módem estándar");

    std::vector<ConexionSimulada> marcadas;
    // The network's own record of the dials confirms the numbers actually used.
    ASSERT_EQ(red.LeeConexiones(marcadas), kRasCorrecto);
    ASSERT_EQ(marcadas.size(), 2u);
    EXPECT_EQ(marcadas[0].numero, "0909");
    EXPECT_EQ(marcadas[1].numero, "555");
}

TEST_F(ObjetosRAS, AddConnectionQueFallaDejaElErrorParaQuienLlama)
{
    Nueva("Infovia");
    auto motor = Motor();
    // Dialing an unknown entry returns no object and leaves the failure pending instead of
    // raising.
    EXPECT_FALSE(motor->Connections().AddConnection("Nadie", "", "", "", "", "", true));
    EXPECT_EQ(motor->ErrorPendiente(),
              (FalloRAS{NumeroErrorRAS(kRasEntradaNoEncontrada), "Connections AddConnection Failed", "RAS Failure"}));
    EXPECT_EQ(motor->RASError().ErrorNumber(), kRasEntradaNoEncontrada);
    EXPECT_TRUE(entorno.seguidos.empty()) << "no progress window for a dial that never started";

    // A synchronous dial that fails is hung up: nothing is left listed.
    Nueva("Mala", "1", kRasModemNoResponde);
    // Mala is set to fail with kRasModemNoResponde. The pending number is that code in object
    // error form, and the description is the service's text.
    EXPECT_FALSE(motor->Connections().AddConnection("Mala", "", "", "", "", "", false));
    EXPECT_EQ(motor->ErrorPendiente().numero, NumeroErrorRAS(kRasModemNoResponde));
    EXPECT_EQ(motor->RASError().Description(), "El módem no responde.");
    EXPECT_EQ(motor->Connections().Count(), 0);
}

TEST_F(ObjetosRAS, SinConexionesLaCuentaEsCeroPeroQuedanLosObjetosAnteriores)
{
    Nueva("Infovia");
    const HandleRAS h = Marca("Infovia");
    auto motor = Motor();
    ASSERT_EQ(motor->Connections().Count(), 1);
    // Hangs up connection 0; success leaves nothing pending.
    motor->Connections().RemoveConnection(0);
    EXPECT_FALSE(motor->ErrorPendiente());
    EXPECT_EQ(motor->Connections().Count(), 0);
    // The count drops to 0, but the object from the earlier enumeration is still reachable by
    // index, with its old handle.
    EXPECT_EQ(motor->Connections(0).hRasConn(), h);

    // A second removal targets a handle that is gone, so the failure is left pending with the
    // invalid-handle code.
    motor->Connections().RemoveConnection(0);
    EXPECT_EQ(motor->ErrorPendiente(),
              (FalloRAS{NumeroErrorRAS(kRasHandleNoValido), "Connections RemoveConnection Failed", "RAS Failure"}));
}

TEST_F(ObjetosRAS, UnaConexionCopiaSuEstadoYSusProyecciones)
{
    Nueva("Infovia");
    Marca("Infovia");
    auto motor = Motor();
    ASSERT_EQ(motor->Connections().Count(), 1);
    // Right after dialing, the IP projection is incomplete, so the address reads No Disponible and
    // the code is recorded.
    EXPECT_EQ(motor->Connections(0).IPAddress(), "No Disponible");
    EXPECT_EQ(motor->RASError().ErrorNumber(), kRasProyeccionIncompleta);

    // At 6000 ms the simulated call is connected, and Count enumerates again with the projections
    // filled.
    En(6000);
    ASSERT_EQ(motor->Connections().Count(), 1);
    const Connection &c = motor->Connections(0);
    EXPECT_EQ(c.State(), kRasEstadoConectado);
    EXPECT_THAT(c.IPAddress(), StartsWith("10.64."));
    EXPECT_EQ(c.IPXAddress(), "No Disponible");
    EXPECT_EQ(c.WorkstationName(), "No Disponible");
    EXPECT_EQ(c.LANA(), 0);
    EXPECT_EQ(c.DeviceType(), "modem");
}

TEST_F(ObjetosRAS, LosErroresDeConnectionsCountQuedanPendientes)
{
    Nueva("Infovia");
    Marca("Infovia");
    auto motor = Motor();
    // A junk line in the connections file makes the next enumeration fail.
    std::ofstream(red.Carpeta() / "conexiones", std::ios::app) << "basura\n";
    EXPECT_EQ(motor->Connections().Count(), 0);
    EXPECT_EQ(motor->ErrorPendiente(),
              (FalloRAS{NumeroErrorRAS(kRasAgendaIlegible), "Connections.Count Failure", "RAS Failure"}));
}

// Released after the program dialed, the engine hangs up every active connection, also those
// of other programs; when it did not dial, it leaves them alone.
TEST_F(ObjetosRAS, LiberarElMotorCuelgaSoloSiElProgramaMarco)
{
    // When ConexionMarcada returns 0, releasing the engine leaves the three calls up. When it
    // returns 7, every call is hung up, dialed by the program or not.
    for (const HandleRAS marcada : {0u, 7u}) {
        SCOPED_TRACE(marcada);
        for (const char *n : {"A", "B", "C"}) {
            // Names carry the round's handle as a suffix, so the second round adds new entries
            // instead of duplicates.
            Nueva(n + std::to_string(marcada));
            Marca(n + std::to_string(marcada));
        }
        entorno.marcada = marcada;
        // Builds an engine and destroys it at once, which runs the hang-up on release.
        Motor().reset();
        std::vector<ConexionSimulada> quedan;
        ASSERT_EQ(red.LeeConexiones(quedan), kRasCorrecto);
        EXPECT_EQ(quedan.size(), marcada ? 0u : 3u);
        // Hangs up whatever is left, so the next round starts with no active calls.
        for (const auto &c : quedan)
            red.Cuelga(c.handle);
    }
}

TEST_F(ObjetosRAS, ElTextoDelErrorSegunSuNumero)
{
    RASError error(red);
    // Code 0 has no text. A code the service does not know, such as kPropiedadNoActualizable, gets
    // the fixed retrieval-failure text.
    const std::pair<std::uint32_t, const char *> casos[] = {
        {0, ""},
        {kRasNoSoportado, "Function Is Not Supported On This Version of Windows."},
        {6, "Error No esperado (6). Compurebe el estado de modem."},
        {kRasModemNoResponde, "El módem no responde."},
        {kPropiedadNoActualizable, "Call To RasGetErrorString Failed. Error Retrieving The Error String!!!"},
    };
    for (const auto &[numero, texto] : casos) {
        error.ErrorNumber(numero);
        EXPECT_EQ(error.fcnRASErrorString(), texto) << numero;
    }
    // Anota fills both the number and the description; Clear empties both.
    error.Anota(kRasAutentificacionFallida);
    EXPECT_EQ(error.Description(), "El nombre de usuario o la contraseña no son válidos en el servidor remoto.");
    error.Clear();
    EXPECT_EQ(error.ErrorNumber(), 0u);
    EXPECT_EQ(error.Description(), "");
}

TEST_F(ObjetosRAS, SinEditorNoHayDialogosDeEntrada)
{
    Nueva("Infovia");
    auto motor = Motor();
    ASSERT_EQ(motor->PhoneEntries().Count(), 1);
    // The simulated network has no entry editor, so both dialogs raise the not-supported code,
    // here with a null argument.
    EsperaFallo([&] { motor->PhoneEntries().AddEntry(nullptr); }, kRasNoSoportado, "PhoneEntries AddEntry Failed");
    EsperaFallo([&] { motor->PhoneEntries(0).EditEntry(nullptr); }, kRasNoSoportado, "EditEntry Method Failed");
    EXPECT_EQ(motor->RASError().Description(), "Function Is Not Supported On This Version of Windows.");
}

TEST_F(ObjetosRAS, SinServicioElMotorNoSeCrea)
{
    std::ofstream(dir / "archivo") << "no es una carpeta";
    // The network's folder lies under a regular file, so it cannot be prepared.
    RedSimulada rota(dir / "archivo" / "ras-simulado", reloj);
    try {
        RASEngine motor(rota, entorno);
        ADD_FAILURE() << "engine made without a service";
    } catch (const ExcepcionRAS &e) {
        // The description ends with the system error number of the failure, ENOTDIR.
        EXPECT_EQ(e.Fallo(), (FalloRAS{NumeroErrorRAS(kRasNoInicializado), "RAS.RASEngine",
                                       "RAS Could Not Be Initialized. WIN32 Error:  " + std::to_string(ENOTDIR)}));
    }
    // A failed construction also switches dial-up off, once.
    EXPECT_EQ(entorno.noDisponible, 1);
}

} // namespace
