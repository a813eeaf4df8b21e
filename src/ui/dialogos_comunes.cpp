/*
 * Free functions turn the program's stored values into calls on the DialogosComunes interface and
 * write the answers back; DialogosComunesQt answers those calls with Qt's own dialogs. Custom
 * colours travel as a settings string parsed into sixteen QColors and rewritten after every colour
 * dialog. Fonts are reduced to face, whole point size, italic, underline and bold. Printer setup
 * runs on a fresh QPrinter and copies to the current printer only what it accepts.
 */
#include "ui/dialogos_comunes.h"

#include "control/contexto.h"
#include "ui/colores.h"
#include "ui/textos_qt.h"
#include "util/cadenas.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace telvimar {

namespace {

// "Description (patterns)" as Qt reads a type list; the description alone is shown.
QString FiltroQt(const FiltroArchivo &filtro)
{
    QString patrones = Qs(filtro.Patron);
    // Qt separates a filter's patterns with spaces, so "*.a;*.b" becomes "Desc (*.a *.b)".
    patrones.replace(';', ' ');
    return Qs(filtro.Descripcion) + " (" + patrones + ")";
}

bool TerminaEnExtension(const std::string &nombre)
{
    const std::size_t n = nombre.size();
    // True for a dot four characters from the end or a final dot. "c.txt" and "c." pass, "c" gets
    // ".log", and "c.md" fails and becomes "c.md.log".
    return (n >= 4 && nombre[n - 4] == '.') || (n > 0 && nombre[n - 1] == '.');
}

} // namespace

std::vector<FiltroArchivo> FiltrosArchivo(int tipo)
{
    std::vector<FiltroArchivo> filtros;
    switch (tipo) {
    case kArchivoLog: filtros.push_back({"Archivos Log", "*.log"}); break;
    case kArchivoSonido: filtros.push_back({"Sonidos (.wav)", "*.wav"}); break;
    // Programs on Linux carry no extension: any file may be one.
    case kArchivoPrograma: filtros.push_back({"Programas ", "*"}); break;
    default: break;
    }
    // "*.*" would leave out every file without a dot.
    filtros.push_back({"Todos los archivos (*.*)", "*"});
    return filtros;
}

std::string ElegirArchivo(DialogosComunes &dialogos, QWidget *dueno, const std::string &inicial, int tipo)
{
    // An all-blank start preselects nothing.
    const std::string desde = QuitaBlancos(inicial).empty() ? std::string() : inicial;
    std::optional<std::string> elegido = dialogos.AbreArchivo(dueno, desde, FiltrosArchivo(tipo));
    if (!elegido)
        return {};
    std::string ruta = HastaNulo(*elegido);
    if (tipo == kArchivoLog && !ruta.empty() && !TerminaEnExtension(ruta))
        ruta += ".log";
    return ruta;
}

bool ElegirColor(Contexto &ctx, DialogosComunes &dialogos, QWidget *dueno, std::uint32_t &color)
{
    // Entries start at zero, which ColorQt reads as black.
    std::array<std::int32_t, 16> valores{};
    std::string &guardados = ctx.Configuracion.CustomColors;
    if (!guardados.empty()) {
        std::initializer_list<DestinoTrocea> destinos = {
            &valores[0], &valores[1], &valores[2],  &valores[3],  &valores[4],  &valores[5],  &valores[6],  &valores[7],
            &valores[8], &valores[9], &valores[10], &valores[11], &valores[12], &valores[13], &valores[14], &valores[15]};
        Trocea(guardados, ";", destinos, ctx.Regional);
    }
    std::array<QColor, 16> personalizados;
    for (std::size_t i = 0; i < valores.size(); ++i)
        personalizados[i] = ColorQt(static_cast<std::uint32_t>(valores[i]) & 0xFFFFFFu);

    const std::optional<QColor> elegido = dialogos.EligeColor(dueno, ColorQt(color), personalizados);

    // Rewritten even when cancelled, as " v; v; …" with sixteen values, so changes to the custom
    // colours are kept.
    guardados.clear();
    for (std::size_t i = 0; i < personalizados.size(); ++i)
        guardados += (i ? "; " : " ") + std::to_string(ColorGuardado(personalizados[i]));
    if (!elegido)
        return false;
    color = ColorGuardado(*elegido);
    return true;
}

int TamanoEnPuntos(const QFont &fuente, int ppp)
{
    // A font set in points is rounded, so 10.5 gives 11 (lround rounds halves away from zero).
    if (fuente.pointSizeF() > 0)
        return static_cast<int>(std::lround(fuente.pointSizeF()));
    if (ppp <= 0)
        ppp = 96;
    // A pixel size is converted at ppp, taken as 96 when not positive: 16 px at 96 gives 12
    // points.
    return static_cast<int>(std::lround(std::abs(fuente.pixelSize() * 72.0 / ppp)));
}

bool ElegirFuente(DialogosComunes &dialogos, QWidget *dueno, QFont &fuente)
{
    // Starting from the font in use, accepting the dialog unchanged changes nothing.
    const std::optional<QFont> elegida = dialogos.EligeFuente(dueno, fuente);
    if (!elegida)
        return false;
    // Pixels per inch come from the owner, else the primary screen, else 96.
    const int ppp = dueno ? dueno->logicalDpiY()
                          : (QGuiApplication::primaryScreen()
                                 ? static_cast<int>(QGuiApplication::primaryScreen()->logicalDotsPerInchY())
                                 : 96);
    QFont nueva = fuente;
    nueva.setFamily(elegida->family());
    // At least 1, so a size that rounds to 0 still gives a valid point size.
    nueva.setPointSize(std::max(1, TamanoEnPuntos(*elegida, ppp)));
    nueva.setItalic(elegida->italic());
    nueva.setUnderline(elegida->underline());
    // Weights of 500 and up count as bold; anything lighter is normal.
    nueva.setBold(elegida->weight() > 499);
    fuente = nueva;
    return true;
}

int ConfigurarImpresora(DialogosComunes &dialogos, QWidget *dueno, QPrinter &actual)
{
    // The dialog starts from a new QPrinter, not from `actual`; the function returns 0 whether
    // confirmed or cancelled.
    QPrinter eleccion;
    if (!dialogos.ConfiguraImpresora(dueno, eleccion))
        return 0;
    const QString nombre = eleccion.printerName();
    // A name outside Impresoras() leaves the current printer as it is.
    if (!nombre.isEmpty() && dialogos.Impresoras().contains(nombre))
        actual.setPrinterName(nombre);
    const QPageLayout pagina = eleccion.pageLayout();
    actual.setPageSize(pagina.pageSize());
    actual.setPaperSource(eleccion.paperSource());  // ignored by a printer without that source
    // A resolution the current printer does not list is skipped.
    if (actual.supportedResolutions().contains(eleccion.resolution()))
        actual.setResolution(eleccion.resolution());
    actual.setPageOrientation(pagina.orientation());
    return 0;
}

// ---- Qt's dialogs

std::optional<std::string> DialogosComunesQt::AbreArchivo(QWidget *dueno, const std::string &inicial,
                                                          const std::vector<FiltroArchivo> &filtros)
{
    QFileDialog dialogo(dueno);
    // AnyFile lets a name that does not exist yet be typed; turning ReadOnly off lets the dialog
    // change the file system, such as making a folder.
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setOption(QFileDialog::HideNameFilterDetails);
    dialogo.setOption(QFileDialog::ReadOnly, false);
    QStringList tipos;
    for (const FiltroArchivo &f : filtros)
        tipos << FiltroQt(f);
    dialogo.setNameFilters(tipos);
    if (!inicial.empty())
        dialogo.selectFile(Qs(inicial));
    // Accepted with nothing selected counts as cancelled.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogo.selectedFiles().front().toStdString();
}

std::optional<QColor> DialogosComunesQt::EligeColor(QWidget *dueno, const QColor &inicial,
                                                   std::array<QColor, 16> &personalizados)
{
    // Custom colours are shared by every QColorDialog; they are loaded before and read back after,
    // whatever the answer.
    for (int i = 0; i < static_cast<int>(personalizados.size()); ++i)
        QColorDialog::setCustomColor(i, personalizados[static_cast<std::size_t>(i)]);
    QColorDialog dialogo(inicial, dueno);
    const bool aceptado = dialogo.exec() == QDialog::Accepted;
    for (int i = 0; i < static_cast<int>(personalizados.size()); ++i)
        personalizados[static_cast<std::size_t>(i)] = QColorDialog::customColor(i);
    if (!aceptado)
        return std::nullopt;
    return dialogo.selectedColor();
}

std::optional<QFont> DialogosComunesQt::EligeFuente(QWidget *dueno, const QFont &inicial)
{
    QFontDialog dialogo(inicial, dueno);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.selectedFont();
}

bool DialogosComunesQt::ConfiguraImpresora(QWidget *dueno, QPrinter &eleccion)
{
    QPrintDialog dialogo(&eleccion, dueno);
    dialogo.setWindowTitle(QStringLiteral("Configurar impresora"));
    // Clearing the options leaves only the choice of printer and its settings.
    dialogo.setOptions(QAbstractPrintDialog::PrintDialogOptions{});
    // It only sets the printer up: nothing is printed when it closes.
    for (QDialogButtonBox *caja : dialogo.findChildren<QDialogButtonBox *>())
        if (QPushButton *aceptar = caja->button(QDialogButtonBox::Ok))
            aceptar->setText(QStringLiteral("Aceptar"));
    return dialogo.exec() == QDialog::Accepted;
}

bool DialogosComunesQt::EligeImpresion(QWidget *dueno, QPrinter &impresora, int paginas)
{
    QPrintDialog dialogo(&impresora, dueno);
    // Printing to a file is what is left on a computer without a printer.
    dialogo.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                       QAbstractPrintDialog::PrintShowPageSize);
    // At least 1, so a document of 0 pages still gives the valid range 1 to 1.
    dialogo.setMinMax(1, std::max(1, paginas));
    return dialogo.exec() == QDialog::Accepted;
}

QStringList DialogosComunesQt::Impresoras()
{
    return QPrinterInfo::availablePrinterNames();
}

} // namespace telvimar
