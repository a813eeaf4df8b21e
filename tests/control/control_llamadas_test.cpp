/*
 * Tests call control driven through MotorPrueba. The Control fixture creates a "Normal" tariff and
 * a "Linea" connection of a given type, stores the mode, starts the engine and selects the row.
 * Tests press the start button, advance simulated seconds or flip the fake carrier, then check the
 * surface's captions, panels, list cells and the connection saved in the registry. They cover
 * captions by type and mode, mode changes, carrier-driven BBS calls and the discarding of short
 * ones, per-tick panels, the day roll-over of "Hoy", and a hang-up refused by a wrapping backend.
 */
#include "apoyo/entorno.h"
#include "apoyo/motor_prueba.h"
#include "control/informacion.h"
#include "dialup/redsimulada.h"
#include "dialup/textosras.h"
#include "metering/contador.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using namespace telvimar;
using namespace telvimar::prueba;
using namespace std::chrono;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The day the engine's calls fall on here; a manual call pressed at once starts at 10:00 of it.
constexpr local_days kMiercoles{year{1998} / 1 / 14};

class Control : public ::testing::Test {
protected:
    // A connection of that kind, current and selected, in that mode.
    void Prepara(std::uint8_t tipo, const char *modo)
    {
        m.Tarifa("Normal");
        m.NuevaConexion("Linea", tipo, "Normal");
        m.Ajuste("General", "Modo", modo);
        m.Arranca();
        // cmdInicio_Click acts on the selected row, so the row is chosen before any test presses
        // the button.
        m.sup.filaSeleccionada = FilaLista{"X0", "Linea", false};
    }

    MotorPrueba m;
};

TEST_F(Control, ElBotonDeInicioDiceLoQueHaraSegunElTipoYElModo)
{
    Prepara(TipoRAS, "1");
    const struct {
        std::uint8_t tipo;
        std::uint8_t modo;
        const char *caption;
    } casos[] = {
        {TipoRAS, ModoATR, "Conectar"}, {TipoRAS, ModoBBS, "Conectar"}, {TipoRAS, ModoManual, "Iniciar"},
        {TipoBBS, ModoBBS, "Iniciar"},  {TipoFax, ModoManual, "Iniciar"}, {TipoVoz, ModoManual, "Marcar"},
        {TipoPeriodo, ModoManual, ""},
    };
    // Only the type and mode change between cases: voice dials, dial-up connects outside manual
    // mode, and the period row gets no caption.
    for (const auto &c : casos) {
        m.ctx.ConexionActual.TipoConexion = c.tipo;
        m.control.Modo(c.modo);
        EXPECT_EQ(m.control.CaptionInicio(), c.caption) << int(c.tipo) << " " << int(c.modo);
        EXPECT_EQ(m.sup.captionInicio, c.caption);
    }
}

TEST_F(Control, CambiaModoSigueAlTipoDeLaConexion)
{
    Prepara(TipoRAS, "0");
    const struct {
        std::uint8_t tipo;
        bool hayPuerto;
        std::uint8_t modo;
        bool botonATR, botonBBS;
    } casos[] = {
        {TipoRAS, true, ModoATR, true, true},  {TipoBBS, true, ModoBBS, false, true},
        {TipoBBS, false, ModoManual, false, false}, {TipoVoz, true, ModoManual, false, false},
        {TipoFax, true, ModoManual, false, false},
    };
    // Clearing the mode buttons each time shows that CambiaModo itself re-enables the ones the
    // type allows.
    for (const auto &c : casos) {
        m.ctx.PuertoLegible = c.hayPuerto;
        m.sup.modoHabilitado = {false, false, false};
        m.ctx.ConexionActual.TipoConexion = c.tipo;
        m.control.CambiaModo();
        EXPECT_EQ(m.control.Modo(), c.modo) << int(c.tipo);
        EXPECT_EQ(m.sup.modoPulsado, c.modo) << int(c.tipo);
        EXPECT_EQ(m.sup.modoHabilitado[ModoATR], c.botonATR) << int(c.tipo);
        EXPECT_EQ(m.sup.modoHabilitado[ModoBBS], c.botonBBS) << int(c.tipo);
        // In BBS mode the carrier starts and stops calls: the button is off.
        EXPECT_EQ(m.sup.inicioHabilitado, c.modo != ModoBBS) << int(c.tipo);
    }
}

TEST(ControlSinATR, UnaConexionDeAccesoTelefonicoSinAccesoTelefonicoVaEnModoManual)
{
    MotorPrueba m;
    {
        // The unknown backend only needs to be in place while Arranca runs; the choice made then
        // stays after the variable is restored.
        const prueba::VariableEntorno ras{"TELVIMAR_RAS", "desconocido"};
        m.Tarifa("Normal");
        m.NuevaConexion("Linea", TipoRAS, "Normal");
        m.Arranca();
    }
    m.control.CambiaModo();
    EXPECT_EQ(m.control.Modo(), ModoManual);
    m.control.ActualizaListaConexiones();
    ASSERT_EQ(m.sup.filas.conexiones.size(), 1u);
    EXPECT_TRUE(m.sup.filas.conexiones[0].atenuada);
}

TEST_F(Control, ElegirUnaFilaPreparaElBotonDeInicio)
{
    Prepara(TipoRAS, "1");
    const struct {
        FilaLista fila;
        bool habilitado;
        const char *conectar;
    } casos[] = {
        {{"NC", "Nueva Conexión", false}, false, "Crear"},
        {{"Telvim", "Periodo Actual", false}, false, "Crear"},
        {{"RAS0", "Linea", true}, false, "Conectar"},
        {{"RAS0", "Linea", false}, true, "Conectar"},
    };
    // The new-connection row, the totals row and a dimmed row all disable start; the connect
    // button reads "Crear" for the first two.
    for (const auto &c : casos) {
        m.control.CambiaCaptioncmdInicio(c.fila);
        EXPECT_EQ(m.sup.inicioHabilitado, c.habilitado) << c.fila.clave << c.fila.atenuada;
        EXPECT_EQ(m.sup.captionConectar, c.conectar) << c.fila.clave << c.fila.atenuada;
        EXPECT_EQ(m.sup.seleccionado, c.fila.texto);
    }
    EXPECT_FALSE(m.sup.conexionesHabilitadas == false && m.sup.inicioHabilitado);
    m.control.CambiaCaptioncmdInicio(std::nullopt);
    EXPECT_FALSE(m.sup.inicioHabilitado);

    // A key that matches no connection is reported in a dialog.
    m.control.CambiaCaptioncmdInicio(FilaLista{"RAS9", "No existe", false});
    ASSERT_EQ(m.p.dialogos.Mostrados().size(), 1u);
    EXPECT_EQ(m.p.dialogos.Mostrados()[0].texto, "error en CambiaCaptioncmdInicio");
}

TEST_F(Control, UnaLlamadaManualDeCincoSegundosNiSeAdelantaNiSeDescarta)
{
    Prepara(TipoRAS, "0");
    m.sup.sucesos.clear();
    m.control.cmdInicio_Click();
    ASSERT_TRUE(m.ctx.RelojEnMarcha);
    // Not backdated: the call starts at exactly 10:00 on the engine's clock.
    EXPECT_EQ(m.ctx.InicioLlamada, kMiercoles + 10h);
    EXPECT_EQ(m.sup.captionInicio, "Parar");
    // The next-step panel starts at 00:00, and the light shows 2 while a call runs.
    EXPECT_EQ(m.sup.TextoPanel(SuperficiePrincipal::SiguientePaso), "00:00");
    EXPECT_EQ(m.ctx.Control.Semaforo, 2);
    EXPECT_THAT(m.sup.Sucesos("AlConectar"), ::testing::SizeIs(1));
    EXPECT_FALSE(m.sup.menusConfiguracion);
    m.Segundos(5);
    m.control.cmdInicio_Click();
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
    EXPECT_TRUE(m.sup.menusConfiguracion);
    EXPECT_EQ(m.sup.captionInicio, "Iniciar");
    // Five seconds are kept as one call with five seconds of time, unlike the five-second BBS call
    // discarded below.
    EXPECT_EQ(m.Guardada("Linea").NumeroLlamadas, 1);
    EXPECT_EQ(m.Guardada("Linea").TiempoAcumulado, 5);
}

TEST_F(Control, UnaFilaAtenuadaOLaDeTotalesNoEmpiezanNada)
{
    Prepara(TipoRAS, "0");
    for (const FilaLista &fila : {FilaLista{"RAS0", "Linea", true}, FilaLista{"Telvim", "Periodo Actual", false},
                                  FilaLista{"Hoy", "Hoy", false}, FilaLista{"NC", "Nueva Conexión", false}}) {
        m.sup.filaSeleccionada = fila;
        m.control.cmdInicio_Click();
        EXPECT_FALSE(m.ctx.RelojEnMarcha) << fila.clave;
    }
}

// A voice or fax call is neither backdated nor discarded, whatever the mode.
TEST_F(Control, UnaLlamadaDeVozOFaxNiSeAdelantaNiSeDescarta)
{
    for (const std::uint8_t tipo : {TipoVoz, TipoFax}) {
        // Shadows the fixture's engine with a fresh one per type.
        MotorPrueba m;
        m.Tarifa("Normal");
        m.NuevaConexion("Linea", tipo, "Normal");
        m.Arranca();
        // Conectar on a voice or fax connection goes through the voice dialer hook; here that hook
        // starts metering at once.
        m.control.Ganchos().MuestraMarcadorVoz = [&] { m.control.IniciaControlLlamada(); };
        for (const std::uint8_t modo : {ModoATR, ModoBBS}) {
            m.control.Modo(modo);
            m.control.Conectar(m.ctx.ConexionActual);
            ASSERT_TRUE(m.ctx.RelojEnMarcha) << int(tipo);
            EXPECT_EQ(m.ctx.InicioLlamada, m.p.reloj.Ahora()) << int(tipo);
            EXPECT_EQ(m.sup.textoReloj, "00:00:00");
            m.Segundos(5);
            m.control.cmdInicio_Click();
            EXPECT_FALSE(m.ctx.RelojEnMarcha) << int(tipo);
        }
        // One call per mode, so two per type.
        EXPECT_EQ(m.Guardada("Linea").NumeroLlamadas, 2) << int(tipo);
    }
}

class BBS : public Control {
protected:
    // Stored mode 2 is BBS mode, in which the start button stays off.
    void SetUp() override { Prepara(TipoBBS, "2"); }
};

TEST_F(BBS, LaPortadoraEmpiezaYTerminaLaLlamadaEnElTickSiguiente)
{
    EXPECT_FALSE(m.sup.inicioHabilitado) << "the carrier starts and stops calls";
    m.Segundos(3);
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
    m.portadora.portadora = true;
    m.Segundo();
    ASSERT_TRUE(m.ctx.RelojEnMarcha);
    // The call is backdated 15 s from the tick that saw the carrier.
    EXPECT_EQ(m.ctx.InicioLlamada, m.p.reloj.Ahora() - 15s);
    EXPECT_EQ(m.sup.textoReloj, "00:00:15");
    m.Segundos(60);
    m.portadora.portadora = false;
    m.Segundo();
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
    // 76000 ms traced: 15 s backdated, plus 60 s, plus the 1 s tick that sees the carrier drop.
    EXPECT_EQ(m.ctx.DuracionLlamadaMs, 76000);
    EXPECT_EQ(m.Guardada("Linea").NumeroLlamadas, 1);
}

TEST_F(BBS, ElModemEstaEnElDispositivoDeSuPuertoOEnElQueElUsuarioAsigne)
{
    // TELVIMAR_COM2 is given no value, so only the settings decide the device.
    const prueba::VariableEntorno sinAsignar{"TELVIMAR_COM2", nullptr};
    // Unassigned, COM2 maps to /dev/ttyS1. The user's DispositivoCOM2 then wins, and switching to
    // COM1, which has no assignment, gives /dev/ttyS0.
    EXPECT_EQ(DispositivoModem(m.ctx), "/dev/ttyS1");
    m.Ajuste("General", "DispositivoCOM2", "/dev/ttyUSB0");
    m.Ajuste("General", "DispositivoCOM3", "/dev/ttyACM0");
    EXPECT_EQ(DispositivoModem(m.ctx), "/dev/ttyUSB0");
    m.ctx.Configuracion.PuertoCOM = 1;
    EXPECT_EQ(DispositivoModem(m.ctx), "/dev/ttyS0");
}

TEST_F(BBS, SinPuertoLegibleNuncaHayPortadora)
{
    m.ctx.PuertoLegible = false;
    m.portadora.portadora = true;
    m.Segundos(3);
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
}

TEST_F(BBS, SinPuertoLegibleElModoBBSPasaAManual)
{
    m.ctx.PuertoLegible = false;
    m.control.Modo(ModoBBS);
    EXPECT_EQ(m.control.Modo(), ModoManual);
}

TEST_F(BBS, UnaLlamadaCortaQueCuelgaLaPortadoraSeDescarta)
{
    m.portadora.portadora = true;
    m.Segundo();
    // About six seconds of carrier is short enough to be discarded, so the saved count stays 0.
    m.Segundos(5);
    m.portadora.portadora = false;
    m.Segundo();
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
    EXPECT_EQ(m.Guardada("Linea").NumeroLlamadas, 0);
}

TEST_F(BBS, PararAManoConPortadoraPasaAManualYNoSeDescarta)
{
    m.portadora.portadora = true;
    m.Segundo();
    m.Segundos(5);
    // Stopping by hand counts the call even though it is as short as the discarded one, and it
    // switches to manual mode so the carrier no longer drives calls.
    m.control.cmdInicio_Click();
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
    EXPECT_EQ(m.control.Modo(), ModoManual);
    EXPECT_EQ(m.sup.modoPulsado, ModoManual);
    EXPECT_EQ(m.Guardada("Linea").NumeroLlamadas, 1);
    m.Segundos(3);
    EXPECT_FALSE(m.ctx.RelojEnMarcha) << "the carrier still up starts nothing in manual mode";
}

// A discarded call gives back the totals as the call found them, after the roll-over of a
// period that ended when it started: the new period stays.
TEST_F(BBS, UnaLlamadaDescartadaNoDeshaceElCambioDePeriodo)
{
    // One month back, so the call's first tick rolls the period over to the engine's day.
    m.ctx.ConexionActual.PeriodoInicio = Fecha{year{1997} / 12 / 14};
    m.ctx.ConexionActual.NumeroLlamadas = 7;
    m.portadora.portadora = true;
    m.Segundo();
    ASSERT_TRUE(m.ctx.RelojEnMarcha);
    m.Segundos(5);
    m.portadora.portadora = false;
    m.Segundo();
    ASSERT_FALSE(m.ctx.RelojEnMarcha);
    const Conexion linea = m.Guardada("Linea");
    EXPECT_EQ(linea.PeriodoInicio, Fecha(kMiercoles));
    // The discard restores the count as it was after the roll-over, 0, not the 7 set before it.
    EXPECT_EQ(linea.NumeroLlamadas, 0);
    EXPECT_EQ(m.ctx.ConexionActual.PeriodoInicio, Fecha(kMiercoles));
}

// The steps and the cost of a new call are shown at its first tick, also when the last call
// ended on as many steps as this one starts with.
TEST_F(Control, LaLlamadaSiguienteMuestraSusPasosYSuCosteDesdeElPrimerTick)
{
    Prepara(TipoRAS, "0");
    m.control.cmdInicio_Click();
    m.Segundos(5);
    m.control.cmdInicio_Click();
    // A five-second call ends on 2 steps, the same number the next call starts with.
    ASSERT_EQ(m.sup.TextoPanel(SuperficiePrincipal::Pasos), " 2");

    // Doubling the price means the expected cost only matches if the panel is redrawn for the new
    // call rather than kept from the last one.
    m.ctx.Configuracion.PrecioPaso *= 2;
    m.sup.barraFlotante = true;
    m.ctx.Configuracion.MuestraPasos = m.ctx.Configuracion.MuestraCoste = true;
    m.control.cmdInicio_Click();
    m.Segundo();
    // Two steps priced at the doubled rate, formatted as money.
    const std::string coste = TextoDinero(m.ctx, ImporteDePasos(m.ctx, 2));
    EXPECT_EQ(m.sup.TextoPanel(SuperficiePrincipal::Coste), coste);
    EXPECT_EQ(m.sup.panelesBarra["Pasos"], " 2");
    EXPECT_EQ(m.sup.panelesBarra["Coste"], coste);
}

TEST_F(Control, ConActualizarCada30LaListaAvanzaACsaltosYAlCobrarUnPasoAlMomento)
{
    m.Tarifa("Normal", "LAV", {"0;86400;2;100000;0;65280"});
    Prepara(TipoRAS, "0");
    m.control.IniciaControlLlamada();
    m.sup.sucesos.clear();
    // Traced list: updates every 30 s up to 01:30, then at 01:40 and 01:41 when steps are charged,
    // and 30 s later at 02:11; within 140 s the next one, 02:41, is not reached.
    m.Segundos(140);
    EXPECT_EQ(m.sup.Sucesos("Celda Conexion 2"),
              (std::vector<std::string>{"Celda Conexion 2 = 00:00:30", "Celda Conexion 2 = 00:01:00",
                                        "Celda Conexion 2 = 00:01:30", "Celda Conexion 2 = 00:01:40",
                                        "Celda Conexion 2 = 00:01:41", "Celda Conexion 2 = 00:02:11"}));
    // Outside the details view no cells are written.
    m.sup.vistaDetalles = false;
    m.sup.sucesos.clear();
    m.Segundos(60);
    EXPECT_THAT(m.sup.Sucesos("Celda"), IsEmpty()) << "the totals go into the list only in its details view";
}

TEST_F(Control, ElTituloMinimizadoJuntaLasPartesElegidas)
{
    Prepara(TipoRAS, "0");
    Configuracion &cfg = m.ctx.Configuracion;
    m.control.IniciaControlLlamada();
    m.Segundos(5);
    // With no part chosen, the title is empty.
    EXPECT_EQ(TituloMinimizado(m.ctx, m.sup), "");
    cfg.MuestraTiempo = cfg.MuestraSigPaso = cfg.MuestraPasos = cfg.MuestraCoste = cfg.MuestraTarifa =
        cfg.MuestraConexion = true;
    m.Segundo();
    // Parts join with single spaces; the steps keep their padding, hence two spaces before the 2.
    EXPECT_EQ(m.sup.tituloMinimizado, "[00:00:06] [02:54]  2 13,22 Normal Linea");
    cfg.MuestraPasos = cfg.MuestraTarifa = false;
    EXPECT_EQ(TituloMinimizado(m.ctx, m.sup), "[00:00:06] [02:54] 13,22 Linea");
}

TEST_F(Control, LaBarraFlotanteRecibeLosPanelesQueSusAjustesPiden)
{
    Prepara(TipoRAS, "0");
    m.sup.barraFlotante = true;
    m.ctx.Configuracion.MuestraPasos = true;
    m.ctx.Configuracion.MuestraSigPaso = true;
    m.ctx.Configuracion.BarraCerrarAlDesconectar = true;
    m.control.IniciaControlLlamada();
    m.Segundo();
    // Only the panels turned on appear; Coste stays out because MuestraCoste was not set.
    EXPECT_EQ(m.sup.panelesBarra.at("Pasos"), " 2");
    EXPECT_EQ(m.sup.panelesBarra.at("SigPaso"), "02:59");
    EXPECT_FALSE(m.sup.panelesBarra.contains("Coste"));
    m.control.DetenControlLlamada();
    // BarraCerrarAlDesconectar closes the floating bar when the call stops.
    EXPECT_FALSE(m.sup.barraFlotante);
}

// "Hoy" starts again at the first tick of a new day with no call metered, however the clock
// is shown and with call detection off too; a call that runs over midnight leaves it for the
// first tick after it.
TEST_F(Control, HoyEmpiezaDeNuevoAlCambiarDeDiaSinLlamada)
{
    const struct {
        const char *nombre;
        bool colores, relojVisible, llamadaEnMedianoche, sinControl = false;
    } casos[] = {
        {"colores del reloj apagados", false, true, false},
        {"reloj oculto", true, false, false},
        {"colores y reloj a la vista", true, true, false},
        {"llamada que cruza la medianoche", false, true, true},
        {"control de llamadas deshabilitado", false, true, false, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Starts at 23:50, ten minutes before midnight.
        MotorPrueba m(kMiercoles + 23h + 50min);
        m.Tarifa("Normal");
        m.NuevaConexion("Linea", TipoRAS, "Normal");
        m.Ajuste("General", "Modo", "0");
        m.Arranca();
        m.ctx.Configuracion.ColoresRelojSegunTarifa = c.colores;
        m.sup.relojVisible = c.relojVisible;
        m.sup.filaSeleccionada = FilaLista{"RAS0", "Linea", false};
        // A 60-second call, so that Hoy has a cost to clear.
        m.control.cmdInicio_Click();
        m.Segundos(60);
        if (!c.llamadaEnMedianoche)
            m.control.cmdInicio_Click();
        ASSERT_GT(m.ctx.ConexionHoy.Gasto, 0);
        if (c.sinControl) {
            // The clock moves from 23:51:00 to 23:51:20, so the next whole minute is 40 s away;
            // 40005 ms is that plus 5.
            m.p.reloj.Avanza(20s);
            m.control.HabilitarControlLlamadas(false);
            EXPECT_EQ(m.sup.msSiguienteTick, 40005) << "a tick a minute, to see the day change";
        }

        // Twenty minutes carry the clock past midnight to 00:11 of the next day.
        m.Segundos(20 * 60);
        // While a call runs, Hoy keeps its date; the first tick after stopping resets it.
        if (c.llamadaEnMedianoche) {
            EXPECT_EQ(m.Guardada("Hoy").PeriodoInicio, Fecha(kMiercoles)) << "not while the call runs";
            m.control.cmdInicio_Click();
            m.Segundo();
        }
        const Conexion hoy = m.Guardada("Hoy");
        EXPECT_EQ(hoy.PeriodoInicio, Fecha(kMiercoles + days{1}));
        EXPECT_EQ(hoy.Gasto, 0);
        EXPECT_EQ(hoy.NumeroLlamadas, 0);
        EXPECT_EQ(m.ctx.ConexionHoy.Gasto, 0) << "the program's own copy too";
        EXPECT_EQ(m.sup.filas.hoy.llamadas, "0") << "and the list shows it";
    }
}

TEST_F(Control, DeshabilitarElControlParaElTickYHabilitarloApagaElSemaforo)
{
    Prepara(TipoRAS, "0");
    // The light set to 1 survives disabling and is set to 0 on enabling.
    m.control.Semaforo(1);
    m.control.HabilitarControlLlamadas(false);
    EXPECT_FALSE(m.sup.controlHabilitado);
    EXPECT_EQ(m.sup.semaforo, 1);
    m.control.HabilitarControlLlamadas(true);
    EXPECT_TRUE(m.sup.controlHabilitado);
    EXPECT_EQ(m.sup.semaforo, 0);
}

// The simulated network, but its hang-ups are refused, as pppd refuses a user who does not own
// it: the service says why and how to hang up.
class RedQueNoCuelga final : public BackendATR {
public:
    // Returned as the text for kRasComoHacerlo, the only code Cuelga gives.
    static constexpr const char *kMotivo = "Solo root puede colgar la conexión Linea, por ejemplo con\n  sudo poff Linea";

    // Wraps a simulated network on the default folder with the engine's clock, forwarding every
    // call except Cuelga and the text for its code.
    explicit RedQueNoCuelga(const Reloj &reloj) : red_(RedSimulada::CarpetaPorDefecto(), reloj) {}

    std::string Nombre() const override { return red_.Nombre(); }
    std::uint32_t Prepara() override { return red_.Prepara(); }
    const std::string &Detalle() const override { return red_.Detalle(); }
    std::uint32_t EnumeraEntradas(std::size_t capacidad, std::vector<std::string> &nombres) override
    {
        return red_.EnumeraEntradas(capacidad, nombres);
    }
    std::uint32_t EnumeraConexiones(std::size_t capacidad, std::vector<RegistroConexionRAS> &conexiones) override
    {
        return red_.EnumeraConexiones(capacidad, conexiones);
    }
    std::uint32_t LeeEstadoConexion(HandleRAS handle, EstadoConexionRAS &estado) override
    {
        return red_.LeeEstadoConexion(handle, estado);
    }
    std::uint32_t LeeProyeccion(HandleRAS handle, ProyeccionRAS tipo, DatosProyeccionRAS &datos) override
    {
        return red_.LeeProyeccion(handle, tipo, datos);
    }
    std::uint32_t Marca(const ParametrosMarcadoRAS &parametros, bool sincrono, HandleRAS &handle) override
    {
        return red_.Marca(parametros, sincrono, handle);
    }
    // Every hang-up is refused.
    std::uint32_t Cuelga(HandleRAS) override { return kRasComoHacerlo; }
    std::uint32_t LeeParametrosMarcado(ParametrosMarcadoRAS &parametros, bool &devuelta) override
    {
        return red_.LeeParametrosMarcado(parametros, devuelta);
    }
    std::uint32_t GuardaParametrosMarcado(const ParametrosMarcadoRAS &parametros, bool quita) override
    {
        return red_.GuardaParametrosMarcado(parametros, quita);
    }
    std::uint32_t CreaEntrada(void *propietaria) override { return red_.CreaEntrada(propietaria); }
    std::uint32_t EditaEntrada(void *propietaria, const std::string &entrada) override
    {
        return red_.EditaEntrada(propietaria, entrada);
    }
    // Only the refusal code gets this text; any other code is passed on.
    std::uint32_t TextoError(std::uint32_t codigo, std::string &texto) override
    {
        if (codigo != kRasComoHacerlo)
            return red_.TextoError(codigo, texto);
        texto = kMotivo;
        return kRasCorrecto;
    }

private:
    RedSimulada red_;
};

// Desconectar on a line the service will not hang up: the user reads why, and the call, whose
// line is still up, goes on being metered.
TEST_F(Control, UnCuelgueRechazadoSeExplicaYLaLlamadaSigueMidiendose)
{
    // Installed before Prepara, so the engine's monitor uses it from the start.
    m.monitor.UsaBackend(std::make_unique<RedQueNoCuelga>(m.p.reloj));
    Prepara(TipoRAS, "1");
    m.MarcaOtroPrograma("Linea");
    // Ticks up to 60 times until the monitor sees the line connected.
    for (int s = 0; s < 60 && m.monitor.EstadoRAS() != kRasEstadoConectado; ++s)
        m.Segundo();
    ASSERT_EQ(m.monitor.EstadoRAS(), kRasEstadoConectado);
    ASSERT_TRUE(m.ctx.RelojEnMarcha);

    m.control.cmdInicio_Click();
    ASSERT_EQ(m.p.dialogos.Mostrados().size(), 1u);
    const Mensaje &aviso = m.p.dialogos.Mostrados().front();
    // The body is the text TextoError gave for the refusal.
    EXPECT_EQ(aviso.texto, RedQueNoCuelga::kMotivo);
    EXPECT_EQ(aviso.titulo, "Error: 750");
    EXPECT_EQ(aviso.icono, Icono::Error);
    m.Segundos(5);
    // After the refused hang-up the clock keeps running.
    EXPECT_TRUE(m.ctx.RelojEnMarcha) << "the line is still up";
}

} // namespace
