/*
 * Tests the tariff editor, its band dialog and the holiday calendars against a test context whose
 * stored settings are written and read by key through p.Escribe and p.Lee. The fixture sets a step
 * price of 5.7 with 16 % tax added, creates "TarifaEjemplo" and opens the editor on first use,
 * shown and active so focus and keys reach it. The band dialog and the pop-up menus run their own
 * event loops. Tests therefore queue their action on a zero-delay timer before the call that opens
 * the dialog or menu. A band is stored as start and end in seconds, steps, cycle and two colours.
 */
#include "apoyo/contexto_prueba.h"
#include "config/configuracion.h"
#include "metering/contador.h"
#include "ui/cajas.h"
#include "ui/dialogos_comunes.h"
#include "ui/frmTarifas.h"
#include "ui/frmTramo.h"
#include "ui/superficie_calendario.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace telvimar;
using telvimar::prueba::ContextoPrueba;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// No colour, font, file or printer is chosen in these tests.
class SinDialogosComunes final : public DialogosComunes {
public:
    // Every override answers as a cancelled dialog would: no value, false or an empty list.
    // Nothing outside the test is opened.
    std::optional<std::string> AbreArchivo(QWidget *, const std::string &, const std::vector<FiltroArchivo> &) override
    {
        return std::nullopt;
    }
    std::optional<QColor> EligeColor(QWidget *, const QColor &, std::array<QColor, 16> &) override
    {
        return std::nullopt;
    }
    std::optional<QFont> EligeFuente(QWidget *, const QFont &) override { return std::nullopt; }
    bool ConfiguraImpresora(QWidget *, QPrinter &) override { return false; }
    bool EligeImpresion(QWidget *, QPrinter &, int) override { return false; }
    QStringList Impresoras() override { return {}; }
};

// Runs `accion` on the band dialog from inside its modal loop; the dialog is cancelled
// afterwards if `accion` left it open, so a test never hangs on it.
void AlAbrirTramo(std::function<void(frmTramo &)> accion)
{
    // The timer fires only once the event loop runs again, which is inside the modal loop of the
    // dialog the caller is about to open. By then activeModalWidget is that dialog.
    QTimer::singleShot(0, [accion = std::move(accion)] {
        auto *dialogo = qobject_cast<frmTramo *>(QApplication::activeModalWidget());
        // Reports the failure and returns. Nothing then closes a dialog, so a dialog opened later
        // would be left to its own loop.
        if (!dialogo) {
            ADD_FAILURE() << "the band dialog did not open";
            return;
        }
        accion(*dialogo);
        if (dialogo->isVisible())
            dialogo->reject();
    });
}

// Suffix 0 is the hour box and suffix 1 the minute box of a start or end time.
QSpinBox *Caja(frmTramo &d, const char *nombre) { return d.findChild<QSpinBox *>(QLatin1String(nombre)); }
void Pulsa(QWidget &ventana, const char *boton)
{
    QTest::mouseClick(ventana.findChild<QPushButton *>(QLatin1String(boton)), Qt::LeftButton);
}
void PonHoras(frmTramo &d, int hi, int mi, int hf, int mf)
{
    Caja(d, "txtInicio0")->setValue(hi);
    Caja(d, "txtInicio1")->setValue(mi);
    Caja(d, "txtFinal0")->setValue(hf);
    Caja(d, "txtFinal1")->setValue(mf);
}

class EditorTarifas : public ::testing::Test {
protected:
    // FactorIVA is stored on its own and must be recomputed after IVA or AñadirIVA change: 16 %
    // added gives 1.16.
    void SetUp() override
    {
        Configuracion &c = p.ctx.Configuracion;
        c.PrecioPaso = 5.7f;
        c.IVA = 16;
        c.AñadirIVA = true;
        c.FactorIVA = CalculaFactorIVA(c);
        ASSERT_TRUE(CreaTarifa(p.ctx, "TarifaEjemplo"));
    }

    // Bands of "Metropolitana" on weekdays: 00:00-08:00, 08:00-22:00, 22:00-24:00.
    void CreaMetropolitana()
    {
        ASSERT_TRUE(CreaTarifa(p.ctx, "Metropolitana"));
        p.Escribe(kLav, "t1", "0;28800;2;240000;255;16777215");
        p.Escribe(kLav, "t2", "28800;79200;3;180000;8421376;65280");
        p.Escribe(kLav, "t3", "79200;86400;2;240000;0;65535");
        p.Escribe(kLav, "UltimoTramo", " 3");
    }

    // The editor is built only on first use, so a test can write settings before it reads them.
    // Resetting editor_ rebuilds it from the stored state.
    frmTarifas &Editor()
    {
        if (!editor_) {
            editor_ = std::make_unique<frmTarifas>(p.ctx, comunes, nullptr);
            editor_->show();
            // Focus moves only inside the active window.
            editor_->activateWindow();
            // EXPECT rather than ASSERT, because a function that returns a reference cannot use
            // ASSERT.
            EXPECT_TRUE(QTest::qWaitForWindowActive(editor_.get()));
        }
        return *editor_;
    }
    QTreeWidget *Arbol() { return Editor().findChild<QTreeWidget *>(QStringLiteral("trvTarifas")); }
    QTreeWidget *Lista() { return Editor().findChild<QTreeWidget *>(QStringLiteral("livTramos")); }
    QAction *Accion(const char *nombre) { return Editor().findChild<QAction *>(QLatin1String(nombre)); }
    QLineEdit *Texto(const char *nombre) { return Editor().findChild<QLineEdit *>(QLatin1String(nombre)); }

    // The tariff's node, or its day type's ("Lunes a Viernes"...).
    QTreeWidgetItem *Nodo(const QString &tarifa, const QString &dia = {})
    {
        // Searches only the children of the root. Names must match exactly, and null comes back
        // when the tariff or its day type is missing.
        QTreeWidgetItem *raiz = Arbol()->topLevelItem(0);
        for (int i = 0; raiz && i < raiz->childCount(); ++i) {
            QTreeWidgetItem *nodo = raiz->child(i);
            if (nodo->text(0) != tarifa)
                continue;
            if (dia.isEmpty())
                return nodo;
            for (int j = 0; j < nodo->childCount(); ++j)
                if (nodo->child(j)->text(0) == dia)
                    return nodo->child(j);
        }
        return nullptr;
    }
    void Elige(QTreeWidgetItem *nodo)
    {
        ASSERT_NE(nodo, nullptr);
        Arbol()->setCurrentItem(nodo);
    }
    void EligeFila(int fila) { Lista()->setCurrentItem(Lista()->topLevelItem(fila)); }

    // The rows as the user reads them: name, start, end, steps, cycle.
    std::vector<std::string> Filas()
    {
        std::vector<std::string> filas;
        for (int i = 0; i < Lista()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *f = Lista()->topLevelItem(i);
            // Columns 0 to 4 joined by single spaces, such as "t1 00:00 08:00 2 240000".
            filas.push_back(QStringList{f->text(0), f->text(1), f->text(2), f->text(3), f->text(4)}.join(' ').toStdString());
        }
        return filas;
    }
    std::vector<std::string> Tarifas() { return ListaTarifas(p.ctx); }
    std::vector<std::string> Textos()
    {
        std::vector<std::string> textos;
        // Every message shown since the test began, in the order shown.
        for (const Mensaje &m : p.dialogos.Mostrados())
            textos.push_back(m.texto);
        return textos;
    }

    // The stored section whose bands the editor lists under "Lunes a Viernes" for Metropolitana.
    static constexpr const char *kLav = "Tarifas\\Metropolitana\\LAV";
    ContextoPrueba p;
    SinDialogosComunes comunes;
    std::unique_ptr<frmTarifas> editor_;
};

// ---- the tree

TEST_F(EditorTarifas, ElArbolMuestraCadaTarifaConSusTiposDeDiaYLaEspecialSinTramos)
{
    // Tariffs are sorted without regard to case: "TarifaEjemplo" comes before "TELECOM 0610",
    // although 'E' sorts before 'a' in plain ASCII.
    CreaMetropolitana();
    ASSERT_TRUE(CreaTarifa(p.ctx, "TELECOM 0610"));
    QTreeWidgetItem *raiz = Arbol()->topLevelItem(0);
    ASSERT_NE(raiz, nullptr);
    EXPECT_EQ(raiz->text(0), "Tarifas");
    EXPECT_TRUE(raiz->isExpanded());
    ASSERT_EQ(raiz->childCount(), 3);
    EXPECT_EQ(raiz->child(0)->text(0), "Metropolitana");
    EXPECT_EQ(raiz->child(1)->text(0), "TarifaEjemplo");
    EXPECT_EQ(raiz->child(2)->text(0), "TELECOM 0610");
    QTreeWidgetItem *metro = raiz->child(0);
    ASSERT_EQ(metro->childCount(), 3);
    EXPECT_EQ(metro->child(0)->text(0), "Domingos y Festivos");
    EXPECT_EQ(metro->child(1)->text(0), "Lunes a Viernes");
    EXPECT_EQ(metro->child(2)->text(0), "Sábados");
    // The special tariff has no day types to expand.
    EXPECT_EQ(raiz->child(2)->childCount(), 0);

    Elige(Nodo("Metropolitana", "Lunes a Viernes"));
    // Start and end are shown as hh:mm from the stored seconds. Steps and cycle are shown as
    // stored.
    EXPECT_THAT(Filas(), ElementsAre("t1 00:00 08:00 2 240000", "t2 08:00 22:00 3 180000", "t3 22:00 24:00 2 240000"));
    auto *titulo = Editor().findChild<QLabel *>(QStringLiteral("statusTitulos2"));
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->text(), "Tramos");

    Elige(Nodo("TELECOM 0610"));
    // For the special tariff the band list is hidden and the title names the tariff kind.
    EXPECT_FALSE(Lista()->isVisible());
    EXPECT_EQ(titulo->text(), "Tarifa Especial");
    EXPECT_FALSE(Editor().PreparaMenuTarifa());  // no children, no pop-up

    // A tariff's own node, not one of its day types, shows the list again, with no rows.
    Elige(Nodo("TarifaEjemplo"));
    EXPECT_TRUE(Lista()->isVisible());
    EXPECT_EQ(titulo->text(), "Tramos");
    EXPECT_THAT(Filas(), IsEmpty());
}

TEST_F(EditorTarifas, LasBandasSeListanPorInicioYLuegoPorFinalConLoAlmacenadoTalCual)
{
    ASSERT_TRUE(CreaTarifa(p.ctx, "Metropolitana"));
    // t2 has only four fields and a cycle with a leading zero. t3 starts and ends at 0.
    p.Escribe(kLav, "t1", "28800;86400;2;180000;0;65280");
    p.Escribe(kLav, "t2", "0;28800;1;090000");
    p.Escribe(kLav, "t3", "0;0;1;60000;0;65280");
    Elige(Nodo("Metropolitana", "Lunes a Viernes"));
    // Sorted by start, then by end: t3 (0 to 0), t2 (0 to 28800), t1 (28800 to 86400). The text is
    // shown as stored.
    EXPECT_THAT(Filas(), ElementsAre("t3 00:00 00:00 1 60000", "t2 00:00 08:00 1 090000", "t1 08:00 24:00 2 180000"));
}

TEST_F(EditorTarifas, ElMenuDeTarifasSeAbreSobreElNodoElegidoSegunSeaRaizOTarifa)
{
    CreaMetropolitana();
    // These actions need a tariff, so on the root only Nueva is enabled.
    const char *soloTarifa[] = {"mnuTarifaCopiar", "mnuTarifaCambiarNombre", "mnuTarifaEliminar"};
    Elige(Arbol()->topLevelItem(0));
    ASSERT_TRUE(Editor().PreparaMenuTarifa());
    EXPECT_TRUE(Accion("mnuTarifaNueva")->isEnabled());
    for (const char *a : soloTarifa)
        EXPECT_FALSE(Accion(a)->isEnabled()) << a;
    Elige(Nodo("Metropolitana"));
    ASSERT_TRUE(Editor().PreparaMenuTarifa());
    for (const char *a : soloTarifa)
        EXPECT_TRUE(Accion(a)->isEnabled()) << a;
    Elige(Nodo("Metropolitana", "Sábados"));
    // A day type node gets no tariff menu.
    EXPECT_FALSE(Editor().PreparaMenuTarifa());

    // A right click opens the menu for the selected node and does not select the one under it.
    Elige(Nodo("Metropolitana"));
    QTreeWidgetItem *otro = Nodo("TarifaEjemplo");
    const QPoint donde = Arbol()->visualItemRect(otro).center();
    QMenu *abierto = nullptr;
    // Runs inside the menu's own loop. It records which pop-up opened and closes it so the click
    // returns.
    QTimer::singleShot(0, [&] {
        abierto = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (abierto)
            abierto->close();
    });
    QTest::mouseClick(Arbol()->viewport(), Qt::RightButton, {}, donde);
    EXPECT_EQ(abierto, Editor().findChild<QMenu *>(QStringLiteral("mnuTarifa")));
    // The right click did not move the selection to the node under the cursor.
    EXPECT_EQ(Arbol()->currentItem(), Nodo("Metropolitana"));
}

// ---- new, copy, rename, delete

TEST_F(EditorTarifas, NuevaTarifaConLasReglasDelNombreYSeleccionada)
{
    // The queued answer to the input box, with spaces that must be trimmed.
    p.dialogos.RespondeTexto("  Noche ");
    Elige(Arbol()->topLevelItem(0));
    Editor().NuevaTarifa();
    EXPECT_THAT(p.dialogos.Preguntas(), ElementsAre("Escriba el nombre de la Tarifa"));
    EXPECT_THAT(Tarifas(), ElementsAre("Noche", "TarifaEjemplo"));
    // A new tariff gets a whole-day default band: 0 to 86400 s, 2 steps, a cycle of 180000 and
    // colours 0 and 65280.
    EXPECT_EQ(p.Lee("Tarifas\\Noche\\SAB", "t1"), "0;86400;2;180000;0;65280");
    ASSERT_NE(Arbol()->currentItem(), nullptr);
    EXPECT_EQ(Arbol()->currentItem()->text(0), "Noche");
    EXPECT_EQ(Arbol()->currentItem()->childCount(), 3);

    const struct {
        const char *nombre;
        const char *mensaje;
    } rechazados[] = {
        {"telecom 0610", "El nombre telecom 0610 de la tarifa no es válido.\nEste nombre está reservado a Tarifas Especiales."},
        {"0610", "El nombre 0610 de la tarifa no es válido.\nNo puede comenzar con un número."},
        {"noche", "Ya existe una Tarifa con el nombre noche."},
    };
    for (const auto &r : rechazados) {
        const std::size_t antes = p.dialogos.Mostrados().size();
        p.dialogos.RespondeTexto(r.nombre);
        Editor().NuevaTarifa();
        ASSERT_EQ(p.dialogos.Mostrados().size(), antes + 1) << r.nombre;
        EXPECT_EQ(p.dialogos.Mostrados().back().texto, r.mensaje);
        EXPECT_THAT(Tarifas(), ElementsAre("Noche", "TarifaEjemplo")) << r.nombre;
    }
    Editor().NuevaTarifa();  // cancelled input box
    EXPECT_THAT(Tarifas(), ElementsAre("Noche", "TarifaEjemplo"));
}

TEST_F(EditorTarifas, CopiarTarifaCopiaSusTramosYSeleccionaLaCopia)
{
    CreaMetropolitana();
    Elige(Nodo("Metropolitana"));
    p.dialogos.RespondeTexto("Metropolitana 2");
    Editor().CopiarTarifa();
    // The question ends in a space, as the dialog asks it.
    EXPECT_THAT(p.dialogos.Preguntas(), ElementsAre("Escriba el nombre de la nueva Tarifa "));
    EXPECT_EQ(p.Lee("Tarifas\\Metropolitana 2\\LAV", "t2"), "28800;79200;3;180000;8421376;65280");
    // The copy also carries UltimoTramo, so new bands in it do not reuse names.
    EXPECT_EQ(p.Lee("Tarifas\\Metropolitana 2\\LAV", "UltimoTramo"), " 3");
    EXPECT_EQ(Arbol()->currentItem()->text(0), "Metropolitana 2");
}

TEST_F(EditorTarifas, CambiarNombreAUnNombreReservadoSeRechazaYLaEtiquetaVuelve)
{
    CreaMetropolitana();
    const auto renombra = [&](const QString &nuevo) {
        Elige(Nodo("Metropolitana"));
        Editor().CambiarNombreTarifa();
        // Calling CambiarNombreTarifa opens an inline editor on the tree, which the test finds as
        // the tree's line-edit child.
        auto *edicion = Arbol()->findChild<QLineEdit *>();
        ASSERT_NE(edicion, nullptr);
        edicion->setText(nuevo);
        QTest::keyClick(edicion, Qt::Key_Return);
        QTest::qWait(20);  // the edit ends, then the rename runs
    };
    renombra(QStringLiteral("telecom 0610"));
    EXPECT_THAT(Textos(), ElementsAre("El nombre telecom 0610 de la tarifa no es válido.\nEste nombre está "
                                      "reservado a Tarifas Especiales."));
    // After the refusal the label goes back to the stored name.
    EXPECT_EQ(Nodo("Metropolitana")->text(0), "Metropolitana");
    EXPECT_THAT(Tarifas(), ElementsAre("Metropolitana", "TarifaEjemplo"));

    // A blank name leaves the label as it was.
    renombra(QStringLiteral("   "));
    EXPECT_EQ(Nodo("Metropolitana")->text(0), "Metropolitana");

    // The trimmed name is stored, the bands move with the tariff, and the list is sorted again.
    renombra(QStringLiteral(" Urbana "));
    EXPECT_THAT(Tarifas(), ElementsAre("TarifaEjemplo", "Urbana"));
    EXPECT_EQ(p.Lee("Tarifas\\Urbana\\LAV", "t3"), "79200;86400;2;240000;0;65535");
    ASSERT_NE(Nodo("Urbana"), nullptr);
    Elige(Nodo("Urbana", "Lunes a Viernes"));
    EXPECT_EQ(Filas().size(), 3u);
}

TEST_F(EditorTarifas, EliminarTarifaPreguntaConNoPorDefecto)
{
    CreaMetropolitana();
    Elige(Nodo("Metropolitana"));
    // Queued before the call, since the question blocks until it is answered.
    p.dialogos.Responde(Boton::No);
    Editor().EliminarTarifa();
    ASSERT_EQ(p.dialogos.Mostrados().size(), 1u);
    const Mensaje &m = p.dialogos.Mostrados()[0];
    EXPECT_EQ(m.texto, "¿ Desea realmente eliminar la Tarifa Metropolitana ?");
    EXPECT_EQ(m.titulo, "Eliminar Tarifa");
    EXPECT_EQ(m.icono, Icono::Aviso);
    EXPECT_EQ(m.botones, Botones::SiNo);
    // The default button is No, so Enter alone does not delete.
    EXPECT_EQ(DialogosGuionados::BotonPorDefecto(m), Boton::No);
    EXPECT_THAT(Tarifas(), ElementsAre("Metropolitana", "TarifaEjemplo"));

    p.dialogos.Responde(Boton::Si);
    Editor().EliminarTarifa();
    EXPECT_THAT(Tarifas(), ElementsAre("TarifaEjemplo"));
    EXPECT_EQ(Nodo("Metropolitana"), nullptr);
}

// A user with only the keyboard makes, copies, renames and deletes a tariff, and edits, adds
// and deletes a band: the Menu key and Shift+F10 open the pop-ups, F2, Delete, Insert and
// Enter act on the focused node or row.
TEST_F(EditorTarifas, TodoSeHaceConElTeclado)
{
    CreaMetropolitana();
    // The pop-up runs its own loop: its item is chosen by its letter from inside it.
    const auto eligeEnMenu = [](char letra, std::function<void()> antes = {}) {
        // Queued before the key that opens the pop-up. The key's call does not return until the
        // pop-up's loop ends.
        QTimer::singleShot(0, [letra, antes] {
            QWidget *menu = QApplication::activePopupWidget();
            if (!menu) {
                ADD_FAILURE() << "no pop-up for " << letra;
                return;
            }
            if (antes)
                antes();  // before the item: it may open a modal dialog
            QTest::keyClick(menu, letra);
            if (menu->isVisible())
                menu->close();
        });
    };
    // The offscreen desktop leaves no window active when a pop-up closes, as a real one does.
    const auto enfoca = [this](QWidget *lista) {
        QApplication::processEvents();
        Editor().activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &Editor());
        lista->setFocus();
    };
    Elige(Arbol()->topLevelItem(0));
    enfoca(Arbol());
    p.dialogos.RespondeTexto("Noche");
    eligeEnMenu('n');
    // The Menu key on the tree opens the tariff menu, and 'n' chooses Nueva with the root
    // selected.
    QTest::keyClick(Arbol(), Qt::Key_Menu);
    EXPECT_THAT(Tarifas(), ElementsAre("Metropolitana", "Noche", "TarifaEjemplo"));
    ASSERT_EQ(Arbol()->currentItem(), Nodo("Noche"));

    p.dialogos.RespondeTexto("Noche 2");
    eligeEnMenu('c');
    // Shift+F10 opens the same menu, and 'c' copies the selected "Noche".
    QTest::keyClick(Arbol(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_THAT(Tarifas(), ElementsAre("Metropolitana", "Noche", "Noche 2", "TarifaEjemplo"));
    ASSERT_EQ(Arbol()->currentItem(), Nodo("Noche 2"));

    enfoca(Arbol());
    // F2 renames the selected copy "Noche 2". The typed letters replace the selected name.
    QTest::keyClick(Arbol(), Qt::Key_F2);
    auto *edicion = Arbol()->findChild<QLineEdit *>();
    ASSERT_NE(edicion, nullptr);
    QTest::keyClicks(edicion, "Tarde");  // the editor opens with the name selected
    QTest::keyClick(edicion, Qt::Key_Return);
    QTest::qWait(20);  // the edit ends, then the rename runs
    EXPECT_THAT(Tarifas(), ElementsAre("Metropolitana", "Noche", "Tarde", "TarifaEjemplo"));

    Elige(Nodo("Noche"));
    enfoca(Arbol());
    p.dialogos.Responde(Boton::Si);
    // Delete asks first. The queued Si lets it remove "Noche".
    QTest::keyClick(Arbol(), Qt::Key_Delete);
    EXPECT_THAT(Tarifas(), ElementsAre("Metropolitana", "Tarde", "TarifaEjemplo"));

    Elige(Nodo("Metropolitana", "Lunes a Viernes"));
    // Row 1 is t2 (08:00 to 22:00, 3 steps). Enter on it opens the band dialog.
    EligeFila(1);
    enfoca(Lista());
    AlAbrirTramo([](frmTramo &d) {
        d.activateWindow();
        QApplication::processEvents();
        QSpinBox *pasos = Caja(d, "txtPasosIniciales");
        pasos->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pasos, Qt::Key_Up);
        QTest::keyClick(pasos, Qt::Key_Up);
        // Two Up presses take the steps from 3 to 5, which is the value written back into t2.
        EXPECT_EQ(pasos->value(), 5);
        QTest::keyClick(pasos, Qt::Key_Return);  // the dialog's default button
        EXPECT_FALSE(d.isVisible());
    });
    QTest::keyClick(Lista(), Qt::Key_Return);
    EXPECT_EQ(p.Lee(kLav, "t2"), "28800;79200;5;180000;8421376;65280");
    EXPECT_TRUE(Editor().isVisible()) << "Enter on a band is not the editor's Aceptar";

    enfoca(Lista());
    p.dialogos.Responde(Boton::Si);
    // Delete on the band list asks, then removes t2 and leaves the gap between 08:00 and 22:00.
    QTest::keyClick(Lista(), Qt::Key_Delete);
    EXPECT_THAT(Filas(), ElementsAre("t1 00:00 08:00 2 240000", "t3 22:00 24:00 2 240000"));

    // The band's pop-up by the Menu key, and Nuevo from it.
    EligeFila(0);
    // The band dialog opens from inside the pop-up's loop when 'n' is pressed, so its action must
    // be queued in that loop, just before the key.
    eligeEnMenu('n', [] { AlAbrirTramo([](frmTramo &d) { QTest::keyClick(&d, Qt::Key_Escape); }); });
    QTest::keyClick(Lista(), Qt::Key_Menu);
    enfoca(Lista());
    AlAbrirTramo([](frmTramo &d) { QTest::keyClick(&d, Qt::Key_Escape); });
    // Insert opens the same new-band dialog, which the queued Escape cancels.
    QTest::keyClick(Lista(), Qt::Key_Insert);
}

// ---- bands

TEST_F(EditorTarifas, NuevoTramoTrasElUnicoProponeLas24YParteElDia)
{
    Elige(Nodo("TarifaEjemplo", "Lunes a Viernes"));
    EligeFila(0);
    ASSERT_TRUE(Editor().PreparaMenuTramo(true));
    AlAbrirTramo([](frmTramo &d) {
        // The only band covers the whole day, so the new one is proposed at its end, 24:00. Start
        // 24 is the highest hour allowed.
        EXPECT_EQ(Caja(d, "txtInicio0")->value(), 24);
        EXPECT_EQ(Caja(d, "txtInicio0")->maximum(), 24);
        EXPECT_EQ(Caja(d, "txtInicio0")->text(), "24");
        EXPECT_EQ(Caja(d, "txtInicio1")->text(), "00");
        EXPECT_EQ(Caja(d, "txtFinal0")->value(), 24);
        EXPECT_EQ(Caja(d, "txtPasosIniciales")->value(), 1);
        // Moving the start to 22 splits the day: t1 shrinks to 0 to 79200 s (22 × 3600), and the
        // new t2 runs from there to 86400.
        Caja(d, "txtInicio0")->setValue(22);
        Pulsa(d, "cmdAceptar");
    });
    Editor().NuevoTramo();
    EXPECT_THAT(Filas(), ElementsAre("t1 00:00 22:00 2 180000", "t2 22:00 24:00 1 180000"));
    const char *lav = "Tarifas\\TarifaEjemplo\\LAV";
    EXPECT_EQ(p.Lee(lav, "t1"), "0;79200;2;180000;0;65280");
    EXPECT_EQ(p.Lee(lav, "t2"), "79200;86400;1;180000;0;65280");
    // The counter now reads " 2", written with the same leading space.
    EXPECT_EQ(p.Lee(lav, "UltimoTramo"), " 2");
    EXPECT_THAT(Textos(), IsEmpty());
}

TEST_F(EditorTarifas, NuevoTramoEntreDosLimitaLasHorasYNoPisaUnNombreOcupado)
{
    CreaMetropolitana();
    // With the counter at 2 and t3 taken, the new band must be named t4.
    p.Escribe(kLav, "UltimoTramo", "2");  // t3 exists already: the new band must not take its name
    Elige(Nodo("Metropolitana", "Lunes a Viernes"));
    EligeFila(0);
    AlAbrirTramo([](frmTramo &d) {
        EXPECT_EQ(Caja(d, "txtInicio0")->minimum(), 0);
        EXPECT_EQ(Caja(d, "txtInicio0")->maximum(), 8);  // up to the next band's start
        EXPECT_EQ(Caja(d, "txtFinal0")->maximum(), 22);  // up to the next band's end
        // 06:30 to 10:00 = 23400 to 36000 s. t1 is cut to end at 06:30 and t2 to start at 10:00.
        // The new band gets 1 step and the default cycle and colours.
        PonHoras(d, 6, 30, 10, 0);
        Pulsa(d, "cmdAceptar");
    });
    Editor().NuevoTramo();
    EXPECT_THAT(Filas(), ElementsAre("t1 00:00 06:30 2 240000", "t4 06:30 10:00 1 180000", "t2 10:00 22:00 3 180000",
                                     "t3 22:00 24:00 2 240000"));
    EXPECT_EQ(p.Lee(kLav, "t4"), "23400;36000;1;180000;0;65280");
    EXPECT_EQ(p.Lee(kLav, "t3"), "79200;86400;2;240000;0;65535");
    EXPECT_EQ(p.Lee(kLav, "UltimoTramo"), " 4");
}

TEST_F(EditorTarifas, EditarElTramoCentralMueveAmbosVecinosYConservaSusColores)
{
    CreaMetropolitana();
    Elige(Nodo("Metropolitana", "Lunes a Viernes"));
    EligeFila(1);
    AlAbrirTramo([](frmTramo &d) {
        EXPECT_EQ(Caja(d, "txtInicio0")->value(), 8);
        EXPECT_EQ(Caja(d, "txtFinal0")->value(), 22);
        EXPECT_EQ(Caja(d, "txtPasosIniciales")->value(), 3);
        EXPECT_EQ(d.ColorFondo(), 8421376u);
        // Moving t2 to 09:00 to 21:00 moves t1's end to 32400 and t3's start to 75600. Each band
        // keeps its own colours.
        PonHoras(d, 9, 0, 21, 0);
        Pulsa(d, "cmdAceptar");
    });
    Editor().PropiedadesTramo();
    EXPECT_THAT(Filas(), ElementsAre("t1 00:00 09:00 2 240000", "t2 09:00 21:00 3 180000", "t3 21:00 24:00 2 240000"));
    EXPECT_EQ(p.Lee(kLav, "t1"), "0;32400;2;240000;255;16777215");
    EXPECT_EQ(p.Lee(kLav, "t2"), "32400;75600;3;180000;8421376;65280");
    EXPECT_EQ(p.Lee(kLav, "t3"), "75600;86400;2;240000;0;65535");
}

TEST_F(EditorTarifas, ElPrimerTramoEmpiezaALas0YElUltimoEnHoraEnPunto)
{
    CreaMetropolitana();
    Elige(Nodo("Metropolitana", "Lunes a Viernes"));
    EligeFila(0);
    AlAbrirTramo([](frmTramo &d) {
        // The first band's start is fixed at 00:00, since both its boxes allow only 0.
        EXPECT_EQ(Caja(d, "txtInicio0")->maximum(), 0);
        EXPECT_EQ(Caja(d, "txtInicio1")->maximum(), 0);
    });
    Editor().PropiedadesTramo();
    EligeFila(2);
    AlAbrirTramo([](frmTramo &d) {
        // For the last band the start minutes allow only 0, while the end minutes go to 59.
        EXPECT_EQ(Caja(d, "txtInicio0")->maximum(), 24);
        EXPECT_EQ(Caja(d, "txtInicio1")->maximum(), 0);
        EXPECT_EQ(Caja(d, "txtFinal1")->maximum(), 59);
    });
    Editor().PropiedadesTramo();
    // Cancelled: nothing written.
    EXPECT_EQ(p.Lee(kLav, "t1"), "0;28800;2;240000;255;16777215");
    EXPECT_EQ(p.Lee(kLav, "t3"), "79200;86400;2;240000;0;65535");
}

TEST_F(EditorTarifas, UnTramoRechazadoMuestraSuReglaYElDialogoSigueAbierto)
{
    CreaMetropolitana();
    Elige(Nodo("Metropolitana", "Lunes a Viernes"));
    EligeFila(1);
    AlAbrirTramo([&](frmTramo &d) {
        // 23:59 is past the latest start allowed (23:58), so the dialog refuses it and stays open.
        PonHoras(d, 23, 59, 23, 59);
        Pulsa(d, "cmdAceptar");
        EXPECT_TRUE(d.isVisible());
        // 10:00 to 09:59 puts the end before the start.
        PonHoras(d, 10, 0, 9, 59);
        Pulsa(d, "cmdAceptar");
        EXPECT_TRUE(d.isVisible());
        PonHoras(d, 10, 0, 12, 0);
        // "1,5" is refused as a cycle value, with the generic number message.
        d.findChild<QLineEdit *>(QStringLiteral("txtDuracionCiclo"))->setText(QStringLiteral("1,5"));
        Pulsa(d, "cmdAceptar");
        EXPECT_TRUE(d.isVisible());
        // Below a second the meter's tick cannot charge it.
        d.findChild<QLineEdit *>(QStringLiteral("txtDuracionCiclo"))->setText(QStringLiteral("999"));
        Pulsa(d, "cmdAceptar");
        EXPECT_TRUE(d.isVisible());
        EXPECT_THAT(Textos(), ElementsAre("El Inicio del Tramo no puede superar a 23:58",
                                          "El Inicio del Tramo ha de ser inferior al Final",
                                          "El número no es correcto", "El número no es correcto"));
    });
    // After the four refusals AlAbrirTramo cancels the dialog, so neither t2 nor its neighbour t1
    // is written.
    Editor().PropiedadesTramo();
    EXPECT_EQ(p.Lee(kLav, "t2"), "28800;79200;3;180000;8421376;65280");
    EXPECT_EQ(p.Lee(kLav, "t1"), "0;28800;2;240000;255;16777215");
}

TEST_F(EditorTarifas, LasHorasYLosMinutosSeEscribenConCifrasDentroDeSuRango)
{
    frmTramo d(p.ctx, comunes);
    // The band dialog is used alone, loaded straight from a stored string, with no editor around
    // it.
    d.PonStrTramo("28800;79200;3;180000;8421376;65280");
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    struct Tecleo {
        const char *caja;
        const char *cifras;
        int valor;
    };
    // What the box cannot take (a letter, an hour past 24) is left out.
    for (const Tecleo &t : {Tecleo{"txtInicio0", "99", 9}, Tecleo{"txtInicio1", "x5", 5},
                            Tecleo{"txtFinal0", "21", 21}, Tecleo{"txtFinal1", "30", 30}}) {
        QSpinBox *caja = Caja(d, t.caja);
        caja->setFocus(Qt::MouseFocusReason);
        QTest::qWait(0);  // the whole text is selected once the box has the focus
        QTest::keyClicks(caja, QLatin1String(t.cifras));
        EXPECT_EQ(caja->value(), t.valor) << t.caja;
    }
    Pulsa(d, "cmdAceptar");
    // 09:05 to 21:30 = 32700 to 77400 s. Steps, cycle and colours are kept from the string loaded.
    EXPECT_EQ(d.strTramo(), "32700;77400;3;180000;8421376;65280");
}

TEST_F(EditorTarifas, EliminarElUnicoTramoNoSePuedeYUnoDeVariosDejaUnHueco)
{
    Elige(Nodo("TarifaEjemplo", "Sábados"));
    // The Saturday of TarifaEjemplo has one band, which cannot be deleted, although a new one can
    // be added.
    ASSERT_TRUE(Editor().PreparaMenuTramo(true));
    EXPECT_FALSE(Accion("mnuTramoEliminar")->isEnabled());
    EXPECT_TRUE(Accion("mnuTramoNuevo")->isEnabled());
    EXPECT_FALSE(Editor().PreparaMenuTramo(false));  // a click off the rows of a list with rows

    CreaMetropolitana();
    // Rebuilt so that the editor reads the tariff just created.
    editor_.reset();  // opened again, with the new tariff
    Elige(Nodo("Metropolitana", "Lunes a Viernes"));
    EligeFila(1);
    ASSERT_TRUE(Editor().PreparaMenuTramo(true));
    EXPECT_TRUE(Accion("mnuTramoEliminar")->isEnabled());
    p.dialogos.Responde(Boton::No);
    // A No answer keeps all three rows. The Si that follows deletes t2.
    Editor().EliminarTramo();
    EXPECT_EQ(Filas().size(), 3u);
    p.dialogos.Responde(Boton::Si);
    Editor().EliminarTramo();
    // One question for each of the two attempts.
    ASSERT_EQ(p.dialogos.Mostrados().size(), 2u);
    EXPECT_EQ(p.dialogos.Mostrados()[0].texto, "¿ Desea realmente eliminar el Tramo ?");
    EXPECT_EQ(p.dialogos.Mostrados()[0].titulo, "Eliminar Tramo");
    EXPECT_THAT(Filas(), ElementsAre("t1 00:00 08:00 2 240000", "t3 22:00 24:00 2 240000"));
    // The key is gone: Lee reports it as "<falta>". t1 keeps its 08:00 end, so the deleted band
    // leaves a gap.
    EXPECT_EQ(p.Lee(kLav, "t2"), "<falta>");
    EXPECT_EQ(p.Lee(kLav, "t1"), "0;28800;2;240000;255;16777215");
}

// A 1280-pixel screen at twice the scale is 640 pixels wide to a window: the editor and a
// window manager's frame around it fit in it.
TEST_F(EditorTarifas, CabeEnUnaPantallaDe1280AEscalaDoble)
{
    // The 10 pixels are left for the window frame.
    EXPECT_LE(Editor().width(), 1280 / 2 - 10);
}

// ---- price and tax

TEST_F(EditorTarifas, PrecioEImpuestosConSusFormatosYLosSiguientesPasosConElNuevoImpuesto)
{
    QLineEdit *precio = Texto("txtPrecioPaso");
    QLineEdit *iva = Texto("txtIVA");
    // The price is shown with a comma, and the tax always with one decimal.
    EXPECT_EQ(precio->text(), "5,7");
    EXPECT_EQ(iva->text(), "16,0");

    iva->setFocus();
    iva->selectAll();
    QTest::keyClicks(iva, "a7b");  // letters are refused
    EXPECT_EQ(iva->text(), "7");
    precio->setFocus();
    // Leaving the box reformats it to "7,0" and stores the tax, with the factor recomputed as
    // 1.07.
    EXPECT_EQ(iva->text(), "7,0");
    const Configuracion &c = p.ctx.Configuracion;
    EXPECT_FLOAT_EQ(c.IVA, 7);
    EXPECT_FLOAT_EQ(c.FactorIVA, 1.07f);
    // One step charges 5.7 × 1.07, about 6.10.
    EXPECT_FLOAT_EQ(ImporteDePasos(p.ctx, 1), 5.7f * 1.07f);  // what the meter charges for a step
    EXPECT_FLOAT_EQ(ImporteDePasos(p.ctx, 3), 3 * 5.7f * 1.07f);

    Editor().findChild<QCheckBox *>(QStringLiteral("chkAñadirIVA"))->click();
    EXPECT_FALSE(c.AñadirIVA);
    // Unticking the box makes the factor 1, whatever the tax.
    EXPECT_FLOAT_EQ(c.FactorIVA, 1);

    precio->selectAll();
    QTest::keyClicks(precio, "5,755");
    iva->setFocus();
    EXPECT_FLOAT_EQ(c.PrecioPaso, 5.755f);
    // A price with three decimals sets a three-decimal display mask.
    EXPECT_EQ(c.MascaraDecimales, ".000");
    EXPECT_EQ(precio->text(), "5,755");
    precio->clear();
    precio->setFocus();
    iva->setFocus();
    // An emptied price is read as 0 with no warning.
    EXPECT_EQ(precio->text(), "0");
    EXPECT_FLOAT_EQ(c.PrecioPaso, 0);
    EXPECT_THAT(Textos(), IsEmpty());
}

TEST_F(EditorTarifas, UnPrecioQueNoEsNumeroDaElTexto5007YLaCajaVuelveAlValorGuardado)
{
    QLineEdit *precio = Texto("txtPrecioPaso");
    // Not a number, or a price no call could be charged with.
    for (const char *texto : {"1,2,3", "99999999999999999999", "10000"}) {
        SCOPED_TRACE(texto);
        const std::size_t antes = p.dialogos.Mostrados().size();
        precio->setFocus();
        precio->setText(QString::fromUtf8(texto));
        Texto("txtIVA")->setFocus();
        // Each bad text gives one warning and keeps 5.7. Focus is sent back to the box.
        ASSERT_EQ(p.dialogos.Mostrados().size(), antes + 1);
        EXPECT_EQ(p.dialogos.Mostrados().back().texto, "El número no es correcto");
        EXPECT_EQ(p.dialogos.Mostrados().back().icono, Icono::Aviso);
        EXPECT_EQ(p.dialogos.Mostrados().back().titulo, "Telvimar");
        EXPECT_FLOAT_EQ(p.ctx.Configuracion.PrecioPaso, 5.7f);
        EXPECT_EQ(precio->text(), QStringLiteral("5,7"));
        EXPECT_EQ(QApplication::focusWidget(), precio);
    }

    precio->selectAll();
    QTest::keyClicks(precio, "6");
    Pulsa(Editor(), "cmdAceptar");
    EXPECT_FALSE(Editor().isVisible());
    // The three warnings of the loop and none more: a valid price on Aceptar adds no message and
    // closes the editor.
    EXPECT_EQ(p.dialogos.Mostrados().size(), 3u);
    EXPECT_FLOAT_EQ(p.ctx.Configuracion.PrecioPaso, 6);
}

// Typed key by key, as a user types: "." is the decimal point where the locale's is ",", never
// a key refused or a separator dropped; what cannot be read says so and keeps the price.
TEST_F(EditorTarifas, UnPrecioTecleadoConPuntoEsElQueSeQuiso)
{
    QLineEdit *precio = Texto("txtPrecioPaso");
    QLineEdit *iva = Texto("txtIVA");
    const struct {
        QLineEdit *caja;
        const char *teclas;
        const char *queda;
        float precio;
        float impuesto;
        bool aviso;
    } casos[] = {
        {precio, "0.08", "0,08", 0.08f, 16, false},
        {precio, "0,0968", "0,0968", 0.0968f, 16, false},
        {iva, "7.5", "7,5", 0.0968f, 7.5f, false},
        {precio, "1.2.3", "0,0968", 0.0968f, 7.5f, true},
        {precio, "5.", "0,0968", 0.0968f, 7.5f, true},
    };
    // The cases run in order and share the stored state, so later rows expect the price and tax
    // left by earlier ones.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.teclas);
        const std::size_t antes = p.dialogos.Mostrados().size();
        c.caja->setFocus();
        c.caja->selectAll();
        QTest::keyClicks(c.caja, QString::fromUtf8(c.teclas));
        EXPECT_EQ(c.caja->text(), QString::fromUtf8(c.teclas)) << "no key refused";
        (c.caja == precio ? iva : precio)->setFocus();
        EXPECT_EQ(c.caja->text(), QString::fromUtf8(c.queda));
        EXPECT_FLOAT_EQ(p.ctx.Configuracion.PrecioPaso, c.precio);
        EXPECT_FLOAT_EQ(p.ctx.Configuracion.IVA, c.impuesto);
        ASSERT_EQ(p.dialogos.Mostrados().size(), antes + (c.aviso ? 1 : 0));
        if (c.aviso) {
            EXPECT_EQ(p.dialogos.Mostrados().back().texto, "El número no es correcto");
            EXPECT_EQ(QApplication::focusWidget(), c.caja);
        }
    }
}

TEST_F(EditorTarifas, AceptarConUnImpuestoQueNoEsNumeroLoDiceYGuardaElAnterior)
{
    QLineEdit *iva = Texto("txtIVA");
    iva->setFocus();
    iva->setText(QStringLiteral("abc"));
    Pulsa(Editor(), "cmdAceptar");
    ASSERT_EQ(p.dialogos.Mostrados().size(), 1u);
    // Aceptar reads the tax box too: the bad text is reported, 16 is kept and the box shows it
    // again.
    EXPECT_EQ(p.dialogos.Mostrados()[0].texto, "El número no es correcto");
    EXPECT_FLOAT_EQ(p.ctx.Configuracion.IVA, 16);
    EXPECT_EQ(iva->text(), QStringLiteral("16,0"));
}

// ---- holidays

class FestivosEditor : public EditorTarifas {
protected:
    SuperficieCalendario *Mes(int mes)
    {
        return Editor().findChild<SuperficieCalendario *>(QStringLiteral("calDiasFestivos%1").arg(mes));
    }
    void PulsaDia(int mes, int dia)
    {
        SuperficieCalendario *cal = Mes(mes);
        // The same geometry the calendar draws with, so the click lands in the centre of the day's
        // cell.
        const GeometriaMes g = CalculaGeometria(cal->Datos(), cal->width(), cal->height());
        const Rectangulo celda = g.CeldaDia(dia);
        QTest::mouseClick(cal, Qt::LeftButton, {},
                          QPoint(static_cast<int>(celda.x + celda.ancho / 2), static_cast<int>(celda.y + celda.alto / 2)));
    }
    void VeAFestivos()
    {
        // Tab 1 holds the holiday calendars.
        Editor().findChild<QTabWidget *>(QStringLiteral("tabTarifas"))->setCurrentIndex(1);
    }
};

TEST_F(FestivosEditor, LaPaginaAbreEnElAnoActualYUnaPulsacionCambiaElFestivo)
{
    VeAFestivos();
    // The test context's date is in 1998, so the page opens on that year, with every month
    // starting on day 1.
    EXPECT_EQ(Editor().findChild<QSpinBox *>(QStringLiteral("txtAno"))->value(), 1998);
    for (int mes = 1; mes <= 12; ++mes)
        EXPECT_EQ(Mes(mes)->FechaActual(), FechaDePartes(1998, mes, 1)) << mes;

    PulsaDia(3, 19);
    // Holidays are stored as day numbers joined by ";".
    const int sanJose = NumeroDia(FechaDePartes(1998, 3, 19));
    EXPECT_TRUE(p.ctx.Festivos.EsFestivo(sanJose));
    EXPECT_EQ(p.ctx.Configuracion.DiasFestivos, std::to_string(sanJose));
    // The 20th is added, then the 19th removed, leaving only sanJose + 1.
    PulsaDia(3, 20);
    PulsaDia(3, 19);
    EXPECT_FALSE(p.ctx.Festivos.EsFestivo(sanJose));
    EXPECT_EQ(p.ctx.Configuracion.DiasFestivos, std::to_string(sanJose + 1));

    // A double click (a press, then the double click in its place) changes the day once.
    SuperficieCalendario *marzo = Mes(3);
    const Rectangulo celda = CalculaGeometria(marzo->Datos(), marzo->width(), marzo->height()).CeldaDia(25);
    const QPoint punto(static_cast<int>(celda.x + celda.ancho / 2), static_cast<int>(celda.y + celda.alto / 2));
    QTest::mouseClick(marzo, Qt::LeftButton, {}, punto);
    QTest::mouseDClick(marzo, Qt::LeftButton, {}, punto);
    // The press toggles the 25th once, and the double click in the same place adds no second
    // toggle: sanJose + 6, since 25 − 19 = 6.
    EXPECT_EQ(p.ctx.Configuracion.DiasFestivos, std::to_string(sanJose + 1) + ";" + std::to_string(sanJose + 6));
}

TEST_F(FestivosEditor, PulsarElTituloDeEneroSinHaberPulsadoUnDiaCambiaEl1DeEnero)
{
    VeAFestivos();
    // y = 12 falls in the month's title row, above the day cells.
    QTest::mouseClick(Mes(1), Qt::LeftButton, {}, QPoint(Mes(1)->width() / 2, 12));
    EXPECT_EQ(p.ctx.Configuracion.DiasFestivos, "35796");  // 1 January 1998
    QTest::mouseClick(Mes(1), Qt::LeftButton, {}, QPoint(Mes(1)->width() / 2, 12));
    EXPECT_EQ(p.ctx.Configuracion.DiasFestivos, "");
}

TEST_F(FestivosEditor, ElAnoYElSemestreEligenLosMesesQueSeVen)
{
    VeAFestivos();
    auto *ano = Editor().findChild<QSpinBox *>(QStringLiteral("txtAno"));
    ano->setFocus();
    QTest::keyClick(ano, Qt::Key_Up);
    EXPECT_EQ(ano->text(), "1999");
    EXPECT_EQ(Mes(2)->FechaActual(), FechaDePartes(1999, 2, 1));
    ano->setValue(2100);
    // The year is clamped to 2050.
    EXPECT_EQ(ano->value(), 2050);
    EXPECT_TRUE(Mes(1)->isVisible());
    EXPECT_FALSE(Mes(7)->isVisible());
    // Semester 1 shows July to December. Months out of view are also disabled.
    Editor().findChild<QScrollBar *>(QStringLiteral("vsSemestre"))->setValue(1);
    EXPECT_FALSE(Mes(1)->isVisible());
    EXPECT_TRUE(Mes(12)->isVisible());
    EXPECT_TRUE(Mes(12)->isEnabled());
    EXPECT_FALSE(Mes(6)->isEnabled());
}

TEST_F(FestivosEditor, UnFestivoEnSabadoSePintaEnRojoSobreElRosa)
{
    // 15 August 1998 is a Saturday.
    const int sabado = NumeroDia(FechaDePartes(1998, 8, 15));
    p.ctx.Festivos.AgregaFestivo(sabado);
    VeAFestivos();
    Editor().findChild<QScrollBar *>(QStringLiteral("vsSemestre"))->setValue(1);
    SuperficieCalendario *agosto = Mes(8);
    const QImage imagen = agosto->grab().toImage();
    const GeometriaMes g = CalculaGeometria(agosto->Datos(), agosto->width(), agosto->height());
    const auto color = [&](int dia) {
        const Rectangulo c = g.CeldaDia(dia);
        // 3 pixels inside the cell's corner, to read the cell's fill.
        return imagen.pixelColor(static_cast<int>(c.x + 3), static_cast<int>(c.y + 3));
    };
    EXPECT_EQ(color(15), QColor(255, 0, 0));
    EXPECT_EQ(color(22), QColor(255, 192, 192));  // an ordinary Saturday
    EXPECT_EQ(color(16), QColor(255, 0, 0));      // Sundays are red anyway
}

// ---- opening it from the main window

TEST_F(EditorTarifas, AbrirloApagaElControlDeLlamadasMientrasEstaAbiertoYRecargaLosTramos)
{
    CreaMetropolitana();
    ASSERT_TRUE(CrearConexion(p.ctx, "Casa", TipoRAS));
    p.Escribe("Conexiones\\Casa", "NombreTarifa", "Metropolitana");
    ASSERT_TRUE(ActivaConexion(p.ctx, "Casa"));
    // Casa uses Metropolitana, so its current band is t2 with a cycle of 180000.
    ASSERT_EQ(p.ctx.TramoActual.DuracionCiclo, 180000);  // Wednesday 10:00, 08:00-22:00

    bool habilitado = true;
    std::vector<bool> cambios;
    // Records every change of the control's state, so the test sees it switched off and back on.
    InterruptorControl control{[&] { return habilitado; },
                               [&](bool h) {
                                   habilitado = h;
                                   cambios.push_back(h);
                               }};
    // Runs inside the editor's modal loop. Control is off while the editor is open, and t2's cycle
    // is rewritten to 120000 before accepting.
    QTimer::singleShot(0, [&] {
        auto *editor = qobject_cast<frmTarifas *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_FALSE(habilitado);
        p.Escribe(kLav, "t2", "28800;79200;3;120000;8421376;65280");  // as the band dialog would
        editor->accept();
    });
    AbreEditorTarifas(p.ctx, comunes, nullptr, control);
    EXPECT_THAT(cambios, ElementsAre(false, true));
    // After the editor closes, control is switched on again and the current band is read again
    // with the new cycle.
    EXPECT_EQ(p.ctx.TramoActual.DuracionCiclo, 120000);
}

} // namespace
