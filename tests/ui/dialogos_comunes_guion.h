#pragma once

#include "ui/dialogos_comunes.h"

#include <QPrinter>

#include <functional>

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
    // What the user does in the print dialog: sees the printer as the program set it up and
    // the number of pages, chooses, and accepts (true) or cancels.
    std::function<bool(QPrinter &, int paginas)> impresion;
    bool EligeImpresion(QWidget *, QPrinter &impresora, int paginas) override
    {
        ++impresorasPedidas;
        return impresion && impresion(impresora, paginas);
    }
    QStringList Impresoras() override { return {}; }
};

} // namespace telvimar::prueba
