// The summary's chart drawn with Qt Charts, behind a loadable module: the program pays for Qt
// Charts and the OpenGL libraries it brings only once a summary is opened (see
// ui/grafico_resumen.h).
#include "ui/grafico_resumen.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLineSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

using telvimar::DatosGrafico;

class GraficoCharts final : public telvimar::GraficoResumen {
public:
    explicit GraficoCharts(QWidget *padre) : GraficoResumen(padre), grafico_(new QChart)
    {
        auto *vista = new QChartView(grafico_, this);
        vista->setObjectName(QStringLiteral("graficoResumen"));
        vista->setRenderHint(QPainter::Antialiasing);
        vista->setMinimumHeight(260);
        auto *columna = new QVBoxLayout(this);
        columna->setContentsMargins(0, 0, 0, 0);
        columna->addWidget(vista);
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
        connect(importes, &QBarSet::hovered, this, [this](bool dentro, int barra) {
            if (dentro && textoBarra_)
                QToolTip::showText(QCursor::pos(), textoBarra_(barra));
            else
                QToolTip::hideText();
        });
        auto *barras = new QBarSeries;
        barras->append(importes);
        grafico_->addSeries(barras);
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
            serie->attachAxis(serie == barras ? ejeDiario : ejeAcumulado);
        }
        grafico_->setTitle(datos.titulo);
    }

private:
    QChart *grafico_;
    std::function<QString(int)> textoBarra_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) telvimar::GraficoResumen *telvimar_grafico_nuevo(QWidget *padre)
{
    return new GraficoCharts(padre);
}
