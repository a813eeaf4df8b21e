#pragma once

#include "records/visor_llamadas.h"

#include <QDialog>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

class QLabel;
class QListView;
class QPushButton;

namespace telvimar {

struct Contexto;
class DialogosComunes;
class Modales;
class ModeloLineasVisor;

// The call-file viewer: the file line by line, the totals of the selected calls in the status
// bar, Delete to remove call lines, F5 to recompute the header's totals from the lines, and the
// changed file written back when the user agrees.
class frmLog final : public QDialog {
    Q_OBJECT
public:
    enum Panel { Llamadas, Duracion, Pasos, Importe };

    frmLog(Contexto &ctx, DialogosComunes &comunes, QWidget *parent = nullptr);
    ~frmLog() override;

    // ArchivoLog: loads the file; its path becomes the caption.
    void PonArchivoLog(const std::string &ruta);
    const std::string &ArchivoLog() const { return archivoLog_; }
    void PonModales(Modales *modales) { modales_ = modales; }

    // The list differs from the file, or its totals were recomputed, and the user has not
    // discarded the change.
    bool fModificado() const { return fModificado_; }
    // The sums of the call lines as last recomputed.
    const TotalesLlamadas &Totales() const { return totales_; }
    // The sums of the call lines of the file as last written back; none while it was not.
    const std::optional<TotalesLlamadas> &TotalesGuardados() const { return guardados_; }

    QListView *Lista() const { return lstLog_; }
    const ModeloLineasVisor &Modelo() const { return *modelo_; }
    QString TextoPanel(Panel panel) const;
    QPushButton *BotonImprimir() const { return cmdPrint_; }
    QPushButton *BotonResumen() const { return cmdResumen_; }
    // The selected call lines, or every one when none is selected, as CSV; false (the user
    // told why) when the file cannot be written.
    bool ExportaSeleccion(const std::filesystem::path &destino);
    // Wide enough for a whole call line, and at least as large as the window was designed.
    QSize sizeHint() const override;

    // Delete on the list (`borrar`) or F5: removes the selected call lines, recomputes the
    // totals and, unless Delete removed nothing, writes them into the header.
    void BorraYRecalcula(bool borrar);
    // F5: recomputes with the list held still, the current line kept.
    void Recalcula();

public slots:
    // Esc, the close box or the opener: asks text 1601 when changed; stays open on Cancelar.
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyReleaseEvent(QKeyEvent *evento) override;

private:
    void SumaSeleccion();
    void Imprime();
    // The list written over the file; false (the user told why) when it could not be.
    bool Guarda();
    void SeleccionaSolo(int fila);

    Contexto &ctx_;
    DialogosComunes &comunes_;
    Modales *modales_ = nullptr;
    std::string archivoLog_;
    // Size and time of the file as loaded: a file written since (a call ended) is not replaced.
    std::pair<std::uintmax_t, std::filesystem::file_time_type> huella_{};
    bool fModificado_ = false;
    TotalesLlamadas totales_;
    std::optional<TotalesLlamadas> guardados_;
    ModeloLineasVisor *modelo_;
    QListView *lstLog_;
    std::array<QLabel *, 4> paneles_{};
    QPushButton *cmdPrint_;
    QPushButton *cmdResumen_;
    QPushButton *cmdExportar_;
};

// Shows the call file `ruta` in the viewer, modal over `dueno`. The sums of its call lines when
// the user wrote changes back to it, for its connection record to take; none when the file was
// left as it was.
std::optional<TotalesLlamadas> AbreVisorLlamadas(Contexto &ctx, DialogosComunes &comunes, const std::string &ruta,
                                                 QWidget *dueno, Modales *modales = nullptr);

} // namespace telvimar
