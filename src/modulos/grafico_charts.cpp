// The summary's chart drawn with Qt Charts, behind a loadable module: the program pays for Qt
// Charts and the OpenGL libraries it brings only once a summary is opened (see
// ui/grafico_resumen.h).
#include "ui/grafico_resumen.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHelpEvent>
#include <QLineSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

using telvimar::DatosGrafico;

class GraficoCharts final : public telvimar::GraficoResumen {
public:
    explicit GraficoCharts(QWidget *padre) : GraficoResumen(padre), grafico_(new QChart), vista_(new QChartView(grafico_, this))
    {
        vista_->setObjectName(QStringLiteral("graficoResumen"));
        vista_->setRenderHint(QPainter::Antialiasing);
        vista_->setMinimumHeight(260);
        vista_->viewport()->installEventFilter(this);
        auto *columna = new QVBoxLayout(this);
        columna->setContentsMargins(0, 0, 0, 0);
        columna->addWidget(vista_);
        grafico_->legend()->setAlignment(Qt::AlignBottom);
    }

    void Dibuja(const DatosGrafico &datos) override
    {
        // The chart owns its series, and their bars, and deletes them; axes it only lets go.
        grafico_->removeAllSeries();
        for (QAbstractAxis *eje : grafico_->axes()) {
            grafico_->removeAxis(eje);
            delete eje;
        }
        textoBarra_ = datos.textoBarra;
        grafico_->setLocale(datos.idioma);
        grafico_->setLocalizeNumbers(true);

        auto *importes = new QBarSet(QStringLiteral("Importe por día"));
        for (const double importe : datos.importes)
            *importes << importe;
        barras_ = new QBarSeries;
        barras_->append(importes);
        grafico_->addSeries(barras_);
        auto *acumulado = new QLineSeries;
        acumulado->setName(QStringLiteral("Acumulado"));
        for (const QPointF &punto : datos.acumulado)
            acumulado->append(punto);
        grafico_->addSeries(acumulado);
        if (datos.prevision) {
            auto *linea = new QLineSeries;
            linea->setName(datos.prevision->nombre);
            QPen trazo = linea->pen();
            trazo.setStyle(Qt::DashLine);
            trazo.setWidth(2);
            linea->setPen(trazo);
            linea->append(datos.prevision->desde);
            linea->append(datos.prevision->hasta);
            grafico_->addSeries(linea);
        }

        auto *ejeDias = new QBarCategoryAxis;
        ejeDias->append(datos.dias);
        // A month of days fits in the window's width.
        QFont pequena = ejeDias->labelsFont();
        pequena.setPointSizeF(pequena.pointSizeF() * 0.75);
        ejeDias->setLabelsFont(pequena);
        grafico_->addAxis(ejeDias, Qt::AlignBottom);
        auto *ejeDiario = new QValueAxis;
        ejeDiario->setTitleText(QStringLiteral("Importe por día"));
        ejeDiario->setLabelFormat(QStringLiteral("%.2f"));
        grafico_->addAxis(ejeDiario, Qt::AlignLeft);
        auto *ejeAcumulado = new QValueAxis;
        ejeAcumulado->setTitleText(QStringLiteral("Acumulado"));
        ejeAcumulado->setLabelFormat(QStringLiteral("%.2f"));
        ejeAcumulado->setRange(0, datos.maximoAcumulado > 0 ? datos.maximoAcumulado * 1.05 : 1);
        grafico_->addAxis(ejeAcumulado, Qt::AlignRight);
        for (QAbstractSeries *serie : grafico_->series()) {
            serie->attachAxis(ejeDias);
            serie->attachAxis(serie == barras_ ? ejeDiario : ejeAcumulado);
        }
        grafico_->setTitle(datos.titulo);
    }

protected:
    // The day's tip anywhere over its bar's column. The view answers the tooltip event itself,
    // hiding any tip shown meanwhile, because its items carry none.
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::ToolTip && barras_ && textoBarra_) {
            const auto *ayuda = static_cast<QHelpEvent *>(evento);
            const QPointF punto = grafico_->mapFromScene(vista_->mapToScene(ayuda->pos()));
            if (grafico_->plotArea().contains(punto)) {
                const QString texto = textoBarra_(qRound(grafico_->mapToValue(punto, barras_).x()));
                if (!texto.isEmpty()) {
                    QToolTip::showText(ayuda->globalPos(), texto, vista_->viewport());
                    return true;
                }
            }
        }
        return GraficoResumen::eventFilter(objeto, evento);
    }

private:
    QChart *grafico_;
    QChartView *vista_;
    QBarSeries *barras_ = nullptr;  // owned by the chart
    std::function<QString(int)> textoBarra_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) telvimar::GraficoResumen *telvimar_grafico_nuevo(QWidget *padre)
{
    return new GraficoCharts(padre);
}
