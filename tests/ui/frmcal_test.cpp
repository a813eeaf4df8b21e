/*
 * Checks the date picker against a manual clock fixed on 14 January 1998 at 10:00: where it
 * starts, how keys, the arrow scroll bar and mouse clicks move the current day, how that day is
 * painted, and what PideFecha returns. The surface's current day changes freely while cal.Fecha()
 * only changes when the dialog is accepted.
 */
#include "ui/frmCal.h"
#include "ui/superficie_calendario.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace telvimar;
using namespace std::chrono;

namespace {

// Builds a day with no time of day, so comparisons with the surface's current day are exact.
Fecha D(int a, unsigned m, unsigned d) { return local_days{year{a} / month{m} / day{d}}; }

class SelectorFecha : public ::testing::Test {
protected:
    // The clock is built before the dialog, which takes it in its constructor; member order below
    // keeps that.
    SelectorFecha() : reloj(D(1998, 1, 14) + hours{10}), cal(reloj)
    {
        cal.show();
        cal.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&cal));
    }
    Fecha Actual() const { return cal.Superficie()->FechaActual(); }
    void Tecla(Qt::Key tecla) { QTest::keyClick(cal.Superficie(), tecla); }
    // Centre of a day's cell, computed from the surface's data and its current size, so clicks
    // land on that day at any window size.
    QPoint CentroDia(int dia)
    {
        SuperficieCalendario *s = cal.Superficie();
        const Rectangulo c = CalculaGeometria(s->Datos(), s->width(), s->height()).CeldaDia(dia);
        return QPoint(static_cast<int>(c.x + c.ancho / 2), static_cast<int>(c.y + c.alto / 2));
    }

    RelojManual reloj;
    frmCal cal;
};

TEST_F(SelectorFecha, EmpiezaHoyYPonerLaFechaMuestraSuDia)
{
    EXPECT_EQ(Actual(), D(1998, 1, 14));
    EXPECT_EQ(TextoTitulo(cal.Superficie()->Datos()), "miércoles, 14 de enero de 1998");
    cal.PonFecha(D(1999, 3, 31) + hours{17});
    EXPECT_EQ(Actual(), D(1999, 3, 31));
    EXPECT_EQ(cal.Fecha(), D(1999, 3, 31) + hours{17});
}

TEST_F(SelectorFecha, LasTeclasMuevenDiasSemanasYMesesConDesbordamiento)
{
    // Left and Right move a day and Up and Down a week across month and year ends; PageUp and
    // PageDown keep the day number and let it overflow: 31 March 1998 back to 31 February becomes
    // 3 March (28 days), in 2000 (29 days) 2 March; any other key changes nothing.
    const struct {
        Fecha desde;
        Qt::Key tecla;
        Fecha hasta;
    } casos[] = {
        {D(1998, 3, 1), Qt::Key_Left, D(1998, 2, 28)},    {D(1998, 2, 28), Qt::Key_Right, D(1998, 3, 1)},
        {D(1998, 1, 3), Qt::Key_Up, D(1997, 12, 27)},     {D(1998, 12, 28), Qt::Key_Down, D(1999, 1, 4)},
        {D(1998, 3, 31), Qt::Key_PageUp, D(1998, 3, 3)},  {D(2000, 3, 31), Qt::Key_PageUp, D(2000, 3, 2)},
        {D(1998, 1, 31), Qt::Key_PageDown, D(1998, 3, 3)}, {D(1998, 5, 5), Qt::Key_A, D(1998, 5, 5)},
    };
    for (const auto &c : casos) {
        cal.PonFecha(FechaHora{c.desde});
        Tecla(c.tecla);
        EXPECT_EQ(Actual(), c.hasta) << c.tecla;
        EXPECT_EQ(cal.Fecha(), FechaHora{c.desde}) << "the date is chosen only by Aceptar";
    }
}

TEST_F(SelectorFecha, LasFlechasCambianDeMesYVuelvenAlCentro)
{
    QScrollBar *flechas = cal.Superficie()->Flechas();
    ASSERT_NE(flechas, nullptr);
    EXPECT_TRUE(flechas->isVisible());
    // The bar holds only -1, 0 and 1 and returns to 0 after each step, so every step moves exactly
    // one month.
    EXPECT_EQ(flechas->minimum(), -1);
    EXPECT_EQ(flechas->maximum(), 1);
    flechas->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Actual(), D(1998, 2, 14));
    EXPECT_EQ(flechas->value(), 0);
    flechas->triggerAction(QAbstractSlider::SliderSingleStepSub);
    flechas->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // Two steps back from 14 February cross the year into 14 December 1997.
    EXPECT_EQ(Actual(), D(1997, 12, 14));
}

TEST_F(SelectorFecha, UnaPulsacionEligeElDiaYElDobleClicAcepta)
{
    // A single click only selects the day; the dialog stays open.
    QTest::mouseClick(cal.Superficie(), Qt::LeftButton, {}, CentroDia(20));
    EXPECT_EQ(Actual(), D(1998, 1, 20));
    EXPECT_TRUE(cal.isVisible());
    QTest::mouseClick(cal.Superficie(), Qt::LeftButton, {}, CentroDia(22));
    // The double-click accepts the day under it, and the accepted value is that day at midnight.
    QTest::mouseDClick(cal.Superficie(), Qt::LeftButton, {}, CentroDia(22));
    EXPECT_FALSE(cal.isVisible());
    EXPECT_EQ(cal.result(), QDialog::Accepted);
    EXPECT_EQ(cal.Fecha(), FechaHora{D(1998, 1, 22)});
}

TEST_F(SelectorFecha, ElDiaElegidoSeMarcaEnVerde)
{
    const QImage imagen = cal.Superficie()->grab().toImage();
    SuperficieCalendario *s = cal.Superficie();
    const Rectangulo c = CalculaGeometria(s->Datos(), s->width(), s->height()).CeldaDia(14);
    // A pixel 4 px inside the top-left corner of today's cell must be pure green.
    EXPECT_EQ(imagen.pixelColor(static_cast<int>(c.x + 4), static_cast<int>(c.y + 4)), QColor(0, 255, 0));
}

TEST(PideFecha, CancelarDevuelveLaFechaPuestaYAceptarLaElegida)
{
    RelojManual reloj(D(1998, 1, 14) + hours{10});
    const FechaHora puesta = D(1998, 6, 1) + hours{8};
    // Runs once the modal dialog is up: moves one day right and presses the named button,
    // rejecting the dialog if the button left it open, so PideFecha returns.
    const auto responde = [](const char *boton) {
        QTimer::singleShot(0, [boton] {
            auto *cal = qobject_cast<frmCal *>(QApplication::activeModalWidget());
            if (!cal) {
                ADD_FAILURE() << "the date picker did not open";
                return;
            }
            QTest::keyClick(cal->Superficie(), Qt::Key_Right);
            QTest::mouseClick(cal->findChild<QPushButton *>(QLatin1String(boton)), Qt::LeftButton);
            if (cal->isVisible())
                cal->reject();
        });
    };
    responde("Command1");
    // Command1 gives back the date that was passed in, hours included; cmdAceptar gives the day
    // moved to, 2 June, without the 8 hours.
    EXPECT_EQ(frmCal::PideFecha(reloj, nullptr, puesta), puesta);
    responde("cmdAceptar");
    EXPECT_EQ(frmCal::PideFecha(reloj, nullptr, puesta), FechaHora{D(1998, 6, 2)});
}

} // namespace
