/*
 * Drives the print preview window and its PrintPreview view from the outside, the way a user
 * would. The fixture writes a log of numbered lines into a temporary folder and loads it into
 * frmPPreliminar. Each test then clicks zoom, page or print buttons, or sends keys to the page
 * viewport, and reads the view's state back. Font and print dialogs are scripted by setting fields
 * of DialogosComunesGuionados before the click that opens them. Printing to a file is checked by
 * counting pages in the PDF written, and error paths by the messages the test context records.
 */
#include "ui/PrintPreview.h"

#include "apoyo/bytes.h"
#include "apoyo/contexto_prueba.h"
#include "ui/dialogos_comunes_guion.h"
#include "ui/frmPPreliminar.h"

#include <QComboBox>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

using namespace telvimar;
using telvimar::prueba::ContextoPrueba;
using telvimar::prueba::DialogosComunesGuionados;
using telvimar::prueba::DirectorioTemporal;
using telvimar::prueba::EscribeBytes;

namespace {

// Fixture with one preview window per test, over a log file that `Abre` fills with as many lines
// as the test asks for.
class Presentacion : public ::testing::Test {
protected:
    // A text of `lineas` lines in the preview.
    void Abre(int lineas)
    {
        // Each line is "Linea N" with CRLF endings, so 200 lines make the three or more pages that
        // the page tests need.
        std::string texto;
        for (int i = 1; i <= lineas; ++i)
            texto += "Linea " + std::to_string(i) + "\r\n";
        // The file must exist before `PonArchivoImprimir`, because a missing file is reported at
        // that call and leaves zero pages.
        EscribeBytes(ruta, texto);
        ventana.PonArchivoImprimir(ruta.string());
    }
    // Dereferences the window's view pointer, so the window must have made its view by now.
    PrintPreview &Vista() { return *ventana.Vista(); }
    // Real mouse clicks, so a disabled button does nothing and the value read afterwards stays as
    // it was.
    void Zoom(PrintPreview::Boton boton) { QTest::mouseClick(Vista().BotonZoom(boton), Qt::LeftButton); }
    void Pagina(PrintPreview::Boton boton) { QTest::mouseClick(Vista().BotonPagina(boton), Qt::LeftButton); }
    bool ZoomHabilitado(PrintPreview::Boton boton) { return Vista().BotonZoom(boton)->isEnabled(); }
    bool PaginaHabilitada(PrintPreview::Boton boton) { return Vista().BotonPagina(boton)->isEnabled(); }

    // Members are built in this order and destroyed in reverse: `ruta` needs `carpeta`, and
    // `ventana` holds `p.ctx` and `comunes`, so the window goes before the things it uses.
    DirectorioTemporal carpeta;
    std::filesystem::path ruta = carpeta / "Internet000.LOG";
    ContextoPrueba p;
    DialogosComunesGuionados comunes;
    frmPPreliminar ventana{p.ctx, comunes};
};

} // namespace

TEST_F(Presentacion, EmpiezaAl30PorCientoEnVerticalEnLaPrimeraPagina)
{
    Abre(200);
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Presentación Preliminar"));
    // A fresh preview opens at 30 per cent, portrait (orientation 0), on the first page.
    EXPECT_EQ(Vista().Zoom(), 30);
    EXPECT_EQ(Vista().TextoZoom(), QStringLiteral("30"));
    EXPECT_EQ(Vista().Orientacion(), 0);
    EXPECT_EQ(Vista().Pagina(), 1);
    EXPECT_GT(Vista().Paginas(), 2);
    // An empty status text means loading the file raised no message.
    EXPECT_EQ(Vista().Estado(), QString());
}

TEST_F(Presentacion, ElZoomBajaDeCincoEnCincoHastaDiezYSubeDeDiezEnDiezDesdeCincuenta)
{
    Abre(10);
    std::vector<int> zooms;
    // Five steps down from 30 go 25, 20, 15, 10 and then stay at 10, the floor, where both
    // downward buttons turn disabled.
    for (int i = 0; i < 5; ++i) {
        Zoom(PrintPreview::Anterior);
        zooms.push_back(Vista().Zoom());
    }
    EXPECT_EQ(zooms, (std::vector<int>{25, 20, 15, 10, 10}));
    EXPECT_FALSE(ZoomHabilitado(PrintPreview::Primera));
    EXPECT_FALSE(ZoomHabilitado(PrintPreview::Anterior));

    zooms.clear();
    // From 10, steps go up by 5 until 50 and by 10 after that: 50 is followed by 60 and 70.
    for (int i = 0; i < 10; ++i) {
        Vista().BotonZoom(PrintPreview::Siguiente)->click();
        zooms.push_back(Vista().Zoom());
    }
    EXPECT_EQ(zooms, (std::vector<int>{15, 20, 25, 30, 35, 40, 45, 50, 60, 70}));

    // "Last" jumps to the 200 ceiling, and one step down from there is 10 less, which shows the
    // step size depends on the current zoom.
    Zoom(PrintPreview::Ultima);
    EXPECT_EQ(Vista().Zoom(), 200);
    EXPECT_FALSE(ZoomHabilitado(PrintPreview::Siguiente));
    EXPECT_FALSE(ZoomHabilitado(PrintPreview::Ultima));
    Zoom(PrintPreview::Anterior);
    EXPECT_EQ(Vista().Zoom(), 190);
    Zoom(PrintPreview::Primera);
    EXPECT_EQ(Vista().Zoom(), 10);
    EXPECT_EQ(Vista().TextoZoom(), QStringLiteral("10"));
}

TEST_F(Presentacion, LosBotonesDePaginaRecorrenLasPaginas)
{
    Abre(200);
    const int ultima = Vista().Paginas();
    // On page 1 the buttons that go back start disabled.
    EXPECT_FALSE(PaginaHabilitada(PrintPreview::Primera));
    EXPECT_FALSE(PaginaHabilitada(PrintPreview::Anterior));
    Pagina(PrintPreview::Siguiente);
    EXPECT_EQ(Vista().Pagina(), 2);
    EXPECT_EQ(Vista().TextoPagina(), QStringLiteral("2"));
    Pagina(PrintPreview::Ultima);
    EXPECT_EQ(Vista().Pagina(), ultima);
    EXPECT_FALSE(PaginaHabilitada(PrintPreview::Siguiente));
    Pagina(PrintPreview::Anterior);
    EXPECT_EQ(Vista().Pagina(), ultima - 1);
    Pagina(PrintPreview::Primera);
    EXPECT_EQ(Vista().Pagina(), 1);
}

TEST_F(Presentacion, LasTeclasDePaginaRecorrenLasPaginasYSeVeCuantasHay)
{
    Abre(200);
    const int ultima = Vista().Paginas();
    // The page count label reads "de N", where N is the total number of pages.
    EXPECT_EQ(Vista().TextoPaginas(), QStringLiteral("de %1").arg(ultima));
    // Key events only reach the focused viewport once the window is shown and active, so the test
    // waits for that before sending keys.
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    QWidget *hoja = Vista().findChild<QWidget *>(QStringLiteral("vp"));
    hoja->setFocus();
    // Each key comes with the page it should lead to. PageDown on the last page stays there, and
    // Ctrl+Home goes back to page 1.
    const std::pair<QKeyCombination, int> teclas[] = {
        {Qt::Key_PageDown, 2},
        {Qt::CTRL | Qt::Key_End, ultima},
        {Qt::Key_PageDown, ultima},
        {Qt::Key_PageUp, ultima - 1},
        {Qt::CTRL | Qt::Key_Home, 1},
    };
    for (const auto &[tecla, pagina] : teclas) {
        QTest::keyClick(hoja, tecla.key(), tecla.keyboardModifiers());
        // The key sequence is printed with a failure, so the failing row can be found.
        EXPECT_EQ(Vista().Pagina(), pagina) << QKeySequence(tecla).toString().toStdString();
    }
}

TEST_F(Presentacion, CambiarLaOrientacionComponeDeNuevoSoloSiCambia)
{
    Abre(200);
    const int vertical = Vista().Paginas();
    auto *orientacion = ventana.findChild<QComboBox *>(QStringLiteral("cboOrientation"));
    ASSERT_NE(orientacion, nullptr);
    // `Composiciones` counts layouts of the text: one when the file was loaded.
    EXPECT_EQ(Vista().Composiciones(), 1);
    // Choosing landscape in the combo lays the text out again, and the result has more pages than
    // portrait.
    orientacion->setCurrentIndex(1);
    EXPECT_EQ(Vista().Composiciones(), 2);
    EXPECT_EQ(Vista().Orientacion(), 1);
    EXPECT_GT(Vista().Paginas(), vertical);
    // Setting the orientation it already has does not lay the text out again; the count stays at
    // 2.
    Vista().PonOrientacion(1);
    EXPECT_EQ(Vista().Composiciones(), 2);
    // Going back to portrait is a third layout, and it restores the page count that portrait had
    // at the start.
    orientacion->setCurrentIndex(0);
    EXPECT_EQ(Vista().Composiciones(), 3);
    EXPECT_EQ(Vista().Paginas(), vertical);
}

TEST_F(Presentacion, TipoDeLetraComponeConLaFuenteElegida)
{
    Abre(200);
    const int antes = Vista().Paginas();
    QFont grande = Vista().Formato().fuente;
    // A 20-point font makes pages hold fewer lines, so the page count must grow.
    grande.setPointSize(20);
    comunes.fuente = grande;
    QTest::mouseClick(Vista().BotonImpresion(PrintPreview::TipoLetra), Qt::LeftButton);
    EXPECT_EQ(Vista().Formato().fuente.pointSize(), 20);
    EXPECT_GT(Vista().Paginas(), antes);
    // Cancelled: nothing changes.
    QTest::mouseClick(Vista().BotonImpresion(PrintPreview::TipoLetra), Qt::LeftButton);
    // Two layouts in all, the first and the one for the chosen font: the cancelled dialog changed
    // nothing.
    EXPECT_EQ(Vista().Composiciones(), 2);
}

TEST_F(Presentacion, ImprimirPasaPorElDialogoDeImpresion)
{
    Abre(10);
    QTest::mouseClick(Vista().BotonImpresion(PrintPreview::ImprimirTodo), Qt::LeftButton);
    QTest::mouseClick(Vista().BotonImpresion(PrintPreview::ImprimirPagina), Qt::LeftButton);
    // Each print button asks the scripted dialog for a printer exactly once.
    EXPECT_EQ(comunes.impresorasPedidas, 2);
}

// The pages of a PDF file as its page tree counts them.
static int PaginasPdf(const std::filesystem::path &pdf)
{
    // Reads the whole file and returns the number after the first "/Count" in it. If the file is
    // missing or has no match it returns -1. For example, "/Count 3" gives 3.
    std::ifstream archivo(pdf, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(archivo), {}};
    std::smatch cuenta;
    return std::regex_search(bytes, cuenta, std::regex(R"(/Count (\d+))")) ? std::stoi(cuenta[1]) : -1;
}

TEST_F(Presentacion, ImprimeEnUnArchivoPdfLasPaginasElegidas)
{
    Abre(200);
    const int paginas = Vista().Paginas();
    // More than three pages are needed so that the ranges 2–3 and 1–3 below are real page ranges.
    ASSERT_GT(paginas, 3);
    struct Caso {
        PrintPreview::BotonImprimir boton;
        int desde, hasta;  // 0: the range the dialog opens with
        int impresas;
    };
    // Each case gives the button, an optional range set in the dialog, and the pages expected in
    // the PDF. "Print all" with no range prints every page. A 2–3 range prints 2 pages. "Print
    // page" prints 1 page by default, or 3 pages when given 1–3.
    const Caso casos[] = {
        {PrintPreview::ImprimirTodo, 0, 0, paginas},
        {PrintPreview::ImprimirTodo, 2, 3, 2},
        {PrintPreview::ImprimirPagina, 0, 0, 1},
        {PrintPreview::ImprimirPagina, 1, 3, 3},
    };
    // Moving to page 2 means the range that "Print page" opens with (2–2) can be told apart from a
    // default of page 1.
    Pagina(PrintPreview::Siguiente);
    for (const Caso &caso : casos) {
        const std::filesystem::path pdf = carpeta / "Llamadas.pdf";
        // The earlier case's PDF is removed, so a print that writes nothing gives -1 instead of a
        // stale count.
        std::filesystem::remove(pdf);
        // The scripted print dialog gets the printer and the total page count, may change the
        // range, and returning true accepts it.
        comunes.impresion = [&](QPrinter &impresora, int total) {
            EXPECT_EQ(total, paginas);
            // "Imprimir Página" opens on the page shown.
            if (caso.boton == PrintPreview::ImprimirPagina) {
                EXPECT_EQ(impresora.printRange(), QPrinter::PageRange);
                EXPECT_EQ(impresora.fromPage(), 2);
                EXPECT_EQ(impresora.toPage(), 2);
            }
            if (caso.desde) {
                impresora.setPrintRange(QPrinter::PageRange);
                impresora.setFromTo(caso.desde, caso.hasta);
            }
            impresora.setOutputFileName(QString::fromStdString(pdf.string()));
            return true;
        };
        QTest::mouseClick(Vista().BotonImpresion(caso.boton), Qt::LeftButton);
        EXPECT_EQ(PaginasPdf(pdf), caso.impresas) << caso.boton << " " << caso.desde;
    }
    // None of the four prints may raise a message box.
    EXPECT_THAT(p.dialogos.Mostrados(), ::testing::IsEmpty());
}

TEST_F(Presentacion, SinImpresoraNiArchivoLoDiceYNoImprime)
{
    Abre(10);
    // Clearing both the printer name and the output file leaves nowhere to print, which must raise
    // one message that mentions PDF.
    comunes.impresion = [](QPrinter &impresora, int) {
        impresora.setPrinterName(QString());
        impresora.setOutputFileName(QString());
        return true;
    };
    QTest::mouseClick(Vista().BotonImpresion(PrintPreview::ImprimirTodo), Qt::LeftButton);
    ASSERT_EQ(p.dialogos.Mostrados().size(), 1u);
    EXPECT_THAT(p.dialogos.Mostrados()[0].texto, ::testing::StartsWith("No hay ninguna impresora instalada."));
    EXPECT_THAT(p.dialogos.Mostrados()[0].texto, ::testing::HasSubstr("PDF"));
}

TEST_F(Presentacion, UnArchivoQueNoExisteLoDice)
{
    // A path that does not exist leaves zero pages, one "Archivo no encontrado" message, and a
    // disabled print button.
    ventana.PonArchivoImprimir((carpeta / "no-existe.LOG").string());
    EXPECT_EQ(Vista().Paginas(), 0);
    ASSERT_EQ(p.dialogos.Mostrados().size(), 1u);
    EXPECT_THAT(p.dialogos.Mostrados()[0].texto, ::testing::StartsWith("Archivo no encontrado"));
    EXPECT_FALSE(Vista().BotonImpresion(PrintPreview::ImprimirTodo)->isEnabled());
}
