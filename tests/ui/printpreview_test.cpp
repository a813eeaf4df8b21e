#include "ui/PrintPreview.h"

#include "apoyo/bytes.h"
#include "apoyo/contexto_prueba.h"
#include "ui/dialogos_comunes_guion.h"
#include "ui/frmPPreliminar.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace telvimar;
using telvimar::prueba::ContextoPrueba;
using telvimar::prueba::DialogosComunesGuionados;
using telvimar::prueba::DirectorioTemporal;
using telvimar::prueba::EscribeBytes;

namespace {

class Presentacion : public ::testing::Test {
protected:
    // A text of `lineas` lines in the preview.
    void Abre(int lineas)
    {
        std::string texto;
        for (int i = 1; i <= lineas; ++i)
            texto += "Linea " + std::to_string(i) + "\r\n";
        EscribeBytes(ruta, texto);
        ventana.PonArchivoImprimir(ruta.string());
    }
    PrintPreview &Vista() { return *ventana.Vista(); }
    void Zoom(PrintPreview::Boton boton) { QTest::mouseClick(Vista().BotonZoom(boton), Qt::LeftButton); }
    void Pagina(PrintPreview::Boton boton) { QTest::mouseClick(Vista().BotonPagina(boton), Qt::LeftButton); }
    bool ZoomHabilitado(PrintPreview::Boton boton) { return Vista().BotonZoom(boton)->isEnabled(); }
    bool PaginaHabilitada(PrintPreview::Boton boton) { return Vista().BotonPagina(boton)->isEnabled(); }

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
    EXPECT_EQ(Vista().Zoom(), 30);
    EXPECT_EQ(Vista().TextoZoom(), QStringLiteral("30"));
    EXPECT_EQ(Vista().Orientacion(), 0);
    EXPECT_EQ(Vista().Pagina(), 1);
    EXPECT_GT(Vista().Paginas(), 2);
    EXPECT_EQ(Vista().Estado(), QString());
}

TEST_F(Presentacion, ElZoomBajaDeCincoEnCincoHastaDiezYSubeDeDiezEnDiezDesdeCincuenta)
{
    Abre(10);
    std::vector<int> zooms;
    for (int i = 0; i < 5; ++i) {
        Zoom(PrintPreview::Anterior);
        zooms.push_back(Vista().Zoom());
    }
    EXPECT_EQ(zooms, (std::vector<int>{25, 20, 15, 10, 10}));
    EXPECT_FALSE(ZoomHabilitado(PrintPreview::Primera));
    EXPECT_FALSE(ZoomHabilitado(PrintPreview::Anterior));

    zooms.clear();
    for (int i = 0; i < 10; ++i) {
        Vista().BotonZoom(PrintPreview::Siguiente)->click();
        zooms.push_back(Vista().Zoom());
    }
    EXPECT_EQ(zooms, (std::vector<int>{15, 20, 25, 30, 35, 40, 45, 50, 60, 70}));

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

TEST_F(Presentacion, CambiarLaOrientacionComponeDeNuevoSoloSiCambia)
{
    Abre(200);
    const int vertical = Vista().Paginas();
    auto *orientacion = ventana.findChild<QComboBox *>(QStringLiteral("cboOrientation"));
    ASSERT_NE(orientacion, nullptr);
    EXPECT_EQ(Vista().Composiciones(), 1);
    orientacion->setCurrentIndex(1);
    EXPECT_EQ(Vista().Composiciones(), 2);
    EXPECT_EQ(Vista().Orientacion(), 1);
    EXPECT_GT(Vista().Paginas(), vertical);
    Vista().PonOrientacion(1);
    EXPECT_EQ(Vista().Composiciones(), 2);
    orientacion->setCurrentIndex(0);
    EXPECT_EQ(Vista().Composiciones(), 3);
    EXPECT_EQ(Vista().Paginas(), vertical);
}

TEST_F(Presentacion, TipoDeLetraComponeConLaFuenteElegida)
{
    Abre(200);
    const int antes = Vista().Paginas();
    QFont grande = Vista().Formato().fuente;
    grande.setPointSize(20);
    comunes.fuente = grande;
    QTest::mouseClick(Vista().BotonImpresion(PrintPreview::TipoLetra), Qt::LeftButton);
    EXPECT_EQ(Vista().Formato().fuente.pointSize(), 20);
    EXPECT_GT(Vista().Paginas(), antes);
    // Cancelled: nothing changes.
    QTest::mouseClick(Vista().BotonImpresion(PrintPreview::TipoLetra), Qt::LeftButton);
    EXPECT_EQ(Vista().Composiciones(), 2);
}

TEST_F(Presentacion, ImprimirPasaPorElDialogoDeImpresion)
{
    Abre(10);
    QTest::mouseClick(Vista().BotonImpresion(PrintPreview::ImprimirTodo), Qt::LeftButton);
    QTest::mouseClick(Vista().BotonImpresion(PrintPreview::ImprimirPagina), Qt::LeftButton);
    EXPECT_EQ(comunes.impresorasPedidas, 2);
}

TEST_F(Presentacion, UnArchivoQueNoExisteLoDice)
{
    ventana.PonArchivoImprimir((carpeta / "no-existe.LOG").string());
    EXPECT_EQ(Vista().Paginas(), 0);
    ASSERT_EQ(p.dialogos.Mostrados().size(), 1u);
    EXPECT_THAT(p.dialogos.Mostrados()[0].texto, ::testing::StartsWith("Archivo no encontrado"));
    EXPECT_FALSE(Vista().BotonImpresion(PrintPreview::ImprimirTodo)->isEnabled());
}
