/*
 * Drives the program dialog through named child widgets and direct calls to Acepta and
 * EligePrograma. Each test hands a ProgramaConexion by reference to the dialog, with the fourth
 * argument true for a new record and false for one already stored. The test then checks both that
 * record and what ListaProgramas and LeePrograma read back from the context. The scripted common
 * dialogs supply the file the chooser returns and record the path it was opened at. Messages shown
 * go to p.dialogos, where tests read them.
 */
#include "ui/frmPrograma.h"

#include "apoyo/contexto_prueba.h"
#include "dialogos_comunes_guion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace telvimar {
namespace {

using prueba::ContextoPrueba;
using prueba::DialogosComunesGuionados;

// Each test gets its own fresh ContextoPrueba and scripted dialogs, so stored programs do not
// carry over from one test to the next.
class ProgramaDialogo : public ::testing::Test {
protected:
    // findChild returns null when no child has that name, and the tests dereference the result, so
    // a renamed widget shows up as a crash rather than as a failed check.
    QLineEdit *Caja(QDialog &w, const char *nombre) { return w.findChild<QLineEdit *>(nombre); }
    QWidget *Control(QDialog &w, const char *nombre) { return w.findChild<QWidget *>(nombre); }
    // Entries whose name is empty are left out, so the checks compare only named programs.
    std::vector<std::string> Nombres() const
    {
        std::vector<std::string> nombres;
        for (const ProgramaConexion &programa : ListaProgramas(ctx))
            if (!programa.Nombre.empty())
                nombres.push_back(programa.Nombre);
        return nombres;
    }

    ContextoPrueba p;
    Contexto &ctx = p.ctx;
    DialogosComunesGuionados comunes;
    // The reference record, whose fields are name, path, parameters, start mode and
    // close-on-disconnect. These are the same fields the widgets edit in the Enter test.
    const ProgramaConexion correo{"Correo", "/bin/sh", "-c \"exit 0\"", kModoMinimizado, true};
};

TEST_F(ProgramaDialogo, SinNombreSoloSePuedeEscribirElNombre)
{
    ProgramaConexion programa;
    frmPrograma w(ctx, comunes, programa, true);
    EXPECT_EQ(w.windowTitle(), "Programa:");
    // Every control here depends on the name: none of them can be used until the name has a
    // visible character.
    const char *dependientes[] = {"txtPath", "cmdPrograma", "txtParametros", "cboModoInicio",
                                  "chkCerrarAlDesconectar", "cmdAceptar"};
    const struct {
        QString nombre;
        bool habilitados;
    } pasos[] = {{"", false}, {"   ", false}, {" C", true}, {"Correo", true}, {"", false}};
    for (const auto &paso : pasos) {
        Caja(w, "txtNombre")->setText(paso.nombre);
        for (const char *control : dependientes)
            EXPECT_EQ(Control(w, control)->isEnabled(), paso.habilitados) << control << " with '" << paso.nombre.toStdString() << "'";
    }
    // The name box and Cancel stay usable in every step, so the user can always type a name or
    // leave.
    EXPECT_TRUE(Control(w, "txtNombre")->isEnabled());
    EXPECT_TRUE(Control(w, "cmdCancelar")->isEnabled());
}

TEST_F(ProgramaDialogo, AceptarSinNombreNoGuardaNadaNiCierra)
{
    ProgramaConexion programa;
    frmPrograma w(ctx, comunes, programa, true);
    w.show();
    Caja(w, "txtNombre")->setText("   ");
    // Both ways of accepting are tried: the direct call and Return in the name box. Neither may
    // close the dialog or store anything while the name is blank.
    w.Acepta();
    QTest::keyClick(Caja(w, "txtNombre"), Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    EXPECT_THAT(Nombres(), ::testing::IsEmpty());
}

TEST_F(ProgramaDialogo, EnterEnCualquierCampoAceptaYGuardaElProgramaNuevo)
{
    ProgramaConexion programa;
    frmPrograma w(ctx, comunes, programa, true);
    w.show();
    // Typed key by key with spaces on both sides. The stored name must come out as "Correo".
    QTest::keyClicks(Caja(w, "txtNombre"), "  Correo ");
    Caja(w, "txtPath")->setText("/bin/sh");
    Caja(w, "txtParametros")->setText("-c \"exit 0\"");
    w.findChild<QComboBox *>("cboModoInicio")->setCurrentIndex(kModoMinimizado);
    w.findChild<QCheckBox *>("chkCerrarAlDesconectar")->setChecked(true);
    // Enter is sent to the combo box, not to a line edit, to show that any field accepts the
    // dialog.
    QTest::keyClick(w.findChild<QComboBox *>("cboModoInicio"), Qt::Key_Enter);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    // The record passed by reference is updated on accept, as well as the stored copy.
    EXPECT_EQ(programa, correo) << "the name without its outer spaces";
    ProgramaConexion guardado;
    ASSERT_TRUE(LeePrograma(ctx, "Correo", guardado));
    EXPECT_EQ(guardado, correo);
}

TEST_F(ProgramaDialogo, CancelarDevuelveElRegistroYNoGuarda)
{
    ASSERT_TRUE(CreaPrograma(ctx, correo));
    ProgramaConexion programa = correo;
    frmPrograma w(ctx, comunes, programa, false);
    w.show();
    Caja(w, "txtNombre")->setText("Otro");
    Caja(w, "txtPath")->setText("/bin/true");
    w.findChild<QCheckBox *>("chkCerrarAlDesconectar")->setChecked(false);
    // Escape rejects the dialog. The edits made before it must reach neither the caller's record
    // nor the stored one.
    QTest::keyClick(Caja(w, "txtPath"), Qt::Key_Escape);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(programa, correo);
    EXPECT_THAT(Nombres(), ::testing::ElementsAre("Correo"));
    ProgramaConexion guardado;
    ASSERT_TRUE(LeePrograma(ctx, "Correo", guardado));
    EXPECT_EQ(guardado, correo);
}

TEST_F(ProgramaDialogo, VaciarLosParametrosLosBorra)
{
    ASSERT_TRUE(CreaPrograma(ctx, correo));
    ProgramaConexion programa = correo;
    frmPrograma w(ctx, comunes, programa, false);
    // An emptied parameters box is stored as an empty string and does not keep the old value.
    Caja(w, "txtParametros")->clear();
    w.Acepta();
    ProgramaConexion guardado;
    ASSERT_TRUE(LeePrograma(ctx, "Correo", guardado));
    EXPECT_EQ(guardado.Parametros, "");
}

TEST_F(ProgramaDialogo, OtroNombreGuardaElProgramaConEseNombreYQuitaElAnterior)
{
    const struct {
        const char *antes;
        const char *nuevo;
        std::vector<std::string> quedan;
    } casos[] = {
        {"Correo", "Lector de correo", {"Lector de correo"}},
        {"Correo", "CORREO", {"CORREO"}},
        {"Módem", "MÓDEM", {"MÓDEM"}},
    };
    // Each case creates the program under its old name and deletes the new one at the end, so
    // every case starts from an empty list. The cases that change only the letter case, including
    // an accented capital, must still leave one program and not two.
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nuevo);
        ProgramaConexion programa = correo;
        programa.Nombre = caso.antes;
        ASSERT_TRUE(CreaPrograma(ctx, programa));
        frmPrograma w(ctx, comunes, programa, false);
        Caja(w, "txtNombre")->setText(caso.nuevo);
        w.Acepta();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(Nombres(), caso.quedan);
        ProgramaConexion guardado;
        ASSERT_TRUE(LeePrograma(ctx, caso.nuevo, guardado));
        EXPECT_EQ(guardado.Path, correo.Path);
        EXPECT_EQ(guardado.Parametros, correo.Parametros);
        ASSERT_TRUE(BorraPrograma(ctx, caso.nuevo));
    }
}

TEST_F(ProgramaDialogo, ElNombreDeOtroProgramaNoSeLeQuita)
{
    ASSERT_TRUE(CreaPrograma(ctx, correo));
    const ProgramaConexion navegador{"Navegador", "/bin/true", "", kModoNormal, false};
    ASSERT_TRUE(CreaPrograma(ctx, navegador));
    // Both a new record and the stored "Navegador" try to take "correo", which differs from
    // "Correo" only in case. The message quotes the name as typed, and the dialog stays open.
    for (const bool nuevo : {true, false}) {
        SCOPED_TRACE(nuevo ? "nuevo" : "existente");
        ProgramaConexion programa = nuevo ? ProgramaConexion{} : navegador;
        frmPrograma w(ctx, comunes, programa, nuevo);
        w.show();
        Caja(w, "txtNombre")->setText("correo");
        Caja(w, "txtPath")->setText("/bin/false");
        w.Acepta();
        EXPECT_TRUE(w.isVisible());
        ASSERT_FALSE(p.dialogos.Mostrados().empty());
        EXPECT_EQ(p.dialogos.Mostrados().back().texto, "Ya hay un programa llamado correo.");
    }
    // After both refusals neither stored program has changed, not even the path typed into the
    // dialog.
    ProgramaConexion guardado;
    ASSERT_TRUE(LeePrograma(ctx, "Correo", guardado));
    EXPECT_EQ(guardado, correo);
    ASSERT_TRUE(LeePrograma(ctx, "Navegador", guardado));
    EXPECT_EQ(guardado, navegador);
}

TEST_F(ProgramaDialogo, ElBotonDeBuscarEmpiezaEnLaRutaYSoloCambiaSiSeEligeAlgo)
{
    ProgramaConexion programa = correo;
    frmPrograma w(ctx, comunes, programa, false);
    // comunes.archivo is the file the scripted chooser returns. archivoInicial records where it
    // was asked to start, which must be the current path.
    comunes.archivo = "/usr/bin/env";
    w.EligePrograma();
    EXPECT_EQ(comunes.archivoInicial, "/bin/sh");
    EXPECT_EQ(Caja(w, "txtPath")->text(), "/usr/bin/env");
    EXPECT_EQ(programa.Path, "/usr/bin/env");
    // The second call stands for a cancelled choice. The box keeps the path picked before.
    w.EligePrograma();
    EXPECT_EQ(Caja(w, "txtPath")->text(), "/usr/bin/env") << "cancelled";
}

TEST_F(ProgramaDialogo, ElIconoEsElDelArchivoYNingunoSiNoExiste)
{
    ProgramaConexion programa = correo;
    frmPrograma w(ctx, comunes, programa, false);
    const QLabel *icono = w.findChild<QLabel *>("picIcono");
    // /bin/sh exists, so the dialog shows an icon for it. After a path that does not exist is
    // chosen, the pixmap is cleared.
    EXPECT_FALSE(icono->pixmap().isNull());
    comunes.archivo = "/no/existe";
    w.EligePrograma();
    EXPECT_TRUE(icono->pixmap().isNull());
}

TEST_F(ProgramaDialogo, TabVaDeLaRutaAlBotonDeBuscarYDeAhiALosParametros)
{
    ProgramaConexion programa = correo;
    frmPrograma w(ctx, comunes, programa, false);
    w.show();
    // Focus moves only inside the active window, so the test waits for activation before sending
    // Tab.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Caja(w, "txtNombre")->setFocus();
    // The search button sits between the path and the parameters in the Tab order.
    for (const char *siguiente : {"txtPath", "cmdPrograma", "txtParametros", "cboModoInicio"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Control(w, siguiente)) << siguiente;
    }
}

} // namespace
} // namespace telvimar
