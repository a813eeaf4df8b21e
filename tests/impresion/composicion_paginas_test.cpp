/*
 * Tests how ComposicionPaginas lays lines out on pages and how EscribePdf writes them to a file.
 * LineasPorPagina measures how many lines a page holds by adding lines until a second page
 * appears. The other tests build their expected counts from that measure rather than from fixed
 * numbers. TextoPdf reads a written PDF back through pdftotext to check each page's header, lines
 * and footer. The EscribePdf tests also cover which files may be written over and what a full disk
 * leaves behind.
 */
#include "impresion/composicion_paginas.h"

#include "apoyo/bytes.h"
#include "apoyo/limite_archivo.h"
#include "apoyo/temporal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>

#include <sys/stat.h>

using namespace telvimar;
using telvimar::prueba::DirectorioTemporal;
using ::testing::HasSubstr;

namespace {

// The PDF test looks for this frame's path, name and date on every page.
const MarcoPagina kMarco{QStringLiteral("/datos/Logs/Internet000.LOG"), QStringLiteral("Ana Pérez"),
                         QStringLiteral("13/12/2026")};

std::vector<std::string> Lineas(std::size_t cuantas)
{
    std::vector<std::string> lineas;
    for (std::size_t i = 1; i <= cuantas; ++i)
        lineas.push_back("Linea " + std::to_string(i));
    return lineas;
}

// For example, if 61 lines give two pages, this returns 60.
int LineasPorPagina(QPageLayout::Orientation orientacion)
{
    FormatoPagina formato = FormatoPagina::PorDefecto();
    formato.orientacion = orientacion;
    // One more line than a page holds starts a second page.
    for (std::size_t n = 1;; ++n)
        if (ComposicionPaginas(Lineas(n), kMarco, formato).Paginas() == 2)
            return static_cast<int>(n - 1);
}

// The text pdftotext finds in a PDF file, page after page (a form feed ends each page).
QString TextoPdf(const QString &ruta)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    // On a timeout or a failing exit, the error text is returned instead, so a HasSubstr check
    // fails and shows why.
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return QStringLiteral("(pdftotext falló: %1)").arg(pdftotext.errorString());
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

TEST(ComposicionPaginas, LaCabeceraSolaOcupaUnaPaginaYNadaTambien)
{
    // Nine lines still fit on one page beside the header, and an empty list gives one page rather
    // than none.
    EXPECT_EQ(ComposicionPaginas(Lineas(9), kMarco, FormatoPagina::PorDefecto()).Paginas(), 1);
    EXPECT_EQ(ComposicionPaginas({}, kMarco, FormatoPagina::PorDefecto()).Paginas(), 1);
}

TEST(ComposicionPaginas, CuentaLasPaginasSegunLaOrientacion)
{
    const int vertical = LineasPorPagina(QPageLayout::Portrait);
    const int horizontal = LineasPorPagina(QPageLayout::Landscape);
    // A4 at 10 points: some sixty lines standing, some forty lying.
    EXPECT_GT(vertical, 50);
    EXPECT_LT(horizontal, vertical);
    EXPECT_GT(horizontal, 30);

    FormatoPagina formato = FormatoPagina::PorDefecto();
    // 2·vertical+1 lines need exactly three portrait pages. In landscape the count is the
    // rounded-up quotient: 121 lines at 40 per page give (121+39)/40 = 4.
    const auto cuantas = static_cast<std::size_t>(2 * vertical + 1);
    EXPECT_EQ(ComposicionPaginas(Lineas(cuantas), kMarco, formato).Paginas(), 3);
    formato.orientacion = QPageLayout::Landscape;
    EXPECT_EQ(ComposicionPaginas(Lineas(cuantas), kMarco, formato).Paginas(),
              (static_cast<int>(cuantas) + horizontal - 1) / horizontal);
}

TEST(ComposicionPaginas, UnaLineaMasAnchaQueLaPaginaSigueEnLaSiguiente)
{
    const int porPagina = LineasPorPagina(QPageLayout::Portrait);
    std::vector<std::string> lineas = Lineas(static_cast<std::size_t>(porPagina - 1));
    EXPECT_EQ(ComposicionPaginas(lineas, kMarco, FormatoPagina::PorDefecto()).Paginas(), 1);
    // A 300-character line wraps into at least two rows, so with only one row left on the page it
    // needs a second page.
    lineas.push_back(std::string(300, 'x'));
    EXPECT_EQ(ComposicionPaginas(lineas, kMarco, FormatoPagina::PorDefecto()).Paginas(), 2);
}

// A line of any length is cut into rows as full as the page allows, the last one taking the
// rest: with a page's last row left for it, m rows' worth fits and one character more does not.
TEST(ComposicionPaginas, UnaLineaMuyLargaSeCortaEnRenglonesLlenos)
{
    const int porPagina = LineasPorPagina(QPageLayout::Portrait);
    const auto paginas = [&](int cortas, std::size_t larga) {
        std::vector<std::string> lineas = Lineas(static_cast<std::size_t>(cortas));
        lineas.push_back(std::string(larga, 'x'));
        return ComposicionPaginas(lineas, kMarco, FormatoPagina::PorDefecto()).Paginas();
    };
    // porRenglon ends as the most characters one row holds. The loop keeps growing it while a line
    // one character longer still fits in the page's last row.
    std::size_t porRenglon = 1;
    while (paginas(porPagina - 1, porRenglon + 1) == 1)
        ++porRenglon;
    ASSERT_GT(porRenglon, 40u);
    for (const int renglones : {1, 2, 3, 17, 50}) {
        SCOPED_TRACE(renglones);
        // With r rows left, r·porRenglon characters fill them exactly. At 80 per row and r = 3,
        // 240 characters fit and 241 spill onto a second page.
        EXPECT_EQ(paginas(porPagina - renglones, renglones * porRenglon), 1);
        EXPECT_EQ(paginas(porPagina - renglones, renglones * porRenglon + 1), 2);
    }
    // Some 3,000 rows: pages enough for all of them.
    const std::size_t largo = 3000 * porRenglon + 5;
    // 3000·porRenglon+5 characters take 3001 rows, so with no other lines they need
    // ceil(3001/porPagina) pages.
    EXPECT_EQ(paginas(0, largo), (3001 + porPagina - 1) / porPagina);
}

TEST(ComposicionPaginas, AvisaDeCadaPaginaQueCompone)
{
    std::vector<int> avisos;
    const int porPagina = LineasPorPagina(QPageLayout::Portrait);
    // The callback gets each page's number, counting from 1, as that page is composed;
    // 2·porPagina+3 lines give pages 1 to 3.
    ComposicionPaginas(Lineas(static_cast<std::size_t>(porPagina * 2 + 3)), kMarco, FormatoPagina::PorDefecto(),
                       [&](int pagina) { avisos.push_back(pagina); });
    EXPECT_EQ(avisos, (std::vector<int>{1, 2, 3}));
}

TEST(EscribePdf, CadaPaginaLlevaTituloLineasYPie)
{
    const DirectorioTemporal carpeta;
    const QString ruta = QString::fromStdString((carpeta / "llamadas.pdf").string());
    const int porPagina = LineasPorPagina(QPageLayout::Portrait);
    const ComposicionPaginas composicion(Lineas(static_cast<std::size_t>(porPagina + 5)), kMarco,
                                         FormatoPagina::PorDefecto());
    QString error;
    ASSERT_TRUE(EscribePdf(composicion, ruta, error)) << error.toStdString();

    // The form feeds split the text into pages, and SkipEmptyParts drops the empty piece after the
    // last one.
    const QStringList paginas = TextoPdf(ruta).split(QChar('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 2) << TextoPdf(ruta).toStdString();
    for (int i = 0; i < 2; ++i) {
        const std::string pagina = paginas[i].toStdString();
        EXPECT_THAT(pagina, HasSubstr("/datos/Logs/Internet000.LOG"));
        EXPECT_THAT(pagina, HasSubstr("Ana Pérez"));
        EXPECT_THAT(pagina, HasSubstr("13/12/2026"));
        EXPECT_THAT(pagina, HasSubstr("Página " + std::to_string(i + 1)));
    }
    // Line porPagina is the last on the first page, and line porPagina+5 is the last on the
    // second.
    EXPECT_THAT(paginas[0].toStdString(), HasSubstr("Linea " + std::to_string(porPagina)));
    EXPECT_THAT(paginas[1].toStdString(), HasSubstr("Linea " + std::to_string(porPagina + 5)));
}

TEST(EscribePdf, UnaCarpetaQueNoExisteLoDice)
{
    QString error;
    EXPECT_FALSE(EscribePdf(ComposicionPaginas(Lineas(3), kMarco, FormatoPagina::PorDefecto()),
                            QStringLiteral("/no/existe/llamadas.pdf"), error));
    EXPECT_THAT(error.toStdString(), HasSubstr("/no/existe/llamadas.pdf"));
}

// The PDF goes only where a user's file can be written over: through a symbolic link, keeping
// the file's mode; a device, a FIFO or a file with other names is refused and left alone.
TEST(EscribePdf, SoloSobreUnArchivoNormalConservandoSuModo)
{
    const DirectorioTemporal dir;
    const ComposicionPaginas composicion(Lineas(3), kMarco, FormatoPagina::PorDefecto());
    prueba::EscribeBytes(dir / "real.pdf", "viejo");
    ::chmod((dir / "real.pdf").c_str(), 0640);
    std::filesystem::create_symlink("real.pdf", dir / "enlace.pdf");
    prueba::EscribeBytes(dir / "otro.pdf", "viejo");
    // The hard link gives otro.pdf a second name, which makes the file refused.
    std::filesystem::create_hard_link(dir / "otro.pdf", dir / "duro.pdf");
    ::mkfifo((dir / "tuberia.pdf").c_str(), 0644);
    // Symbolic links are followed, but one that leads to a device must still be refused.
    std::filesystem::create_symlink("/dev/null", dir / "nulo.pdf");
    const struct {
        const char *nombre;
        const char *mensaje; // none when written
    } casos[] = {
        {"enlace.pdf", nullptr},
        {"duro.pdf", "otros nombres (enlaces duros)"},
        {"tuberia.pdf", "tubería"},
        {"nulo.pdf", "dispositivo"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        QString error;
        // Writing must succeed exactly in the cases that list no message.
        EXPECT_EQ(EscribePdf(composicion, QString::fromStdString((dir / c.nombre).string()), error), !c.mensaje);
        if (c.mensaje)
            EXPECT_THAT(error.toStdString(), HasSubstr(c.mensaje));
    }
    // The link must stay a link, and its target must now hold a PDF with its old mode.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "enlace.pdf"));
    EXPECT_THAT(prueba::LeeBytes(dir / "real.pdf"), ::testing::StartsWith("%PDF"));
    EXPECT_EQ(std::filesystem::status(dir / "real.pdf").permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(prueba::LeeBytes(dir / "duro.pdf"), "viejo");
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "tuberia.pdf"));
}

// A disk that fills up under the PDF is an error, and no half-written PDF stays behind.
TEST(EscribePdf, UnDiscoLlenoEsUnErrorYNoDejaNada)
{
    const DirectorioTemporal dir;
    const QString ruta = QString::fromStdString((dir / "llamadas.pdf").string());
    QString error;
    {
        // The size limit holds only inside this block. 300 lines make a PDF well over 1000 bytes,
        // so the write fails partway through.
        const prueba::LimiteTamanoArchivo limite(1000);
        EXPECT_FALSE(EscribePdf(ComposicionPaginas(Lineas(300), kMarco, FormatoPagina::PorDefecto()), ruta, error));
    }
    EXPECT_THAT(error.toStdString(), HasSubstr("No se puede escribir el archivo " + ruta.toStdString()));
    EXPECT_FALSE(std::filesystem::exists(dir / "llamadas.pdf"));
}
