#pragma once

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace telvimar {

// How the pages of a printout look.
struct FormatoPagina {
    QFont fuente;
    QColor color = Qt::black;
    QPageLayout::Orientation orientacion = QPageLayout::Portrait;

    // Each preview starts so: the desktop's fixed-pitch font at 10 points, portrait.
    static FormatoPagina PorDefecto();
};

// What is printed around the text on every page.
struct MarcoPagina {
    QString titulo;  // at the right of the title: the file's path
    QString usuario; // at the left of the footer
    QString fecha;   // in the middle of the footer
};

// A text laid out in pages of A4 paper: the title with the path at the right, the lines (a line
// wider than the page continues on the next line), and the footer with the user's name, the
// date and "Página N". Measures are in points (1/72 inch) and independent of the device, so the
// preview, the printer and a PDF file get the same pages.
class ComposicionPaginas {
public:
    static constexpr double kMargen = 54;      // every side: 3/4 inch
    static constexpr double kBajoMargen = 5;   // from the text's bottom margin to the footer
    static constexpr double kPuntosPie = 10;

    // `alEmpezarPagina` is told the number of each page as it is composed.
    ComposicionPaginas(const std::vector<std::string> &lineas, MarcoPagina marco, FormatoPagina formato,
                       const std::function<void(int)> &alEmpezarPagina = {});

    int Paginas() const { return static_cast<int>(paginas_.size()); }
    const FormatoPagina &Formato() const { return formato_; }
    // The paper and orientation, without margins: the pages draw their own.
    QPageLayout Diseno() const;
    QSizeF TamanoPuntos() const;
    static QString TextoPagina(int numero);

    // Draws page `numero` (from 1) with the painter's origin at the paper's top-left corner and
    // `pixelesPorPunto` device pixels to a point.
    void DibujaPagina(QPainter &pintor, int numero, double pixelesPorPunto) const;

private:
    struct Rango {
        std::size_t desde;
        std::size_t hasta; // one past the last
    };

    double AltoLinea() const;

    FormatoPagina formato_;
    MarcoPagina marco_;
    std::vector<QString> renglones_; // the lines as printed, long ones cut to the page's width
    std::vector<Rango> paginas_;
    double altoLinea_ = 0;
    double ascenso_ = 0;
};

// Prints pages `desde` to `hasta` (from 1) on a printer or a PDF file that has already been
// given the composition's layout; `alImprimirPagina` is told each page and may stop the run by
// answering false. False when the device cannot be painted on.
bool ImprimePaginas(const ComposicionPaginas &composicion, QPagedPaintDevice &dispositivo, int desde, int hasta,
                    const std::function<bool(int)> &alImprimirPagina = {});

// Every page to a PDF file, written in place: an existing file keeps its mode, a new one gets
// 0666 less the umask, a symbolic link is written through. A folder, a device, a FIFO, a socket
// or a file with other names (hard links) is refused. False with `error` saying why when it
// cannot be written; then no incomplete file is left.
bool EscribePdf(const ComposicionPaginas &composicion, const QString &ruta, QString &error);

} // namespace telvimar
