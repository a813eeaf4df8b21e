/*
 * Drives ServiciosLinea, which dials the configured line-service codes around a connection, on the
 * modem fixture's timeline. VentanaGrabada writes the wait window's openings and closings into the
 * same list of arrivals as the modem bytes, so window events and AT commands come out interleaved
 * with their ticks. Ejecuta turns that list into milliseconds from the start. Each service's value
 * selects the behaviour: 0 dials always, 1 never, and 2 asks the user. The Ini codes are dialled
 * before connecting and the Fin codes after.
 */
#include "modem_prueba.h"

#include "line/servicios_linea.h"

#include <gmock/gmock.h>

using namespace telvimar;
using namespace telvimar::prueba;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

// The wait window, noted on the modem's timeline.
class VentanaGrabada final : public VentanaEspera {
public:
    explicit VentanaGrabada(std::function<void(std::string)> anota) : anota_(std::move(anota)) {}
    // Window text is bracketed so it can be told apart from modem bytes, and a close is recorded
    // as "[]".
    void MuestraEspera(const std::string &texto) override { anota_("[" + texto + "]"); }
    void CierraEspera() override { anota_("[]"); }

private:
    std::function<void(std::string)> anota_;
};

class Servicios : public ModemPrueba {
protected:
    Servicios()
    {
        cfg.LlamadaEnEsperaIni = "#43#";
        cfg.LlamadaEnEsperaFin = "*43#";
        cfg.ContestadorIni = "#10#";
        cfg.ContestadorFin = "*10#";
    }

    // Each thing that happened, at its millisecond after the start.
    std::vector<std::pair<std::int32_t, std::string>> Ejecuta(bool antes)
    {
        // Ticks are converted to milliseconds from this start. Clearing the arrivals at the end
        // lets one fixture run Ejecuta several times.
        const std::uint32_t inicio = reloj.Tick();
        ServiciosLinea(antes, cfg, dialogos, ventana, marcador, pausa);
        Mira();
        std::vector<std::pair<std::int32_t, std::string>> vistos;
        for (const auto &[tick, que] : llegadas)
            vistos.emplace_back(MsEntre(inicio, tick), que);
        llegadas.clear();
        return vistos;
    }

    // The codes the modem was asked to dial, in order.
    std::vector<std::string> Codigos(bool antes)
    {
        std::vector<std::string> codigos;
        for (const auto &[ms, que] : Ejecuta(antes))
            if (que.rfind("ATDT", 0) == 0)
                codigos.push_back(que.substr(4, que.size() - 5));
        return codigos;
    }

    Configuracion cfg;
    DialogosGuionados dialogos;
    // Mira runs first so that modem bytes already received are noted before the window event that
    // follows them.
    VentanaGrabada ventana{[this](std::string que) {
        Mira();
        llegadas.emplace_back(reloj.Tick(), std::move(que));
    }};
    Marcador marcador{pty.Esclavo(), nullptr, pausa, bloqueos.Ruta()};
};

} // namespace

TEST_F(Servicios, AntesDeConectarCadaCodigoSeMarcaYLaLineaDescansaCincoSegundosTrasColgar)
{
    cfg.LlamadaEnEsperaIniVal = 0;
    cfg.ContestadorIniVal = 0;
    // Before connecting, each service runs as follows. The window opens and the modem is reset at
    // 0, the code is dialled at 2000 and the line is hung up at 7000. Five more seconds of rest
    // follow before the window closes at 12000 and the next service starts.
    EXPECT_THAT(Ejecuta(true), ElementsAre(Pair(0, "[Desactivando la Llamada en Espera  ...]"), Pair(0, "ATZ\r"),
                                           Pair(2000, "ATDT#43#\r"), Pair(7000, "ATH\rATZ\r"), Pair(12000, "[]"),
                                           Pair(12000, "[Desactivando el Contestador  ...]"), Pair(12000, "ATZ\r"),
                                           Pair(14000, "ATDT#10#\r"), Pair(19000, "ATH\rATZ\r"), Pair(24000, "[]")));
    EXPECT_TRUE(dialogos.Mostrados().empty());
}

TEST_F(Servicios, DespuesDeConectarCadaCodigoEsperaCincoSegundosAQueLaLineaQuedeLibre)
{
    cfg.LlamadaEnEsperaFinVal = 0;
    cfg.ContestadorFinVal = 0;
    // After connecting, the reset waits 5 s for the line to be free. The window closes right at
    // the hang-up, with no rest after it.
    EXPECT_THAT(Ejecuta(false), ElementsAre(Pair(0, "[Activando la Llamada en Espera  ...]"), Pair(5000, "ATZ\r"),
                                            Pair(7000, "ATDT*43#\r"), Pair(12000, "ATH\rATZ\r"), Pair(12000, "[]"),
                                            Pair(12000, "[Activando el Contestador  ...]"), Pair(17000, "ATZ\r"),
                                            Pair(19000, "ATDT*10#\r"), Pair(24000, "ATH\rATZ\r"), Pair(24000, "[]")));
}

// Always, never, or as the user answers; each service on its own.
TEST_F(Servicios, CadaServicioSeMarcaSiempreNuncaOSegunLaRespuesta)
{
    // Answers are used in the order the questions come. In the 2/2 case, Si dials #43# before
    // connecting, No skips #10#, No skips *43# afterwards, and Si dials *10#.
    const struct {
        int llamadaEnEspera, contestador;
        std::vector<Boton> respuestas;
        std::vector<std::string> antes, despues;
    } casos[] = {
        {1, 1, {}, {}, {}},
        {0, 1, {}, {"#43#"}, {"*43#"}},
        {1, 0, {}, {"#10#"}, {"*10#"}},
        {2, 2, {Boton::Si, Boton::No, Boton::No, Boton::Si}, {"#43#"}, {"*10#"}},
        {2, 0, {Boton::No, Boton::Si}, {"#10#"}, {"*43#", "*10#"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.llamadaEnEspera) + "/" + std::to_string(c.contestador));
        // Ini and Fin share the value, so each case drives both runs.
        cfg.LlamadaEnEsperaIniVal = cfg.LlamadaEnEsperaFinVal = static_cast<std::int16_t>(c.llamadaEnEspera);
        cfg.ContestadorIniVal = cfg.ContestadorFinVal = static_cast<std::int16_t>(c.contestador);
        for (Boton b : c.respuestas)
            dialogos.Responde(b);
        EXPECT_EQ(Codigos(true), c.antes);
        EXPECT_EQ(Codigos(false), c.despues);
    }
}

TEST_F(Servicios, LaPreguntaNombraElServicioYSuCodigoYNoMarcaNadaConNo)
{
    cfg.LlamadaEnEsperaIniVal = 2;
    cfg.ContestadorIniVal = 2;
    cfg.LlamadaEnEsperaFinVal = 2;
    // A value of 1 for the answering service after connecting means it is never asked, which
    // leaves three questions.
    cfg.ContestadorFinVal = 1;
    for (int i = 0; i < 3; ++i)
        dialogos.Responde(Boton::No);
    // With every answer No nothing is dialled, and the wait window is never opened either.
    EXPECT_TRUE(Ejecuta(true).empty());
    EXPECT_TRUE(Ejecuta(false).empty());
    ASSERT_EQ(dialogos.Mostrados().size(), 3u);
    const std::string esperados[] = {"¿ Desea desactivar la Llamada en Espera marcando #43# ?",
                                     "¿ Desea desactivar el Contestador marcando #10# ?",
                                     "¿ Desea activar la Llamada en Espera marcando *43# ?"};
    for (int i = 0; i < 3; ++i) {
        const Mensaje &m = dialogos.Mostrados()[i];
        EXPECT_EQ(m.texto, esperados[i]);
        EXPECT_EQ(m.titulo, "Confirmación");
        EXPECT_EQ(m.icono, Icono::Pregunta);
        EXPECT_EQ(m.botones, Botones::SiNo);
    }
}
