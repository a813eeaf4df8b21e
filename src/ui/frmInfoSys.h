#pragma once

#include "util/regional.h"

#include <QDialog>

class QTreeWidget;

namespace telvimar {

class Dialogos;
class DialogosComunes;
class Reloj;

// "Información de Módulos": the program files loaded into this process, and the system
// report copied to the clipboard or appended to a file.
class frmInfoSys final : public QDialog {
    Q_OBJECT
public:
    frmInfoSys(const Regional &regional, const Reloj &reloj, Dialogos &dialogos, DialogosComunes &comunes,
               QWidget *parent = nullptr);

    QTreeWidget *ListView1() const { return ListView1_; }
    std::string InformeSistema() const;

private:
    void CopiarEnClipboard();
    void CopiarEnArchivo();

    Regional regional_;
    const Reloj &reloj_;
    Dialogos &dialogos_;
    DialogosComunes &comunes_;
    QTreeWidget *ListView1_ = nullptr;
};

} // namespace telvimar
