#pragma once

#include "platform/info_sistema.h"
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
    // The rows of the list, by name.
    void MuestraModulos(const std::vector<ModuloCargado> &modulos);
    // A click on a column header: one direction flag for all the columns, as in the main list.
    void AlPulsarColumna(int columna);
    std::string InformeSistema() const;

private:
    void CopiarEnClipboard();
    void CopiarEnArchivo();

    Regional regional_;
    const Reloj &reloj_;
    Dialogos &dialogos_;
    DialogosComunes &comunes_;
    QTreeWidget *ListView1_ = nullptr;
    bool ordenAscendente_ = false;
};

} // namespace telvimar
