#pragma once

#include "desktop/programas.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace telvimar {

struct Contexto;
class DialogosComunes;
class Modales;

// The properties of one program launched on connection. Aceptar stores it at once; Cancelar
// gives the caller back the record as it was.
class frmPrograma final : public QDialog {
    Q_OBJECT
public:
    // `programa` is edited in place; `nuevo` when it is not stored yet.
    frmPrograma(Contexto &ctx, DialogosComunes &comunes, ProgramaConexion &programa, bool nuevo,
                QWidget *parent = nullptr);

    void Acepta();
    void EligePrograma();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Habilita();
    void PintaIcono();
    // Stores the record under its name (taking it away from the old one after a new name);
    // false, with the user told why, when it could not be stored.
    bool Guarda();

    Contexto &ctx_;
    DialogosComunes &comunes_;
    ProgramaConexion &programa_;
    const ProgramaConexion copia_;
    const bool nuevo_;

    QLabel *picIcono_ = nullptr;
    QLineEdit *txtNombre_ = nullptr;
    QLineEdit *txtPath_ = nullptr;
    QPushButton *cmdPrograma_ = nullptr;
    QLineEdit *txtParametros_ = nullptr;
    QComboBox *cboModoInicio_ = nullptr;
    QCheckBox *chkCerrarAlDesconectar_ = nullptr;
    QPushButton *cmdAceptar_ = nullptr;
};

// Opens the dialog over `dueno` on the stored program of that name, or on a new one when the
// name is empty. The name the program is stored under, or "" when nothing was stored.
std::string EditaPrograma(Contexto &ctx, DialogosComunes &comunes, QWidget *dueno, const std::string &nombre,
                          Modales *modales = nullptr);

} // namespace telvimar
