/*
 * Tests that run a dial-up call through MotorPrueba, whose simulated seconds drive the main window
 * frmPrincipal. The window shows the call in its floating bar, its start button and a recording
 * notification area. The fixture starts the engine with chosen display settings, then selects the
 * connection "Linea". Afterwards the tests read back what the window, bar and tooltip show.
 */
#include "apoyo/motor_prueba.h"
#include "control/informacion.h"
#include "ui/escritorio.h"
#include "ui/etiquetareloj.h"
#include "ui/imagenes.h"
#include "ui/vistaconexiones.h"
#include "util/cadenas.h"

#include <QAbstractItemView>
#include <QPushButton>

#include <array>
#include <initializer_list>
#include <utility>

namespace telvimar {
namespace {

using prueba::AreaGrabadora;
using prueba::MotorPrueba;

// A fixed local start at 10:00, so every clock and countdown text below is predictable.
constexpr auto kInicio = std::chrono::local_days{std::chrono::year{1998} / 1 / 14} + std::chrono::hours{10};

// A dial-up call metered by the real engine into the program's main window, its floating bar
// and its notification icon.
class LlamadaEnEscritorio : public ::testing::Test {
protected:
    // Members are built in declaration order. First area, then the window, which takes ownership
    // of it, then the engine, which gets the window's address. Destruction runs in reverse, so the
    // engine goes before the window.
    LlamadaEnEscritorio() : area(new AreaGrabadora), ventana{std::unique_ptr<AreaNotificacion>(area)}, m(kInicio, &ventana)
    {
        ventana.UsaConfiguracion(m.ctx.Configuracion);
    }

    // Starts with these values of the key Pantalla, the connection "Linea" selected.
    void Arranca(std::initializer_list<std::pair<const char *, const char *>> pantalla)
    {
        m.Tarifa("Normal");
        m.NuevaConexion("Linea", TipoRAS, "Normal");
        m.Ajuste("General", "Modo", "1");
        for (const auto &[nombre, valor] : pantalla)
            m.Ajuste("Pantalla", nombre, valor);
        m.Arranca();
        ventana.PonAlConectar(m.ctx.Configuracion.AlConectar);
        ventana.SeleccionaItem("Linea");
        ventana.show();
        // A fatal assertion here only leaves this helper, so the calling test keeps going.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    }

    void Minimiza() { prueba::Minimiza(ventana); }

    void Pulsa(const QString &fila)
    {
        auto *lista = ventana.findChild<VistaConexiones *>("livConexiones");
        const QModelIndex indice = lista->BuscaTexto(fila);
        ASSERT_TRUE(indice.isValid()) << fila.toStdString();
        QAbstractItemView *vista = lista->VistaActiva();
        // The row is scrolled into view first, because the visualRect of a row outside the
        // viewport would send the click elsewhere.
        vista->scrollTo(indice);
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(indice).center());
    }

    QString PanelBarra(const char *clave) const
    {
        // When the bar is closed this returns a placeholder instead of dereferencing null, so the
        // comparison fails with readable text.
        return ventana.Barra() ? ventana.Barra()->TextoPanel(clave) : QStringLiteral("<sin barra>");
    }
    QImage Bola() const { return ventana.Barra()->findChild<QLabel *>("Bola")->pixmap().toImage(); }
    // The reference ball for a state, drawn at 16 by 16 pixels so it can be compared pixel by
    // pixel with Bola().
    static QImage Bola(int estado) { return imagenes::Bola(estado).pixmap(16, 16).toImage(); }

    AreaGrabadora *area;  // owned by the window
    frmPrincipal ventana;
    MotorPrueba m;
};

TEST_F(LlamadaEnEscritorio, LaBarraSigueALaLlamada)
{
    Arranca({{"BarraFlotanteAlMinimizar", "-1"}, {"MuestraSigPaso", "-1"}, {"MuestraPasos", "-1"},
             {"MuestraCoste", "-1"}, {"MuestraConexion", "-1"}, {"AlConectar", "3"}});
    Minimiza();
    ASSERT_NE(ventana.Barra(), nullptr);
    const frmBarraFlotante &barra = *ventana.Barra();

    const HandleRAS linea = m.MarcaOtroPrograma("Linea");  // 10:00:00
    m.Segundos(3);  // authenticating: the call is metered, backdated by the negotiation time
    ASSERT_TRUE(m.ctx.RelojEnMarcha);
    EXPECT_EQ(PanelBarra("Conexion"), "Linea");
    EXPECT_EQ(Bola(), Bola(1));
    // Three seconds in, the clock already reads 15, because the backdating adds 12 seconds. That
    // gives 2 steps, with 02:45 left until 180.
    EXPECT_EQ(barra.Reloj()->text(), "00:00:15");
    EXPECT_EQ(PanelBarra("Pasos"), " 2");
    EXPECT_EQ(PanelBarra("SigPaso"), "02:45");
    EXPECT_EQ(PanelBarra("Coste"), QString::fromStdString(ventana.TextoPanel(SuperficiePrincipal::Coste)));
    // The bar sizes itself to its clock plus its status panel plus 8 pixels.
    EXPECT_EQ(barra.width(), barra.Reloj()->width() + barra.findChild<QWidget *>("pnlStatus")->width() + 8);

    m.Segundos(3);  // connected
    EXPECT_EQ(Bola(), Bola(2));
    m.Segundos(164);  // the first step after the initial ones, shown on the tick after it
    EXPECT_EQ(PanelBarra("Pasos"), " 3");
    // 170 real seconds plus the 12 backdated make 182 = 00:03:02. The third step began at 180 and
    // the next one is at 360, so 178 s, or 02:58, remain.
    EXPECT_EQ(barra.Reloj()->text(), "00:03:02");
    EXPECT_EQ(PanelBarra("SigPaso"), "02:58");
    EXPECT_EQ(PanelBarra("Coste"), QString::fromStdString(ventana.TextoPanel(SuperficiePrincipal::Coste)));
    EXPECT_NE(PanelBarra("Coste").trimmed(), "");
    // While minimized with the floating bar on, the main window stays hidden during the call.
    EXPECT_FALSE(ventana.isVisible());

    m.CortaLinea(linea);
    m.Segundo();
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
    ASSERT_NE(ventana.Barra(), nullptr) << "BarraCerrarAlDesconectar is off";
    EXPECT_EQ(Bola(), Bola(0));
    // After hang-up the bar's clock shows the same text as the main window's clock.
    EXPECT_EQ(barra.Reloj()->text(), QString::fromStdString(ventana.TextoReloj()));
}

TEST_F(LlamadaEnEscritorio, AlColgarLaBarraSeCierraSiLoPideElAjuste)
{
    struct Caso {
        const char *descripcion;
        bool icono;
        bool ventanaVisible;
    };
    Arranca({{"BarraFlotanteAlMinimizar", "-1"}, {"BarraCerrarAlDesconectar", "-1"}, {"AlConectar", "3"}});
    // Both cases show, minimize, call and hang up on the same window. The icon setting is
    // therefore set for each case and turned off at the end of it.
    for (const Caso &caso : {Caso{"the window comes back", false, true},
                             Caso{"with the icon only the icon remains", true, false}}) {
        ventana.PonConMiniIcono(caso.icono);
        ventana.show();
        Minimiza();
        ASSERT_NE(ventana.Barra(), nullptr) << caso.descripcion;
        const HandleRAS linea = m.MarcaOtroPrograma("Linea");
        m.Segundos(10);
        ASSERT_TRUE(m.ctx.RelojEnMarcha) << caso.descripcion;
        m.CortaLinea(linea);
        m.Segundo();
        EXPECT_EQ(ventana.Barra(), nullptr) << caso.descripcion;
        EXPECT_EQ(ventana.isVisible(), caso.ventanaVisible) << caso.descripcion;
        EXPECT_EQ(area->visible, caso.icono) << caso.descripcion;
        ventana.PonConMiniIcono(false);
    }
}

TEST_F(LlamadaEnEscritorio, ConsejoDelIconoParaCadaCombinacionDeAjustes)
{
    Arranca({});
    ventana.PonConMiniIcono(true);
    m.MarcaOtroPrograma("Linea");
    // The metered clock stands at 18 s (6 real plus 12 backdated), so 180 - 18 = 162 s, or 02:42,
    // remain to the next step.
    m.Segundos(6);  // 10:00:06, three seconds into the metered call
    ASSERT_TRUE(m.ctx.RelojEnMarcha);
    EXPECT_EQ(area->consejo, "Telvimar") << "nothing chosen: the tooltip keeps its text";
    EXPECT_EQ(area->imagen, ImagenIcono::Semaforo2);

    using MuestraDe = bool Configuracion::*;
    const std::array<std::pair<MuestraDe, std::string>, 6> partes{{
        {&Configuracion::MuestraTiempo, "[00:00:18]"},
        {&Configuracion::MuestraSigPaso, "[02:42]"},
        {&Configuracion::MuestraPasos, " 2"},
        {&Configuracion::MuestraCoste, QuitaEspacios(ventana.TextoPanel(SuperficiePrincipal::Coste))},
        {&Configuracion::MuestraTarifa, "Normal"},
        {&Configuracion::MuestraConexion, "Linea"},
    }};
    ASSERT_FALSE(partes[3].second.empty());
    Configuracion &cfg = m.ctx.Configuracion;
    // The values 1 to 63 cover every nonempty subset of the six parts, with bit i turning part i
    // on. For example, 5 turns on bits 0 and 2 and expects "[00:00:18]  2". The two spaces appear
    // because the step count carries its own leading space.
    for (unsigned elegidos = 1; elegidos < 64; ++elegidos) {
        std::string esperado;
        for (std::size_t i = 0; i < partes.size(); ++i) {
            const bool muestra = elegidos & (1u << i);
            cfg.*partes[i].first = muestra;
            if (muestra)
                esperado += (esperado.empty() ? "" : " ") + partes[i].second;
        }
        // What the tick does after each second.
        ActualizaInformacion(m.ctx, ventana, false);
        EXPECT_EQ(area->consejo, esperado) << "combination " << elegidos;
        // The icon's title must match the tooltip's joined text for every combination.
        EXPECT_EQ(ventana.TituloEnMiniIcono(), esperado) << "combination " << elegidos;
    }

    // The next second brings the next clock and countdown into the tooltip.
    m.Segundo();
    // The loop ends on 63 with all parts on. One more second moves the clock to 19 and the
    // countdown to 02:41.
    EXPECT_EQ(area->consejo, "[00:00:19] [02:41]  2 " + partes[3].second + " Normal Linea");
}

// The start button stops the call in progress whatever row is chosen: "Hoy" when the call was
// detected, or the call's own row still dimmed from before its entry existed. Once the call is
// over it follows the call's row again.
TEST_F(LlamadaEnEscritorio, ElBotonDeInicioDetieneLaLlamadaSeaCualSeaLaFilaElegida)
{
    Arranca({});
    auto *inicio = ventana.findChild<QPushButton *>("cmdInicio");
    // Sets the button for the selected row "Linea", which has no entry yet.
    m.control.CambiaCaptioncmdInicio(ventana.FilaSeleccionada());
    ASSERT_TRUE(ventana.FilaSeleccionada()->atenuada) << "no entry of that name yet";
    EXPECT_FALSE(inicio->isEnabled());
    Pulsa(QStringLiteral("Hoy"));
    EXPECT_FALSE(inicio->isEnabled());

    const HandleRAS h = m.MarcaOtroPrograma("Linea");
    m.Segundos(3);
    ASSERT_TRUE(m.ctx.RelojEnMarcha);
    EXPECT_EQ(inicio->text(), "Desconectar");
    EXPECT_TRUE(inicio->isEnabled());
    // Each of these rows keeps the button enabled while the call runs.
    for (const char *fila : {"Hoy", "Periodo Actual", "Nueva Conexión", "Linea"}) {
        Pulsa(QString::fromUtf8(fila));
        EXPECT_TRUE(inicio->isEnabled()) << fila;
    }

    m.CortaLinea(h);
    m.Segundo();
    ASSERT_FALSE(m.ctx.RelojEnMarcha);
    EXPECT_EQ(inicio->text(), "Conectar");
    EXPECT_TRUE(inicio->isEnabled()) << "the call's row, its entry there now";
}

} // namespace
} // namespace telvimar
