#pragma once

#include "records/visor_llamadas.h"

#include <QAbstractListModel>

namespace telvimar {

// The lines of a call file for a list view: one row a line, texts made only for the rows on
// screen, so that a file of any length opens at once.
class ModeloLineasVisor final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void Carga(LineasVisor lineas);
    const LineasVisor &Lineas() const { return lineas_; }

    // Removes the call lines whose rows are marked; how many went.
    std::size_t Quita(const std::vector<bool> &quitar);
    void PonTotalesEnCabecera(const TotalesLlamadas &totales, const Regional &regional,
                              std::string_view mascaraDecimales);

    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol = Qt::DisplayRole) const override;

private:
    LineasVisor lineas_;
};

} // namespace telvimar
