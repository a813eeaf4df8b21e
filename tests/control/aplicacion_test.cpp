/*
 * Exercises the application from start-up to shutdown against a sample hive written into a
 * temporary directory. The Arranque fixture's Arranca opens that hive and builds Aplicacion with
 * scripted dialogs, a recorded sound and, unless a serial port is wanted, the fake carrier. It
 * then runs the ATR check, loads options and binds an in-memory surface. Tests call EligeConexion,
 * SeleccionaUltimaConexion, EliminaConexion, PermiteCierre or FinPrograma and read the surface
 * fields, the dialogs shown, the sounds played and the values left in the hive. Standalone tests
 * at the end cover command-line arguments and the splash setting.
 */
#include "control/aplicacion.h"

#include "apoyo/entrada_simulada.h"
#include "apoyo/portadora_falsa.h"
#include "apoyo/pty.h"
#include "apoyo/registro_ejemplo.h"
#include "apoyo/sonido_grabado.h"
#include "apoyo/temporal.h"
#include "control/superficie_memoria.h"
#include "control/control_llamadas.h"
#include "dialup/redsimulada.h"
#include "platform/sonido.h"
#include "util/textos.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace telvimar {
namespace {

using prueba::DirectorioTemporal;
using prueba::SonidoGrabado;
using prueba::VariableEntorno;
using ::testing::ElementsAre;

// The program started over a hive of the user's in a temp dir, with a simulated network of
// its own and a window without widgets.
class Arranque : public ::testing::Test {
protected:
    // Runs before every test, so each test starts from the same sample hive; tests that need
    // another hive call PreparaRegistro again on the same file before their first Arranca.
    void SetUp() override { prueba::PreparaRegistro(Archivo(), prueba::RegistroEjemplo()); }

    std::filesystem::path Archivo() const { return dir / "registro.sqlite"; }

    // Start-up as far as the main window; false when it ends.
    bool Arranca()
    {
        std::string error;
        // The file is opened afresh on each call, so an Arranca after app.reset() sees what the
        // previous instance wrote; the restart and deletion tests rely on that.
        std::unique_ptr<Registro> registro = Registro::Abre(Archivo(), error);
        // EXPECT rather than ASSERT because gtest's fatal assertions only compile in functions
        // returning void, and this one returns bool.
        EXPECT_TRUE(registro) << error;
        // With puertoSerie set no modem is passed, so the application has to look at the device
        // the settings name; otherwise it is given the fake carrier the tests switch on and off.
        app = std::make_unique<Aplicacion>(std::move(registro), dialogos, sonido, puertoSerie ? nullptr : &modem);
        app->CompruebaATR();
        // A false here leaves app built but not bound to the surface, so a test can still read its
        // context and the dialogs, as the missing-key test does.
        if (!app->CargaOpciones({1024, 768}))
            return false;
        app->Une(superficie);
        return true;
    }

    std::string Lee(std::string_view ruta, std::string_view nombre)
    {
        return prueba::LeeTextoPrograma(app->Ctx().Registro, ruta, nombre);
    }

    // Looks a row up by its visible name; an unknown name throws, which gtest reports as a failure
    // carrying that name.
    const FilaConexion &Fila(const std::string &nombre) const
    {
        for (const FilaConexion &fila : superficie.filas.conexiones)
            if (fila.nombre == nombre)
                return fila;
        throw std::out_of_range(nombre);
    }

    std::vector<std::string> Nombres() const
    {
        std::vector<std::string> nombres;
        for (const FilaConexion &fila : superficie.filas.conexiones)
            nombres.push_back(fila.nombre);
        return nombres;
    }

    DirectorioTemporal dir;
    // Declared after dir because it reads dir's path when constructed, and members are initialized
    // in declaration order.
    VariableEntorno xdg{"XDG_CONFIG_HOME", dir.Ruta().c_str()};
    VariableEntorno backend{"TELVIMAR_RAS", nullptr};
    VariableEntorno idioma{"LC_ALL", "es_ES.UTF-8"};
    DialogosGuionados dialogos;
    SonidoGrabado sonido;
    prueba::PortadoraFalsa modem;
    // The serial port the settings name instead of the test's modem.
    bool puertoSerie = false;
    SuperficieMemoria superficie;
    // Last member, so it is destroyed first, before the surface, sound, dialogs and modem it was
    // handed.
    std::unique_ptr<Aplicacion> app;
};

TEST_F(Arranque, LaVentanaRecibeLasFilasConSusTotales)
{
    ASSERT_TRUE(Arranca());
    EXPECT_TRUE(dialogos.Mostrados().empty());
    const FilasConexiones &filas = superficie.filas;
    ASSERT_EQ(filas.conexiones.size(), 3u);
    // In the hive's order.
    EXPECT_THAT(Nombres(), ElementsAre("Casa", "Infovia", "Tablón"));
    const FilaConexion &infovia = Fila("Infovia");
    EXPECT_EQ(infovia.tipoConexion, TipoRAS);
    const CeldasConexion &c = infovia.celdas;
    EXPECT_EQ(c.gasto, "  1.234,50");
    EXPECT_EQ(c.tiempo, "01:02:05");
    EXPECT_EQ(c.llamadas, "12");
    // The sample hive's last call on Infovia is dated today at 09:30.
    EXPECT_EQ(c.ultima, prueba::HoyTexto() + " 09:30:00");
    EXPECT_EQ(c.tarifa, "Normal");
    EXPECT_EQ(Fila("Tablón").tipoConexion, TipoBBS);
    EXPECT_EQ(Fila("Casa").tipoConexion, TipoVoz);
    // The period total adds the other rows to Infovia's: 1.245,90 minus 1.234,50 leaves 11,40, and
    // 14 calls minus 12 leaves 2 for Casa and Tablón.
    EXPECT_EQ(filas.periodo.gasto, "  1.245,90");
    EXPECT_EQ(filas.periodo.llamadas, "14");
    EXPECT_EQ(filas.hoy.tiempo, "00:02:00");

    // Call control on, the stored mode pressed, the light idle.
    EXPECT_TRUE(superficie.controlHabilitado);
    EXPECT_EQ(superficie.modoPulsado, 0);
    EXPECT_EQ(superficie.semaforo, 0);
}

TEST_F(Arranque, UnaConexionDeAccesoSinEntradaEnLaAgendaSeAtenua)
{
    // The order matters: once written, the entry stays in the network's default folder for the
    // rest of the test, so the case without it must run first.
    for (const bool conEntrada : {false, true}) {
        SCOPED_TRACE(conEntrada ? "with its phonebook entry" : "without");
        if (conEntrada) {
            RelojSistema reloj;
            RedSimulada red(RedSimulada::CarpetaPorDefecto(), reloj);
            // Written through a separate simulated network on the default folder; the application
            // built by the next Arranca finds the entry there.
            ASSERT_EQ(red.AgregaEntrada(prueba::Entrada("Infovia")), kRasCorrecto);
        }
        ASSERT_TRUE(Arranca());
        EXPECT_EQ(Fila("Infovia").atenuada, !conEntrada);
        EXPECT_FALSE(Fila("Tablón").atenuada) << "only dial-up rows";
    }
}

// The modem's port is looked at on the device the settings name: one that cannot be read
// offers no BBS mode, the window says why, and a bulletin board is then started by hand.
TEST_F(Arranque, UnPuertoQueNoSePuedeLeerNoOfreceElModoBBSYDiceMotivo)
{
    puertoSerie = true;
    std::ofstream(dir / "fichero") << "x";
    prueba::Pty pty;
    // Three ways to fail: a path that does not exist, a regular file, and a pseudo-terminal, which
    // opens as a terminal but has no modem lines.
    const struct {
        std::string dispositivo;
        const char *motivo;
    } casos[] = {
        {(dir / "no-existe").string(), "el dispositivo no existe"},
        {(dir / "fichero").string(), "el dispositivo no es un puerto serie"},
        {pty.Esclavo(), "el dispositivo no tiene líneas de módem"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dispositivo);
        // Scoped to one iteration and outliving app.reset() below, so each start reads only this
        // case's device for COM2.
        const VariableEntorno puerto{"TELVIMAR_COM2", c.dispositivo.c_str()};
        ASSERT_TRUE(Arranca());
        EXPECT_FALSE(app->Ctx().PuertoLegible);
        const std::string motivo = "No se puede vigilar la portadora del módem: el puerto COM2 (" + c.dispositivo +
                                   ") no se puede leer (" + c.motivo + ").";
        EXPECT_EQ(app->Ctx().MotivoPuertoIlegible, motivo);
        EXPECT_EQ(superficie.motivoSinBBS, motivo);
        EXPECT_FALSE(superficie.modoHabilitado[ModoBBS]);

        // Tablón is a bulletin board; with its port unreadable the BBS mode stays off, and
        // choosing it falls back to manual.
        superficie.filaSeleccionada = FilaLista{"BBS0", "Tablón", false};
        app->EligeConexion("Tablón");
        EXPECT_EQ(superficie.modoPulsado, ModoManual);
        EXPECT_FALSE(superficie.modoHabilitado[ModoBBS]);
        EXPECT_TRUE(superficie.inicioHabilitado) << "started and stopped by hand";
        app.reset();
    }
}

TEST_F(Arranque, LaUltimaConexionUsadaQuedaListaParaEmpezar)
{
    ASSERT_TRUE(Arranca());
    superficie.filaSeleccionada = FilaLista{"BBS0", "Tablón", false};
    // The hive's last connection is Tablón; the surface is primed to report that row as selected
    // when the application reads the selection.
    app->SeleccionaUltimaConexion();
    EXPECT_EQ(superficie.seleccionado, "Tablón");
    EXPECT_EQ(app->Ctx().ConexionActual.Nombre, "Tablón");
    // A bulletin board: the carrier starts its calls.
    EXPECT_EQ(superficie.modoPulsado, ModoBBS);
    EXPECT_EQ(superficie.captionInicio, "Iniciar");
}

// The wall clock ten seconds back: a dial started by it is already up on the real one.
class RelojAtrasado final : public Reloj {
public:
    // Only the wall-clock readings are shifted; Tick passes the system's value through unchanged.
    std::uint32_t Tick() const override { return sistema_.Tick(); }
    FechaHora Ahora() const override { return sistema_.Ahora() - std::chrono::seconds{10}; }
    InstanteMs AhoraMs() const override { return sistema_.AhoraMs() - std::chrono::seconds{10}; }
    std::string Arranque() const override { return sistema_.Arranque(); }

private:
    RelojSistema sistema_;
};

// Killed during a call on "Infovia" and started again while its line is up: the call goes on
// in its own row, not in that of the connection used last.
TEST_F(Arranque, LaLlamadaQueSigueTrasMatarElProgramaQuedaSeleccionadaYEnMarcha)
{
    ASSERT_TRUE(Arranca());
    const RelojAtrasado reloj;
    // A second network on the same default folder, with the backdated clock, plays the other
    // program whose dial the application finds.
    RedSimulada otroPrograma(RedSimulada::CarpetaPorDefecto(), reloj);
    ASSERT_EQ(otroPrograma.AgregaEntrada(prueba::Entrada("Infovia")), kRasCorrecto);
    ParametrosMarcadoRAS marcado;
    marcado.entrada = "Infovia";
    HandleRAS handle = 0;
    // The false is the interface's sincrono flag, so the dial is not synchronous; the ATR tick
    // below is what picks the connection up.
    ASSERT_EQ(otroPrograma.Marca(marcado, false, handle), kRasCorrecto);
    app->Control()->Modo(ModoATR);
    app->Control()->Tick();
    ASSERT_TRUE(app->Ctx().RelojEnMarcha);

    // Destroying the application while otroPrograma keeps the line up is the kill; the next
    // Arranca must find the call running again.
    app.reset();
    ASSERT_TRUE(Arranca());
    ASSERT_TRUE(app->Ctx().RelojEnMarcha);
    // The running call wins over the stored last connection, Tablón, and the caption offers to
    // hang up.
    app->SeleccionaUltimaConexion();
    EXPECT_EQ(superficie.seleccionado, "Infovia");
    EXPECT_EQ(app->Ctx().ConexionActual.Nombre, "Infovia");
    EXPECT_EQ(superficie.captionInicio, "Desconectar");
}

TEST_F(Arranque, ElegirUnaConexionLaHaceActualYSuTipoDecideElModo)
{
    ASSERT_TRUE(Arranca());
    superficie.filaSeleccionada = FilaLista{"VOZ0", "Casa", false};
    app->EligeConexion("Casa");
    EXPECT_EQ(app->Ctx().ConexionActual.Nombre, "Casa");
    // Casa is a voice connection, so it goes to manual mode and the button dials.
    EXPECT_EQ(superficie.modoPulsado, ModoManual);
    EXPECT_EQ(superficie.captionInicio, "Marcar");
    EXPECT_TRUE(superficie.inicioHabilitado);

    // A name the list does not show leaves the start button with nothing to start.
    app->EligeConexion("Otra");
    EXPECT_FALSE(superficie.inicioHabilitado);
}

TEST_F(Arranque, SinLaClaveDelProgramaAvisaYTermina)
{
    // A REGEDIT4 file whose only section deletes the program's key, so loading options finds no
    // settings.
    prueba::PreparaRegistro(Archivo(), "REGEDIT4\n\n[-HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0]\n");
    EXPECT_FALSE(Arranca());
    ASSERT_EQ(dialogos.Mostrados().size(), 1u);
    EXPECT_EQ(dialogos.Mostrados()[0].texto, CargaTexto(5002));
    EXPECT_FALSE(app->Ctx().FinSolicitado) << "a failure, not the user's choice";
}

TEST_F(Arranque, EliminarPreguntaYSoloConSiBorra)
{
    struct Caso {
        Boton respuesta;
        bool borrada;
    };
    // Each case starts the application again over the hive the previous case left, so Sí must come
    // last; No and Cancelar leave Tablón in place for it.
    for (const Caso caso : {Caso{Boton::No, false}, Caso{Boton::Cancelar, false}, Caso{Boton::Si, true}}) {
        ASSERT_TRUE(Arranca());
        app->SeleccionaUltimaConexion();
        // Answers are queued before the call that asks; EliminaConexion returns true whatever the
        // answer.
        dialogos.Responde(caso.respuesta);
        EXPECT_TRUE(app->EliminaConexion());
        const Mensaje &pregunta = dialogos.Mostrados().back();
        EXPECT_EQ(pregunta.texto, "¿Realmente desea eliminar la Conexión Tablón de la Lista?");
        EXPECT_EQ(pregunta.botones, Botones::SiNoCancelar);
        EXPECT_EQ(pregunta.icono, Icono::Aviso);
        EXPECT_EQ(pregunta.botonPorDefecto, 2);
        EXPECT_EQ(ExisteConexion(app->Ctx(), "Tablón"), !caso.borrada);
        if (caso.borrada) {
            EXPECT_THAT(Nombres(), ElementsAre("Casa", "Infovia"));
            EXPECT_EQ(app->Ctx().ConexionActual.Nombre, "") << "the list falls back on Periodo Actual";
        }
    }
}

TEST_F(Arranque, CerrarDuranteUnaLlamadaPreguntaAntes)
{
    ASSERT_TRUE(Arranca());
    EXPECT_TRUE(app->PermiteCierre()) << "no call: no question";
    EXPECT_TRUE(dialogos.Mostrados().empty());

    // Marks a call as running without dialing one, which is what PermiteCierre checks before
    // deciding to ask.
    app->Ctx().RelojEnMarcha = true;
    // Only No and Cancelar are tried here; Sí stops the call and is tested next.
    for (const auto &[respuesta, cierra] : {std::pair{Boton::No, false}, {Boton::Cancelar, false}}) {
        dialogos.Responde(respuesta);
        EXPECT_EQ(app->PermiteCierre(), cierra);
        EXPECT_TRUE(app->Ctx().RelojEnMarcha) << "the call goes on";
        const Mensaje &pregunta = dialogos.Mostrados().back();
        EXPECT_EQ(pregunta.texto, "Actualmente se está controlando una llamada.\n\n¿Desea realmente Cerrar Telvimar?");
        EXPECT_EQ(pregunta.botones, Botones::SiNoCancelar);
        EXPECT_EQ(pregunta.icono, Icono::Aviso);
        EXPECT_EQ(pregunta.botonPorDefecto, 2);
        EXPECT_EQ(pregunta.titulo, "Telvimar");
    }
}

TEST_F(Arranque, SiALaPreguntaDetieneLaLlamadaUnaSolaVez)
{
    // The end sound tells how many times the call was stopped.
    prueba::PreparaRegistro(Archivo(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0\\General]\n"
                                       "\"SonidoFin\"=\"-1;fin.wav\"\n");
    struct Caso {
        const char *conexion, *clave;
        std::uint8_t modo;
        std::int16_t llamadas;  // the call counted once, or not at all when too short to keep
    };
    // Infovia had 12 calls in the sample hive, so one counted call makes 13; the BBS call on
    // Tablón, stopped at once, is too short and its count stays at 2.
    for (const Caso &caso : {Caso{"Infovia", "RAS0", ModoManual, 13}, Caso{"Tablón", "BBS0", ModoBBS, 2}}) {
        SCOPED_TRACE(caso.conexion);
        ASSERT_TRUE(Arranca());
        superficie.filaSeleccionada = FilaLista{caso.clave, caso.conexion, false};
        app->EligeConexion(caso.conexion);
        app->Control()->Modo(caso.modo);
        app->Control()->cmdInicio_Click();
        ASSERT_TRUE(app->Ctx().RelojEnMarcha);
        // Drops the start sound so that only sounds from closing are counted.
        sonido.tocados.clear();

        dialogos.Responde(Boton::Si);
        EXPECT_TRUE(app->PermiteCierre());
        EXPECT_FALSE(app->Ctx().RelojEnMarcha);
        EXPECT_EQ(std::count(sonido.tocados.begin(), sonido.tocados.end(), "fin.wav"), 1);
        Conexion guardada;
        ASSERT_TRUE(LeerConexion(app->Ctx(), caso.conexion, guardada));
        EXPECT_EQ(guardada.NumeroLlamadas, caso.llamadas);
        app.reset();
    }
}

// The tick runs while the question is on screen: a line that drops meanwhile stops the call
// there, and Sí then only closes: it neither dials again nor starts a new call.
TEST_F(Arranque, SiTrasCaerseLaLineaDuranteLaPreguntaSoloCierra)
{
    {
        RelojSistema reloj;
        RedSimulada red(RedSimulada::CarpetaPorDefecto(), reloj);
        ASSERT_EQ(red.AgregaEntrada(prueba::Entrada("Infovia")), kRasCorrecto);
    }
    for (const std::uint8_t modo : {ModoATR, ModoManual}) {
        SCOPED_TRACE(int(modo));
        ASSERT_TRUE(Arranca());
        int logons = 0;
        // Counts logon windows: a second dial after the drop would show one.
        app->Control()->Ganchos().MuestraLogon = [&](int) { ++logons; };
        superficie.filaSeleccionada = FilaLista{"RAS0", "Infovia", false};
        app->EligeConexion("Infovia");
        // The call is started in manual mode and only then switched to the mode under test, so
        // both modes begin from the same running call.
        app->Control()->Modo(ModoManual);
        app->Control()->cmdInicio_Click();
        ASSERT_TRUE(app->Ctx().RelojEnMarcha);
        app->Control()->Modo(modo);
        Conexion trasCaida;
        // Runs while the question is on screen, as a tick would: it stops the call and keeps the
        // row as saved at that moment for the comparison below.
        dialogos.AlMostrar = [&](const Mensaje &) {
            app->Control()->DetenControlLlamada();
            LeerConexion(app->Ctx(), "Infovia", trasCaida);
        };
        dialogos.Responde(Boton::Si);
        EXPECT_TRUE(app->PermiteCierre());
        // Cleared before trasCaida and the other captured references leave scope at the end of the
        // iteration.
        dialogos.AlMostrar = nullptr;
        EXPECT_FALSE(app->Ctx().RelojEnMarcha);
        EXPECT_EQ(logons, 0);
        Conexion guardada;
        ASSERT_TRUE(LeerConexion(app->Ctx(), "Infovia", guardada));
        EXPECT_EQ(guardada.NumeroLlamadas, trasCaida.NumeroLlamadas) << "no call after the dropped one";
        app.reset();
    }
}

TEST_F(Arranque, AlTerminarGuardaLaConfiguracionYCallaElSonido)
{
    ASSERT_TRUE(Arranca());
    app->SeleccionaUltimaConexion();
    Configuracion &c = app->Ctx().Configuracion;
    c.VerBarraHerramientas = false;
    c.PosicionVentana = {3000, 1500, 7000, 5000};
    c.ListView = 0;
    app->FinPrograma();
    EXPECT_EQ(Lee("Pantalla", "VerBarraHerramientas"), "0");
    // Each of the four position numbers is written with a leading space.
    EXPECT_EQ(Lee("Pantalla", "Posicion"), " 3000, 1500, 7000, 5000");
    EXPECT_EQ(Lee("Pantalla", "ListView"), "0");
    EXPECT_EQ(Lee("Conexiones", "ConexionUltima"), "Tablón");
    // A single play of an empty name is how shutdown silences sound.
    EXPECT_THAT(sonido.tocados, ElementsAre(""));
}

TEST_F(Arranque, SinGuardarAlSalirSoloSeEscribeEsaPreferencia)
{
    ASSERT_TRUE(Arranca());
    const std::string antes = ExportaRegedit(app->Ctx().Registro);
    Configuracion &c = app->Ctx().Configuracion;
    c.GuardarConfiguracionAlSalir = false;
    c.VerBarraHerramientas = false;
    c.PosicionVentana = {3000, 1500, 7000, 5000};
    app->FinPrograma();
    std::string esperado = antes;
    const std::string linea = "\"GuardarConfiguracionAlSalir\"=\"0\"\n";
    // The new line must end up last in the General section. The first "\n\n" after the section
    // header marks the section's end, and inserting one character past its start puts the line
    // after the section's last value and before the blank line.
    const std::size_t general = esperado.find("\\General]\n");
    ASSERT_NE(general, std::string::npos);
    esperado.insert(esperado.find("\n\n", general) + 1, linea);
    EXPECT_EQ(ExportaRegedit(app->Ctx().Registro), esperado);
}

TEST(ArgumentosPrograma, SoloElRegistro)
{
    struct Caso {
        std::vector<std::string> argumentos;
        bool valen;
        std::string registro;
    };
    // Only --registro is accepted, either followed by a separate value or joined with "=", and the
    // value must be non-empty. A missing or empty value, another option or a bare argument fails,
    // sets error and leaves registro empty.
    const Caso casos[] = {
        {{}, true, ""},
        {{"--registro", "/tmp/r.sqlite"}, true, "/tmp/r.sqlite"},
        {{"--registro=/tmp/r.sqlite"}, true, "/tmp/r.sqlite"},
        {{"--registro"}, false, ""},
        {{"--registro="}, false, ""},
        {{"--registro", ""}, false, ""},
        {{"--otra"}, false, ""},
        {{"archivo"}, false, ""},
    };
    for (const Caso &caso : casos) {
        ArgumentosPrograma leidos;
        std::string error;
        EXPECT_EQ(LeeArgumentos(caso.argumentos, leidos, error), caso.valen) << ::testing::PrintToString(caso.argumentos);
        EXPECT_EQ(leidos.registro, caso.registro);
        EXPECT_EQ(error.empty(), caso.valen);
    }
}

TEST(MostrarSplash, SoloUnCeroGuardadoLoOculta)
{
    struct Caso {
        const char *valor;  // null: no value
        bool muestra;
    };
    // Only a stored value that reads as zero, surrounding spaces allowed, hides the splash; no
    // value, an empty one, a non-number, -1, 1 and 70000 all show it.
    const Caso casos[] = {{nullptr, true}, {"0", false}, {" 0 ", false}, {"-1", true},
                          {"1", true},     {"", true},   {"no", true},   {"70000", true}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.valor ? caso.valor : "(none)");
        // Each case gets a fresh registry, so one case's stored value cannot reach the next.
        DirectorioTemporal dir;
        std::string error;
        const std::unique_ptr<Registro> registro = Registro::Abre(dir / "r.sqlite", error);
        ASSERT_TRUE(registro) << error;
        if (caso.valor) {
            Clave clave = 0;
            ASSERT_TRUE(registro->CrearClave(HKEY_CURRENT_USER, CargaTexto(5200), clave));
            ASSERT_TRUE(registro->EscribirTexto(clave, "MostrarSplash", caso.valor));
            registro->CerrarClave(clave);
        }
        EXPECT_EQ(LeeMostrarSplash(*registro), caso.muestra);
    }
}

} // namespace
} // namespace telvimar
