#include "ui/modelolineasvisor.h"

namespace telvimar {

void ModeloLineasVisor::Carga(LineasVisor lineas)
{
    beginResetModel();
    lineas_ = std::move(lineas);
    endResetModel();
}

std::size_t ModeloLineasVisor::Quita(const std::vector<bool> &quitar)
{
    // One reset rather than a signal per run of rows: deleting a scattered selection of a large
    // file would otherwise make the view relayout once per run.
    beginResetModel();
    const std::size_t quitadas = lineas_.Quita(quitar);
    endResetModel();
    return quitadas;
}

void ModeloLineasVisor::PonTotalesEnCabecera(const TotalesLlamadas &totales, const Regional &regional,
                                             std::string_view mascaraDecimales)
{
    lineas_.PonTotalesEnCabecera(totales, regional, mascaraDecimales);
    // The fields are on lines 3 to 6.
    emit dataChanged(index(2), index(5));
}

int ModeloLineasVisor::rowCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(lineas_.Cuantas());
}

QVariant ModeloLineasVisor::data(const QModelIndex &indice, int rol) const
{
    if (rol != Qt::DisplayRole || !indice.isValid() || indice.row() >= rowCount())
        return {};
    return QString::fromStdString(lineas_.Linea(static_cast<std::size_t>(indice.row())));
}

} // namespace telvimar
