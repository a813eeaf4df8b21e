/*
 * Tests the free functions ElegirArchivo, ElegirColor, TamanoEnPuntos, ElegirFuente and
 * ConfigurarImpresora against a scripted DialogosComunes that notes what each dialog was opened
 * with and answers from preset fields. Each test sets those answer fields, calls the function
 * under test, then checks both what the fake saw (initial path, filters, initial colour, custom
 * colours, initial font) and what the function returned or wrote back. The colour tests run over a
 * ContextoPrueba so the custom colours stored in Configuracion.CustomColors can be read after the
 * call. Every test builds its own fake, so no answer or record carries over between tests.
 */
#include "apoyo/contexto_prueba.h"
#include "ui/dialogos_comunes.h"

#include <QPageLayout>
#include <QPrinter>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

using namespace telvimar;
using telvimar::prueba::ContextoPrueba;
using ::testing::ElementsAre;

namespace {

// The desktop's dialogs answered from a script; every call is recorded.
class DialogosComunesGuionados final : public DialogosComunes {
public:
    // The answer is not consumed: `archivo` stays set, so repeated calls get the same path, and
    // nullopt stands for the user cancelling.
    std::optional<std::string> AbreArchivo(QWidget *, const std::string &inicial,
                                           const std::vector<FiltroArchivo> &filtros) override
    {
        inicialVisto = inicial;
        filtrosVistos = filtros;
        return archivo;
    }
    // The copy into personalizadosVistos is taken before the edit, so it shows what the caller
    // loaded; slot 0 is then changed whether or not the user accepts, which is why the cancel test
    // still expects 197121 first in the stored list.
    std::optional<QColor> EligeColor(QWidget *, const QColor &inicial, std::array<QColor, 16> &personalizados) override
    {
        colorInicialVisto = inicial;
        personalizadosVistos = personalizados;
        personalizados[0] = QColor(1, 2, 3);  // the user edits a custom colour in any case
        return color;
    }
    std::optional<QFont> EligeFuente(QWidget *, const QFont &inicial) override
    {
        fuenteInicialVista = inicial;
        return fuente;
    }
    // With confirmaImpresora false the printer is left untouched and false returned; otherwise it
    // is switched to PDF, A5 and landscape, none of which appear in Impresoras().
    bool ConfiguraImpresora(QWidget *, QPrinter &eleccion) override
    {
        if (!confirmaImpresora)
            return false;
        // This machine has no printers: the choice is one the program does not know.
        eleccion.setOutputFormat(QPrinter::PdfFormat);
        eleccion.setPageSize(QPageSize(QPageSize::A5));
        eleccion.setPageOrientation(QPageLayout::Landscape);
        return true;
    }
    // The print dialog is always cancelled here; these tests only use the setup dialog.
    bool EligeImpresion(QWidget *, QPrinter &, int) override { return false; }
    QStringList Impresoras() override { return impresoras; }

    std::optional<std::string> archivo;
    std::optional<QColor> color;
    std::optional<QFont> fuente;
    bool confirmaImpresora = false;
    QStringList impresoras;

    // The "Visto" fields hold the arguments of the last call and stay default-constructed until
    // the first one.
    std::string inicialVisto;
    std::vector<FiltroArchivo> filtrosVistos;
    QColor colorInicialVisto;
    std::array<QColor, 16> personalizadosVistos;
    QFont fuenteInicialVista;
};

// Type 0 and the unlisted type 7 both get only the catch-all filter; each known type puts its own
// filter first and the catch-all second.
TEST(ElegirArchivo, CadaTipoPoneSuFiltroPrimeroYTodosLosArchivosDespues)
{
    const struct {
        int tipo;
        std::vector<FiltroArchivo> filtros;
    } casos[] = {
        {0, {{"Todos los archivos (*.*)", "*"}}},
        {kArchivoLog, {{"Archivos Log", "*.log"}, {"Todos los archivos (*.*)", "*"}}},
        {kArchivoSonido, {{"Sonidos (.wav)", "*.wav"}, {"Todos los archivos (*.*)", "*"}}},
        {kArchivoPrograma, {{"Programas ", "*"}, {"Todos los archivos (*.*)", "*"}}},
        {7, {{"Todos los archivos (*.*)", "*"}}},
    };
    for (const auto &c : casos) {
        DialogosComunesGuionados d;
        ElegirArchivo(d, nullptr, "/tmp/a.wav", c.tipo);
        EXPECT_EQ(d.filtrosVistos, c.filtros) << c.tipo;
    }
}

// Only the log type gets ".log" added, and only when the name lacks a three-letter extension:
// "informe" becomes "informe.log", "informe.txt" and "informe." stay as they are, "informe.js"
// becomes "informe.js.log"; a cancel yields "".
TEST(ElegirArchivo, UnArchivoDeLlamadasSinExtensionTomaPuntoLog)
{
    const struct {
        int tipo;
        std::optional<std::string> elegido;
        std::string resultado;
    } casos[] = {
        {kArchivoLog, "/home/u/informe", "/home/u/informe.log"},
        {kArchivoLog, "/home/u/informe.txt", "/home/u/informe.txt"},
        {kArchivoLog, "/home/u/informe.", "/home/u/informe."},
        {kArchivoLog, "/home/u/informe.js", "/home/u/informe.js.log"},  // only a three-letter extension counts
        {kArchivoSonido, "/home/u/timbre", "/home/u/timbre"},
        {0, "/home/u/informe", "/home/u/informe"},
        {kArchivoLog, std::nullopt, ""},  // cancelled
    };
    for (const auto &c : casos) {
        DialogosComunesGuionados d;
        d.archivo = c.elegido;
        EXPECT_EQ(ElegirArchivo(d, nullptr, "", c.tipo), c.resultado) << c.elegido.value_or("<cancelado>");
    }
}

// A name of only spaces reaches the dialog as an empty initial path; a real path is passed through
// unchanged.
TEST(ElegirArchivo, UnNombreInicialEnBlancoNoSeUsa)
{
    DialogosComunesGuionados d;
    ElegirArchivo(d, nullptr, "   ", kArchivoSonido);
    EXPECT_EQ(d.inicialVisto, "");
    ElegirArchivo(d, nullptr, "/usr/share/sounds/a.wav", kArchivoSonido);
    EXPECT_EQ(d.inicialVisto, "/usr/share/sounds/a.wav");
}

class ElegirColorTest : public ::testing::Test {
protected:
    ContextoPrueba p;
    DialogosComunesGuionados d;
    // The stored number puts red in the low byte: 3·65536 + 2·256 + 1 = 197121; each entry is
    // preceded by a space and entries are joined with ";".
    const std::string kDieciseisNegrosSalvoElPrimero =
        " 197121; 0; 0; 0; 0; 0; 0; 0; 0; 0; 0; 0; 0; 0; 0; 0";  // RGB 1, 2, 3 = 0x030201
};

TEST_F(ElegirColorTest, SinColoresGuardadosAbreConDieciseisNegrosYGuardaDieciseisNumeros)
{
    // 0x00FF00 is green whichever end red sits at, so the dialog must open on pure green; the
    // chosen red then comes back as 0x0000FF.
    std::uint32_t color = 0x00FF00;
    d.color = QColor(255, 0, 0);
    ASSERT_TRUE(ElegirColor(p.ctx, d, nullptr, color));
    for (const QColor &c : d.personalizadosVistos)
        EXPECT_EQ(c, QColor(0, 0, 0));
    EXPECT_EQ(d.colorInicialVisto, QColor(0, 255, 0));
    EXPECT_EQ(color, 0x0000FFu);  // red as the program stores it
    EXPECT_EQ(p.ctx.Configuracion.CustomColors, kDieciseisNegrosSalvoElPrimero);
}

TEST_F(ElegirColorTest, CanceladoDejaElColorPeroGuardaLosPersonalizados)
{
    std::uint32_t color = 0x123456;
    d.color = std::nullopt;
    EXPECT_FALSE(ElegirColor(p.ctx, d, nullptr, color));
    EXPECT_EQ(color, 0x123456u);
    EXPECT_EQ(p.ctx.Configuracion.CustomColors, kDieciseisNegrosSalvoElPrimero);
}

// "x" is not a number so slot 2 is black, and slots past the four given are black; on saving, slot
// 0 holds the fake's edit and the rest are rewritten in the fixed " n;" form with all sixteen
// present.
TEST_F(ElegirColorTest, LosPersonalizadosGuardadosSeLeenYUnoQueNoEsNumeroQuedaNegro)
{
    p.ctx.Configuracion.CustomColors = " 255; 65280;x; 16711680";
    std::uint32_t color = 0;
    ElegirColor(p.ctx, d, nullptr, color);
    EXPECT_EQ(d.personalizadosVistos[0], QColor(255, 0, 0));
    EXPECT_EQ(d.personalizadosVistos[1], QColor(0, 255, 0));
    EXPECT_EQ(d.personalizadosVistos[2], QColor(0, 0, 0));
    EXPECT_EQ(d.personalizadosVistos[3], QColor(0, 0, 255));
    EXPECT_EQ(d.personalizadosVistos[4], QColor(0, 0, 0));
    EXPECT_EQ(p.ctx.Configuracion.CustomColors,
              " 197121; 65280; 0; 16711680; 0; 0; 0; 0; 0; 0; 0; 0; 0; 0; 0; 0");
}

// A pixel size is converted at 72 points per inch and rounded: 16·72/96 = 12 and 16·72/120 = 9.6,
// giving 10; a point size of 11.5 rounds to 12.
TEST(ElegirFuente, TomaCaraTamanoEnPuntosEstilosYNegritaDesdeElPesoMedio)
{
    QFont pixeles(QStringLiteral("DejaVu Sans"));
    pixeles.setPixelSize(16);  // 12 points at 96 pixels per inch
    EXPECT_EQ(TamanoEnPuntos(pixeles, 96), 12);
    EXPECT_EQ(TamanoEnPuntos(pixeles, 120), 10);  // 9,6 rounds to 10
    QFont puntos;
    puntos.setPointSizeF(11.5);
    EXPECT_EQ(TamanoEnPuntos(puntos, 96), 12);

    DialogosComunesGuionados d;
    QFont elegida(QStringLiteral("DejaVu Serif"));
    elegida.setPointSize(12);
    elegida.setItalic(true);
    elegida.setUnderline(true);
    elegida.setWeight(QFont::Medium);
    d.fuente = elegida;
    QFont objeto(QStringLiteral("DejaVu Sans Mono"), 9);
    objeto.setItalic(true);
    ASSERT_TRUE(ElegirFuente(d, nullptr, objeto));
    // The dialog opens on the object's family, size and italic; underline is not set on `objeto`,
    // so it is seen as false.
    EXPECT_EQ(d.fuenteInicialVista.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(d.fuenteInicialVista.pointSize(), 9);
    EXPECT_TRUE(d.fuenteInicialVista.italic());
    EXPECT_FALSE(d.fuenteInicialVista.underline());
    EXPECT_EQ(objeto.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(objeto.pointSize(), 12);
    EXPECT_TRUE(objeto.italic());
    EXPECT_TRUE(objeto.underline());
    // The chosen font's weight is Medium, between Normal and Bold, and that is enough for bold to
    // be set on the object.
    EXPECT_TRUE(objeto.bold());

    d.fuente = std::nullopt;
    const QFont antes = objeto;
    // Cancelling returns false and leaves the font equal to its copy taken before the call.
    EXPECT_FALSE(ElegirFuente(d, nullptr, objeto));
    EXPECT_EQ(objeto, antes);

    // Accepted as it opens, the dialog leaves the font as it was.
    d.fuente = d.fuenteInicialVista;
    ASSERT_TRUE(ElegirFuente(d, nullptr, objeto));
    EXPECT_EQ(objeto.family(), antes.family());
    EXPECT_EQ(objeto.pointSize(), antes.pointSize());
    EXPECT_EQ(objeto.bold(), antes.bold());
}

// The fake picks PDF, A5 and landscape, while the only listed printer is "Oficina"; the current
// printer keeps its name but takes the paper and orientation.
TEST(ConfigurarImpresora, UnaImpresoraDesconocidaDejaLaActualConElPapelYLaOrientacionElegidos)
{
    DialogosComunesGuionados d;
    d.confirmaImpresora = true;
    d.impresoras = {QStringLiteral("Oficina")};
    QPrinter actual;
    actual.setOutputFormat(QPrinter::PdfFormat);
    actual.setPageSize(QPageSize(QPageSize::A4));
    actual.setPageOrientation(QPageLayout::Portrait);
    const QString nombre = actual.printerName();
    // Zero comes back both after accepting and after cancelling, so only the printer's state tells
    // the two apart.
    EXPECT_EQ(ConfigurarImpresora(d, nullptr, actual), 0);
    EXPECT_EQ(actual.printerName(), nombre);
    EXPECT_EQ(actual.pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(actual.pageLayout().orientation(), QPageLayout::Landscape);

    d.confirmaImpresora = false;  // cancelled: nothing changes
    actual.setPageOrientation(QPageLayout::Portrait);
    EXPECT_EQ(ConfigurarImpresora(d, nullptr, actual), 0);
    EXPECT_EQ(actual.pageLayout().orientation(), QPageLayout::Portrait);
    // The A5 paper from the first, accepted call is still there after the cancelled one.
    EXPECT_EQ(actual.pageLayout().pageSize().id(), QPageSize::A5);
}

} // namespace
