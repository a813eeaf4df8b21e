/*
 * Tests three small windows: the tip of the day (frmTip), the about window (frmAcercaDe) and the
 * module information window (frmInfoSys). Texts are checked through the control's object name with
 * Texto. Other checks cover how tips wrap around, which ways of closing the tip keep the check
 * box's choice, the version line's format, how each module column sorts, and that the clipboard
 * and file copies of the system report agree. ArchivoElegido stands in for the common dialogs,
 * answering every file request with one fixed path and declining the rest.
 */
#include "apoyo/contexto_prueba.h"
#include "ui/dialogos_comunes.h"
#include "ui/frmAcercaDe.h"
#include "ui/frmInfoSys.h"
#include "ui/frmTip.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace telvimar {
namespace {

using prueba::ContextoPrueba;
using prueba::DirectorioTemporal;

// Looks for a label first, then any button or check box. A missing control gives a marker text, so
// a renamed control fails the comparison instead of crashing the test.
QString Texto(const QWidget &ventana, const char *nombre)
{
    if (auto *etiqueta = ventana.findChild<QLabel *>(nombre))
        return etiqueta->text();
    if (auto *boton = ventana.findChild<QAbstractButton *>(nombre))
        return boton->text();
    return QStringLiteral("<falta %1>").arg(nombre);
}

TEST(frmTip, TextosDeLaVentanaYElPrimerConsejo)
{
    frmTip tip(true, 0.0);
    EXPECT_EQ(tip.windowTitle(), "Consejo del día");
    EXPECT_EQ(Texto(tip, "lblSabiasQue"), "Sabía que...");
    EXPECT_EQ(Texto(tip, "chkVerCadaVez"), "&Ver los consejos cada vez que se inicie el programa");
    EXPECT_EQ(Texto(tip, "cmdAceptar"), "Aceptar");
    EXPECT_EQ(Texto(tip, "cmdSiguiente"), "Si&guiente");
    EXPECT_EQ(Texto(tip, "cmdAnterior"), "&Anterior");
    EXPECT_EQ(Texto(tip, "cmdAyuda"), "Ayuda");
    // The first constructor argument sets the check box: true here, false in the next test.
    EXPECT_TRUE(tip.findChild<QCheckBox *>("chkVerCadaVez")->isChecked());
    EXPECT_TRUE(Texto(tip, "lblTip").startsWith("Telvimar puede permanecer siempre visible"));
    EXPECT_TRUE(tip.findChild<QPushButton *>("cmdAceptar")->isDefault());
}

TEST(frmTip, AnteriorYSiguienteDanLaVuelta)
{
    frmTip tip(false, 0.0);
    EXPECT_FALSE(tip.findChild<QCheckBox *>("chkVerCadaVez")->isChecked());
    // Going back from the first tip wraps to the last one, 637; going forward from there wraps
    // back to the first, 611.
    tip.findChild<QPushButton *>("cmdAnterior")->click();
    EXPECT_EQ(tip.Consejo().Actual(), 637);
    EXPECT_TRUE(Texto(tip, "lblTip").startsWith("Podrá Imprimir la Factura Virtual"));
    tip.findChild<QPushButton *>("cmdSiguiente")->click();
    EXPECT_EQ(tip.Consejo().Actual(), 611);
}

TEST(frmTip, AceptarYEscGuardanLaEleccionYLaCajaDeCierreNo)
{
    enum Cierre { Aceptar, Esc, CajaDeCierre };
    // Each pass unticks the box, which MuestraConsejo opened ticked, and then closes in one way.
    // The result is the setting afterwards: false after Aceptar or Esc, which keep the change. It
    // is true after the close box, which drops it.
    for (const Cierre cierre : {Aceptar, Esc, CajaDeCierre}) {
        // Scheduled before MuestraConsejo starts its modal loop, so the lambda finds the tip as
        // the active modal widget.
        QTimer::singleShot(0, [cierre] {
            auto *tip = qobject_cast<frmTip *>(QApplication::activeModalWidget());
            ASSERT_TRUE(tip);
            tip->findChild<QCheckBox *>("chkVerCadaVez")->click();
            switch (cierre) {
            case Aceptar: tip->findChild<QPushButton *>("cmdAceptar")->click(); break;
            case Esc: QTest::keyClick(tip->findChild<QCheckBox *>("chkVerCadaVez"), Qt::Key_Escape); break;
            case CajaDeCierre: tip->close(); break;
            }
        });
        EXPECT_EQ(MuestraConsejo(true, nullptr, nullptr), cierre == CajaDeCierre) << cierre;
    }
}

TEST(frmAcercaDe, VersionDeLaCompilacionYElLogoLlevaALaInformacionDelSistema)
{
    // The minor version always has two digits: 50 stays "50" and 5 becomes "05".
    EXPECT_EQ(LineaVersion(2, 50, 453, 32), "Telvimar Versión 2.50 (Revisión 453) para Linux (32 bits)");
    EXPECT_EQ(LineaVersion(3, 5, 7, 64), "Telvimar Versión 3.05 (Revisión 7) para Linux (64 bits)");
    QWidget *pedidaSobre = nullptr;
    frmAcercaDe acerca([&](QWidget *sobre) { pedidaSobre = sobre; });
    EXPECT_EQ(acerca.windowTitle(), "Acerca de Telvimar");
    // The bit count comes from pointer size: 8 bytes times 8 gives 64 on a 64-bit build.
    EXPECT_EQ(Texto(acerca, "lblProductName"),
              QString::fromStdString(LineaVersion(2, 50, 453, static_cast<int>(sizeof(void *) * 8))));
    EXPECT_TRUE(Texto(acerca, "lblCopyright").startsWith("Copyright ©"));
    EXPECT_TRUE(Texto(acerca, "lblLicencia").contains("GPL-3.0-or-later"));
    acerca.show();
    // Clicking the logo calls the function given to the constructor, with the about window itself
    // as argument.
    QTest::mouseClick(acerca.findChild<QLabel *>("imgTelvimar"), Qt::LeftButton);
    EXPECT_EQ(pedidaSobre, &acerca);
}

// The file dialog answers with one path.
class ArchivoElegido final : public DialogosComunes {
public:
    explicit ArchivoElegido(std::string ruta) : ruta_(std::move(ruta)) {}
    std::optional<std::string> AbreArchivo(QWidget *, const std::string &, const std::vector<FiltroArchivo> &) override
    {
        return ruta_;
    }
    std::optional<QColor> EligeColor(QWidget *, const QColor &, std::array<QColor, 16> &) override { return {}; }
    std::optional<QFont> EligeFuente(QWidget *, const QFont &) override { return {}; }
    bool ConfiguraImpresora(QWidget *, QPrinter &) override { return false; }
    bool EligeImpresion(QWidget *, QPrinter &, int) override { return false; }
    QStringList Impresoras() override { return {}; }

private:
    std::string ruta_;
};

TEST(frmInfoSys, ListaLosModulosDelProcesoYOrdenaPorTamano)
{
    ContextoPrueba p;
    // The path is empty because this test never asks for a file.
    ArchivoElegido comunes("");
    frmInfoSys info(p.ctx.Regional, p.reloj, p.dialogos, comunes);
    EXPECT_EQ(info.windowTitle(), "Información de Módulos");
    QTreeWidget *lista = info.ListView1();
    QStringList cabeceras;
    for (int c = 0; c < lista->columnCount(); ++c)
        cabeceras << lista->headerItem()->text(c);
    EXPECT_EQ(cabeceras, QStringList({"Nombre del módulo", "Versión", "Fecha/Hora", "Tamaño", "Ruta de Acceso"}));
    QStringList rutas;
    for (int f = 0; f < lista->topLevelItemCount(); ++f)
        rutas << lista->topLevelItem(f)->text(4);
    // The module list includes the running test program, whose path /proc/self/exe points to.
    EXPECT_TRUE(rutas.contains(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string())));
    // Sizes must sort as numbers: as text, "3000" would come before "400".
    info.AlPulsarColumna(3);
    for (int f = 1; f < lista->topLevelItemCount(); ++f)
        EXPECT_LE(lista->topLevelItem(f - 1)->text(3).toULongLong(), lista->topLevelItem(f)->text(3).toULongLong())
            << "sizes sort as numbers";
}

TEST(frmInfoSys, FechasYVersionesSeOrdenanPorSuValorConUnaSolaDireccion)
{
    ContextoPrueba p;
    ArchivoElegido comunes("");
    frmInfoSys info(p.ctx.Regional, p.reloj, p.dialogos, comunes);
    // Replaces the process's modules with three fixed rows so every order below is known exactly.
    info.MuestraModulos({
        {.nombre = "liba.so", .version = "6.4.2", .fechaHora = "01/04/2020 10:00:00", .tamano = 100},
        {.nombre = "libb.so", .version = "6.10.0", .fechaHora = "01/02/2023 09:00:00", .tamano = 20},
        {.nombre = "libc.so", .version = "", .fechaHora = "15/03/2021 00:00:00", .tamano = 3000},
    });
    const auto nombres = [&] {
        QStringList orden;
        for (int f = 0; f < info.ListView1()->topLevelItemCount(); ++f)
            orden << info.ListView1()->topLevelItem(f)->text(0);
        return orden.join(' ');
    };
    EXPECT_EQ(nombres(), "liba.so libb.so libc.so");
    struct Clic {
        int columna;
        const char *orden;
    };
    // Dates sort by their value: 2020, 2021, 2023, although the text "01/02/2023" would sort
    // before "15/03/2021". A second click on the same column reverses the order. Versions compare
    // by number: the empty version first, then 6.4.2, then 6.10.0.
    const Clic clics[] = {
        {2, "liba.so libc.so libb.so"},  // dates ascending, not 01/02/2023 first
        {2, "libb.so libc.so liba.so"},
        {1, "libc.so liba.so libb.so"},  // 6.4.2 before 6.10.0
        {0, "liba.so libb.so libc.so"},  // the shared flag, now clear, sorts text ascending
        {3, "libb.so liba.so libc.so"},
    };
    for (const Clic &clic : clics) {
        info.AlPulsarColumna(clic.columna);
        EXPECT_EQ(nombres(), clic.orden) << clic.columna;
    }
}

TEST(frmInfoSys, ElPortapapelesTieneLoQueSeAnadeAlArchivoSinElSaltoFinal)
{
    ContextoPrueba p;
    DirectorioTemporal dir;
    const std::string ruta = (dir / "informe.txt").string();
    // The file already holds a line, so the test shows the report is appended after it rather than
    // overwriting it.
    std::ofstream(ruta) << "antes\n";
    ArchivoElegido comunes(ruta);
    frmInfoSys info(p.ctx.Regional, p.reloj, p.dialogos, comunes);
    info.findChild<QPushButton *>("cmdCopiarEnArchivo")->click();
    info.findChild<QPushButton *>("cmdCopiarEnClipboard")->click();
    const QString portapapeles = QApplication::clipboard()->text();
    // The report starts with a line break and the test clock's fixed time.
    EXPECT_TRUE(portapapeles.startsWith("\r\n14/01/1998 10:00:00\r\n")) << portapapeles.left(40).toStdString();
    std::ifstream archivo(ruta, std::ios::binary);
    std::stringstream texto;
    texto << archivo.rdbuf();
    // Each button reads the system afresh, and free memory moves in between.
    const auto sinMemoriaLibre = [](std::string informe) {
        static const std::regex libre("disponible: [0-9]+");
        return std::regex_replace(informe, libre, "disponible: N");
    };
    // The file must hold its first line, then exactly the clipboard text, then one final "\r\n".
    // The free-memory figure is masked because each button reads it anew.
    EXPECT_EQ(sinMemoriaLibre(texto.str()), sinMemoriaLibre("antes\n" + portapapeles.toStdString() + "\r\n"));
    // No message was shown to the user during either copy.
    EXPECT_TRUE(p.dialogos.Mostrados().empty());
}

} // namespace
} // namespace telvimar
