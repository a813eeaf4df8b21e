/*
 * Tests the call-log viewer window against a log file written to a temporary folder before each
 * test: a header whose stored totals are wrong, followed by three calls. The `Visor` fixture opens
 * that file in a `frmLog` and drives its list the way a user would, selecting rows, setting the
 * current row and releasing Delete or F5. The tests then read back the summing panels, the rebuilt
 * header lines, the file on disk and the dialogs the scripted context recorded. Closing asks
 * whether to save, and the tests answer it in advance through `p.dialogos.Responde`.
 */
#include "ui/frmLog.h"

#include "apoyo/archivo_llamadas_ejemplo.h"
#include "apoyo/contexto_prueba.h"
#include "ui/PrintPreview.h"
#include "ui/dialogos_comunes_guion.h"
#include "ui/frmPPreliminar.h"
#include "ui/modelolineasvisor.h"
#include "util/cadenas.h"
#include "util/textos.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace telvimar;
using telvimar::prueba::ContextoPrueba;
using telvimar::prueba::DialogosComunesGuionados;
using telvimar::prueba::DirectorioTemporal;
using telvimar::prueba::EscribeBytes;
using telvimar::prueba::LeeBytes;
using ::testing::ElementsAre;

namespace {

// Every field is fixed except duration, steps and amount, so the fixture's calls differ only in
// the values the panels and header totals add up.
std::string Llamada(std::string_view duracion, std::string_view pasos, std::string_view importe)
{
    return prueba::LineaDeLlamada("Internet", "Normal", "13/12/2026", "10:00:00", "10:01:05", duracion, pasos, importe);
}

// A header whose totals disagree with its lines; three calls, the second of which has a
// duration that does not convert.
std::vector<std::string> Fixture()
{
    // The header fills rows 0 to 8, so the three calls land on rows 9, 10 and 11 and the file has
    // 12 rows.
    std::vector<std::string> lineas = prueba::CabeceraAncha();
    PonTotalesCabecera(lineas, 999, 99, 9999, 99.0, Regional::Referencia(), ".00");
    lineas.push_back(Llamada("00:01:05", "3", "0,27"));
    // Steps and amount use thousands separators ("40.000", "3.600,00"), so the sums below also
    // check that those are parsed.
    lineas.push_back(Llamada("xx:01:05", "40.000", "3.600,00"));
    lineas.push_back(Llamada("01:00:00", "10", "0,90"));
    return lineas;
}

class Visor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file must be on disk before `PonArchivoLog` reads it; each test starts from this
        // same content.
        EscribeBytes(ruta, LineasEnDisco(Fixture()));
        visor.PonArchivoLog(ruta.string());
    }

    QListView &Lista() { return *visor.Lista(); }
    // Reads the text the model holds rather than the file, so it reflects deletions and F5 before
    // anything is saved.
    std::string Linea(int fila) { return visor.Modelo().Lineas().Linea(static_cast<std::size_t>(fila)); }
    int Actual() { return Lista().currentIndex().row(); }
    // Clears the selection first so the rows given are the only ones selected, whatever an earlier
    // step left.
    void Selecciona(std::initializer_list<int> filas)
    {
        Lista().clearSelection();
        for (int fila : filas)
            Lista().selectionModel()->select(visor.Modelo().index(fila), QItemSelectionModel::Select);
    }
    // `NoUpdate` moves the current row without touching the selection, so Delete acts on the
    // selected rows while the current row sets where the cursor lands afterwards.
    void PonActual(int fila)
    {
        Lista().selectionModel()->setCurrentIndex(visor.Modelo().index(fila), QItemSelectionModel::NoUpdate);
    }
    // Panel texts in a fixed order: number of calls, duration, steps, amount.
    std::vector<std::string> Paneles()
    {
        std::vector<std::string> textos;
        for (auto panel : {frmLog::Llamadas, frmLog::Duracion, frmLog::Pasos, frmLog::Importe})
            textos.push_back(visor.TextoPanel(panel).toStdString());
        return textos;
    }

    // Members are built in declaration order: `ruta` needs `carpeta`, and `visor` needs `p.ctx`
    // and `comunes`, so this order must stay.
    DirectorioTemporal carpeta;
    std::filesystem::path ruta = carpeta / "Internet000.LOG";
    ContextoPrueba p;
    DialogosComunesGuionados comunes;
    frmLog visor{p.ctx, comunes};
};

} // namespace

TEST_F(Visor, MuestraElArchivoConSuRutaPorTitulo)
{
    EXPECT_EQ(visor.windowTitle().toStdString(), ruta.string());
    EXPECT_EQ(visor.Modelo().rowCount(), 12);
    EXPECT_EQ(Lista().model()->data(visor.Modelo().index(9)).toString().toStdString(), Fixture()[9]);
    EXPECT_TRUE(Lista().font().fixedPitch() || QFontInfo(Lista().font()).fixedPitch());
    EXPECT_EQ(Lista().selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(Visor, AlAbrirseNingunaLineaQuedaElegida)
{
    const std::pair<const char *, std::vector<std::string>> casos[] = {
        {"only its header", prueba::CabeceraAncha()}, {"with calls", Fixture()}};
    // Each case builds its own viewer on the rewritten file, so the fixture's `visor` plays no
    // part here.
    for (const auto &[nombre, lineas] : casos) {
        SCOPED_TRACE(nombre);
        EscribeBytes(ruta, LineasEnDisco(lineas));
        frmLog abierto(p.ctx, comunes);
        abierto.PonArchivoLog(ruta.string());
        // The zero-delay timer runs inside the event loop that `exec` starts, once the dialog is
        // shown; `reject` ends that loop, and without it `exec` would never return.
        QTimer::singleShot(0, &abierto, [&abierto] {
            abierto.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&abierto));
            const QListView &lista = *abierto.Lista();
            EXPECT_TRUE(lista.hasFocus());
            EXPECT_FALSE(lista.selectionModel()->hasSelection());
            EXPECT_FALSE(lista.currentIndex().isValid()) << lista.currentIndex().row();
            abierto.reject();
        });
        abierto.exec();
    }
}

TEST_F(Visor, LosPanelesSumanLasLlamadasSeleccionadas)
{
    // Row 1 is a header line and is ignored. Calls on rows 9 and 10 give 2 calls, 65 s (row 9
    // only), 3 + 40000 = 40003 steps and 0,27 + 3600,00 = 3600,27.
    Selecciona({1, 9, 10});
    // The line whose duration does not convert counts, its steps and amount too, but no time.
    EXPECT_THAT(Paneles(), ElementsAre("        2", "   00:01:05", "     40.003", "3.600,27\u00a0€"));
    Selecciona({9, 10, 11});
    EXPECT_THAT(Paneles(), ElementsAre("        3", "   01:01:05", "     40.013", "3.601,17\u00a0€"));
    // None of rows 0, 4 and 8 is a call, so every panel is blank rather than showing zero.
    Selecciona({0, 4, 8});
    EXPECT_THAT(Paneles(), ElementsAre("", "", "", ""));
}

TEST_F(Visor, SuprimirQuitaLasLlamadasYRehaceLaCabecera)
{
    // Row 0 is a header line and stays; only the call on row 10 goes, leaving 11 rows and totals
    // from rows 9 and 11: 3 + 10 = 13 steps and 65 s + 3600 s = 01:01:05.
    Selecciona({0, 10});
    PonActual(10);
    QTest::keyRelease(&Lista(), Qt::Key_Delete);

    EXPECT_TRUE(visor.fModificado());
    ASSERT_EQ(visor.Modelo().rowCount(), 11);
    EXPECT_EQ(Linea(0), Fixture()[0]);
    EXPECT_EQ(Linea(10), Fixture()[11]);
    EXPECT_EQ(Linea(2).substr(0, 34), "Total Pasos...........:         13");
    EXPECT_EQ(Linea(3).substr(0, 34), "Total Llamadas........:          2");
    EXPECT_EQ(Linea(4).substr(0, 34), "Tiempo Conexion.......:   01:01:05");
    EXPECT_EQ(Linea(5).substr(0, 34), "Importe Total.........:       1,17");
    EXPECT_EQ(visor.Totales().llamadas, 2);
    EXPECT_EQ(visor.Totales().pasos, 13);
    // The line after the one deleted becomes the current one, alone selected.
    EXPECT_EQ(Actual(), 10);
    EXPECT_EQ(Lista().selectionModel()->selectedRows().size(), 1);
}

TEST_F(Visor, SuprimirSinLlamadasSeleccionadasSoloRecalculaLosTotales)
{
    // Only header lines are selected, so no row is removed, yet the header totals are still
    // recomputed from all three calls: 65 + 3600 = 3665 s, with the duration that does not convert
    // left out.
    Selecciona({2, 3});
    QTest::keyRelease(&Lista(), Qt::Key_Delete);
    EXPECT_TRUE(visor.fModificado());
    EXPECT_EQ(visor.Totales().llamadas, 3);
    EXPECT_EQ(visor.Totales().pasos, 40013);
    EXPECT_EQ(visor.Totales().segundos, 3665);
    // The rows themselves stay as they were.
    for (int fila = 0; fila < 12; ++fila)
        EXPECT_EQ(Linea(fila), Fixture()[static_cast<std::size_t>(fila)]) << fila;
}

TEST_F(Visor, TrasBorrarLaUltimaLlamadaLaActualEsLaNuevaUltima)
{
    // Deleting the last row leaves no row after it, so the current row moves back to the new last
    // one, row 10.
    Selecciona({11});
    PonActual(11);
    QTest::keyRelease(&Lista(), Qt::Key_Delete);
    EXPECT_EQ(visor.Modelo().rowCount(), 11);
    EXPECT_EQ(Actual(), 10);
}

TEST_F(Visor, F5PoneEnLaCabeceraLasSumasDeLasLineasYSeGuardanConSi)
{
    // F5 rewrites the header totals from the lines but keeps the current row and leaves the list
    // enabled.
    PonActual(10);
    QTest::keyRelease(&Lista(), Qt::Key_F5);
    EXPECT_TRUE(visor.fModificado());
    EXPECT_EQ(Actual(), 10);
    EXPECT_TRUE(Lista().isEnabled());
    EXPECT_EQ(Linea(2).substr(0, 34), "Total Pasos...........:     40.013");
    EXPECT_EQ(Linea(3).substr(0, 34), "Total Llamadas........:          3");

    // The answer is scripted before `reject`, which asks once and then saves because the answer is
    // Yes.
    p.dialogos.Responde(Boton::Si);
    visor.reject();
    ASSERT_EQ(p.dialogos.Mostrados().size(), 1u);
    EXPECT_EQ(p.dialogos.Mostrados()[0].texto, CargaTexto(1601));
    EXPECT_EQ(p.dialogos.Mostrados()[0].botones, Botones::SiNoCancelar);
    EXPECT_EQ(p.dialogos.Mostrados()[0].icono, Icono::Aviso);
    std::vector<std::string> guardadas;
    std::error_code error;
    // The file on disk now holds exactly the model's lines, and the saved totals match the
    // recomputed ones.
    ASSERT_TRUE(LeerLineas(ruta, guardadas, error));
    EXPECT_EQ(guardadas, visor.Modelo().Lineas().Lineas());
    ASSERT_TRUE(visor.TotalesGuardados());
    EXPECT_EQ(visor.TotalesGuardados()->llamadas, 3);
    EXPECT_EQ(visor.TotalesGuardados()->pasos, 40013);
}

TEST_F(Visor, ConNoElArchivoQuedaComoEstabaYConCancelarLaVentanaSigue)
{
    // The bytes read before the change are what the file must still hold after No.
    const std::string antes = LeeBytes(ruta);
    visor.show();
    Selecciona({9});
    QTest::keyRelease(&Lista(), Qt::Key_Delete);

    // Cancel keeps the window open with the change pending.
    p.dialogos.Responde(Boton::Cancelar);
    visor.reject();
    EXPECT_TRUE(visor.isVisible());
    EXPECT_TRUE(visor.fModificado());

    // No closes without saving and clears the modified flag.
    p.dialogos.Responde(Boton::No);
    visor.reject();
    EXPECT_FALSE(visor.isVisible());
    EXPECT_FALSE(visor.fModificado());
    EXPECT_FALSE(visor.TotalesGuardados());
    EXPECT_EQ(LeeBytes(ruta), antes);
}

TEST_F(Visor, UnArchivoQueNoSePuedeGuardarDejaLaVentanaAbierta)
{
    visor.show();
    Selecciona({9});
    QTest::keyRelease(&Lista(), Qt::Key_Delete);
    // Removing the file makes saving fail. The second dialog reports the failure and names the
    // path, and the window stays open.
    std::filesystem::remove(ruta);
    p.dialogos.Responde(Boton::Si);
    visor.reject();
    EXPECT_TRUE(visor.isVisible());
    ASSERT_EQ(p.dialogos.Mostrados().size(), 2u);
    EXPECT_THAT(p.dialogos.Mostrados()[1].texto, ::testing::HasSubstr(ruta.string()));
    EXPECT_FALSE(visor.TotalesGuardados());
    // A final No closes the window so the test does not end with a question pending.
    p.dialogos.Responde(Boton::No);
    visor.reject();
}

// The file a call is being metered into, and one a call wrote to since it was opened, keep the
// call's lines: the viewer's changes are not saved over them.
TEST_F(Visor, NoGuardaSobreLasLineasDeUnaLlamada)
{
    visor.show();
    Selecciona({9});
    QTest::keyRelease(&Lista(), Qt::Key_Delete);
    std::error_code error;
    // An open connection file plus a running clock stand for a call being metered into the same
    // path.
    p.ctx.ArchivoConexion = ArchivoLineas::Abre(ruta, error);
    ASSERT_TRUE(p.ctx.ArchivoConexion) << error.message();
    p.ctx.RelojEnMarcha = true;
    const std::string antes = LeeBytes(ruta);

    p.dialogos.Responde(Boton::Si);
    visor.reject();
    EXPECT_TRUE(visor.isVisible());
    // Each Yes attempt records two dialogs, the save question and the refusal, which is why the
    // count reaches 2 here and 4 after the second attempt.
    ASSERT_EQ(p.dialogos.Mostrados().size(), 2u);
    EXPECT_THAT(p.dialogos.Mostrados()[1].texto, ::testing::HasSubstr("mientras se mide una llamada"));
    EXPECT_EQ(LeeBytes(ruta), antes);

    ASSERT_FALSE(p.ctx.ArchivoConexion->EscribirLinea(Llamada("00:00:30", "2", "0,18")));
    // Closing the connection and stopping the clock leave only the file's change since opening to
    // block the save.
    p.ctx.ArchivoConexion.reset();
    p.ctx.RelojEnMarcha = false;
    const std::string conLlamada = LeeBytes(ruta);
    p.dialogos.Responde(Boton::Si);
    visor.reject();
    EXPECT_TRUE(visor.isVisible());
    ASSERT_EQ(p.dialogos.Mostrados().size(), 4u);
    EXPECT_THAT(p.dialogos.Mostrados()[3].texto, ::testing::HasSubstr("ha cambiado desde que se abrió"));
    EXPECT_EQ(LeeBytes(ruta), conLlamada);
    EXPECT_FALSE(visor.TotalesGuardados());
    p.dialogos.Responde(Boton::No);
    visor.reject();
}

TEST_F(Visor, SinCambiosSeCierraSinPreguntar)
{
    visor.show();
    // Selecting rows alone does not modify the file, so closing asks nothing.
    Selecciona({9, 10});
    visor.reject();
    EXPECT_FALSE(visor.isVisible());
    EXPECT_TRUE(p.dialogos.Mostrados().empty());
}

TEST_F(Visor, ImprimirTrasNoMuestraElArchivoComoEstaGuardado)
{
    const std::string antes = LeeBytes(ruta);
    Selecciona({9});
    QTest::keyRelease(&Lista(), Qt::Key_Delete);
    // This No answers the save question that printing asks; it is the single dialog counted below.
    p.dialogos.Responde(Boton::No);
    int paginas = -1;
    // Once the preview is up (composing runs pending events before it shows).
    QTimer espera;
    // The click blocks while the preview is modal, so a repeating 20 ms timer polls for the active
    // modal widget and closes the preview once it appears.
    QObject::connect(&espera, &QTimer::timeout, [&] {
        if (auto *vista = qobject_cast<frmPPreliminar *>(QApplication::activeModalWidget())) {
            espera.stop();
            paginas = vista->Vista()->Paginas();
            vista->reject();
        }
    });
    espera.start(20);
    QTest::mouseClick(visor.BotonImprimir(), Qt::LeftButton);
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(p.dialogos.Mostrados().size(), 1u);
    EXPECT_EQ(LeeBytes(ruta), antes);
    EXPECT_TRUE(visor.fModificado()) << "still to be asked when closing";
}

TEST(VisorArchivo, UnArchivoQueNoExisteLoDiceYDejaLaListaVacia)
{
    ContextoPrueba p;
    DialogosComunesGuionados comunes;
    frmLog visor(p.ctx, comunes);
    // The path does not exist. The list stays empty and F5 and Delete change nothing, so the
    // viewer is never marked modified.
    visor.PonArchivoLog("/no/existe/Internet000.LOG");
    EXPECT_EQ(visor.Modelo().rowCount(), 0);
    ASSERT_EQ(p.dialogos.Mostrados().size(), 1u);
    EXPECT_EQ(p.dialogos.Mostrados()[0].texto, "Archivo no encontrado\n/no/existe/Internet000.LOG");
    QTest::keyRelease(visor.Lista(), Qt::Key_F5);
    QTest::keyRelease(visor.Lista(), Qt::Key_Delete);
    EXPECT_FALSE(visor.fModificado());
}
