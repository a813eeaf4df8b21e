/*
 * Drives DialogosQt's real message boxes and text prompt on screen. Before each blocking call a
 * test queues a zero-delay timer with AlAbrirse; the timer fires inside the dialog's own event
 * loop, copies what the box shows into `visto`, then clicks a button so the blocking call returns.
 * The fixture ties Modales to the test context and a shown main window, so tests can check the
 * context's modal count and the window's stay-on-top flag while a box is open and after it closes.
 */
#include "ui/dialogos_qt.h"

#include "apoyo/contexto_prueba.h"
#include "ui/frmPrincipal.h"
#include "ui/modales.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace telvimar {
namespace {

// What a message box showed while it was open.
struct Visto {
    QStringList botones;  // in alphabetical order: where each goes is the desktop's style
    QString porDefecto;
    QString titulo;
    QString texto;
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    // -1 marks "not recorded", so a recorded count of zero is told apart from a box never seen.
    int modales = -1;
    bool principalEncima = true;
    QPoint centro;
    int ancho = 0;
};

// A main window with its modal convention, over a fresh context.
class Mensajes : public ::testing::Test {
protected:
    // Modales is tied to the context and window before any message is shown; the window is given a
    // fixed geometry and waited on until exposed, so centring and the stay-on-top flag are checked
    // on a real window.
    Mensajes()
    {
        modales.Asocia(p.ctx, ventana);
        ventana.setGeometry(200, 150, 400, 300);
        ventana.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    }

    // Once the message box is up: notes what it shows, then `pulsa` answers it.
    void AlAbrirse(std::function<void(QMessageBox &)> pulsa)
    {
        // A zero-delay timer only runs once an event loop spins, which is the message box's own,
        // so activeModalWidget is the box; ASSERT_NE here returns only from the lambda.
        QTimer::singleShot(0, [this, pulsa] {
            auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(caja, nullptr);
            for (QAbstractButton *boton : caja->buttons())
                visto.botones << boton->text();
            visto.botones.sort();
            // A box without a default button records an empty text.
            visto.porDefecto = caja->defaultButton() ? caja->defaultButton()->text() : QString();
            visto.titulo = caja->windowTitle();
            visto.texto = caja->text();
            visto.icono = caja->icon();
            visto.modales = p.ctx.ModalesAbiertos;
            visto.principalEncima = ventana.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            visto.centro = caja->frameGeometry().center();
            visto.ancho = caja->width();
            // The answer is given last because clicking closes the box and everything above must
            // be read while it is open.
            pulsa(*caja);
        });
    }

    // Finds the button by its visible text; when none matches a non-fatal failure is added and no
    // button is clicked.
    static std::function<void(QMessageBox &)> Pulsa(const QString &texto)
    {
        return [texto](QMessageBox &caja) {
            for (QAbstractButton *boton : caja.buttons())
                if (boton->text() == texto)
                    return boton->click();
            ADD_FAILURE() << "no button " << texto.toStdString();
        };
    }

    prueba::ContextoPrueba p;
    frmPrincipal ventana;
    Modales modales;
    DialogosQt dialogos{modales};
    Visto visto;
};

TEST_F(Mensajes, BotonesEnCastellanoYElElegidoPorDefecto)
{
    struct Caso {
        Botones botones;
        int porDefecto;
        QStringList textos;
        QString pulsado;
        Boton respuesta;
    };
    const Caso casos[] = {
        {Botones::Aceptar, 1, {"Aceptar"}, "Aceptar", Boton::Aceptar},
        {Botones::AceptarCancelar, 2, {"Aceptar", "Cancelar"}, "Cancelar", Boton::Cancelar},
        {Botones::SiNo, 2, {"Sí", "No"}, "Sí", Boton::Si},
        {Botones::SiNoCancelar, 2, {"Sí", "No", "Cancelar"}, "No", Boton::No},
        {Botones::AnularReintentarOmitir, 3, {"Anular", "Reintentar", "Omitir"}, "Omitir", Boton::Omitir},
        {Botones::ReintentarCancelar, 1, {"Reintentar", "Cancelar"}, "Reintentar", Boton::Reintentar},
        // A default beyond the buttons falls on the first.
        {Botones::SiNo, 7, {"Sí", "No"}, "No", Boton::No},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.pulsado.toStdString());
        // `visto` is reset because the button texts are appended, not replaced.
        visto = {};
        Mensaje m;
        m.texto = "¿Seguro?";
        m.botones = caso.botones;
        m.botonPorDefecto = caso.porDefecto;
        AlAbrirse(Pulsa(caso.pulsado));
        EXPECT_EQ(dialogos.Muestra(m), caso.respuesta);
        QStringList textos = caso.textos;
        textos.sort();
        EXPECT_EQ(visto.botones, textos);
        // porDefecto is one-based and anything beyond the buttons falls on the first: SiNo with 7
        // gives index 0, "Sí"; AceptarCancelar with 2 gives index 1, "Cancelar".
        const int defecto = caso.porDefecto <= caso.textos.size() ? caso.porDefecto - 1 : 0;
        EXPECT_EQ(visto.porDefecto, caso.textos[defecto]);
        EXPECT_EQ(visto.titulo, "Telvimar") << "the program's title without one of its own";
        EXPECT_EQ(visto.texto, "¿Seguro?");
    }
}

TEST_F(Mensajes, IconoYTituloPropio)
{
    const std::pair<Icono, QMessageBox::Icon> iconos[] = {{Icono::Ninguno, QMessageBox::NoIcon},
                                                          {Icono::Informacion, QMessageBox::Information},
                                                          {Icono::Aviso, QMessageBox::Warning},
                                                          {Icono::Error, QMessageBox::Critical},
                                                          {Icono::Pregunta, QMessageBox::Question}};
    for (const auto &[icono, qt] : iconos) {
        Mensaje m;
        m.texto = "Texto";
        m.icono = icono;
        m.titulo = "Confirmación";
        AlAbrirse(Pulsa("Aceptar"));
        dialogos.Muestra(m);
        EXPECT_EQ(visto.icono, qt);
        EXPECT_EQ(visto.titulo, "Confirmación");
    }
}

// A one-word message still leaves its window frame room for the whole title.
TEST_F(Mensajes, UnMensajeCortoDejaSitioASuTitulo)
{
    Mensaje m;
    m.texto = "Sí";
    m.titulo = "Telvimar - La conexión no existe en Acceso telefónico a redes";
    AlAbrirse(Pulsa("Aceptar"));
    dialogos.Muestra(m);
    // The box must be at least as wide as its title's text plus 100 pixels.
    EXPECT_GE(visto.ancho, ventana.fontMetrics().horizontalAdvance(QString::fromStdString(m.titulo)) + 100);
}

TEST_F(Mensajes, MientrasSeVeCuentaComoModalYLaVentanaDejaDeEstarEncima)
{
    ventana.PonSiempreVisible(true);
    AlAbrirse(Pulsa("Aceptar"));
    dialogos.Muestra(Mensaje{"Hola"});
    // While open the box counts as one modal and the main window loses stay-on-top; afterwards the
    // count is back to 0, the flag is restored and the window is still visible.
    EXPECT_EQ(visto.modales, 1);
    EXPECT_FALSE(visto.principalEncima);
    EXPECT_EQ(p.ctx.ModalesAbiertos, 0);
    EXPECT_TRUE(ventana.SiempreVisible());
    EXPECT_TRUE(ventana.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_LE((visto.centro - ventana.frameGeometry().center()).manhattanLength(), 2) << "centred over its owner";
}

TEST_F(Mensajes, UnMensajeDentroDeOtroDevuelveLaVentanaEncimaAlFinal)
{
    ventana.PonSiempreVisible(true);
    Visto interior;
    // The outer timer runs in the outer box's loop and opens the inner box there; once the inner
    // call returns, the outer box is again the active modal and its Ok button is clicked.
    QTimer::singleShot(0, [&] {
        // Asked from inside the first message, as from inside a dialog.
        AlAbrirse(Pulsa("Aceptar"));
        dialogos.Muestra(Mensaje{"Dentro"});
        interior = visto;
        qobject_cast<QMessageBox *>(QApplication::activeModalWidget())->button(QMessageBox::Ok)->click();
    });
    dialogos.Muestra(Mensaje{"Fuera"});
    // Two modals were counted while the inner box was up, and stay-on-top comes back only after
    // both close.
    EXPECT_EQ(interior.modales, 2);
    EXPECT_EQ(interior.texto, "Dentro");
    EXPECT_TRUE(ventana.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(p.ctx.ModalesAbiertos, 0);
}

TEST_F(Mensajes, PideTextoDevuelveLoEscritoONadaAlCancelar)
{
    // Return accepts and Escape cancels; the string is overwritten only on accepting, otherwise it
    // keeps "antes".
    for (const bool acepta : {true, false}) {
        QTimer::singleShot(0, [acepta] {
            QWidget *caja = QApplication::activeModalWidget();
            ASSERT_NE(caja, nullptr);
            caja->findChild<QLineEdit *>()->setText("Infovía");
            QTest::keyClick(caja, acepta ? Qt::Key_Return : Qt::Key_Escape);
        });
        std::string texto = "antes";
        EXPECT_EQ(dialogos.PideTexto("Nombre:", "Nueva", texto), acepta);
        EXPECT_EQ(texto, acepta ? "Infovía" : "antes");
    }
}

} // namespace
} // namespace telvimar
