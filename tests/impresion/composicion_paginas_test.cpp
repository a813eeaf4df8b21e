#include "impresion/composicion_paginas.h"

#include "apoyo/temporal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>

using namespace telvimar;
using telvimar::prueba::DirectorioTemporal;
using ::testing::HasSubstr;

namespace {

const MarcoPagina kMarco{QStringLiteral("/datos/Logs/Internet000.LOG"), QStringLiteral("Ana Pérez"),
                         QStringLiteral("13/12/2026")};

std::vector<std::string> Lineas(std::size_t cuantas)
{
    std::vector<std::string> lineas;
    for (std::size_t i = 1; i <= cuantas; ++i)
        lineas.push_back("Linea " + std::to_string(i));
    return lineas;
}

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
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return QStringLiteral("(pdftotext falló: %1)").arg(pdftotext.errorString());
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

TEST(ComposicionPaginas, LaCabeceraSolaOcupaUnaPaginaYNadaTambien)
{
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
    lineas.push_back(std::string(300, 'x'));
    EXPECT_EQ(ComposicionPaginas(lineas, kMarco, FormatoPagina::PorDefecto()).Paginas(), 2);
}

TEST(ComposicionPaginas, AvisaDeCadaPaginaQueCompone)
{
    std::vector<int> avisos;
    const int porPagina = LineasPorPagina(QPageLayout::Portrait);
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

    const QStringList paginas = TextoPdf(ruta).split(QChar('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 2) << TextoPdf(ruta).toStdString();
    for (int i = 0; i < 2; ++i) {
        const std::string pagina = paginas[i].toStdString();
        EXPECT_THAT(pagina, HasSubstr("/datos/Logs/Internet000.LOG"));
        EXPECT_THAT(pagina, HasSubstr("Ana Pérez"));
        EXPECT_THAT(pagina, HasSubstr("13/12/2026"));
        EXPECT_THAT(pagina, HasSubstr("Página " + std::to_string(i + 1)));
    }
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
