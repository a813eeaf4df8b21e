/*
 * Checks how dial failures reach the user. MuestraErrorRAS shows the engine's pending failure in
 * one error box and reports whether it cleared it. InformaFalloMarcado explains a failed dial from
 * its code. AnimacionMarcado yields the progress icons. The engine runs over the fixture's
 * simulated network with surroundings that ignore every notice, and boxes go to a scripted
 * recorder instead of the screen.
 */
#include "dialup/marcado.h"
#include "red_prueba.h"
#include "util/textos.h"

#include <gmock/gmock.h>

using namespace telvimar;
using namespace telvimar::prueba;

namespace {

// Surroundings that ignore every notice from the engine and report that the program dialed nothing
// (handle 0).
struct EntornoMudo : EntornoATR {
    void ATRNoDisponible() override {}
    void SigueMarcado(HandleRAS) override {}
    HandleRAS ConexionMarcada() const override { return 0; }
};

class Marcado : public RedPrueba {
protected:
    EntornoMudo entorno;
    // Declared after entorno, so the reference the engine takes is to an object already built.
    RASEngine motor{red, entorno};
    DialogosGuionados dialogos;
};

// Failures of the service are told in its words and forgotten once told; any other failure is
// told by its own description under its full number, and stays for its caller.
TEST_F(Marcado, MuestraErrorRASSegunElNumero)
{
    struct Caso {
        FalloRAS fallo;
        std::uint32_t codigoRegistro;
        std::string texto;
        std::string titulo;
        bool borrado;
    };
    const std::string hnv = "Error No esperado (6). Compurebe el estado de modem."
                            "\nEste error se produce frecuentemente como consecuencia de una Conexion no valida"
                            "\nActualice las Conexiones y pruebe de nuevo si es necesario";
    // Service codes get a title with the bare code. The 751 and kPropiedadNoActualizable cases
    // show the full object number instead, e.g. NumeroErrorRAS(751) = -2147221504 + 751 =
    // -2147220753. The plain number 9, with no code registered, keeps its own number.
    const Caso casos[] = {
        {{NumeroErrorRAS(630), "x", "RAS Failure"}, 630, "El módem no responde.", "Error: 630", true},
        {{NumeroErrorRAS(602), "x", "RAS Failure"}, 602, "El puerto ya está abierto.", "Error: 602", true},
        {{NumeroErrorRAS(750), "x", "RAS Failure"}, 750, "Call To RasGetErrorString Failed. Error Retrieving The Error String!!!",
         "Error: 750", true},
        {{NumeroErrorRAS(120), "x", "RAS Failure"}, 120, "Function Is Not Supported On This Version of Windows.",
         "Error: 120", true},
        {{NumeroErrorRAS(6), "x", "RAS Failure"}, 6, hnv, "Error: 6", true},
        {{NumeroErrorRAS(751), "x", "RAS Failure"}, 751, "RAS Failure", "Error: -2147220753", false},
        {{NumeroErrorRAS(kPropiedadNoActualizable), "x", "RAS Failure"}, kPropiedadNoActualizable, "RAS Failure",
         "Error: -2147220393", false},
        {{9, "x", "Subscript out of range"}, 0, "Subscript out of range", "Error: 9", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.titulo);
        // Registers the code first, so the failure the next line leaves pending finds it in the
        // engine's error object.
        motor.RASError().Anota(c.codigoRegistro);
        motor.Connections().RemoveConnection(99);  // leaves a failure pending
        ASSERT_TRUE(motor.ErrorPendiente());
        // A fresh recorder per case, so exactly one box is expected.
        DialogosGuionados d;
        EXPECT_EQ(MuestraErrorRAS(d, motor, c.fallo), c.borrado);
        ASSERT_EQ(d.Mostrados().size(), 1u);
        EXPECT_EQ(d.Mostrados()[0].texto, c.texto);
        EXPECT_EQ(d.Mostrados()[0].titulo, c.titulo);
        EXPECT_EQ(d.Mostrados()[0].icono, Icono::Error);
        // A cleared failure resets the error number to 0; one left for the caller keeps the
        // registered code.
        EXPECT_EQ(motor.RASError().ErrorNumber(), c.borrado ? 0u : c.codigoRegistro);
        EXPECT_EQ(static_cast<bool>(motor.ErrorPendiente()), !c.borrado);
    }
}

TEST_F(Marcado, UnMarcadoFallidoSeExplicaConElTextoDeSuCodigo)
{
    const std::pair<std::uint32_t, std::string> casos[] = {
        {630, "El equipo no está recibiendo respuesta desde el módem.\nCerciórese de que el módem esté enchufado y, "
              "si fuera necesario, apáguelo y vuelva encenderlo."},
        {691, "No es posible establecer la conexión de Acceso telefónico a redes.\nCompruebe la configuración.\n\n"
              "Error 691: El nombre de usuario o la contraseña no son válidos en el servidor remoto."},
        {6, "No es posible establecer la conexión de Acceso telefónico a redes.\nCompruebe la configuración.\n\n"
            "Error 6: Error No esperado (6). Compurebe el estado de modem."},
    };
    for (const auto &[codigo, texto] : casos) {
        motor.RASError().ErrorNumber(codigo);
        InformaFalloMarcado(dialogos, motor.RASError(), codigo);
        ASSERT_FALSE(dialogos.Mostrados().empty());
        // dialogos is shared across cases and keeps every box, so the newest one is at the back.
        const Mensaje &m = dialogos.Mostrados().back();
        EXPECT_EQ(m.texto, texto);
        EXPECT_EQ(m.titulo, "Acceso telefónico a redes");
        EXPECT_EQ(m.icono, Icono::Aviso);
        EXPECT_EQ(m.botones, Botones::Aceptar);
    }
}

TEST(AnimacionMarcado, SubeYBajaRepitiendoElPrimerIcono)
{
    AnimacionMarcado a;
    std::vector<int> iconos;
    // Fifteen calls cover two full rounds of seven (51 up to 54 and back down to 51) plus the
    // start of a third, so 51 appears twice at each turn.
    for (int i = 0; i < 15; ++i)
        iconos.push_back(a.Siguiente());
    EXPECT_THAT(iconos, ::testing::ElementsAre(51, 52, 53, 54, 53, 52, 51, 51, 52, 53, 54, 53, 52, 51, 51));
}

} // namespace
