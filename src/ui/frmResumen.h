#pragma once

#include "platform/modulos.h"
#include "records/resumen_llamadas.h"

#include <QDialog>

#include <filesystem>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace telvimar {

struct Contexto;
class GraficoResumen;
class Modales;

// Where the money goes: the calls, time, steps and money of every period of a connection and
// of every day of the period chosen, with a chart of money per day, the running total and, for
// the period in progress, where the current pace leads by its end. The chart comes from its
// module, looked for in `carpetasModulos`; without it the window shows the tables alone.
class frmResumen final : public QDialog {
    Q_OBJECT
public:
    enum Columna { Nombre, Llamadas, Duracion, Pasos, Importe };

    frmResumen(Contexto &ctx, const QString &titulo, std::vector<PeriodoResumen> periodos, QWidget *parent = nullptr,
               const std::vector<std::filesystem::path> &carpetasModulos = CarpetasModulos());
    ~frmResumen() override;

    QTableWidget *TablaPeriodos() const { return tblPeriodos_; }
    QTableWidget *TablaDias() const { return tblDias_; }
    // nullptr without the chart's module.
    GraficoResumen *Grafico() const { return grafico_; }
    QLabel *Avisos() const { return lblAvisos_; }
    // Chooses the period shown in the day table and the chart (0 the oldest).
    void MuestraPeriodo(int indice);
    int PeriodoMostrado() const { return mostrado_; }
    // The day of bar `barra` of the chart, as its tooltip shows it.
    QString TextoBarra(int barra) const;
    // The period shown, as CSV; false (the user told why) when it cannot be written.
    bool ExportaPeriodo(const std::filesystem::path &destino);
    QSize sizeHint() const override;

private:
    void LlenaPeriodos();
    void LlenaDias();
    void DibujaGrafico();
    void PideArchivoYExporta();
    void PonFila(QTableWidget *tabla, int fila, const QString &nombre, const TotalesLlamadas &totales);

    Contexto &ctx_;
    std::vector<PeriodoResumen> periodos_;
    int mostrado_ = -1;
    std::vector<Fecha> diasGrafico_; // the day of each bar
    QTableWidget *tblPeriodos_;
    QTableWidget *tblDias_;
    GraficoResumen *grafico_;
    QLabel *lblAvisos_;
    QPushButton *cmdExportar_;
};

// Writes the calls as CSV; false, the user told why, when the file cannot be written.
bool ExportaCsv(Contexto &ctx, const std::filesystem::path &destino, const std::vector<LlamadaArchivo> &llamadas);

// The summary of the connection whose current call file is `archivo`, modal over `dueno`.
void AbreResumen(Contexto &ctx, const QString &titulo, const std::string &archivo, QWidget *dueno,
                 Modales *modales = nullptr);

} // namespace telvimar
