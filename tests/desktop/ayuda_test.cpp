/*
 * Checks the help topic tables and the choice of where help pages come from. The first test walks
 * the topic table and the window-to-topic map. The second builds a temporary folder holding a
 * contents page next to an empty folder, and passes each HelpDir setting through OrigenDeAyuda
 * with Dir fixed. The third calls CompruebaFicheroAyuda on a test context and counts the dialogs
 * it shows: first with the page missing, then with it present, then with the data folder.
 */
#include "desktop/ayuda.h"

#include "apoyo/contexto_prueba.h"
#include "apoyo/temporal.h"
#include "platform/carpetas.h"

#include <gtest/gtest.h>

#include <fstream>

namespace telvimar {
namespace {

using prueba::ContextoPrueba;
using prueba::DirectorioTemporal;

TEST(TemasAyuda, CadaNumeroTieneUnSoloTemaYCadaVentanaUnTemaExistente)
{
    // Topic numbers must rise strictly, so starting from 0 also requires every number to be above
    // 0; a repeated or out-of-order entry fails the comparison.
    int anterior = 0;
    for (const TemaAyuda &tema : TemasAyuda()) {
        EXPECT_GT(tema.contexto, anterior) << "sorted and unique";
        anterior = tema.contexto;
        EXPECT_FALSE(tema.pagina.empty()) << tema.contexto;
    }
    for (const char *ventana : {"frmPrincipal", "frmTarifas", "frmTramo", "frmBarraFlotante", "frmInfoSys",
                                "frmConexion", "frmLog", "frmPPreliminar", "frmOpciones", "frmMarcadorTelefono",
                                "frmMultiServicio", "frmPrograma", "frmTip", "frmAcercaDe"}) {
        const int tema = TemaDeVentana(ventana);
        EXPECT_TRUE(BuscaTemaAyuda(tema)) << ventana;
    }
    // An unknown window gives 0, and a number with no topic, such as 12345, finds nothing.
    EXPECT_EQ(TemaDeVentana("frmDesconocida"), 0);
    EXPECT_FALSE(BuscaTemaAyuda(12345));
}

// Appending an empty element gives the path a trailing separator, so the cases with and without
// the final slash differ only in that.
std::string Carpeta(const std::filesystem::path &ruta) { return (ruta / "").string(); }

TEST(OrigenAyuda, CarpetaConPaginasLasUsaLaPredeterminadaUsaLasIncorporadasYOtraFalta)
{
    DirectorioTemporal dir;
    std::filesystem::create_directory(dir / "propia");
    std::ofstream(dir / "propia" / "indice.html") << "<html></html>";
    std::filesystem::create_directory(dir / "vacia");
    struct Caso {
        const char *que;
        std::string helpDir;
        OrigenAyuda::Tipo tipo;
    };
    const Caso casos[] = {
        {"a folder with the contents page", Carpeta(dir / "propia"), OrigenAyuda::Tipo::Carpeta},
        {"the same without its final slash", (dir / "propia").string(), OrigenAyuda::Tipo::Carpeta},
        {"empty", "", OrigenAyuda::Tipo::Incorporada},
        {"the program's data folder, the default", Carpeta(CarpetaDatos()), OrigenAyuda::Tipo::Incorporada},
        {"the setting Dir", Carpeta(dir / "dir"), OrigenAyuda::Tipo::Incorporada},
        {"another folder without pages", Carpeta(dir / "vacia"), OrigenAyuda::Tipo::Falta},
        {"a folder that does not exist", Carpeta(dir / "no-existe"), OrigenAyuda::Tipo::Falta},
    };
    for (const Caso &c : casos) {
        Configuracion configuracion;
        // The Dir folder is never created, yet a HelpDir equal to it still counts as the built-in
        // help.
        configuracion.Dir = Carpeta(dir / "dir");
        configuracion.HelpDir = c.helpDir;
        const OrigenAyuda origen = OrigenDeAyuda(configuracion);
        EXPECT_EQ(origen.tipo, c.tipo) << c.que;
        // Only the built-in source may have no folder; the others must report their folder ending
        // in a slash, even when the setting lacked one.
        if (origen.tipo != OrigenAyuda::Tipo::Incorporada)
            EXPECT_EQ(origen.carpeta.back(), '/') << c.que;
    }
}

TEST(OrigenAyuda, UnaCarpetaSinAyudaSeAvisaUnaVezConElFicheroQueFalta)
{
    DirectorioTemporal dir;
    ContextoPrueba p;
    p.ctx.Configuracion.HelpDir = Carpeta(dir.Ruta());
    CompruebaFicheroAyuda(p.ctx);
    ASSERT_EQ(p.dialogos.Mostrados().size(), 1u);
    const Mensaje &aviso = p.dialogos.Mostrados().front();
    EXPECT_EQ(aviso.texto, "No se encuentra fichero de Ayuda\n" + Carpeta(dir.Ruta()) +
                               "indice.html\nLa Ayuda no estará disponible.");
    EXPECT_EQ(aviso.icono, Icono::Aviso);
    EXPECT_EQ(aviso.titulo, "Telvimar");

    // Once the contents page exists, and then with the data folder, no further warning appears and
    // the count stays at 1.
    std::ofstream(dir / "indice.html") << "<html></html>";
    CompruebaFicheroAyuda(p.ctx);
    p.ctx.Configuracion.HelpDir = Carpeta(CarpetaDatos());
    CompruebaFicheroAyuda(p.ctx);
    EXPECT_EQ(p.dialogos.Mostrados().size(), 1u) << "the pages are there, or the built-in ones serve";
}

} // namespace
} // namespace telvimar
