#include "ui/modales.h"

#include "control/contexto.h"
#include "ui/cursor_espera.h"
#include "ui/frmPrincipal.h"
#include "ui/ventanas.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace telvimar {

void Modales::Asocia(Contexto &ctx, frmPrincipal &principal)
{
    ctx_ = &ctx;
    principal_ = &principal;
}

QWidget *Modales::Dueno() const
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (principal_)
        return principal_;
    return QApplication::activeWindow();
}

int Modales::Ejecuta(QDialog &dialogo, QWidget *dueno)
{
    // Kept per window, not in one shared place: a message shown from inside a dialog would
    // otherwise save the state the dialog had already suspended, and lose it.
    const bool siempreVisible = principal_ && principal_->SiempreVisible();
    {
        const CursorEspera espera;
        if (siempreVisible)
            principal_->PonSiempreVisible(false);
        dialogo.ensurePolished();
        dialogo.adjustSize();
        CentraVentana(&dialogo, dueno);
    }

    const QPointer<frmPrincipal> principal = principal_;
    int resultado = 0;
    {
        // The normal pointer while the user answers, whatever pointer the caller shows.
        const CursorEspera flecha(Qt::ArrowCursor);
        if (ctx_)
            ++ctx_->ModalesAbiertos;
        resultado = dialogo.exec();
        if (ctx_)
            --ctx_->ModalesAbiertos;
    }
    if (siempreVisible && principal)
        principal->PonSiempreVisible(true);
    return resultado;
}

int AbreModal(Modales *modales, QDialog &dialogo, QWidget *dueno)
{
    return modales ? modales->Ejecuta(dialogo, dueno) : dialogo.exec();
}

} // namespace telvimar
