/*
 * Tests the program's help from three sides. First, every topic number found in the sources or in
 * the topic table must lead to a page and anchor that exist and are listed in the contents.
 * Second, the built-in pages' links, index and search must hold together. Third, F1, MostrarAyuda,
 * MuestraAyuda and a message's Ayuda button must each land the help window on the expected URL.
 * The VentanaAyuda fixture resets the application-wide Ayuda::DelPrograma() before and after each
 * test. Tests that hand it a local Configuracion therefore leave nothing behind for the next one.
 */
#include "ui/ayuda.h"

#include "apoyo/contexto_prueba.h"
#include "apoyo/entorno.h"
#include "apoyo/temporal.h"
#include "config/configuracion.h"
#include "desktop/ayuda.h"
#include "ui/dialogos_comunes.h"
#include "ui/dialogos_qt.h"
#include "ui/frmAyuda.h"
#include "ui/frmTarifas.h"
#include "ui/frmTip.h"
#include "ui/modales.h"
#include "ui/paginas_ayuda.h"
#include "util/textos.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDirIterator>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace telvimar {
namespace {

using prueba::ContextoPrueba;
using prueba::DirectorioTemporal;

// Every help topic number written in the program's sources, with where it was found: the
// named topic constants and the numbers handed straight to the help.
std::map<int, std::string> TemasEnElCodigo()
{
    // Each pattern captures a 4- or 5-digit number in group 1. The first matches an assignment to
    // a name containing "Ayuda" (a line "const int kAyudaX = 12000;" yields 12000). The second
    // matches the first argument of MuestraAyuda, PonTemaAyuda or AyudaPedida. The third matches
    // the last argument of a MostrarAyuda call that closes on the same line.
    static const std::regex patrones[] = {
        std::regex(R"(\b\w*Ayuda\w*\s*=\s*(\d{4,5})\b)"),
        std::regex(R"((?:MuestraAyuda|PonTemaAyuda|AyudaPedida)\s*\(\s*(\d{4,5})\b)"),
        std::regex(R"(MostrarAyuda\s*\([^;]*,\s*(\d{4,5})\s*\))"),
    };
    // emplace keeps the first place a number was seen, so a topic used in many files is reported
    // once, with whichever location the directory walk met first.
    std::map<int, std::string> temas;
    // Walks the whole source tree given by the build, so a number added in any file is checked
    // without touching this test.
    for (const auto &entrada : std::filesystem::recursive_directory_iterator(TELVIMAR_SOURCE_DIR)) {
        const std::string extension = entrada.path().extension().string();
        // Only C++ sources and headers are read; resources, pages and scripts are skipped.
        if (extension != ".cpp" && extension != ".h")
            continue;
        std::ifstream archivo(entrada.path());
        int numeroLinea = 0;
        // Matching is per line, so a call whose number sits on a later line than its name is not
        // found by these patterns.
        for (std::string linea; std::getline(archivo, linea);) {
            ++numeroLinea;
            // sregex_iterator yields every non-overlapping match, so two topic numbers on one line
            // are both recorded.
            for (const std::regex &patron : patrones)
                for (std::sregex_iterator m(linea.begin(), linea.end(), patron), fin; m != fin; ++m)
                    temas.emplace(std::stoi((*m)[1]), entrada.path().filename().string() + ":" +
                                                          std::to_string(numeroLinea));
        }
    }
    return temas;
}

// An empty anchor means the top of the page and always passes. Otherwise only an HTML name
// attribute counts: anchor "tramo" needs the text name="tramo" in the page source, and an
// id="tramo" would not satisfy it.
bool TieneAncla(const QString &fuente, const QString &ancla)
{
    return ancla.isEmpty() || fuente.contains(QStringLiteral("name=\"%1\"").arg(ancla));
}

// The file names of the contents, in contents order; the tests use it both as a membership list
// and to check which page comes first.
QStringList PaginasDelContenido(const PaginasAyuda &paginas)
{
    QStringList archivos;
    for (const PaginasAyuda::Pagina &pagina : paginas.Contenido())
        archivos << pagina.archivo;
    return archivos;
}

TEST(TemasAyuda, CadaNumeroDelProgramaLlevaAUnaPaginaYUnAnclaQueExisten)
{
    // If the scan matched nothing, the loop below would pass with no work done. The known numbers
    // prove the patterns still see real uses.
    std::map<int, std::string> temas = TemasEnElCodigo();
    // The scan sees the numbers the windows are known to use.
    for (int conocido : {12000, 23000, 25005, 28005, 28006, 30000, 40000, 50005})
        EXPECT_TRUE(temas.contains(conocido)) << conocido;
    // Numbers from the topic table are checked too; emplace leaves a number already found in the
    // sources with its source location.
    for (const TemaAyuda &tema : TemasAyuda())
        temas.emplace(tema.contexto, "la tabla de temas");
    const PaginasAyuda paginas;
    const QStringList contenido = PaginasDelContenido(paginas);
    // ASSERT stops at the first number with no topic. Missing pages, anchors and contents entries
    // are only EXPECTs, so every broken topic is listed in one run.
    for (const auto &[numero, donde] : temas) {
        const std::optional<TemaAyuda> tema = BuscaTemaAyuda(numero);
        ASSERT_TRUE(tema) << numero << " (" << donde << ") has no topic";
        // The topic's page and anchor are UTF-8 byte ranges taken by data and size, not as
        // null-terminated strings.
        const QString pagina = QString::fromUtf8(tema->pagina.data(), tema->pagina.size());
        const QString ancla = QString::fromUtf8(tema->ancla.data(), tema->ancla.size());
        const QString fuente = paginas.Fuente(pagina);
        EXPECT_FALSE(fuente.isEmpty()) << numero << ": " << pagina.toStdString() << " does not exist";
        EXPECT_TRUE(TieneAncla(fuente, ancla)) << numero << ": " << pagina.toStdString() << "#" << ancla.toStdString();
        EXPECT_TRUE(contenido.contains(pagina)) << pagina.toStdString() << " is not in the contents";
    }
}

TEST(PaginasAyuda, CadaEnlaceLlevaAUnaPaginaYAnclaQueExistenYCadaPaginaEstaEnElContenido)
{
    const PaginasAyuda paginas;
    const QStringList contenido = PaginasDelContenido(paginas);
    // The contents must start with the index page, which later tests expect as the fallback page.
    ASSERT_EQ(contenido.value(0), "indice.html");
    static const QRegularExpression enlace(QStringLiteral("href=\"([^\"]*)\""));
    for (const QString &archivo : contenido) {
        const QString fuente = paginas.Fuente(archivo);
        ASSERT_FALSE(fuente.isEmpty()) << archivo.toStdString();
        for (auto m = enlace.globalMatch(fuente); m.hasNext();) {
            const QUrl destino(m.next().captured(1));
            // A link with a scheme (http, mailto) leaves the help, so it is not checked here.
            if (!destino.scheme().isEmpty())
                continue;  // the web or a mailbox
            // A link with only a fragment, such as "#tramo", points into the page that holds it.
            const QString pagina = destino.path().isEmpty() ? archivo : destino.path();
            const QString otra = paginas.Fuente(pagina);
            EXPECT_FALSE(otra.isEmpty()) << archivo.toStdString() << " -> " << destino.toString().toStdString();
            EXPECT_TRUE(TieneAncla(otra, destino.fragment()))
                << archivo.toStdString() << " -> " << destino.toString().toStdString();
        }
    }
    // The reverse check: every HTML page in the :/ayuda resources must be reachable from the
    // contents, so no page is left orphaned. The iterator does not descend into subfolders.
    for (QDirIterator archivos(QStringLiteral(":/ayuda"), {QStringLiteral("*.html")}); archivos.hasNext();) {
        archivos.next();
        EXPECT_TRUE(contenido.contains(archivos.fileName())) << archivos.fileName().toStdString();
    }
}

// Every order telvimar-cli lists has its section in the page of the terminal programs.
TEST(PaginasAyuda, LaPaginaDeLosProgramasDeTerminalExplicaCadaOrden)
{
    // Reads the command-line program's source to find the command table it lists.
    std::ifstream principal(std::filesystem::path(TELVIMAR_SOURCE_DIR) / "app" / "cli" / "main.cpp");
    const std::string fuente{std::istreambuf_iterator<char>(principal), {}};
    // Matches table entries of the form {"name", "description", OrdenX}; group 1 is the lowercase
    // command name, which must also be an anchor on the page.
    static const std::regex orden(R"re(\{"([a-z]+)", "[^"]*", Orden\w+\})re");
    const QString pagina = PaginasAyuda().Fuente(QStringLiteral("programas_terminal.html"));
    int ordenes = 0;
    for (std::sregex_iterator m(fuente.begin(), fuente.end(), orden), fin; m != fin; ++m, ++ordenes)
        EXPECT_TRUE(TieneAncla(pagina, QString::fromStdString((*m)[1]))) << (*m)[1];
    // At least six matches shows the pattern still fits the table; with zero matches the loop
    // would pass silently.
    EXPECT_GE(ordenes, 6) << "the scan sees telvimar-cli's orders";
}

// Linux window frames have no "?" button: the texts that send the user to the help name F1.
TEST(TextosAyuda, NombranLaTeclaF1)
{
    // The two texts are loaded by number from the program's text table; each must name F1 and
    // contain no "?".
    for (const int texto : {615, 742}) {
        const std::string t = CargaTexto(texto);
        EXPECT_NE(t.find("F1"), std::string::npos) << texto << ": " << t;
        EXPECT_EQ(t.find('?'), std::string::npos) << texto << ": " << t;
    }
}

TEST(PaginasAyuda, IndiceYBusquedaSinMayusculasNiAcentos)
{
    const PaginasAyuda paginas;
    bool totales = false;
    // If several entries share the term, the last one decides; if none has it, totales stays false
    // and the check fails.
    for (const PaginasAyuda::Entrada &entrada : paginas.Indice())
        if (entrada.termino == "Periodo Actual y Hoy")
            totales = entrada.destino == QUrl("qrc:/ayuda/conexiones.html#totales");
    EXPECT_TRUE(totales);
    const auto busca = [&](const char *palabras) {
        QStringList halladas;
        for (const PaginasAyuda::Entrada &entrada : paginas.Busca(QString::fromUtf8(palabras)))
            halladas << entrada.destino.fileName();
        return halladas;
    };
    // Search ignores case and accents: "MODULOS" must find the page that writes "Módulos". A query
    // of only spaces finds nothing rather than every page.
    EXPECT_TRUE(busca("NetworkManager simulada").contains("acceso_telefonico.html"));
    EXPECT_TRUE(busca("MODULOS").contains("acerca_de.html")) << "Módulos";
    EXPECT_TRUE(busca("medir llamada").contains("primeros_pasos.html")) << "a keyword of the page";
    EXPECT_TRUE(busca("zzzz nadie").isEmpty());
    EXPECT_TRUE(busca("  ").isEmpty());
}

// The help window and its state are the application's: each test starts with none open and
// the built-in pages in the help window.
class VentanaAyuda : public ::testing::Test {
protected:
    // Cleaning in both constructor and destructor means a test does not depend on the one before
    // it having cleaned up.
    VentanaAyuda() { Limpia(); }
    ~VentanaAyuda() override { Limpia(); }
    static void Limpia()
    {
        // Drops the configuration pointer first, so Ayuda stops using a test's local
        // Configuracion. Deleting a null window is a no-op when none was open.
        Ayuda::DelPrograma().UsaConfiguracion(nullptr);
        delete Ayuda::DelPrograma().Ventana();
    }
    static frmAyuda *Ventana() { return Ayuda::DelPrograma().Ventana(); }
    // Gives "<ninguna>" when no window exists, so a failed comparison prints a readable value
    // instead of dereferencing null.
    static QString Actual() { return Ventana() ? Ventana()->Actual().toString() : QStringLiteral("<ninguna>"); }
};

TEST_F(VentanaAyuda, F1EnCadaVentanaAbreSuTema)
{
    // The topic is chosen from the object name of the window holding the focus. "frmSinTema" has
    // no topic and falls back to the index page.
    struct Caso {
        const char *ventana;
        const char *destino;
    };
    const Caso casos[] = {
        {"frmPrincipal", "qrc:/ayuda/ventana_principal.html"},
        {"frmTramo", "qrc:/ayuda/tarifas.html#tramo"},
        {"frmConexion", "qrc:/ayuda/conexiones.html#propiedades"},
        {"frmLog", "qrc:/ayuda/archivo_llamadas.html#visor"},
        {"frmResumen", "qrc:/ayuda/archivo_llamadas.html#resumen"},
        {"frmPPreliminar", "qrc:/ayuda/archivo_llamadas.html#imprimir"},
        {"frmOpciones", "qrc:/ayuda/opciones.html"},
        {"frmMarcadorTelefono", "qrc:/ayuda/linea.html#marcador"},
        {"frmMultiServicio", "qrc:/ayuda/linea.html#codigos"},
        {"frmInfoSys", "qrc:/ayuda/acerca_de.html#informacion-sistema"},
        {"frmSinTema", "qrc:/ayuda/indice.html"},
    };
    for (const Caso &c : casos) {
        // A fresh dialog per case, while the help window stays open across cases; each check sees
        // where that same window navigated next.
        QDialog ventana;
        ventana.setObjectName(c.ventana);
        auto *caja = new QLineEdit(&ventana);
        ventana.show();
        caja->setFocus();
        QTest::keyClick(caja, Qt::Key_F1);
        EXPECT_EQ(Actual(), c.destino) << c.ventana;
    }
}

TEST_F(VentanaAyuda, SobreUnDialogoModalSeUsaYSigueAbiertaAlCerrarlo)
{
    QDialog dialogo;
    dialogo.setObjectName("frmTramo");
    auto *caja = new QLineEdit(&dialogo);
    bool usable = false;
    // The timer fires only once exec() below runs its event loop, so the F1 press happens while
    // the dialog is modal.
    QTimer::singleShot(0, [&] {
        caja->setFocus();
        QTest::keyClick(caja, Qt::Key_F1);
        // A modal dialog blocks every other window: the help is the dialog's own meanwhile.
        usable = Ventana() && Ventana()->parentWidget() == &dialogo && !QApplication::activeModalWidget()->isHidden();
        // Accepting ends exec(). The checks after it show the help is detached from the closed
        // dialog, yet stays visible on the same page.
        dialogo.accept();
    });
    dialogo.exec();
    EXPECT_TRUE(usable);
    ASSERT_TRUE(Ventana());
    EXPECT_FALSE(Ventana()->parentWidget());
    EXPECT_TRUE(Ventana()->isVisible());
    EXPECT_EQ(Actual(), "qrc:/ayuda/tarifas.html#tramo");
}

TEST_F(VentanaAyuda, F1EnElEditorDeTarifasSigueALaPaginaVisible)
{
    ContextoPrueba p;
    // Every common dialog declines, so building the tariff editor opens no real file, colour, font
    // or printer dialog.
    class SinDialogos final : public DialogosComunes {
        std::optional<std::string> AbreArchivo(QWidget *, const std::string &, const std::vector<FiltroArchivo> &) override
        {
            return {};
        }
        std::optional<QColor> EligeColor(QWidget *, const QColor &, std::array<QColor, 16> &) override { return {}; }
        std::optional<QFont> EligeFuente(QWidget *, const QFont &) override { return {}; }
        bool ConfiguraImpresora(QWidget *, QPrinter &) override { return false; }
        bool EligeImpresion(QWidget *, QPrinter &, int) override { return false; }
        QStringList Impresoras() override { return {}; }
    } comunes;
    frmTarifas editor(p.ctx, comunes);
    editor.show();
    QTest::keyClick(&editor, Qt::Key_F1);
    EXPECT_EQ(Actual(), "qrc:/ayuda/tarifas.html#editor");
    // Switching to the second tab makes F1 follow the visible page, from the editor section to the
    // holidays section.
    editor.findChild<QTabWidget *>("tabTarifas")->setCurrentIndex(1);
    QTest::keyClick(&editor, Qt::Key_F1);
    EXPECT_EQ(Actual(), "qrc:/ayuda/tarifas.html#festivos");
}

TEST_F(VentanaAyuda, CadaOrdenAbreLoSuyo)
{
    EXPECT_TRUE(MostrarAyuda(nullptr, kAyudaUso));
    EXPECT_EQ(Actual(), "qrc:/ayuda/uso_ayuda.html");
    EXPECT_TRUE(MostrarAyuda(nullptr, kAyudaBuscar));
    // kAyudaBuscar selects the third tab. kAyudaBuscador returns to the contents tab on the index
    // page, and the contents tree has more than ten top-level entries.
    EXPECT_EQ(Ventana()->findChild<QTabWidget *>("tabAyuda")->currentIndex(), 2);
    EXPECT_TRUE(MostrarAyuda(nullptr, kAyudaBuscador));
    EXPECT_EQ(Ventana()->findChild<QTabWidget *>("tabAyuda")->currentIndex(), 0);
    EXPECT_EQ(Actual(), "qrc:/ayuda/indice.html");
    EXPECT_GT(Ventana()->findChild<QTreeWidget *>("trvContenido")->topLevelItemCount(), 10);
    EXPECT_TRUE(MostrarAyuda(nullptr, kAyudaEmergente, kAyudaModulos));
    EXPECT_EQ(Actual(), "qrc:/ayuda/acerca_de.html#informacion-sistema");
    // An unknown topic still opens the help, on the index page. The unknown order 7 returns false.
    EXPECT_TRUE(MostrarAyuda(nullptr, kAyudaContexto, 99999)) << "an unknown topic shows the contents";
    EXPECT_EQ(Actual(), "qrc:/ayuda/indice.html");
    EXPECT_FALSE(MostrarAyuda(nullptr, 7));
    EXPECT_TRUE(MostrarAyuda(nullptr, kAyudaCerrar));
    // The closed window is gone only after one pass of the event loop, so Ventana() is checked
    // after the wait.
    QTest::qWait(0);
    EXPECT_FALSE(Ventana()) << "closed and gone";
}

TEST_F(VentanaAyuda, UnaCarpetaPropiaSustituyeALasPaginasIncorporadas)
{
    DirectorioTemporal dir;
    // A folder with only indice.html and otra.html; ventana_principal.html is left out on purpose.
    std::ofstream(dir / "indice.html") << "<html><head><title>Propia</title></head><body>"
                                          "<a href=\"otra.html\">Otra</a></body></html>";
    std::ofstream(dir / "otra.html") << "<html><head><title>Otra</title></head><body>"
                                        "<h2><a name=\"tramo\"></a>Tramos propios</h2></body></html>";
    Configuracion c;
    // Appending an empty component gives the path a trailing separator.
    c.HelpDir = (dir.Ruta() / "").string();
    Ayuda::DelPrograma().UsaConfiguracion(&c);
    MuestraAyuda(kAyudaPrincipal, nullptr);
    // The page is looked up in the folder even though it is missing there, instead of falling back
    // to the built-in one.
    EXPECT_EQ(Ventana()->Actual().toLocalFile().toStdString(), (dir / "ventana_principal.html").string())
        << "its own pages, even where one is missing";
    MostrarAyuda(nullptr, kAyudaBuscador);
    EXPECT_EQ(Ventana()->Actual().toLocalFile().toStdString(), (dir / "indice.html").string());
    const QTreeWidget *arbol = Ventana()->findChild<QTreeWidget *>("trvContenido");
    // The contents tree is built from the index's links: the index itself plus "Otra". The h2
    // heading with an anchor in otra.html becomes the child of "Otra".
    ASSERT_EQ(arbol->topLevelItemCount(), 2);
    EXPECT_EQ(arbol->topLevelItem(1)->text(0), "Otra");
    EXPECT_EQ(arbol->topLevelItem(1)->child(0)->text(0), "Tramos propios");
}

TEST_F(VentanaAyuda, UnaCarpetaSinAyudaLoDiceYOfreceLaIncorporada)
{
    DirectorioTemporal dir;
    Configuracion c;
    c.HelpDir = (dir.Ruta() / "").string();
    Ayuda::DelPrograma().UsaConfiguracion(&c);
    // The folder is empty, so the window shows a message naming the indice.html it looked for,
    // with a link to the built-in pages.
    MuestraAyuda(kAyudaTramo, nullptr);
    const QString texto = Ventana()->Visor()->toPlainText();
    EXPECT_TRUE(texto.contains("No se encuentra fichero de Ayuda")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromStdString((dir / "indice.html").string()))) << texto.toStdString();
    // Emitting the signal stands for the user clicking the link; the telvimar: URL switches to the
    // built-in pages.
    emit Ventana()->Visor()->anchorClicked(QUrl("telvimar:incorporada"));
    EXPECT_EQ(Actual(), "qrc:/ayuda/indice.html");
}

// Records what the desktop's browser would have been asked to open.
class Navegador final : public QObject {
    Q_OBJECT
public:
    // Every URL handed to Abre, in order, for the test to inspect.
    QList<QUrl> abiertas;
public slots:
    void Abre(const QUrl &url) { abiertas << url; }
};

TEST_F(VentanaAyuda, EnElNavegadorCuandoElUsuarioLoPrefiere)
{
    DirectorioTemporal cache;
    // Pages for the browser are copied under the cache folder; pointing XDG_CACHE_HOME at a
    // temporary folder keeps the copies out of the user's cache.
    const prueba::VariableEntorno xdg("XDG_CACHE_HOME", cache.Ruta().c_str());
    Navegador navegador;
    // QDesktopServices::openUrl sends file: URLs to Navegador::Abre, named by its slot, instead of
    // starting a browser.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &navegador, "Abre");
    Configuracion c;
    Ayuda::DelPrograma().UsaConfiguracion(&c);

    // The window's check box is the preference.
    MuestraAyuda(kAyudaTramo, nullptr);
    EXPECT_TRUE(navegador.abiertas.isEmpty());
    // Clicking the check box writes the preference into the Configuracion that Ayuda was given.
    Ventana()->findChild<QCheckBox *>("chkNavegador")->click();
    EXPECT_TRUE(c.AyudaEnNavegador);
    // Closing the window makes the next request read the preference afresh.
    delete Ventana();

    MuestraAyuda(kAyudaTramo, nullptr);
    EXPECT_FALSE(Ventana()) << "the browser shows it instead";
    ASSERT_EQ(navegador.abiertas.size(), 1);
    const QUrl abierta = navegador.abiertas.front();
    EXPECT_EQ(abierta.fragment(), "tramo");
    // The page is copied into telvimar/ayuda under the cache. The test then checks that the copy
    // keeps the anchor and that the stylesheet is copied beside it.
    EXPECT_EQ(abierta.toLocalFile().toStdString(), (cache / "telvimar/ayuda/tarifas.html").string());
    std::ifstream pagina(abierta.toLocalFile().toStdString());
    std::stringstream texto;
    texto << pagina.rdbuf();
    EXPECT_NE(texto.str().find("name=\"tramo\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(cache / "telvimar/ayuda/estilo.css"));
    // Removes the handler so later tests in the process open file: URLs normally.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

TEST_F(VentanaAyuda, ElBotonAyudaDeUnMensajeAbreSuTemaYElMensajeSigue)
{
    ContextoPrueba p;
    Modales modales;
    DialogosQt dialogos(modales);
    bool seguia = false;
    // Runs once Muestra has put up its modal message box, which is then the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_TRUE(caja);
        QPushButton *ayuda = nullptr;
        for (QAbstractButton *boton : caja->buttons())
            if (boton->text() == "Ayuda")
                ayuda = qobject_cast<QPushButton *>(boton);
        ASSERT_TRUE(ayuda);
        // Clicking Ayuda opens the message's topic without closing the box: seguia records that
        // the box is still visible.
        ayuda->click();
        seguia = caja->isVisible();
        EXPECT_EQ(Actual(), "qrc:/ayuda/acceso_telefonico.html#instalar");
        EXPECT_TRUE(Ventana()->isVisible());
        // Only Ok ends the box, and Muestra then reports Boton::Aceptar.
        caja->button(QMessageBox::Ok)->click();
    });
    Mensaje m;
    m.texto = "No está instalado Acceso telefónico a redes.";
    m.temaAyuda = kAyudaInstalarATR;
    EXPECT_EQ(dialogos.Muestra(m), Boton::Aceptar);
    EXPECT_TRUE(seguia);
}

} // namespace
} // namespace telvimar

#include "ayuda_test.moc"
