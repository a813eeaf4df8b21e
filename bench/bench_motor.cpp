// What the one-second tick costs: idle in dial-up mode it polls the dial-up network (simulated,
// or NetworkManager on a private bus), metering it also runs the meter; and a long absence of
// ticks must be caught up quickly, every step's totals saved.
#include "../tests/apoyo/bus_networkmanager.h"
#include "../tests/apoyo/temporal.h"
#include "config/configuracion.h"
#include "control/contexto.h"
#include "control/control_llamadas.h"
#include "control/opciones.h"
#include "control/superficie_memoria.h"
#include "dialup/monitorras.h"
#include "metering/tarifas.h"
#include "platform/portadora.h"
#include "platform/sonido.h"
#include "records/conexiones.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>

using namespace telvimar;
using namespace std::chrono;

namespace {

class SinPortadora final : public Portadora {
public:
    bool Legible() override { return false; }
    bool HayPortadora() override { return false; }
};

// The engine over a hive and a dial-up network (by default the simulated one, in a temp dir), a
// window without widgets, one connection with steps every `cicloMs`.
struct Motor {
    explicit Motor(const char *ciclo, const char *red = "simulado")
    {
        ::setenv("XDG_CONFIG_HOME", dir.Ruta().c_str(), 1);
        ::setenv("TELVIMAR_RAS", red, 1);
        if (!registro->AbrirClave(HKEY_CURRENT_USER, kRutaRaiz, ctx.ClaveRaiz) || !CreaTarifa(ctx, "Normal") ||
            !CrearConexion(ctx, "Internet", TipoRAS))
            throw std::runtime_error("sin registro");
        Clave clave = 0;
        registro->AbrirClave(ctx.ClaveRaiz, "Conexiones\\Internet", clave);
        registro->EscribirValor(clave, "Tarifa", "Normal");
        registro->CerrarClave(clave);
        registro->AbrirClave(ctx.ClaveRaiz, "Tarifas\\Normal\\LAV", clave);
        registro->EscribirValor(clave, "t1", std::string("0;86400;2;") + ciclo + ";0;65280");
        registro->CerrarClave(clave);
        if (!CargarOpciones(ctx, TamanoPantalla{}))
            throw std::runtime_error("sin configuración");
        ctx.RelojLlamada.Canvas(&superficie);
        monitor.CompruebaATR("");
        control.HabilitarControlLlamadas(true);
    }

    static std::unique_ptr<Registro> AbreRegistro(const prueba::DirectorioTemporal &dir)
    {
        std::string error;
        auto registro = Registro::Abre(dir / "registro.sqlite", error);
        if (!registro)
            throw std::runtime_error(error);
        return registro;
    }

    prueba::DirectorioTemporal dir;
    std::unique_ptr<Registro> registro = AbreRegistro(dir);
    RelojManual reloj{local_days{year{1998} / 1 / 14} + 10h};
    DialogosGuionados dialogos;
    Contexto ctx{*registro, reloj, dialogos};
    SuperficieMemoria superficie;
    SonidoMudo sonido;
    SinPortadora portadora;
    MonitorRAS monitor{reloj, dialogos};
    ControlLlamadas control{ctx, superficie, monitor, portadora, sonido};
};

void TickEnReposoModoATR(benchmark::State &estado)
{
    Motor m("180000");
    m.control.Modo(ModoATR);
    for (auto _ : estado) {
        m.reloj.Avanza(1s);
        m.control.Tick();
    }
}
BENCHMARK(TickEnReposoModoATR)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// NetworkManager with a mobile-broadband connection still dialing: each tick polls it, and
// the poll reads only what the bus's signals left.
void TickEnReposoModoATRNetworkManager(benchmark::State &estado)
{
    static int argc = 1;
    static char nombre[] = "bench_motor";
    static char *argv[] = {nombre, nullptr};
    QCoreApplication app(argc, argv);
    prueba::BusNetworkManager bus;
    bus.ActivaDesdeFuera(bus.Conexion("Movil", "gsm", "*99#"), bus.Modem());
    Motor m("180000", "networkmanager");
    m.control.Modo(ModoATR);
    if (!QTest::qWaitFor([&] { return m.monitor.SondeaRAS(), m.monitor.EstadoRAS() == 2; }))
        estado.SkipWithError("NetworkManager no muestra la conexión");
    for (auto _ : estado) {
        m.reloj.Avanza(1s);
        m.control.Tick();
    }
    if (m.monitor.EstadoRAS() != 2 || m.ctx.RelojEnMarcha)
        estado.SkipWithError("el tick no vio la conexión marcando");
}
BENCHMARK(TickEnReposoModoATRNetworkManager)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// A cycle of 23 days: no tick of the run charges a step, while the clock and the countdown
// change every second.
void TickMidiendoSinPaso(benchmark::State &estado)
{
    Motor m("2000000000");
    m.control.Modo(ModoManual);
    m.control.IniciaControlLlamada();
    for (auto _ : estado) {
        m.reloj.Avanza(1s);
        m.control.Tick();
    }
}
BENCHMARK(TickMidiendoSinPaso)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->Iterations(200000);

// Steps every second, and 10,000 seconds without a tick.
void RecuperaDiezMilPasos(benchmark::State &estado)
{
    Motor m("1000");
    m.control.Modo(ModoManual);
    for (auto _ : estado) {
        estado.PauseTiming();
        m.control.IniciaControlLlamada();
        m.reloj.Avanza(10001s);
        estado.ResumeTiming();
        m.control.Tick();
        estado.PauseTiming();
        if (m.ctx.PasosLlamada != 2 + 10000)
            estado.SkipWithError("no se cobraron los 10.000 pasos");
        m.control.DetenControlLlamada();
        estado.ResumeTiming();
    }
}
BENCHMARK(RecuperaDiezMilPasos)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
