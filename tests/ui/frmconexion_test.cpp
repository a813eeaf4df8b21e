/*
 * Exercises the connection properties dialog on a record called Casa that the fixture stores in
 * the test context, checking how each box is loaded, validated, written into ctx.ConexionEdicion
 * and saved. The services the dialog calls for picking a date or file, viewing and editing are
 * lambdas that return fixture fields and record their calls, so tests set those fields before
 * acting. Edits reach ctx.ConexionEdicion while the dialog is open; accept saves the record and
 * reject puts ctx.ConexionEdicion back as it was opened. Abre runs a test inside the real modal
 * loop for checks needing focus and key events.
 */
#include "ui/frmConexion.h"

#include "apoyo/contexto_prueba.h"
#include "config/configuracion.h"
#include "metering/tarifas.h"
#include "records/conexiones.h"
#include "util/textos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace telvimar {
namespace {

using namespace std::chrono;
using prueba::ContextoPrueba;
using prueba::DirectorioTemporal;
using ::testing::ElementsAre;
using ::testing::SizeIs;

// Creates two tariffs and the Casa connection, saves a full record for it and makes that record
// the one being edited.
class Propiedades : public ::testing::Test {
protected:
    Propiedades()
    {
        EXPECT_TRUE(CreaTarifa(ctx, "Punta"));
        EXPECT_TRUE(CreaTarifa(ctx, "Infovía"));
        EXPECT_TRUE(CrearConexion(ctx, "Casa", TipoVoz));
        registro.Nombre = "Casa";
        registro.TipoConexion = TipoVoz;
        registro.NombreTarifa = "Punta";
        registro.NumeroTelefono = "900123456";
        // 3725 seconds is 1 h 2 min 5 s, shown as 01:02:05.
        registro.TiempoAcumulado = 3725;
        registro.NumeroLlamadas = 1234;
        registro.Gasto = 34.5f;
        registro.FicheroLog = (carpeta / "Casa000.LOG").string();
        registro.PeriodoDuracion = PeriodoMes;
        registro.NumeroPeriodos = 2;
        registro.PeriodoInicio = local_days{year{1998} / 1 / 1};
        registro.UltimaConexion = local_days{year{1998} / 1 / 13} + hours{21} + minutes{5};
        EXPECT_TRUE(GuardarConexion(ctx, registro));
        ctx.ConexionEdicion = registro;
        // Each service reads its fixture field through this at call time, so a test may change the
        // field after building the dialog.
        servicios.EligeFecha = [this](QWidget *, Fecha) { return fechaElegida; };
        servicios.ElegirArchivo = [this](QWidget *, const std::string &) { return archivoElegido; };
        servicios.VerArchivo = [this](QWidget *, const std::string &ruta) {
            rutasVistas.push_back(ruta);
            return totalesVisor;
        };
        servicios.EditaArchivo = [this](const std::string &ruta) { editados.push_back(ruta); };
    }

    // Reads Casa back from storage, to tell what was really saved from what only changed in the
    // context.
    Conexion Guardada()
    {
        Conexion leida;
        EXPECT_TRUE(LeerConexion(ctx, "Casa", leida));
        return leida;
    }
    std::vector<std::string> Mensajes() const
    {
        std::vector<std::string> textos;
        // Keeps only the text of each message shown through the test context's dialogs.
        for (const Mensaje &m : p.dialogos.Mostrados())
            textos.push_back(m.texto);
        return textos;
    }
    static void Escribe(frmConexion &w, const char *caja, const QString &texto) { w.Caja(caja)->setText(texto); }

    // Opens the dialog on `registro` as the main window does and runs `usuario` in it while it is
    // shown and active; the dialog is closed afterwards if the user left it open.
    bool Abre(Conexion &conexion, const std::function<void(frmConexion &)> &usuario)
    {
        // The single-shot timer fires once PropiedadesConexion has entered the dialog's modal
        // loop, so the dialog is found as the active modal widget; the captured references stay
        // valid because that call does not return until the dialog closes.
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<frmConexion *>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            usuario(*w);
            QApplication::processEvents();
            // Rejecting a dialog the test left open ends the modal loop so PropiedadesConexion
            // returns.
            if (w->isVisible())
                w->reject();
        });
        return PropiedadesConexion(ctx, servicios, conexion, nullptr);
    }
    // What the user types into a box after clicking in it.
    static void Teclea(frmConexion &w, const char *caja, const QString &texto)
    {
        QLineEdit *campo = w.Caja(caja);
        // Focus and select-all make the typed text replace the box's content, and typing key by
        // key lets any input filtering of the box apply.
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
    }

    DirectorioTemporal carpeta;
    ContextoPrueba p;
    Contexto &ctx = p.ctx;
    Conexion registro;
    ServiciosConexion servicios;
    std::optional<Fecha> fechaElegida;
    std::string archivoElegido;
    std::optional<TotalesLlamadas> totalesVisor;
    std::vector<std::string> rutasVistas;
    std::vector<std::string> editados;
};

TEST_F(Propiedades, CargaCadaCampoDelRegistro)
{
    frmConexion w(ctx, servicios);
    EXPECT_EQ(w.windowTitle(), "Casa");
    EXPECT_EQ(w.findChild<QComboBox *>("cboTarifa")->currentText(), "Punta");
    // 1234 calls are shown with a dot as thousands separator and 34.5 with a decimal comma and two
    // decimals.
    const std::vector<std::pair<const char *, QString>> cajas{
        {"txtNumeroTelefono", "900123456"},
        {"txtPeriodoInicio", "01/01/1998"},
        {"txtNumeroPeriodos", "2"},
        {"txtFicheroLog", QString::fromStdString(registro.FicheroLog)},
        {"txtUltimaConexion", "13/01/1998 21:05:00"},
        {"txtTiempoAcumulado", "01:02:05"},
        {"txtNumeroLlamadas", "1.234"},
        {"txtGasto", "34,50"},
    };
    for (const auto &[nombre, texto] : cajas)
        EXPECT_EQ(w.Caja(nombre)->text(), texto) << nombre;
    EXPECT_EQ(w.findChild<QComboBox *>("cboPeriodoDuracion")->currentText(), "Mes");
    // The periods scroll bar holds the same count as its box.
    EXPECT_EQ(w.findChild<QScrollBar *>("vsNumeroPeriodos")->value(), 2);
}

TEST_F(Propiedades, AceptarGuardaCadaCampo)
{
    fechaElegida = local_days{year{1998} / 2 / 15};
    const std::string nuevo = (carpeta / "Otro.LOG").string();
    {
        frmConexion w(ctx, servicios);
        w.findChild<QComboBox *>("cboTarifa")->setCurrentText("Infovía");
        // Typed without selecting, "7" is appended, turning 900123456 into 9001234567.
        QTest::keyClicks(w.Caja("txtNumeroTelefono"), "7");
        // Takes fechaElegida, 15 February 1998, through the date service; the box must show it
        // afterwards.
        w.EligeFecha();
        w.findChild<QScrollBar *>("vsNumeroPeriodos")->setValue(3);
        w.findChild<QComboBox *>("cboPeriodoDuracion")->setCurrentIndex(PeriodoSemana);
        Escribe(w, "txtFicheroLog", QString::fromStdString(nuevo));
        Escribe(w, "txtUltimaConexion", "14/01/1998 8:00:00");
        Escribe(w, "txtTiempoAcumulado", "90:00:00");
        Escribe(w, "txtNumeroLlamadas", "1.000");
        // Three decimals are stored rounded to two: 12,345 becomes 12.35.
        Escribe(w, "txtGasto", "12,345");
        w.accept();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(w.Caja("txtPeriodoInicio")->text(), "15/02/1998");
    }
    Conexion esperado = registro;
    esperado.NombreTarifa = "Infovía";
    esperado.NumeroTelefono = "9001234567";
    esperado.PeriodoInicio = local_days{year{1998} / 2 / 15};
    esperado.NumeroPeriodos = 3;
    esperado.PeriodoDuracion = PeriodoSemana;
    esperado.FicheroLog = nuevo;
    esperado.UltimaConexion = local_days{year{1998} / 1 / 14} + hours{8};
    esperado.TiempoAcumulado = 90 * 3600;
    esperado.NumeroLlamadas = 1000;
    esperado.Gasto = 12.35;
    EXPECT_EQ(ctx.ConexionEdicion, esperado);
    Conexion guardada = Guardada();
    // ClaseTarifa is left out of the comparison by zeroing it in the record read back.
    guardada.ClaseTarifa = 0;
    EXPECT_EQ(guardada, esperado);
    // None of these values shows a message.
    EXPECT_THAT(p.dialogos.Mostrados(), SizeIs(0));
    // A new path is only a name until the next call writes to it.
    EXPECT_FALSE(std::filesystem::exists(nuevo));
}

TEST_F(Propiedades, CancelarDejaElRegistroComoEstaba)
{
    fechaElegida = local_days{year{1999} / 3 / 1};
    totalesVisor = TotalesLlamadas{.llamadas = 5, .pasos = 9, .segundos = 60, .importe = 1.5};
    frmConexion w(ctx, servicios);
    w.findChild<QComboBox *>("cboTarifa")->setCurrentText("Infovía");
    // These actions change ctx.ConexionEdicion at once, as the ASSERT below shows, so only reject
    // can undo them.
    w.EligeFecha();
    w.findChild<QComboBox *>("cboPeriodoDuracion")->setCurrentIndex(PeriodoAño);
    Escribe(w, "txtGasto", "99");
    // Writes the typed gasto into the record being edited before any accept.
    w.DejaGasto();
    // Hands back totalesVisor, which also lands in the record being edited.
    w.VerArchivo();
    ASSERT_NE(ctx.ConexionEdicion, registro);
    w.reject();
    // Rejecting puts the context back, and storage was never touched.
    EXPECT_EQ(ctx.ConexionEdicion, registro);
    Conexion guardada = Guardada();
    guardada.ClaseTarifa = 0;
    EXPECT_EQ(guardada, registro);
}

TEST_F(Propiedades, CancelarNoGuardaLoTecleadoEnElCampoQueTieneElFoco)
{
    struct Campo {
        const char *caja;
        QString texto;
    };
    const std::vector<Campo> campos{
        {"txtGasto", "5000"},
        {"txtTiempoAcumulado", "5:00:00"},
        {"txtNumeroLlamadas", "77"},
        {"txtUltimaConexion", "02/02/2000 10:00:00"},
        {"txtFicheroLog", QString::fromStdString((carpeta / "Otro.LOG").string())},
        {"txtNumeroTelefono", "555"},
    };
    // Each field is tried twice, leaving by Escape inside the box and by the Cancelar button; in
    // both, the value typed in the focused box must not be taken, so leaving the box does not save
    // it first.
    for (const bool conEsc : {false, true}) {
        for (const Campo &campo : campos) {
            const std::string donde = std::string(campo.caja) + (conEsc ? " Esc" : " Cancelar");
            Conexion conexion = registro;
            const bool aceptado = Abre(conexion, [&](frmConexion &w) {
                Teclea(w, campo.caja, campo.texto);
                if (conEsc)
                    QTest::keyClick(w.Caja(campo.caja), Qt::Key_Escape);
                else
                    QTest::mouseClick(w.findChild<QPushButton *>("cmdCancelar"), Qt::LeftButton);
                QApplication::processEvents();
                EXPECT_FALSE(w.isVisible()) << donde;
            });
            // PropiedadesConexion returns false and leaves the caller's copy equal to the record.
            EXPECT_FALSE(aceptado) << donde;
            EXPECT_EQ(conexion, registro) << donde;
            EXPECT_EQ(ctx.ConexionEdicion, registro) << donde;
        }
    }
    Conexion guardada = Guardada();
    guardada.ClaseTarifa = 0;
    EXPECT_EQ(guardada, registro);
    // Neither way of leaving shows any message.
    EXPECT_THAT(Mensajes(), SizeIs(0));
}

TEST_F(Propiedades, EnterSobreUnValorNoValidoAvisaYDejaElDialogoAbiertoEnEseCampo)
{
    struct Caso {
        const char *caja;
        QString texto;
        std::string mensaje;
        QString bueno;
    };
    // Each case: the box, a value it refuses, the warning text, and a value it takes.
    const std::vector<Caso> casos{
        {"txtTiempoAcumulado", "1:75:00", "El tiempo no es correcto", "1:15:00"},
        {"txtUltimaConexion", "32/13/2026", "La fecha no es correcta:32/13/2026", "30/12/2026"},
        {"txtNumeroLlamadas", "40000", "El número no es correcto", "400"},
    };
    for (const Caso &caso : casos) {
        Conexion conexion = registro;
        const std::size_t antes = Mensajes().size();
        Abre(conexion, [&](frmConexion &w) {
            // A valid edit in another box comes first, to show that one refused box holds back the
            // whole save.
            Teclea(w, "txtGasto", "5000");
            Teclea(w, caso.caja, caso.texto);
            QTest::keyClick(w.Caja(caso.caja), Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_TRUE(w.isVisible()) << caso.caja;
            // The warning returns focus to the refused box and keeps the dialog open.
            EXPECT_EQ(QApplication::focusWidget(), w.Caja(caso.caja)) << caso.caja;
            ASSERT_EQ(Mensajes().size(), antes + 1) << caso.caja;
            EXPECT_EQ(Mensajes().back(), caso.mensaje);
            // Nothing saved meanwhile; with the value mended, Enter saves every edit.
            EXPECT_FLOAT_EQ(Guardada().Gasto, registro.Gasto);
            Teclea(w, caso.caja, caso.bueno);
            // With the box mended, Return accepts and saves the Gasto typed earlier as well.
            QTest::keyClick(w.Caja(caso.caja), Qt::Key_Return);
            EXPECT_EQ(w.result(), QDialog::Accepted) << caso.caja;
        });
        EXPECT_FLOAT_EQ(Guardada().Gasto, 5000) << caso.caja;
        EXPECT_FLOAT_EQ(conexion.Gasto, 5000) << caso.caja;
        // Storage is put back to the record so the next case starts from the same Gasto.
        ASSERT_TRUE(GuardarConexion(ctx, registro));
    }
}

TEST_F(Propiedades, LaFechaYLaRutaSeVenEnteras)
{
    registro.FicheroLog = "/home/usuario/.local/share/telvimar/Conexiones/Internet000.LOG";
    // A long path and a full date with seconds, which must both fit in their boxes.
    registro.UltimaConexion = local_days{year{2026} / 12 / 28} + hours{23} + minutes{58} + seconds{58};
    ctx.ConexionEdicion = registro;
    frmConexion w(ctx, servicios);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (const char *nombre : {"txtUltimaConexion", "txtFicheroLog"}) {
        QLineEdit *caja = w.Caja(nombre);
        // Scrolled, the text would not move its whole width between its two ends.
        caja->setCursorPosition(0);
        // Cursor centres at both ends of the text; scrolled or clipped text would give a distance
        // other than the text's advance width, or an end past the box.
        const int inicio = caja->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        caja->setCursorPosition(static_cast<int>(caja->text().size()));
        const int fin = caja->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        EXPECT_EQ(fin - inicio, caja->fontMetrics().horizontalAdvance(caja->text())) << nombre;
        EXPECT_LE(fin, caja->width()) << nombre;
    }
}

TEST_F(Propiedades, ElVisorDevuelveSusTotalesQueSoloAceptarGuarda)
{
    frmConexion w(ctx, servicios);
    // With totalesVisor unset the viewer gives back no totals, so nothing in the record changes.
    w.VerArchivo();  // the file left as it was
    EXPECT_EQ(ctx.ConexionEdicion, registro);
    totalesVisor = TotalesLlamadas{.llamadas = 3, .pasos = 13, .segundos = 3665, .importe = 1.17};
    // Double-clicking the log box opens the viewer on the same path, the second entry in
    // rutasVistas.
    QTest::mouseDClick(w.Caja("txtFicheroLog"), Qt::LeftButton);
    EXPECT_THAT(rutasVistas, ElementsAre(registro.FicheroLog, registro.FicheroLog));
    // 3665 s shows as 01:01:05 and 1.17 as 1,17, while storage keeps 1234 calls until accept.
    EXPECT_EQ(w.Caja("txtNumeroLlamadas")->text(), "3");
    EXPECT_EQ(w.Caja("txtTiempoAcumulado")->text(), "01:01:05");
    EXPECT_EQ(w.Caja("txtGasto")->text(), "1,17");
    EXPECT_EQ(Guardada().NumeroLlamadas, 1234);
    w.accept();
    const Conexion guardada = Guardada();
    EXPECT_EQ(guardada.NumeroLlamadas, 3);
    EXPECT_EQ(guardada.TiempoAcumulado, 3665);
    EXPECT_FLOAT_EQ(guardada.Gasto, 1.17f);
}

TEST_F(Propiedades, CadaCampoRechazaLoQueNoEsSuValor)
{
    struct Caso {
        const char *caja;
        QString texto;
        std::string mensaje;  // empty: accepted
        QString muestra;
    };
    // Each case gives the typed text, the expected warning (empty when accepted) and what the box
    // shows afterwards: a refused value is replaced by the record's, and an empty box counts as
    // zero.
    const std::vector<Caso> casos{
        {"txtNumeroLlamadas", "40000", "El número no es correcto", "1.234"},
        {"txtNumeroLlamadas", "1.234", "", "1.234"},
        {"txtNumeroLlamadas", "", "", "0"},
        {"txtNumeroLlamadas", "abc", "El número no es correcto", "1.234"},
        {"txtTiempoAcumulado", "1:75:00", "El tiempo no es correcto", "01:02:05"},
        {"txtTiempoAcumulado", "75:00", "El tiempo no es correcto", "01:02:05"},
        {"txtTiempoAcumulado", "90:00:00", "", "90:00:00"},
        {"txtTiempoAcumulado", "", "", "00:00:00"},
        {"txtUltimaConexion", "32/01/1998", "La fecha no es correcta:32/01/1998", "13/01/1998 21:05:00"},
        {"txtGasto", "1,2,3", "El número no es correcto", "34,50"},
        {"txtGasto", "", "", "0,00"},
    };
    for (const Caso &caso : casos) {
        ctx.ConexionEdicion = registro;
        const std::size_t antes = Mensajes().size();
        frmConexion w(ctx, servicios);
        w.Caja(caso.caja)->setText(caso.texto);
        w.accept();
        const std::string donde = std::string(caso.caja) + " " + caso.texto.toStdString();
        // The dialog is accepted exactly when no message is expected.
        EXPECT_EQ(w.result() == QDialog::Accepted, caso.mensaje.empty()) << donde;
        EXPECT_EQ(w.Caja(caso.caja)->text(), caso.muestra) << donde;
        const auto &mostrados = p.dialogos.Mostrados();
        if (caso.mensaje.empty()) {
            EXPECT_EQ(mostrados.size(), antes) << donde;
            continue;
        }
        ASSERT_EQ(mostrados.size(), antes + 1) << donde;
        EXPECT_EQ(mostrados.back().texto, caso.mensaje);
        // Warnings use the warning icon and leave ctx.ConexionEdicion untouched.
        EXPECT_EQ(mostrados.back().icono, Icono::Aviso);
        EXPECT_EQ(ctx.ConexionEdicion, registro) << donde;
    }
}

TEST_F(Propiedades, UnaRutaQueNoEsUnArchivoNormalSeRechazaSinCrearNada)
{
    std::filesystem::create_directory(carpeta / "Logs");
    const std::string fifo = (carpeta / "tuberia").string();
    // A named pipe with mode 0600 gives a path that exists but is not a regular file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A directory, the pipe and the null device are refused as not files; a path in a missing
    // folder and a relative name each get their own message.
    const std::vector<std::pair<std::string, std::string>> casos{
        {(carpeta / "Logs").string(), (carpeta / "Logs").string() + "\nno es un archivo"},
        {fifo, fifo + "\nno es un archivo"},
        {"/dev/null", "/dev/null\nno es un archivo"},
        {(carpeta / "NoHay" / "Internet.LOG").string(), "La carpeta\n" + (carpeta / "NoHay").string() + "\nno existe"},
        {"Internet.LOG", "La ruta\nInternet.LOG\nno es completa"},
    };
    frmConexion w(ctx, servicios);
    for (const auto &[ruta, mensaje] : casos) {
        Escribe(w, "txtFicheroLog", QString::fromStdString(ruta));
        EXPECT_FALSE(w.DejaFicheroLog()) << ruta;
        EXPECT_EQ(Mensajes().back(), mensaje);
        // After a refusal the box goes back to the record's path.
        EXPECT_EQ(w.Caja("txtFicheroLog")->text().toStdString(), registro.FicheroLog);
        EXPECT_EQ(ctx.ConexionEdicion.FicheroLog, registro.FicheroLog);
    }
    // Checking the path in a missing folder does not create that folder.
    EXPECT_FALSE(std::filesystem::exists(carpeta / "NoHay"));
    // Emptying the box keeps the file.
    Escribe(w, "txtFicheroLog", "");
    EXPECT_TRUE(w.DejaFicheroLog());
    EXPECT_EQ(ctx.ConexionEdicion.FicheroLog, registro.FicheroLog);
    // Enter on a refused path leaves the dialog open.
    Escribe(w, "txtFicheroLog", QString::fromStdString(fifo));
    QTest::keyClick(w.Caja("txtFicheroLog"), Qt::Key_Return);
    EXPECT_NE(w.result(), QDialog::Accepted);
    // Storage still holds the old path, since the dialog was not accepted.
    EXPECT_EQ(Guardada().FicheroLog, registro.FicheroLog);
}

TEST_F(Propiedades, ElBotonDelArchivoCambiaLaRutaOAbreElEditorSobreLaMisma)
{
    frmConexion w(ctx, servicios);
    // Choosing the path already in use opens the editor on it instead of changing anything.
    archivoElegido = registro.FicheroLog;
    w.EligeArchivo();
    EXPECT_THAT(editados, ElementsAre(registro.FicheroLog));
    archivoElegido = (carpeta / "Nuevo.LOG").string();
    w.EligeArchivo();
    EXPECT_EQ(w.Caja("txtFicheroLog")->text().toStdString(), archivoElegido);
    EXPECT_EQ(ctx.ConexionEdicion.FicheroLog, archivoElegido);
    EXPECT_THAT(editados, SizeIs(1));
    // An empty choice keeps the last path chosen.
    archivoElegido.clear();
    w.EligeArchivo();
    EXPECT_EQ(ctx.ConexionEdicion.FicheroLog, (carpeta / "Nuevo.LOG").string());
}

TEST_F(Propiedades, LasFilasDeTotalesMuestranSoloLoQueTienen)
{
    struct Caso {
        std::uint8_t tipo;
        std::string nombre;
        bool telefono, log, atr;
    };
    // Per connection type: whether the phone box, the log frame and the cmdPorpiedadesATR button
    // show; the expenses frame shows for all five.
    for (const Caso &caso : {Caso{TipoPeriodo, "Telvim", false, true, false}, Caso{TipoHoy, "Hoy", false, false, false},
                             Caso{TipoVoz, "Casa", true, true, false}, Caso{TipoRAS, "Internet", false, true, true},
                             Caso{TipoBBS, "Bbs", false, true, false}}) {
        ctx.ConexionEdicion = registro;
        ctx.ConexionEdicion.Nombre = caso.nombre;
        ctx.ConexionEdicion.TipoConexion = caso.tipo;
        // Period and today totals are titled Telvimar and hide the tariff box.
        const bool totales = caso.tipo == TipoPeriodo || caso.tipo == TipoHoy;
        frmConexion w(ctx, servicios);
        EXPECT_EQ(w.windowTitle().toStdString(), totales ? "Telvimar" : caso.nombre);
        EXPECT_EQ(!w.findChild<QComboBox *>("cboTarifa")->isHidden(), !totales) << caso.nombre;
        EXPECT_EQ(!w.Caja("txtNumeroTelefono")->isHidden(), caso.telefono) << caso.nombre;
        EXPECT_EQ(!w.findChild<QGroupBox *>("fraLog")->isHidden(), caso.log) << caso.nombre;
        EXPECT_EQ(!w.findChild<QPushButton *>("cmdPorpiedadesATR")->isHidden(), caso.atr) << caso.nombre;
        EXPECT_FALSE(w.findChild<QGroupBox *>("fraGastos")->isHidden());
        EXPECT_EQ(w.findChild<QLabel *>("lblTipoConexion")->text().toStdString(), CargaTexto(5038 + caso.tipo));
        // The totals records keep the tariff they have.
        w.reject();
        EXPECT_EQ(ctx.ConexionEdicion.NombreTarifa, "Punta");
    }
}

TEST_F(Propiedades, AceptarSinTocarElGastoConservaSusDecimales)
{
    // Three decimals, while the box shows only two.
    registro.Gasto = 33.056;
    ctx.ConexionEdicion = registro;
    frmConexion w(ctx, servicios);
    EXPECT_EQ(w.Caja("txtGasto")->text(), "33,06");
    w.accept();
    // The box was not edited, so accept keeps 33.056 instead of reading back 33,06, and storage
    // holds all three decimals.
    EXPECT_DOUBLE_EQ(ctx.ConexionEdicion.Gasto, 33.056);
    EXPECT_EQ(p.Lee("Conexiones\\Casa", "Gasto"), "33,056");
}

TEST_F(Propiedades, ElGastoSoloAdmiteCifrasYElSeparadorDecimal)
{
    frmConexion w(ctx, servicios);
    QLineEdit *gasto = w.Caja("txtGasto");
    gasto->clear();
    // Letters and the minus sign are dropped as they are typed, leaving 12,5.
    QTest::keyClicks(gasto, "1a2,-5");
    EXPECT_EQ(gasto->text(), "12,5");
}

} // namespace
} // namespace telvimar
namespace telvimar {
// Lets GoogleTest print a Conexion when an expectation fails, found by argument-dependent lookup
// in this namespace; fields are joined with | and the two times print as raw counts since the
// clock's epoch.
void PrintTo(const Conexion &c, std::ostream *os)
{
    *os << c.Nombre << "|" << int(c.TipoConexion) << "|" << c.NombreTarifa << "|" << c.ClaseTarifa << "|" << c.NumeroTelefono
        << "|" << c.TiempoAcumulado << "|" << c.NumeroLlamadas << "|" << c.Gasto << "|" << c.FicheroLog << "|"
        << int(c.PeriodoDuracion) << "|" << c.NumeroPeriodos << "|" << c.PeriodoInicio.time_since_epoch().count() << "|"
        << c.UltimaConexion.time_since_epoch().count();
}
} // namespace telvimar
