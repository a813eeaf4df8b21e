/*
 * Builds a resizable dialog whose only content is a print-preview widget, and loads a file into
 * it. AbrePresentacionPreliminar creates the dialog on the stack, loads the file, then runs it
 * modally through AbreModal.
 */
#include "ui/frmPPreliminar.h"

#include "ui/PrintPreview.h"
#include "ui/cursor_espera.h"
#include "ui/modales.h"

#include <QVBoxLayout>

namespace telvimar {

// The preview is parented to the dialog, so it is deleted with it, and the layout makes it fill
// the dialog as the size grip resizes it.
frmPPreliminar::frmPPreliminar(Contexto &ctx, DialogosComunes &comunes, QWidget *parent)
    : QDialog(parent), PrintPreview1_(new PrintPreview(ctx, comunes, this))
{
    setObjectName(QStringLiteral("frmPPreliminar"));
    setWindowTitle(QStringLiteral("Presentación Preliminar"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(PrintPreview1_);
}

void frmPPreliminar::PonArchivoImprimir(const std::string &ruta)
{
    // The wait cursor lives until the method returns, so it covers the whole of ImprimeArchivo.
    const CursorEspera espera;
    PrintPreview1_->ImprimeArchivo(ruta);
}

void AbrePresentacionPreliminar(Contexto &ctx, DialogosComunes &comunes, const std::string &ruta, QWidget *dueno,
                                Modales *modales)
{
    frmPPreliminar vista(ctx, comunes, dueno);
    vista.PonArchivoImprimir(ruta);
    AbreModal(modales, vista, dueno);
}

} // namespace telvimar
