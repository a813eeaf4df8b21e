/*
 * The imprimir order lays out a text file as A4 pages and saves them as a PDF, with no screen
 * needed. The options are parsed first. Then a QGuiApplication is built on the offscreen platform,
 * and the page format is adjusted by --horizontal and --fuente. The file is read into lines, and
 * ComposicionPaginas composes them under a frame of full path, user and today's date. EscribePdf
 * writes the pages, and the page count is printed on stdout.
 */
#include "ordenes.h"

#include "impresion/composicion_paginas.h"
#include "platform/reloj.h"
#include "platform/usuario.h"
#include "records/texto_imprimir.h"
#include "util/formato.h"

#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <cstdlib>

namespace telvimar::cli {

namespace {

const std::string kUsoImprimir =
    "Uso: telvimar-cli imprimir ARCHIVO --pdf SALIDA.pdf [--horizontal] [--fuente \"FAMILIA TAMAÑO\"]\n"
    "\n"
    "Compone ARCHIVO (un archivo de llamadas o cualquier texto) en páginas A4, como la\n"
    "presentación preliminar del programa, y las guarda en SALIDA.pdf: el título con la ruta,\n"
    "y al pie el usuario, la fecha de hoy y \"Página N\".\n"
    "\n"
    "  --pdf SALIDA.pdf          el archivo PDF que se escribe\n"
    "  --horizontal              páginas apaisadas (si no, verticales)\n"
    "  --fuente \"FAMILIA TAMAÑO\" tipo de letra y tamaño en puntos (si no, el de ancho fijo\n"
    "                            del escritorio a 10 puntos)\n";

// The parsed command line. archivo is filled only once every check has passed.
struct OpcionesImprimir {
    std::string archivo;
    std::string pdf;
    bool horizontal = false;
    std::string fuente;
};

bool LeeOpcionesImprimir(Argumentos &argumentos, OpcionesImprimir &o, std::string &error)
{
    // Both value options and the flag are removed before SinOpcionesDesconocidas, so only the file
    // name should be left.
    if (!ExtraeOpcion(argumentos, "--pdf", o.pdf, error) || !ExtraeOpcion(argumentos, "--fuente", o.fuente, error))
        return false;
    o.horizontal = ExtraeBandera(argumentos, "--horizontal");
    if (!SinOpcionesDesconocidas(argumentos, error))
        return false;
    // The checks run in this order, so the first problem that applies is the one reported. For
    // example, two files and no --pdf reports the extra argument.
    if (argumentos.size() > 1)
        error = "sobra un argumento: " + argumentos[1];
    else if (argumentos.empty())
        error = "falta el ARCHIVO que imprimir";
    else if (o.pdf.empty())
        error = "falta --pdf SALIDA.pdf";
    else
        o.archivo = argumentos.front();
    return error.empty();
}

// "FAMILIA TAMAÑO": the last word is the size in points.
bool LeeFuente(const std::string &texto, QFont &fuente, std::string &error)
{
    // simplified() trims the text and collapses runs of whitespace, so the last space separates
    // family and size. E.g. "  DejaVu Sans Mono   9,5 " becomes "DejaVu Sans Mono 9,5", espacio is
    // 16 and the size is 9.5.
    const QString limpio = QString::fromStdString(texto).simplified();
    const qsizetype espacio = limpio.lastIndexOf(QChar(' '));
    bool esNumero = false;
    // espacio > 0 requires a family before the size. A bare "10" has no space, esNumero stays
    // false, and the font is refused.
    const double puntos = espacio > 0 ? limpio.mid(espacio + 1).replace(QChar(','), QChar('.')).toDouble(&esNumero) : 0;
    if (!esNumero || puntos < 1 || puntos > 200) {
        error = "--fuente espera \"FAMILIA TAMAÑO\" con un tamaño de 1 a 200 puntos: " + texto;
        return false;
    }
    fuente = QFont(limpio.left(espacio));
    fuente.setPointSizeF(puntos);
    return true;
}

} // namespace

int OrdenImprimir(Argumentos argumentos)
{
    if (PideAyuda(argumentos)) {
        std::fputs(kUsoImprimir.c_str(), stdout);
        return kHecho;
    }
    OpcionesImprimir o;
    std::string error;
    if (!LeeOpcionesImprimir(argumentos, o, error))
        return UsoIncorrecto(error, kUsoImprimir);

    // Fonts and painting need a GUI application, but no screen: pages go to a file.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they are locals that live until the
    // order returns.
    int argc = 1;
    char nombrePrograma[] = "telvimar-cli";
    char *argv[] = {nombrePrograma, nullptr};
    const QGuiApplication aplicacion(argc, argv);

    FormatoPagina formato = FormatoPagina::PorDefecto();
    if (o.horizontal)
        formato.orientacion = QPageLayout::Landscape;
    // The font is read only after the application exists, since QFont needs it.
    if (!o.fuente.empty() && !LeeFuente(o.fuente, formato.fuente, error))
        return UsoIncorrecto(error, kUsoImprimir);

    // equivalent gives false with an error when the PDF does not exist yet. Only an existing PDF
    // path that is the input file itself is refused.
    if (std::error_code mismo; std::filesystem::equivalent(o.archivo, o.pdf, mismo))
        return Falla("el PDF no puede escribirse sobre el archivo que se imprime: " + o.pdf);

    std::vector<std::string> lineas;
    std::error_code lectura;
    if (!LeerTextoImprimir(o.archivo, lineas, lectura))
        return Falla(lectura == std::errc::no_such_file_or_directory ? "Archivo no encontrado: " + o.archivo
                     : lectura == std::errc::is_a_directory          ? o.archivo + " es una carpeta"
                                                                      : "no se puede leer " + o.archivo + ": " +
                                                                            lectura.message());

    const Regional regional = Regional::DelEntorno();
    // The title names the file wherever the printout goes.
    std::error_code sinRuta;
    // If the absolute path cannot be worked out, the title shows the path as it was typed.
    const std::filesystem::path absoluta = std::filesystem::absolute(o.archivo, sinRuta);
    const MarcoPagina marco{QString::fromStdString(sinRuta ? o.archivo : absoluta.string()), QString::fromStdString(NombreUsuarioSistema()),
                            QString::fromStdString(FechaCorta(RelojSistema().Hoy(), regional))};
    const ComposicionPaginas composicion(lineas, marco, formato);
    QString fallo;
    if (!EscribePdf(composicion, QString::fromStdString(o.pdf), fallo))
        return Falla(fallo.toStdString());
    std::printf("%s: %d %s\n", o.pdf.c_str(), composicion.Paginas(), composicion.Paginas() == 1 ? "página" : "páginas");
    return kHecho;
}

} // namespace telvimar::cli
