#pragma once

#include <QDialog>

#include <string>

namespace telvimar {

struct Contexto;
class DialogosComunes;
class Modales;
class PrintPreview;

// "Presentación Preliminar": the print preview of one file.
class frmPPreliminar final : public QDialog {
    Q_OBJECT
public:
    frmPPreliminar(Contexto &ctx, DialogosComunes &comunes, QWidget *parent = nullptr);

    // ArchivoImprimir: composes the file and shows its first page.
    void PonArchivoImprimir(const std::string &ruta);
    PrintPreview *Vista() const { return PrintPreview1_; }
    // 3825 by 6135 twips would show little of a page; room for a page at the starting zoom.
    QSize sizeHint() const override { return {560, 720}; }

private:
    PrintPreview *PrintPreview1_;
};

// Shows the print preview of `ruta`, modal over `dueno`.
void AbrePresentacionPreliminar(Contexto &ctx, DialogosComunes &comunes, const std::string &ruta, QWidget *dueno,
                                Modales *modales = nullptr);

} // namespace telvimar
