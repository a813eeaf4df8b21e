#pragma once

#include <QPersistentModelIndex>
#include <QStackedWidget>

#include <functional>

class QListView;
class QStandardItemModel;
class QTreeView;
class QAbstractItemView;

namespace telvimar {

// The connection list: one model shown either as icons (large, small, list) or as details with
// the totals columns. Rows are named by the index of their first cell; the window keeps them as
// persistent indexes, which survive sorting.
class VistaConexiones : public QStackedWidget {
    Q_OBJECT
public:
    enum Columna { Conexion, Gasto, Tiempo, Llamadas, Ultima, Tarifa, ArchivoLog, NumeroColumnas };
    enum Vista { IconosGrandes, IconosPequenos, Lista, Detalles };
    enum Rol { RolClave = Qt::UserRole + 1, RolImagen, RolAtenuada, RolValorOrden };

    explicit VistaConexiones(QWidget *parent = nullptr);

    // A view as the setting keeps it; an unknown one shows the details.
    void PonVista(int vista);
    int VistaActual() const { return vista_; }
    QAbstractItemView *VistaActiva() const;

    void Vacia();
    // celdas: the texts of the columns after the name.
    QModelIndex AnadeFila(const QString &clave, const QString &texto, int imagen, bool atenuada,
                          const QStringList &celdas);
    int Filas() const;
    QModelIndex Fila(int numero) const;
    QModelIndex BuscaTexto(const QString &texto) const;
    QModelIndex BuscaClave(const QString &clave) const;
    QString Celda(const QModelIndex &fila, int columna) const;
    void PonCelda(const QModelIndex &fila, int columna, const QString &texto);
    void PonImagen(const QModelIndex &fila, int imagen);

    // Selects the row and scrolls it into view, without counting as the user's click.
    void Selecciona(const QModelIndex &fila);
    QModelIndex Seleccionada() const;
    // While held, the user's clicks and keys leave the selection where the program put it.
    void FijaSeleccion(bool fija) { seleccionFija_ = fija; }
    void OrdenaPorTexto(int columna, Qt::SortOrder orden);
    // By the value each cell's text stands for.
    void OrdenaPorValor(int columna, Qt::SortOrder orden, const std::function<double(const QString &)> &valor);

    static QString Clave(const QModelIndex &fila);
    static bool Atenuada(const QModelIndex &fila);

signals:
    // The user clicked a row or moved to it with the keyboard.
    void FilaPulsada(const QModelIndex &fila);
    // Double click or Enter.
    void FilaActivada();
    void SuprimirPulsado();
    // The right button was released over the list without Shift, or the Menu key or Shift+F10
    // pressed in it: the menu opens there, or over the current row.
    void MenuPedido(const QPoint &global);
    void ColumnaPulsada(int columna);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void AlCambiarActual(const QModelIndex &actual);
    void AlPulsar(const QModelIndex &indice);
    void PonAspecto(int fila, int imagen, bool atenuada);
    // The width a cell needs to show the text whole.
    int AnchoCelda(int columna, const QString &texto) const;
    // Widened, never narrowed, so that no text of the column is cut.
    void EnsanchaColumna(int columna, const QString &texto);

    QStandardItemModel *modelo_;
    QListView *iconos_;
    QTreeView *detalles_;
    int vista_ = IconosGrandes;
    bool seleccionPorPrograma_ = false;
    bool seleccionFija_ = false;
    QPersistentModelIndex actualAlPulsar_;
};

} // namespace telvimar
