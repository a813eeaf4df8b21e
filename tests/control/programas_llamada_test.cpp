#include "apoyo/motor_prueba.h"

#include <gtest/gtest.h>

using namespace telvimar;
using namespace telvimar::prueba;

namespace {

// Only a dial-up connection starts and closes the programs: a call metered by hand or by the
// modem's carrier never does, however long it lasts.
TEST(ProgramasEnLaLlamada, NiUnaLlamadaManualNiUnaBBSLanzanOCierranProgramas)
{
    const struct {
        std::uint8_t tipo;
        const char *modo;
    } casos[] = {{TipoRAS, "0"}, {TipoBBS, "2"}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.modo);
        MotorPrueba m;
        m.Tarifa("Normal");
        m.NuevaConexion("Linea", caso.tipo, "Normal");
        m.Ajuste("General", "Modo", caso.modo);
        m.Arranca();
        m.sup.filaSeleccionada = FilaLista{"X0", "Linea", false};
        int lanzados = 0;
        int cerrados = 0;
        m.control.Ganchos().LanzaProgramasAlConectar = [&] { ++lanzados; };
        m.control.Ganchos().CierraProgramasAlDesconectar = [&] { ++cerrados; };
        // The dial-up line is up too, while the call is metered by hand.
        if (caso.tipo == TipoRAS)
            m.MarcaOtroPrograma("Linea");
        m.portadora.portadora = true;
        if (m.control.Modo() == ModoManual)
            m.control.cmdInicio_Click();
        m.Segundos(20);
        ASSERT_TRUE(m.ctx.RelojEnMarcha);
        m.portadora.portadora = false;
        if (m.control.Modo() == ModoManual)
            m.control.cmdInicio_Click();
        m.Segundo();
        ASSERT_FALSE(m.ctx.RelojEnMarcha);
        EXPECT_EQ(lanzados, 0);
        EXPECT_EQ(cerrados, 0);
    }
}

} // namespace
