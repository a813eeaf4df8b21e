#pragma once

#include "impresion/composicion_paginas.h"

#include <QWidget>

#include <array>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace telvimar {

struct Contexto;
class DialogosComunes;
class HojaImpresion;

// The print preview: a file composed into pages, shown one page at a time at a zoom, with the
// bar of page, zoom, orientation, print and font buttons under it.
class PrintPreview final : public QWidget {
    Q_OBJECT
public:
    // The buttons of the page and zoom groups, by their index.
    enum Boton { Primera, Anterior, Siguiente, Ultima };
    // Printing buttons, cmdPrint(0) to (2).
    enum BotonImprimir { ImprimirTodo, ImprimirPagina, TipoLetra };

    static constexpr int kZoomMinimo = 10;
    static constexpr int kZoomMaximo = 200;
    static constexpr int kZoomInicial = 30;

    PrintPreview(Contexto &ctx, DialogosComunes &comunes, QWidget *parent = nullptr);
    ~PrintPreview() override;

    // Composes the file into pages and shows the first; nothing for an empty path.
    void ImprimeArchivo(const std::string &ruta);

    int Pagina() const { return pagina_; }
    int Paginas() const;
    int Zoom() const { return zoom_; }
    // 5 below 50 percent, 10 from there up.
    int PasoZoom() const { return zoom_ < 50 ? 5 : 10; }
    // 0 portrait, 1 landscape.
    int Orientacion() const;
    void PonOrientacion(int orientacion);
    const FormatoPagina &Formato() const { return formato_; }
    // How many times the file has been composed.
    int Composiciones() const { return composiciones_; }
    const ComposicionPaginas *Composicion() const { return composicion_.get(); }

    QPushButton *BotonPagina(Boton boton) const { return cmdPage_[boton]; }
    QPushButton *BotonZoom(Boton boton) const { return cmdZoom_[boton]; }
    QPushButton *BotonImpresion(BotonImprimir boton) const { return cmdPrint_[boton]; }
    QPushButton *BotonPdf() const { return cmdPdf_; }
    QString TextoPagina() const;
    // "de" and the number of pages, beside the page shown.
    QString TextoPaginas() const;
    QString TextoZoom() const;
    QString Estado() const;

private:
    void Compone();
    void PulsaPagina(Boton boton);
    void PulsaZoom(Boton boton);
    void ActualizaBarra();
    void Imprime(bool todo);
    void EligeFuente();
    void ExportaPdf();

    Contexto &ctx_;
    DialogosComunes &comunes_;
    std::string ruta_;
    FormatoPagina formato_ = FormatoPagina::PorDefecto();
    std::unique_ptr<ComposicionPaginas> composicion_;
    int pagina_ = 1;
    int zoom_ = kZoomInicial;
    int composiciones_ = 0;

    QScrollArea *vp_;
    HojaImpresion *hoja_;
    QLabel *lblStatus_;
    QLabel *lblPage_;
    QLabel *lblPaginas_;
    QLabel *lblZoom_;
    std::array<QPushButton *, 4> cmdPage_{};
    std::array<QPushButton *, 4> cmdZoom_{};
    QComboBox *cboOrientation_;
    std::array<QPushButton *, 3> cmdPrint_{};
    QPushButton *cmdPdf_;
};

} // namespace telvimar
