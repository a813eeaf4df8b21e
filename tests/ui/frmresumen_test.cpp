/*
 * Checks the call summary window against two call log files written to a temporary folder, with
 * the test clock set to noon on 3 December 2026. Fixture members are built in declaration order:
 * the files are written before the context and the window are made. The window is built from
 * ResumeLlamadas of the December file and lists both periods, showing December. Tests read the
 * period and day tables, the chart's series, axes and tooltips, and the CSV export. They also
 * check the window when the chart module is absent from the folder list given as the last
 * constructor argument.
 */
#include "ui/frmResumen.h"

#include "apoyo/archivo_llamadas_ejemplo.h"
#include "apoyo/contexto_prueba.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace telvimar;
using namespace std::chrono;
using telvimar::prueba::ContextoPrueba;
using telvimar::prueba::DirectorioTemporal;
using telvimar::prueba::EscribeArchivoDeLlamadas;
using telvimar::prueba::LeeBytes;

namespace {

// 0,09 a step, as the lines say.
constexpr CostePaso kCoste{0.075, 1.2};

// Every line in these files is for connection "Internet" at tariff "Normal". The fields are passed
// as text, exactly as a log line holds them.
std::string Llamada(std::string_view fecha, std::string_view inicio, std::string_view final, std::string_view duracion,
                    std::string_view pasos, std::string_view importe)
{
    return prueba::LineaDeLlamada("Internet", "Normal", fecha, inicio, final, duracion, pasos, importe);
}

// Two periods: November with one call past midnight, and December so far, with a damaged line.
bool EscribeArchivos(const DirectorioTemporal &carpeta)
{
    // 40 steps at 0.09 give the 3,60 written on the line. The call starts on 30 November and ends
    // after midnight.
    EscribeArchivoDeLlamadas(carpeta / "Internet000.LOG", "01/11/2026 - 30/11/2026",
                             {Llamada("30/11/2026", "23:00:00", "01:00:00", "02:00:00", "40", "3,60")});
    // December holds three readable calls of 3, 1 and 2 steps, so 6 steps and 0.54 in all, and one
    // line ("rota") that cannot be read.
    EscribeArchivoDeLlamadas(carpeta / "Internet001.LOG", "01/12/2026 - 30/12/2026",
                             {Llamada("01/12/2026", "10:00:00", "10:01:05", "00:01:05", "3", "0,27"), "rota",
                              Llamada("02/12/2026", "10:00:00", "10:00:10", "00:00:10", "1", "0,09"),
                              Llamada("02/12/2026", "11:00:00", "11:00:10", "00:00:10", "2", "0,18")});
    // Returns a value only so that it can initialise a member, which makes the files exist before
    // the window that reads them is built.
    return true;
}

class Resumen : public ::testing::Test {
protected:
    DirectorioTemporal carpeta;
    // Declared after carpeta and before p and resumen, so the call runs between them.
    bool escritos = EscribeArchivos(carpeta);
    // Day 3 of the December period at 12:00. The running total stops here and the forecast starts
    // here.
    ContextoPrueba p{local_days{year{2026} / 12 / 3} + hours{12}};
    // The last argument lists the folders searched for the chart module. The build directory has
    // it, and the temporary folder in the module test does not.
    frmResumen resumen{p.ctx, QStringLiteral("Internet"),
                       ResumeLlamadas(carpeta / "Internet001.LOG", Regional::Referencia(), kCoste), nullptr,
                       {TELVIMAR_BIN_DIR}};

    // Null when the window built no chart view, so callers assert on it first.
    QChart *Grafico() const
    {
        const auto *vista = resumen.findChild<QChartView *>(QStringLiteral("graficoResumen"));
        return vista ? vista->chart() : nullptr;
    }
};

} // namespace

TEST_F(Resumen, PeriodosDiasYLineasIlegibles)
{
    EXPECT_EQ(resumen.windowTitle(), QStringLiteral("Resumen - Internet"));
    QTableWidget &periodos = *resumen.TablaPeriodos();
    // The December row, at index 1, counts 3 calls and 3 + 1 + 2 = 6 steps. The unreadable line is
    // left out of both counts and reported in the notice.
    ASSERT_EQ(periodos.rowCount(), 2);
    EXPECT_EQ(periodos.item(0, frmResumen::Nombre)->text(), QStringLiteral("01/11/2026 - 30/11/2026"));
    EXPECT_EQ(periodos.item(1, frmResumen::Llamadas)->text(), QStringLiteral("3"));
    EXPECT_EQ(periodos.item(1, frmResumen::Pasos)->text(), QStringLiteral("6"));
    EXPECT_EQ(resumen.PeriodoMostrado(), 1);
    EXPECT_EQ(resumen.Avisos()->text(), QStringLiteral("1 línea ilegible"));

    QTableWidget &dias = *resumen.TablaDias();
    // One row for each day with calls (1 and 2 December) plus Total. The 2nd adds 10 s + 10 s =
    // 00:00:20.
    ASSERT_EQ(dias.rowCount(), 3);
    EXPECT_EQ(dias.item(1, frmResumen::Nombre)->text(), QStringLiteral("02/12/2026"));
    EXPECT_EQ(dias.item(1, frmResumen::Llamadas)->text(), QStringLiteral("2"));
    EXPECT_EQ(dias.item(1, frmResumen::Duracion)->text(), QStringLiteral("00:00:20"));
    EXPECT_EQ(dias.item(2, frmResumen::Nombre)->text(), QStringLiteral("Total"));

    // November has one day row plus Total. The call past midnight is listed under 30/11, the day
    // it started.
    resumen.MuestraPeriodo(0);
    ASSERT_EQ(dias.rowCount(), 2);
    EXPECT_EQ(dias.item(0, frmResumen::Nombre)->text(), QStringLiteral("30/11/2026"));
}

TEST_F(Resumen, ElGraficoTieneUnaBarraPorDiaElAcumuladoYLaPrevision)
{
    ASSERT_TRUE(Grafico());
    const auto series = Grafico()->series();
    ASSERT_EQ(series.size(), 3);
    auto *barras = qobject_cast<QBarSeries *>(series[0]);
    ASSERT_TRUE(barras);
    ASSERT_EQ(barras->barSets().size(), 1);
    // One bar for each day of a 30-day period. Index 1 is 2 December: 0.09 + 0.18 = 0.27.
    EXPECT_EQ(barras->barSets()[0]->count(), 30);
    EXPECT_DOUBLE_EQ(barras->barSets()[0]->at(1), 0.27);

    // The running total goes up to today, the 3rd; the forecast runs from there to the 30th
    // at the pace of the three days: 0.54 / 3 × 30.
    auto *acumulado = qobject_cast<QLineSeries *>(series[1]);
    ASSERT_TRUE(acumulado);
    ASSERT_EQ(acumulado->count(), 3);
    EXPECT_NEAR(acumulado->at(2).y(), 0.54, 1e-9);
    auto *prevision = qobject_cast<QLineSeries *>(series[2]);
    ASSERT_TRUE(prevision);
    EXPECT_EQ(prevision->pen().style(), Qt::DashLine);
    // X values are zero-based day indexes, so the forecast starts at index 2 (the 3rd) on the
    // running total's last point, and the two lines join.
    EXPECT_EQ(prevision->at(0), QPointF(2, acumulado->at(2).y()));
    EXPECT_DOUBLE_EQ(prevision->at(1).x(), 29);
    EXPECT_NEAR(prevision->at(1).y(), 5.4, 1e-9);

    // 3 steps = 1 + 2. The amount uses a comma and a no-break space before the euro sign.
    EXPECT_EQ(resumen.TextoBarra(1),
              QStringLiteral("02/12/2026\nLlamadas: 2\nDuración: 00:00:20\nPasos: 3\nImporte: 0,27\u00a0€"));

    // A past period has no forecast.
    resumen.MuestraPeriodo(0);
    // Only the bars and the running total are left for November.
    EXPECT_EQ(Grafico()->series().size(), 2);
}

TEST_F(Resumen, RedibujarBorraLasSeriesYEjesDelPeriodoAnterior)
{
    ASSERT_TRUE(Grafico());
    // QPointer turns null when its object is deleted. Holding one for each old series, axis and
    // bar set shows whether the redraw freed them.
    std::vector<QPointer<QObject>> anteriores;
    for (QAbstractSeries *serie : Grafico()->series())
        anteriores.emplace_back(serie);
    for (QAbstractAxis *eje : Grafico()->axes())
        anteriores.emplace_back(eje);
    anteriores.emplace_back(qobject_cast<QBarSeries *>(Grafico()->series()[0])->barSets()[0]);
    // 3 series, 3 axes and the single bar set.
    ASSERT_EQ(anteriores.size(), 7u);

    resumen.MuestraPeriodo(0);
    for (const QPointer<QObject> &anterior : anteriores)
        EXPECT_TRUE(anterior.isNull()) << anterior->metaObject()->className();
    // The new period again has 3 axes, so the old axes were removed and not kept alongside the new
    // ones.
    EXPECT_EQ(Grafico()->axes().size(), 3);
}

TEST_F(Resumen, SinElModuloDelGraficoMuestraLasTablasYDiceQueFalta)
{
    // Only the temporary folder is searched, and it holds no chart module.
    frmResumen sinModulo{p.ctx, QStringLiteral("Internet"),
                         ResumeLlamadas(carpeta / "Internet001.LOG", Regional::Referencia(), kCoste), nullptr,
                         {carpeta.Ruta()}};
    EXPECT_FALSE(sinModulo.Grafico());
    EXPECT_FALSE(sinModulo.findChild<QChartView *>());
    const auto *aviso = sinModulo.findChild<QLabel *>(QStringLiteral("lblSinGrafico"));
    ASSERT_TRUE(aviso);
    EXPECT_THAT(aviso->text().toStdString(), ::testing::HasSubstr("telvimar-grafico.so"));

    ASSERT_EQ(sinModulo.TablaDias()->rowCount(), 3);
    sinModulo.MuestraPeriodo(0);
    EXPECT_EQ(sinModulo.TablaDias()->rowCount(), 2);
    // TextoBarra still works without a chart. Index 29 of November is 30/11, the call of 2 hours
    // and 40 steps.
    EXPECT_EQ(sinModulo.TextoBarra(29), QStringLiteral("30/11/2026\nLlamadas: 1\nDuración: 02:00:00\nPasos: 40\nImporte: 3,60\u00a0€"));
}

TEST_F(Resumen, ExportaElPeriodoMostradoYAvisaSiNoPuede)
{
    // Only the calls of the shown period are exported: the three readable December lines, without
    // the damaged one.
    ASSERT_TRUE(resumen.ExportaPeriodo(carpeta / "dic.csv"));
    ASSERT_EQ(p.dialogos.Mostrados().size(), 1u);
    EXPECT_EQ(p.dialogos.Mostrados()[0].texto, "Se han exportado 3 llamadas al archivo\n" + (carpeta / "dic.csv").string());
    EXPECT_EQ(p.dialogos.Mostrados()[0].icono, Icono::Informacion);
    // The CSV uses a dot for decimals, ISO date-times, whole seconds (00:01:05 = 65) and CRLF line
    // ends.
    EXPECT_EQ(LeeBytes(carpeta / "dic.csv"),
              "conexion,tarifa,inicio,final,segundos,pasos,importe\r\n"
              "Internet,Normal,2026-12-01T10:00:00,2026-12-01T10:01:05,65,3,0.27\r\n"
              "Internet,Normal,2026-12-02T10:00:00,2026-12-02T10:00:10,10,1,0.09\r\n"
              "Internet,Normal,2026-12-02T11:00:00,2026-12-02T11:00:10,10,2,0.18\r\n");
    // The folder does not exist. The call returns false and shows a second message naming the
    // file.
    EXPECT_FALSE(resumen.ExportaPeriodo(carpeta / "no" / "hay.csv"));
    ASSERT_EQ(p.dialogos.Mostrados().size(), 2u);
    EXPECT_THAT(p.dialogos.Mostrados()[1].texto, ::testing::HasSubstr("hay.csv"));
}

TEST_F(Resumen, CadaColumnaDeLasTablasSeVeEntera)
{
    // A call of 10 hours and 4555 steps (4555 × 0.09 = 409,95) gives the widest values the tables
    // must show.
    EscribeArchivoDeLlamadas(carpeta / "Internet002.LOG", "01/01/2027 - 31/01/2027",
                             {Llamada("02/01/2027", "10:00:00", "20:00:00", "10:00:00", "4555", "409,95")});
    frmResumen grande{p.ctx, QStringLiteral("Internet"),
                      ResumeLlamadas(carpeta / "Internet002.LOG", Regional::Referencia(), kCoste),
                      nullptr, {TELVIMAR_BIN_DIR}};
    // Laid out at its own size hint, which is the size the check is about.
    grande.resize(grande.sizeHint());
    grande.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grande));
    for (QTableWidget *tabla : {grande.TablaPeriodos(), grande.TablaDias()}) {
        const QHeaderView *cabecera = tabla->horizontalHeader();
        // Every text must fit inside its column, and every column must end inside the viewport, so
        // nothing is clipped or needs horizontal scrolling.
        for (int columna = frmResumen::Nombre; columna <= frmResumen::Importe; ++columna) {
            for (int fila = 0; fila < tabla->rowCount(); ++fila)
                EXPECT_LT(QFontMetrics(tabla->item(fila, columna)->font()).horizontalAdvance(tabla->item(fila, columna)->text()),
                          cabecera->sectionSize(columna))
                    << tabla->objectName().toStdString() << " " << fila << " " << columna;
            EXPECT_LE(cabecera->sectionViewportPosition(columna) + cabecera->sectionSize(columna),
                      tabla->viewport()->width())
                << tabla->objectName().toStdString() << " " << columna;
        }
    }
    // Row 2 is the January period. Its amount must appear in full, not cut short.
    EXPECT_TRUE(grande.TablaPeriodos()->item(2, frmResumen::Importe)->text().startsWith(QStringLiteral("409,95")));
}

TEST_F(Resumen, CadaBarraDiceSuDiaAlPasarPorEncima)
{
    resumen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&resumen));
    auto *vista = resumen.findChild<QChartView *>(QStringLiteral("graficoResumen"));
    ASSERT_NE(vista, nullptr);
    QChart *grafico = vista->chart();
    QAbstractSeries *barras = grafico->series().front();
    // The bar of 2 December, the second of the period.
    const QPoint punto = vista->mapFromScene(grafico->mapToScene(grafico->mapToPosition(QPointF(1, 0.05), barras)));
    // A tooltip event is sent straight to the viewport, as hovering would produce, without needing
    // real mouse movement.
    QHelpEvent ayuda(QEvent::ToolTip, punto, vista->viewport()->mapToGlobal(punto));
    QApplication::sendEvent(vista->viewport(), &ayuda);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_THAT(QToolTip::text().toStdString(), ::testing::StartsWith("02/12/2026\nLlamadas: 2\n"));
    QToolTip::hideText();
}
