#pragma once

#include <QWidget>

#include <string>

class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace telvimar {

struct Contexto;
class DialogosComunes;
class Modales;

// The page of the options that lists the programs launched on a dial-up connection. Every
// change reaches the hive at once, whatever the options dialog does afterwards.
class PaginaProgramas final : public QWidget {
    Q_OBJECT
public:
    PaginaProgramas(Contexto &ctx, DialogosComunes &comunes, Modales *modales = nullptr, QWidget *parent = nullptr);

    // Reads the list again from the hive, with the same program selected, and gives the list
    // the focus.
    void Reconstruye();

    void Propiedades();
    void Nuevo();
    // Asks first; a program that cannot be deleted beeps.
    void Eliminar();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    void Reconstruye(const QString &seleccionar);
    void Habilita();
    void OrdenaPor(int columna);
    QString Seleccionado() const;

    Contexto &ctx_;
    DialogosComunes &comunes_;
    Modales *modales_;
    // The column the user sorted by, -1 while the list keeps the hive's order.
    int columnaOrden_ = -1;
    Qt::SortOrder orden_ = Qt::AscendingOrder;

    QTreeWidget *livProgramas_ = nullptr;
    QPushButton *cmdProgramaPropiedades_ = nullptr;
    QPushButton *cmdProgramaEliminar_ = nullptr;
    QMenu *mnuPrograma_ = nullptr;
    QAction *mnuProgramaPropiedades_ = nullptr;
    QAction *mnuProgramaEliminar_ = nullptr;
};

} // namespace telvimar
