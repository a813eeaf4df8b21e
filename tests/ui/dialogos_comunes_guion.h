#pragma once

#include "ui/dialogos_comunes.h"

#include <QPrinter>

namespace telvimar::prueba {

// The desktop's common dialogs answered from a script: each answer set is given once; without
// one the user cancels.
class DialogosComunesGuionados final : public DialogosComunes {
public:
    std::optional<std::string> archivo;
    std::optional<QColor> color;
    std::optional<QFont> fuente;
    int impresorasPedidas = 0;
    std::string archivoInicial;
    std::vector<FiltroArchivo> filtros;  // those of the last file dialog
    std::optional<QColor> colorInicial;  // that of the last colour dialog

    std::optional<std::string> AbreArchivo(QWidget *, const std::string &inicial,
                                           const std::vector<FiltroArchivo> &tipos) override
    {
        archivoInicial = inicial;
        filtros = tipos;
        return std::exchange(archivo, std::nullopt);
    }
    std::optional<QColor> EligeColor(QWidget *, const QColor &inicial, std::array<QColor, 16> &) override
    {
        colorInicial = inicial;
        return std::exchange(color, std::nullopt);
    }
    std::optional<QFont> EligeFuente(QWidget *, const QFont &) override { return std::exchange(fuente, std::nullopt); }
    bool ConfiguraImpresora(QWidget *, QPrinter &) override
    {
        ++impresorasPedidas;
        return false;
    }
    QStringList Impresoras() override { return {}; }
};

} // namespace telvimar::prueba
