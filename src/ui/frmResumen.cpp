/*
 * Shows a summary of call records in a modal window: one row per period, a table of the chosen
 * period's days ending in a bold total row, an optional chart of money per day, and a label of
 * warnings. The constructor fills the period table once. MuestraPeriodo, reached from the table's
 * current-cell signal or called directly, records the index in mostrado_ and rebuilds the day
 * table, the chart and the export button from periodos_[mostrado_]. DibujaGrafico also keeps the
 * day of each bar in diasGrafico_, which TextoBarra reads for tooltips. Export writes the shown
 * period's calls as CSV, and AbreResumen loads the periods and opens the window.
 */
#include "ui/frmResumen.h"

#include "control/contexto.h"
#include "platform/dialogos.h"
#include "records/exportacion_csv.h"
#include "ui/cursor_espera.h"
#include "ui/grafico_resumen.h"
#include "ui/modales.h"
#include "ui/textos_qt.h"
#include "util/formato.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace telvimar {

namespace {

using std::chrono::days;

QTableWidget *NuevaTabla(QWidget *padre, const char *nombre, const QString &primera)
{
    // Five columns in the order of the Columna enum, Nombre to Importe; `primera` is both the
    // first header and the table's accessible name.
    auto *tabla = new QTableWidget(0, 5, padre);
    tabla->setObjectName(QString::fromLatin1(nombre));
    tabla->setAccessibleName(primera);
    tabla->setHorizontalHeaderLabels({primera, QStringLiteral("Llamadas"), QStringLiteral("Duración"),
                                      QStringLiteral("Pasos"), QStringLiteral("Importe")});
    tabla->verticalHeader()->hide();
    // The table is read-only and selects one whole row at a time.
    tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every column as wide as its texts: a stretched last column would give "Importe" only what
    // the others leave.
    tabla->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return tabla;
}

// The width that shows every column of `tabla` whole.
int AnchoTabla(QTableWidget *tabla)
{
    // The columns are sized now, not at the next layout, so the header length is current. The
    // result adds the vertical scroll bar's hint whether or not the bar shows, plus the frame on
    // both sides.
    tabla->resizeColumnsToContents();
    return tabla->horizontalHeader()->length() + tabla->verticalScrollBar()->sizeHint().width() +
           2 * tabla->frameWidth();
}

// The days the chart spans: the whole period when its dates read, else those with calls.
std::vector<Fecha> DiasDelPeriodo(const PeriodoResumen &periodo)
{
    std::vector<Fecha> dias;
    // Both dates must be known, in order, and fewer than 3700 days apart. Then every day from
    // inicio to ultimoDia inclusive is listed, so 1 to 3 March gives three days; otherwise the
    // list starts empty.
    if (periodo.inicio && periodo.ultimoDia && *periodo.inicio <= *periodo.ultimoDia &&
        (*periodo.ultimoDia - *periodo.inicio).count() < 3700) {
        for (Fecha dia = *periodo.inicio; dia <= *periodo.ultimoDia; dia += days(1))
            dias.push_back(dia);
    }
    // Calls outside the header's dates still get their bars.
    for (const DiaResumen &dia : periodo.dias)
        if (!std::binary_search(dias.begin(), dias.end(), dia.dia))
            dias.insert(std::lower_bound(dias.begin(), dias.end(), dia.dia), dia.dia);
    return dias;
}

const TotalesLlamadas *TotalesDelDia(const PeriodoResumen &periodo, Fecha dia)
{
    // A binary search, so periodo.dias must be in ascending day order; a day without calls gives
    // nullptr.
    const auto donde = std::lower_bound(periodo.dias.begin(), periodo.dias.end(), dia,
                                        [](const DiaResumen &d, Fecha f) { return d.dia < f; });
    return donde != periodo.dias.end() && donde->dia == dia ? &donde->totales : nullptr;
}

} // namespace

frmResumen::frmResumen(Contexto &ctx, const QString &titulo, std::vector<PeriodoResumen> periodos, QWidget *parent,
                       const std::vector<std::filesystem::path> &carpetasModulos)
    : QDialog(parent), ctx_(ctx), periodos_(std::move(periodos)),
      tblPeriodos_(NuevaTabla(this, "tblPeriodos", QStringLiteral("Periodo"))),
      tblDias_(NuevaTabla(this, "tblDias", QStringLiteral("Día"))),
      grafico_(NuevoGraficoResumen(carpetasModulos, this)), lblAvisos_(new QLabel(this)),
      cmdExportar_(new QPushButton(QStringLiteral("&Exportar CSV..."), this))
{
    setObjectName(QStringLiteral("frmResumen"));
    setWindowTitle(QStringLiteral("Resumen - ") + titulo);
    setSizeGripEnabled(true);

    // Without its module the summary is still the tables, and says where the chart went.
    QWidget *grafico = grafico_;
    // NuevaGraficoResumen gave no chart, so a label takes the chart's place in the layout.
    if (!grafico_) {
        auto *sinGrafico = new QLabel(QStringLiteral("El gráfico no está disponible: no se encuentra el módulo "
                                                     "telvimar-grafico.so de Telvimar."),
                                      this);
        sinGrafico->setObjectName(QStringLiteral("lblSinGrafico"));
        sinGrafico->setAlignment(Qt::AlignCenter);
        grafico = sinGrafico;
    }

    lblAvisos_->setObjectName(QStringLiteral("lblAvisos"));
    cmdExportar_->setObjectName(QStringLiteral("cmdExportar"));
    cmdExportar_->setAutoDefault(false);
    connect(cmdExportar_, &QPushButton::clicked, this, &frmResumen::PideArchivoYExporta);
    auto *botones = new QDialogButtonBox(QDialogButtonBox::Close, this);
    botones->addButton(cmdExportar_, QDialogButtonBox::ActionRole);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *tablas = new QSplitter(Qt::Horizontal, this);
    tablas->addWidget(tblPeriodos_);
    tablas->addWidget(tblDias_);
    tablas->setStretchFactor(0, 1);
    tablas->setStretchFactor(1, 1);
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(tablas, 1);
    // The chart gets twice the tables' share of extra height; the placeholder label gets none.
    columna->addWidget(grafico, grafico_ ? 2 : 0);
    columna->addWidget(lblAvisos_);
    columna->addWidget(botones);

    LlenaPeriodos();
    // Connected after LlenaPeriodos; the lambda keeps only the new current row.
    connect(tblPeriodos_, &QTableWidget::currentCellChanged, this, [this](int fila) { MuestraPeriodo(fila); });
    // Index 0 is the oldest period, so this shows the newest. With no periods the index is -1 and
    // MuestraPeriodo shows nothing.
    MuestraPeriodo(static_cast<int>(periodos_.size()) - 1);
    // The splitter starts with each table at the width that shows all its columns, measured once
    // both are filled.
    tablas->setSizes({AnchoTabla(tblPeriodos_), AnchoTabla(tblDias_)});
}

frmResumen::~frmResumen() = default;

// The preferred size is fixed, whatever the content; the size grip lets the user change it.
QSize frmResumen::sizeHint() const { return QSize(900, 680); }

void frmResumen::PonFila(QTableWidget *tabla, int fila, const QString &nombre, const TotalesLlamadas &totales)
{
    const auto textos = TextosPaneles(totales, ctx_.Regional);
    tabla->setItem(fila, Nombre, new QTableWidgetItem(nombre));
    for (int columna = Llamadas; columna <= Importe; ++columna) {
        // `columna - Llamadas` maps columns 1 to 4 onto the four texts, 0 to 3; the table owns the
        // new items.
        auto *celda = new QTableWidgetItem(Qs(textos[columna - Llamadas]).trimmed());
        celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tabla->setItem(fila, columna, celda);
    }
}

void frmResumen::LlenaPeriodos()
{
    tblPeriodos_->setRowCount(static_cast<int>(periodos_.size()));
    // The unreadable counts of all periods are added up for a single warning.
    std::int64_t ilegibles = 0;
    QStringList sinLeer;
    for (std::size_t i = 0; i < periodos_.size(); ++i) {
        const PeriodoResumen &p = periodos_[i];
        // A period whose dates are known shows its range in the short regional format; otherwise
        // it shows its file name. The tooltip always gives the full path.
        const QString nombre = p.inicio && p.ultimoDia ? Qs(FechaCorta(*p.inicio, ctx_.Regional)) + QStringLiteral(" - ") +
                                                             Qs(FechaCorta(*p.ultimoDia, ctx_.Regional))
                                                       : Qs(p.ruta.filename().string());
        PonFila(tblPeriodos_, static_cast<int>(i), nombre, p.totales);
        tblPeriodos_->item(static_cast<int>(i), Nombre)->setToolTip(Qs(p.ruta.string()));
        ilegibles += p.ilegibles;
        if (!p.error.empty())
            sinLeer << Qs(p.ruta.string()) + QStringLiteral(": ") + Qs(p.error);
    }
    QStringList avisos;
    if (periodos_.empty())
        avisos << QStringLiteral("No hay archivos de llamadas.");
    if (ilegibles > 0)
        avisos << Qs(TextoIlegibles(ilegibles));
    // Per-file errors follow the counts, one line per file.
    avisos << sinLeer;
    lblAvisos_->setText(avisos.join(QStringLiteral("\n")));
    // The label is hidden when there is nothing to report, so it takes no room.
    lblAvisos_->setVisible(!avisos.isEmpty());
}

void frmResumen::MuestraPeriodo(int indice)
{
    // An index out of range, or the period already shown, is ignored, so reselecting the same row
    // does not rebuild anything.
    if (indice < 0 || indice >= static_cast<int>(periodos_.size()) || indice == mostrado_)
        return;
    mostrado_ = indice;
    {
        // Blocks the table's signals so that selectRow does not call back into MuestraPeriodo
        // through currentCellChanged.
        const QSignalBlocker quieto(tblPeriodos_);
        tblPeriodos_->selectRow(indice);
    }
    LlenaDias();
    DibujaGrafico();
    // Export is possible only for a period that has calls.
    cmdExportar_->setEnabled(!periodos_[indice].llamadas.empty());
}

void frmResumen::LlenaDias()
{
    const PeriodoResumen &periodo = periodos_[mostrado_];
    // One row per day plus the total row. Example: three days give four rows, and the total goes
    // in row 3.
    tblDias_->setRowCount(static_cast<int>(periodo.dias.size()) + 1);
    for (std::size_t i = 0; i < periodo.dias.size(); ++i)
        PonFila(tblDias_, static_cast<int>(i), Qs(FechaCorta(periodo.dias[i].dia, ctx_.Regional)), periodo.dias[i].totales);
    PonFila(tblDias_, static_cast<int>(periodo.dias.size()), QStringLiteral("Total"), periodo.totales);
    QFont negrita = tblDias_->font();
    negrita.setBold(true);
    // Only the total row is bold.
    for (int columna = Nombre; columna <= Importe; ++columna)
        tblDias_->item(static_cast<int>(periodo.dias.size()), columna)->setFont(negrita);
}

void frmResumen::DibujaGrafico()
{
    const PeriodoResumen &periodo = periodos_[mostrado_];
    // Updated even without a chart, so TextoBarra still knows each bar's day.
    diasGrafico_ = DiasDelPeriodo(periodo);
    if (!grafico_)
        return;

    DatosGrafico datos;
    datos.titulo = tblPeriodos_->item(mostrado_, Nombre)->text();
    datos.idioma = QLocale(Qs(ctx_.Regional.nombre));
    const Fecha hoy = ctx_.Reloj.Hoy();
    double suma = 0;
    for (std::size_t i = 0; i < diasGrafico_.size(); ++i) {
        // Days without calls get a zero bar but still count in the running total.
        const TotalesLlamadas *totales = TotalesDelDia(periodo, diasGrafico_[i]);
        const double importe = totales ? totales->importe : 0;
        datos.importes.push_back(importe);
        suma += importe;
        // The running total stops at today: the days to come have not been spent yet.
        if (diasGrafico_[i] <= hoy || totales)
            datos.acumulado.emplace_back(static_cast<qreal>(i), suma);
        // The day of the month alone fits under a bar; the tooltip and the table give the date.
        datos.dias << QString::number(static_cast<unsigned>(std::chrono::year_month_day{diasGrafico_[i]}.day()));
    }
    // The top of the total's scale is the final sum, raised to the forecast when that is higher.
    datos.maximoAcumulado = suma;
    const auto prevision = PrevisionPeriodo(periodo, hoy);
    // The forecast line runs from the last running-total point to the last bar at the forecast
    // amount, so it needs at least one point.
    if (prevision && !datos.acumulado.empty()) {
        datos.prevision = PrevisionGrafico{QStringLiteral("Previsión: ") + Qs(FormatoMoneda(*prevision, ctx_.Regional)),
                                           datos.acumulado.back(),
                                           QPointF(static_cast<qreal>(diasGrafico_.size() - 1), *prevision)};
        datos.maximoAcumulado = std::max(suma, *prevision);
    }
    datos.textoBarra = [this](int barra) { return TextoBarra(barra); };
    grafico_->Dibuja(datos);
    // Any smaller and the chart cuts short the days under its bars, its scales or its legend:
    // on a small screen the window scrolls instead.
    const QFontMetrics medidas(grafico_->font());
    // Room for two scales, each a sample amount text plus two line heights, and for each bar its
    // two digits plus 6 pixels; the height is 16 lines.
    const int escalas = 2 * (medidas.horizontalAdvance(QStringLiteral("00.000,00")) + 2 * medidas.height());
    const int dia = medidas.horizontalAdvance(QStringLiteral("00")) + 6;
    grafico_->setMinimumSize(escalas + static_cast<int>(diasGrafico_.size()) * dia, medidas.lineSpacing() * 16);
}

QString frmResumen::TextoBarra(int barra) const
{
    // Guards against bars beyond diasGrafico_ and calls made before any period is shown.
    if (mostrado_ < 0 || barra < 0 || barra >= static_cast<int>(diasGrafico_.size()))
        return {};
    const Fecha dia = diasGrafico_[barra];
    const TotalesLlamadas *totales = TotalesDelDia(periodos_[mostrado_], dia);
    // A day without calls shows the texts of a default TotalesLlamadas.
    const auto textos = TextosPaneles(totales ? *totales : TotalesLlamadas{}, ctx_.Regional);
    return Qs(FechaCorta(dia, ctx_.Regional)) + QStringLiteral("\nLlamadas: ") + Qs(textos[0]).trimmed() +
           QStringLiteral("\nDuración: ") + Qs(textos[1]).trimmed() + QStringLiteral("\nPasos: ") +
           Qs(textos[2]).trimmed() + QStringLiteral("\nImporte: ") + Qs(textos[3]).trimmed();
}

bool frmResumen::ExportaPeriodo(const std::filesystem::path &destino)
{
    // Needs a period shown, that is mostrado_ of 0 or more.
    return ExportaCsv(ctx_, destino, periodos_[mostrado_].llamadas);
}

bool ExportaCsv(Contexto &ctx, const std::filesystem::path &destino, const std::vector<LlamadaArchivo> &llamadas)
{
    std::error_code error;
    if (EscribeCsv(destino, llamadas, error)) {
        // One call reads in the singular; any other count, 0 included, in the plural.
        const std::string cuantas = llamadas.size() == 1 ? "1 llamada" : std::to_string(llamadas.size()) + " llamadas";
        Avisa(ctx.Dialogos, "Se han exportado " + cuantas + " al archivo\n" + destino.string(), Icono::Informacion);
        return true;
    }
    Mensaje m;
    // Failure shows the system's error text under the path.
    m.texto = "No se puede escribir el archivo\n" + destino.string() + "\n(" + error.message() + ")";
    m.icono = Icono::Error;
    ctx.Dialogos.Muestra(m);
    return false;
}

void frmResumen::PideArchivoYExporta()
{
    if (mostrado_ < 0)
        return;
    const std::filesystem::path archivo = periodos_[mostrado_].ruta;
    // Proposes the call file's own name with .csv in the same folder, so calls.txt becomes
    // calls.csv.
    const QString propuesto = Qs(archivo.parent_path() / archivo.stem()) + QStringLiteral(".csv");
    const QString destino = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar a CSV"), propuesto,
                                                         QStringLiteral("CSV (*.csv);;Todos los archivos (*)"));
    // An empty name means the user cancelled.
    if (!destino.isEmpty())
        ExportaPeriodo(destino.toStdString());
}

void AbreResumen(Contexto &ctx, const QString &titulo, const std::string &archivo, QWidget *dueno, Modales *modales)
{
    std::vector<PeriodoResumen> periodos;
    {
        // The wait cursor lasts only while the calls are read and ends before the window opens.
        const CursorEspera espera;
        periodos = ResumeLlamadas(archivo, ctx.Regional, CostePasoDe(ctx.Configuracion));
    }
    // The chart's module is looked for in the default CarpetasModulos().
    frmResumen resumen(ctx, titulo, std::move(periodos), dueno);
    AbreModal(modales, resumen, dueno);
}

} // namespace telvimar
