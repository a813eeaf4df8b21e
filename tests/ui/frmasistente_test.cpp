/*
 * Tests the new-connection wizard frmAsistente over RedPrueba's test network: which pages and
 * controls it offers for each kind, what it writes to the settings and log folder when finished,
 * how it refuses names, how it waits for a new network entry, how its file button uses
 * DialogosComunes, and how first-run start-up shows it modally. The fixture creates two tariffs,
 * points the log folder into the test's temporary directory and readies the RAS monitor; helpers
 * click through pages by control object name, so the name page is reached with HastaDatos before
 * anything is typed.
 */
#include "control/opciones.h"
#include "ui/frmAsistente.h"

#include "apoyo/contexto_prueba.h"
#include "config/configuracion.h"
#include "dialup/monitorras.h"
#include "dialup/red_prueba.h"
#include "metering/tarifas.h"
#include "records/conexiones.h"
#include "ui/dialogos_comunes.h"
#include "util/textos.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace telvimar {
namespace {

using prueba::ContextoPrueba;

class Asistente : public prueba::RedPrueba {
protected:
    Asistente()
    {
        // Both tariffs exist so cboTarifa has choices; the dial-up case expects "Infovía"
        // preselected.
        EXPECT_TRUE(CreaTarifa(ctx, "Punta"));
        EXPECT_TRUE(CreaTarifa(ctx, "Infovía"));
        // The trailing "/" matters because Logs() is joined directly with file names such as
        // "Internet.LOG".
        ctx.Configuracion.LogsDir = (dir.Ruta() / "Logs").string() + "/";
        ctx.PuertoLegible = true;
        // The check must pass and the engine be created before any wizard is built for the dial-up
        // option to be offered; the test using a bare MonitorRAS shows it disabled.
        EXPECT_TRUE(monitor.CompruebaATR(""));
        monitor.CreaMotorRAS();
    }

    template <class T>
    static T *Control(const frmAsistente &w, const char *nombre)
    {
        T *control = w.findChild<T *>(nombre);
        EXPECT_NE(control, nullptr) << nombre;
        return control;
    }
    static void Siguiente(frmAsistente &w) { Control<QPushButton>(w, "cmdSiguiente")->click(); }
    static QString Texto(const frmAsistente &w, const char *nombre) { return Control<QLineEdit>(w, nombre)->text(); }
    // From the welcome page to the name page with that kind chosen.
    static void HastaDatos(frmAsistente &w, std::uint8_t tipo)
    {
        Siguiente(w);
        // Radio buttons are named by the numeric kind: the no-network test finds TipoVoz as
        // optTipoConexion6.
        Control<QRadioButton>(w, ("optTipoConexion" + std::to_string(tipo)).c_str())->click();
        Siguiente(w);
        ASSERT_EQ(w.Pagina(), 2);
    }
    std::string Logs() const { return ctx.Configuracion.LogsDir; }

    // The context's clock starts at kInicioMs, converted to whole seconds.
    ContextoPrueba p{FechaHora{std::chrono::seconds{prueba::kInicioMs / 1000}}};
    Contexto &ctx = p.ctx;
    // Declared after `p`, so p.dialogos exists when the monitor is built.
    MonitorRAS monitor{reloj, p.dialogos};
};

TEST_F(Asistente, CreaUnaConexionDeAccesoTelefonicoDeUnaEntradaDeLaRed)
{
    // With two entries the first listed is preselected.
    Nueva("Internet");
    Nueva("Trabajo");
    frmAsistente w(ctx, monitor);
    EXPECT_EQ(w.windowTitle(), "Asistente para nueva Conexión ");
    EXPECT_FALSE(Control<QPushButton>(w, "cmdAtras")->isEnabled());
    HastaDatos(w, TipoRAS);
    auto *entradas = Control<QComboBox>(w, "cboConexionesRAS");
    EXPECT_EQ(entradas->count(), 2);
    EXPECT_EQ(entradas->currentText(), "Internet");
    EXPECT_EQ(Control<QComboBox>(w, "cboTarifa")->currentText(), "Infovía");
    EXPECT_TRUE(Control<QLineEdit>(w, "txtNombre")->isHidden());

    Siguiente(w);
    ASSERT_EQ(w.Pagina(), 3);
    EXPECT_EQ(w.windowTitle(), "Asistente para nueva Conexión Internet");
    EXPECT_EQ(Control<QPushButton>(w, "cmdSiguiente")->text(), "&Finalizar");
    EXPECT_EQ(Texto(w, "txtFicheroLog").toStdString(), Logs() + "Internet.LOG");
    EXPECT_EQ(Texto(w, "txtNumeroPeriodos"), "2");
    EXPECT_EQ(Control<QComboBox>(w, "cboPeriodoDuracion")->currentText(), "Mes");

    Siguiente(w);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Finishing writes "Internet000.LOG", not the "Internet.LOG" shown on page 3, and creates it
    // with 9 × 81 = 729 bytes.
    const std::string primero = Logs() + "Internet000.LOG";
    EXPECT_EQ(p.Lee("Conexiones\\Internet", "TipoConexion"), "4");
    EXPECT_EQ(p.Lee("Conexiones\\Internet", "Tarifa"), "Infovía");
    EXPECT_EQ(p.Lee("Conexiones\\Internet", "FicheroLog"), primero);
    EXPECT_EQ(std::filesystem::file_size(primero), 9u * 81u);
    EXPECT_EQ(ctx.ConexionActual.Nombre, "Internet");
    EXPECT_TRUE(p.dialogos.Mostrados().empty());
}

TEST_F(Asistente, AbiertoParaUnaEntradaLaTraeElegida)
{
    Nueva("Internet");
    Nueva("Trabajo");
    // The fourth argument preselects that entry on the name page.
    frmAsistente w(ctx, monitor, {}, "Trabajo");
    HastaDatos(w, TipoRAS);
    EXPECT_EQ(Control<QComboBox>(w, "cboConexionesRAS")->currentText(), "Trabajo");
}

TEST_F(Asistente, UnaConexionDeVozConSuNumeroYSinArchivoDeLlamadas)
{
    frmAsistente w(ctx, monitor);
    HastaDatos(w, TipoVoz);
    EXPECT_TRUE(Control<QComboBox>(w, "cboConexionesRAS")->isHidden());
    // Spaces around the name and number are trimmed before saving.
    Control<QLineEdit>(w, "txtNombre")->setText("  Casa ");
    Control<QLineEdit>(w, "txtNumeroTelefono")->setText(" 912345678 ");
    Control<QComboBox>(w, "cboTarifa")->setCurrentText("Punta");
    Siguiente(w);
    ASSERT_EQ(w.Pagina(), 3);
    EXPECT_EQ(Texto(w, "txtFicheroLog").toStdString(), Logs() + "Casa.LOG");
    // An empty log path stores "" and the log folder is never created.
    Control<QLineEdit>(w, "txtFicheroLog")->clear();
    Siguiente(w);

    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(p.Lee("Conexiones\\Casa", "TipoConexion"), "6");
    EXPECT_EQ(p.Lee("Conexiones\\Casa", "NumeroTelefono"), "912345678");
    EXPECT_EQ(p.Lee("Conexiones\\Casa", "Tarifa"), "Punta");
    EXPECT_EQ(p.Lee("Conexiones\\Casa", "FicheroLog"), "");
    EXPECT_FALSE(std::filesystem::exists(Logs()));
}

// A name in use, or none at all: the user is told and stays on the name page, and nothing
// is written.
TEST_F(Asistente, UnNombreUsadoOVacioNoPasaDeLaPaginaDelNombre)
{
    ASSERT_TRUE(CrearConexion(ctx, "Casa", TipoVoz));
    const int antes = NumeroConexiones(ctx);
    struct Caso {
        const char *nombre;
        std::string mensaje;
    };
    // Names are keys of the hive, where capital letters do not count.
    const Caso casos[] = {{"Casa", CargaTexto(782)}, {"CASA", CargaTexto(782)}, {"   ", "Escriba el nombre de la Conexión."}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A fresh wizard per case starts at the welcome page.
        frmAsistente w(ctx, monitor);
        HastaDatos(w, TipoFax);
        Control<QLineEdit>(w, "txtNombre")->setText(caso.nombre);
        const std::size_t mostrados = p.dialogos.Mostrados().size();
        Siguiente(w);
        EXPECT_EQ(w.Pagina(), 2);
        ASSERT_EQ(p.dialogos.Mostrados().size(), mostrados + 1);
        EXPECT_EQ(p.dialogos.Mostrados().back().texto, caso.mensaje);
        EXPECT_EQ(NumeroConexiones(ctx), antes);
        EXPECT_EQ(p.Lee("Conexiones", "TipoConexion"), "<falta>");
    }
}

// With no entries the user gets message 783 and Next is disabled; cmdNuevaRAS calls the service
// with a non-null owner, after which the list shows the new entry and Next is enabled.
TEST_F(Asistente, SinEntradasSiguienteEsperaAQueNuevoCreeUna)
{
    bool pedida = false;
    ServiciosAsistente servicios;
    servicios.NuevaEntradaRAS = [&](QWidget *dueno) {
        pedida = dueno != nullptr;
        Nueva("Nueva red");
    };
    frmAsistente w(ctx, monitor, servicios);
    HastaDatos(w, TipoRAS);
    ASSERT_EQ(p.dialogos.Mostrados().size(), 1u);
    EXPECT_EQ(p.dialogos.Mostrados()[0].texto, CargaTexto(783));
    EXPECT_EQ(p.dialogos.Mostrados()[0].icono, Icono::Informacion);
    EXPECT_FALSE(Control<QPushButton>(w, "cmdSiguiente")->isEnabled());

    Control<QPushButton>(w, "cmdNuevaRAS")->click();
    EXPECT_TRUE(pedida);
    EXPECT_EQ(Control<QComboBox>(w, "cboConexionesRAS")->currentText(), "Nueva red");
    EXPECT_TRUE(Control<QPushButton>(w, "cmdSiguiente")->isEnabled());
}

TEST_F(Asistente, SinAccesoTelefonicoNiPuertoSoloQuedanVozYFax)
{
    // This monitor has neither the check nor the engine, and the port is unreadable, so options 4
    // and 5 are disabled, option 5 shows the reason as its tooltip, and voice is checked.
    MonitorRAS sinRed(reloj, p.dialogos);
    ctx.PuertoLegible = false;
    ctx.MotivoPuertoIlegible = "el puerto no se puede leer";
    frmAsistente w(ctx, sinRed);
    EXPECT_FALSE(Control<QRadioButton>(w, "optTipoConexion4")->isEnabled());
    EXPECT_FALSE(Control<QRadioButton>(w, "optTipoConexion5")->isEnabled());
    EXPECT_EQ(Control<QRadioButton>(w, "optTipoConexion5")->toolTip(), "el puerto no se puede leer") << "it says why";
    EXPECT_TRUE(Control<QRadioButton>(w, "optTipoConexion6")->isChecked());
    EXPECT_EQ(w.TipoConexion(), TipoVoz);
}

// A file dialog that answers with a path, or cancels.
class ArchivoElegido final : public DialogosComunes {
public:
    // Notes the starting path; `respuesta` is nullopt until set, which stands for a cancel.
    std::optional<std::string> AbreArchivo(QWidget *, const std::string &inicial,
                                           const std::vector<FiltroArchivo> &) override
    {
        abiertoEn = inicial;
        return respuesta;
    }
    std::optional<QColor> EligeColor(QWidget *, const QColor &, std::array<QColor, 16> &) override { return {}; }
    std::optional<QFont> EligeFuente(QWidget *, const QFont &) override { return {}; }
    bool ConfiguraImpresora(QWidget *, QPrinter &) override { return false; }
    bool EligeImpresion(QWidget *, QPrinter &, int) override { return false; }
    QStringList Impresoras() override { return {}; }

    std::optional<std::string> respuesta;
    std::string abiertoEn;
};

TEST_F(Asistente, ElBotonDelArchivoAbreElDialogoEnLaRutaYSoloCambiaSiSeEligeUna)
{
    ArchivoElegido dialogo;
    // ServiciosComunes routes the wizard's file dialog to this fake.
    frmAsistente w(ctx, monitor, ServiciosComunes(p.reloj, dialogo));
    HastaDatos(w, TipoVoz);
    Control<QLineEdit>(w, "txtNombre")->setText("Casa");
    Siguiente(w);
    ASSERT_EQ(w.Pagina(), 3);
    auto *boton = Control<QPushButton>(w, "cmdFicheroLog");
    ASSERT_TRUE(boton->isEnabled());
    boton->click();
    // The first click is cancelled: the dialog opened on the current path and the field keeps it.
    EXPECT_EQ(dialogo.abiertoEn, Logs() + "Casa.LOG");
    EXPECT_EQ(Texto(w, "txtFicheroLog").toStdString(), Logs() + "Casa.LOG");
    dialogo.respuesta = "/otra/carpeta/Casa.log";
    boton->click();
    EXPECT_EQ(Texto(w, "txtFicheroLog"), "/otra/carpeta/Casa.log");
}

// Runs `accion` on the wizard once it is shown modally.
void AlAbrirse(std::function<void(frmAsistente &)> accion)
{
    // While the wizard is not yet the active modal the timer queues itself again, moving `accion`
    // along, which is why the lambda is mutable.
    QTimer::singleShot(0, [accion = std::move(accion)]() mutable {
        auto *w = qobject_cast<frmAsistente *>(QApplication::activeModalWidget());
        if (!w) {
            AlAbrirse(std::move(accion));
            return;
        }
        accion(*w);
    });
}

// The first start: cancelling the wizard ends the program and the next start shows it again;
// finishing it lets start-up go on with the new connection current.
TEST_F(Asistente, PrimeraEjecucionEnAmbosSentidos)
{
    // Each start builds its own Contexto over the same registry and clock with fresh scripted
    // dialogs, installs the first-run wizard, and runs CargarOpciones; it returns whether start-up
    // goes on and the current connection name, and reports FinSolicitado through `fin`.
    const auto arranca = [&](std::function<void(frmAsistente &)> accion, bool &fin) {
        DialogosGuionados dialogos;
        Contexto otro(p.registro(), p.reloj, dialogos);
        otro.AsistentePrimeraEjecucion = AsistentePrimeraEjecucion(otro, monitor, {});
        bool visto = false;
        AlAbrirse([&](frmAsistente &w) {
            visto = true;
            accion(w);
        });
        const bool sigue = CargarOpciones(otro, {});
        EXPECT_TRUE(visto);
        fin = otro.FinSolicitado;
        return std::make_pair(sigue, otro.ConexionActual.Nombre);
    };
    // The log folder is written to the registry so the other context picks it up on loading.
    p.Escribe("General", "LogsDir", Logs());
    const auto cancela = [](frmAsistente &w) { Control<QPushButton>(w, "cmdCancelar")->click(); };
    // Cancelling twice proves the wizard appears again on each start and each time asks the
    // program to end.
    for (int arranque = 1; arranque <= 2; ++arranque) {
        bool fin = false;
        EXPECT_FALSE(arranca(cancela, fin).first) << arranque;
        EXPECT_TRUE(fin);
    }
    // Starting from true makes the expectation on false depend on the assignment inside `arranca`.
    bool fin = true;
    const auto [sigue, actual] = arranca(
        [](frmAsistente &w) {
            HastaDatos(w, TipoVoz);
            Control<QLineEdit>(w, "txtNombre")->setText("Tablón");
            // The first click leaves the name page for page 3 and the second finishes.
            Siguiente(w);
            Siguiente(w);
        },
        fin);
    EXPECT_TRUE(sigue);
    EXPECT_FALSE(fin);
    EXPECT_EQ(actual, "Tablón");
}

} // namespace
} // namespace telvimar
