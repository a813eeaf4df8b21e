#pragma once

#include <QLocale>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace telvimar {

// Where the current pace leads by the end of the period: a line from the last day with data.
struct PrevisionGrafico {
    QString nombre;
    QPointF desde;
    QPointF hasta;
};

// What the summary's chart shows of one period. Bar i is day i of `dias`; the lines' x is the
// bar's index.
struct DatosGrafico {
    QString titulo;
    QLocale idioma; // the scales' numbers as the user writes money
    QStringList dias;
    std::vector<double> importes;
    std::vector<QPointF> acumulado;
    std::optional<PrevisionGrafico> prevision;
    double maximoAcumulado = 0;
    std::function<QString(int barra)> textoBarra; // the tooltip of a bar
};

// The summary's chart. Drawn with Qt Charts in the module telvimar-grafico, so that the program
// loads that library (and OpenGL behind it) only when a summary is opened, not at every start.
class GraficoResumen : public QWidget {
public:
    using QWidget::QWidget;
    // Replaces what the chart showed.
    virtual void Dibuja(const DatosGrafico &datos) = 0;
};

// A chart from the module, looked for in `carpetas`; nullptr when it is not there.
GraficoResumen *NuevoGraficoResumen(const std::vector<std::filesystem::path> &carpetas, QWidget *padre);

} // namespace telvimar
