#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace telvimar {

struct Contexto;

// One entry of a file dialog's type list.
struct FiltroArchivo {
    std::string Descripcion;
    std::string Patron;  // patterns joined by ";"
    bool operator==(const FiltroArchivo &) const = default;
};

// The desktop's file, colour, font and printer dialogs, modal to `dueno`. The program shows
// Qt's; tests script the answers.
class DialogosComunes {
public:
    virtual ~DialogosComunes() = default;
    // The chosen file's full path; none when cancelled. A file that does not exist yet may be
    // named, in a folder that exists.
    virtual std::optional<std::string> AbreArchivo(QWidget *dueno, const std::string &inicial,
                                                   const std::vector<FiltroArchivo> &filtros) = 0;
    // The chosen colour, none when cancelled. The sixteen custom colours are shown and come
    // back as the user left them, whatever the answer.
    virtual std::optional<QColor> EligeColor(QWidget *dueno, const QColor &inicial,
                                             std::array<QColor, 16> &personalizados) = 0;
    virtual std::optional<QFont> EligeFuente(QWidget *dueno, const QFont &inicial) = 0;
    // Printer setup on `eleccion`, a printer on the system's default; false when cancelled.
    virtual bool ConfiguraImpresora(QWidget *dueno, QPrinter &eleccion) = 0;
    // The print dialog on `impresora` for a document of `paginas` pages: a printer, or a PDF
    // file as the printer's output file name, and the pages to print (its print range); false
    // when cancelled.
    virtual bool EligeImpresion(QWidget *dueno, QPrinter &impresora, int paginas) = 0;
    // The printers the program can print on.
    virtual QStringList Impresoras() = 0;
};

class DialogosComunesQt final : public DialogosComunes {
public:
    std::optional<std::string> AbreArchivo(QWidget *dueno, const std::string &inicial,
                                           const std::vector<FiltroArchivo> &filtros) override;
    std::optional<QColor> EligeColor(QWidget *dueno, const QColor &inicial,
                                     std::array<QColor, 16> &personalizados) override;
    std::optional<QFont> EligeFuente(QWidget *dueno, const QFont &inicial) override;
    bool ConfiguraImpresora(QWidget *dueno, QPrinter &eleccion) override;
    bool EligeImpresion(QWidget *dueno, QPrinter &impresora, int paginas) override;
    QStringList Impresoras() override;
};

// Kinds of file a caller looks for.
inline constexpr int kArchivoLog = 1;
inline constexpr int kArchivoSonido = 2;
inline constexpr int kArchivoPrograma = 3;

// The type list for a kind: its own entry first, then every file.
std::vector<FiltroArchivo> FiltrosArchivo(int tipo);
// The chosen file's path, "" when cancelled. A call file (kind 1) named without an extension
// gets ".log".
std::string ElegirArchivo(DialogosComunes &dialogos, QWidget *dueno, const std::string &inicial = {}, int tipo = 0);
// Opens the colour dialog on `color` (0x00BBGGRR) with the settings' sixteen custom colours,
// and stores them back in CustomColors whatever the answer. True, with `color` changed, when
// the user confirmed.
bool ElegirColor(Contexto &ctx, DialogosComunes &dialogos, QWidget *dueno, std::uint32_t &color);
// Opens the font dialog on `fuente`; when confirmed `fuente` takes the face, the size in whole points,
// italic, underline and bold. True when confirmed.
bool ElegirFuente(DialogosComunes &dialogos, QWidget *dueno, QFont &fuente);
// Lets the user choose a printer and its paper, paper source, quality and orientation, and
// applies them to `actual`: the printer itself only when it is one the program knows, each
// setting only when the printer takes it. Always 0.
int ConfigurarImpresora(DialogosComunes &dialogos, QWidget *dueno, QPrinter &actual);

// A font's size in whole points; a size set in pixels is converted at `ppp` pixels per inch.
int TamanoEnPuntos(const QFont &fuente, int ppp);

} // namespace telvimar
