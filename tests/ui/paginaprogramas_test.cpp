/*
 * Tests the programs page. The fixture stores three programs in a test context before the page is
 * built. It then reads the page's tree, buttons and selection by object name. Delete questions are
 * answered by the context's scripted dialogs, and the shared dialogs are scripted too. The program
 * dialog opened by Nuevo or Return is handled from a zero-delay timer that fires inside its modal
 * loop. Tests also cover the button enabling, deletion from both the store and the list,
 * rebuilding from the store, and header sorting.
 */
#include "ui/paginaprogramas.h"

#include "apoyo/contexto_prueba.h"
#include "desktop/programas.h"
#include "dialogos_comunes_guion.h"
#include "ui/frmPrograma.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace telvimar {
namespace {

using prueba::ContextoPrueba;
using prueba::DialogosComunesGuionados;
using ::testing::ElementsAre;

class Pagina : public ::testing::Test {
protected:
    // Stored before the page first reads the list.
    bool Programas()
    {
        // The chain stops at the first failed create and the result is false; tests that need the
        // rows assert it through guardados.
        return CreaPrograma(ctx, {"Correo", "/usr/bin/correo", "-p casa", kModoMaximizado, true}) &&
               CreaPrograma(ctx, {"Agenda", "/usr/bin/zeta", "", kModoNormal, false}) &&
               CreaPrograma(ctx, {"Navegador", "/usr/bin/alfa", "", kModoMinimizado, true});
    }

    QTreeWidget *Lista() { return pagina.findChild<QTreeWidget *>("livProgramas"); }
    QPushButton *Pulsador(const char *nombre) { return pagina.findChild<QPushButton *>(nombre); }
    // Returns the text of one column for each top-level row, in display order, so sort order can
    // be compared as a list.
    QStringList Columna(int columna)
    {
        QStringList textos;
        for (int fila = 0; fila < Lista()->topLevelItemCount(); ++fila)
            textos << Lista()->topLevelItem(fila)->text(columna);
        return textos;
    }
    void Selecciona(const QString &nombre)
    {
        // Selecting needs a unique exact name match; the ASSERT returns only from this helper, so
        // the test itself continues.
        const QList<QTreeWidgetItem *> filas = Lista()->findItems(nombre, Qt::MatchExactly);
        ASSERT_EQ(filas.size(), 1) << nombre.toStdString();
        Lista()->setCurrentItem(filas.first());
    }
    QString Seleccionado()
    {
        const QList<QTreeWidgetItem *> filas = Lista()->selectedItems();
        // Column 0 of the first selected row, or empty when nothing is selected.
        return filas.isEmpty() ? QString() : filas.first()->text(0);
    }
    void PulsaCabecera(int columna)
    {
        QHeaderView *cabecera = Lista()->header();
        // Clicks 5 px into the section, at half the header's height, so the click lands inside
        // that column's header.
        QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {},
                          QPoint(cabecera->sectionViewportPosition(columna) + 5, cabecera->height() / 2));
    }

    ContextoPrueba p;
    Contexto &ctx = p.ctx;
    DialogosComunesGuionados comunes;
    // Declared before pagina, so the programs are already stored when the page is built and first
    // fills its list.
    const bool guardados = Programas();
    PaginaProgramas pagina{ctx, comunes};
};

TEST_F(Pagina, CadaProgramaEsUnaFilaConSuModoYSiSeCierra)
{
    ASSERT_TRUE(guardados);
    EXPECT_EQ(Lista()->headerItem()->text(4), "Cerrar al desconectar");
    ASSERT_EQ(Lista()->topLevelItemCount(), 3);
    // Rows start sorted by name (Agenda, Correo, Navegador), so row 1 is Correo and row 0 is
    // Agenda, which does not close.
    const QTreeWidgetItem *correo = Lista()->topLevelItem(1);
    EXPECT_EQ(correo->text(0), "Correo");
    EXPECT_EQ(correo->text(1), "/usr/bin/correo");
    EXPECT_EQ(correo->text(2), "-p casa");
    EXPECT_EQ(correo->text(3), "Maximizado");
    EXPECT_EQ(correo->text(4), "Sí");
    EXPECT_EQ(Lista()->topLevelItem(0)->text(4), "No");
}

TEST_F(Pagina, PropiedadesYEliminarSoloConUnProgramaElegido)
{
    EXPECT_EQ(Seleccionado(), "");
    EXPECT_FALSE(Pulsador("cmdProgramaPropiedades")->isEnabled());
    EXPECT_FALSE(Pulsador("cmdProgramaEliminar")->isEnabled());
    EXPECT_TRUE(Pulsador("cmdProgramaNuevo")->isEnabled());
    Selecciona("Agenda");
    EXPECT_TRUE(Pulsador("cmdProgramaPropiedades")->isEnabled());
    EXPECT_TRUE(Pulsador("cmdProgramaEliminar")->isEnabled());
}

TEST_F(Pagina, EliminarPreguntaConNoPorDefectoYSoloConSiBorra)
{
    Selecciona("Correo");
    // No and Cancelar each ask once and delete nothing, giving two questions and an unchanged
    // list.
    for (const Boton respuesta : {Boton::No, Boton::Cancelar}) {
        p.dialogos.Responde(respuesta);
        Pulsador("cmdProgramaEliminar")->click();
    }
    ASSERT_EQ(p.dialogos.Mostrados().size(), 2u);
    const Mensaje &pregunta = p.dialogos.Mostrados()[0];
    EXPECT_EQ(pregunta.texto, "¿Realmente desea eliminar el Programa Correo de la Lista?");
    EXPECT_EQ(pregunta.icono, Icono::Aviso);
    EXPECT_EQ(pregunta.botones, Botones::SiNoCancelar);
    EXPECT_EQ(DialogosGuionados::BotonPorDefecto(pregunta), Boton::No);
    EXPECT_EQ(Columna(0), QStringList({"Agenda", "Correo", "Navegador"}));

    p.dialogos.Responde(Boton::Si);
    // With Si scripted, the Delete key asks a third time and removes the row from both the list
    // and the store, leaving nothing selected.
    QTest::keyClick(Lista(), Qt::Key_Delete);
    EXPECT_EQ(p.dialogos.Mostrados().size(), 3u) << "the Delete key asks too";
    EXPECT_EQ(Columna(0), QStringList({"Agenda", "Navegador"}));
    ProgramaConexion borrado;
    EXPECT_FALSE(LeePrograma(ctx, "Correo", borrado));
    EXPECT_EQ(Seleccionado(), "");
}

TEST_F(Pagina, ReconstruirLeeElRegistroYSigueEnElMismoPrograma)
{
    pagina.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pagina));
    Selecciona("Navegador");
    // Changes the store behind the page's back; only Reconstruye shows them.
    ASSERT_TRUE(CreaPrograma(ctx, {"Buscador", "/usr/bin/b", "", kModoNormal, false}));
    ASSERT_TRUE(BorraPrograma(ctx, "Agenda"));
    // Focus is moved away on purpose, to check that rebuilding hands it back to the list.
    Pulsador("cmdProgramaNuevo")->setFocus();
    pagina.Reconstruye();
    EXPECT_EQ(Columna(0), QStringList({"Buscador", "Correo", "Navegador"}));
    EXPECT_EQ(Seleccionado(), "Navegador");
    EXPECT_TRUE(Pulsador("cmdProgramaEliminar")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), Lista());

    Lista()->clearSelection();
    pagina.Reconstruye();
    EXPECT_EQ(Seleccionado(), "") << "none selected before, none after";
}

TEST_F(Pagina, LaCabeceraOrdenaPorSuColumnaYOtraVezAlReves)
{
    pagina.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pagina));
    // A second click on the same column reverses the order.
    PulsaCabecera(1);
    EXPECT_EQ(Columna(1), QStringList({"/usr/bin/alfa", "/usr/bin/correo", "/usr/bin/zeta"}));
    PulsaCabecera(1);
    EXPECT_EQ(Columna(1), QStringList({"/usr/bin/zeta", "/usr/bin/correo", "/usr/bin/alfa"}));
    PulsaCabecera(0);
    EXPECT_EQ(Columna(0), QStringList({"Agenda", "Correo", "Navegador"})) << "another column starts ascending";
    // Rebuilding keeps the sort column and direction the header last set.
    pagina.Reconstruye();
    EXPECT_EQ(Columna(0), QStringList({"Agenda", "Correo", "Navegador"}));
}

TEST_F(Pagina, UnProgramaNuevoQuedaGuardadoYElegidoEnLaLista)
{
    // A zero-delay timer fires once Nuevo's modal loop is running, so the dialog is the active
    // modal; the ASSERT leaves only the lambda.
    QTimer::singleShot(0, [] {
        auto *dialogo = qobject_cast<frmPrograma *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialogo);
        dialogo->findChild<QLineEdit *>("txtNombre")->setText("Diario");
        dialogo->findChild<QLineEdit *>("txtPath")->setText("/usr/bin/diario");
        dialogo->Acepta();
    });
    pagina.Nuevo();
    EXPECT_EQ(Seleccionado(), "Diario");
    ProgramaConexion guardado;
    EXPECT_TRUE(LeePrograma(ctx, "Diario", guardado));
}

TEST_F(Pagina, EnterEnLaListaAbrePropiedadesDelElegido)
{
    Selecciona("Agenda");
    QString abierto;
    QTimer::singleShot(0, [&abierto] {
        auto *dialogo = qobject_cast<frmPrograma *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialogo);
        abierto = dialogo->findChild<QLineEdit *>("txtPath")->text();
        dialogo->reject();
    });
    // Return opens the current row's properties; rejecting the dialog keeps the selection.
    QTest::keyClick(Lista(), Qt::Key_Return);
    EXPECT_EQ(abierto, "/usr/bin/zeta");
    EXPECT_EQ(Seleccionado(), "Agenda");
}

} // namespace
} // namespace telvimar
