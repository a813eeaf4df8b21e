// How long telvimar takes from being started to its main window on the screen, and how much
// memory it holds once started, each beside bare Qt Widgets programs measured the same way and
// taken in turns in the same run: the yardstick shows the same kind of window (menu bar,
// toolbar, a list of three rows, status bar); one empty window and one with a line of text are
// references. "On the screen" is the
// moment the X server maps the window; the memory is the resident set half a second later.
// Needs an X display: scripts/bench runs it under Xvfb when there is none.
#include "config/regedit.h"
#include "config/registro.h"

#include "../tests/apoyo/entorno.h"
#include "../tests/apoyo/temporal.h"

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char **environ;

using namespace telvimar;
using Reloj = std::chrono::steady_clock;

namespace {

// A user's hive: three connections with their totals, the window with its toolbar, list and
// status bar, shown normal, without the splash or the tip of the day (which would come first).
constexpr char kRegistro[] = R"(REGEDIT4

[HKEY_CURRENT_USER\Software\Orvande\Telvimar\2.0\Inicio]
"MostrarSplash"="0"
"MostraTip"="0"
"WinEstadoInicial"="0"

[HKEY_CURRENT_USER\Software\Orvande\Telvimar\2.0\Pantalla]
"Posicion"=" 1500, 1200, 6000, 4500"
"VerConexiones"="-1"
"VerBarraHerramientas"="-1"
"ListView"="3"

[HKEY_CURRENT_USER\Software\Orvande\Telvimar\2.0\Tarifas\Normal\LAV]
"t1"="0;86400;2;180000;0;65280"
"UltimoTramo"="1"

[HKEY_CURRENT_USER\Software\Orvande\Telvimar\2.0\Tarifas\Normal\SAB]
"t1"="0;86400;2;180000;0;65280"
"UltimoTramo"="1"

[HKEY_CURRENT_USER\Software\Orvande\Telvimar\2.0\Tarifas\Normal\DOM]
"t1"="0;86400;2;180000;0;65280"
"UltimoTramo"="1"

[HKEY_CURRENT_USER\Software\Orvande\Telvimar\2.0\Conexiones\Infovia]
"TipoConexion"="4"
"Tarifa"="Normal"

[HKEY_CURRENT_USER\Software\Orvande\Telvimar\2.0\Conexiones\Tablon]
"TipoConexion"="5"
"Tarifa"="Normal"

[HKEY_CURRENT_USER\Software\Orvande\Telvimar\2.0\Conexiones\Casa]
"TipoConexion"="6"
"Tarifa"="Normal"
)";

struct Medida {
    double segundos = 0;
    double cpuMs = 0;  // of all its threads, when the window was mapped
    long rssKb = 0;
};

// A hive of `conexiones` dial-up connections beside the user's three, for start-up's cost per
// connection.
std::string RegistroConConexiones(int conexiones)
{
    std::string texto = kRegistro;
    for (int i = 0; i < conexiones; ++i)
        texto += "\n[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0\\Conexiones\\Proveedor" +
                 std::to_string(i) + "]\n\"TipoConexion\"=\"4\"\n\"Tarifa\"=\"Normal\"\n";
    return texto;
}

// CPU time of every thread of the process so far, in milliseconds.
double CpuMs(pid_t pid)
{
    double ns = 0;
    std::error_code error;
    for (const auto &hilo : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream estadisticas(hilo.path() / "schedstat");
        double ejecutado = 0;
        if (estadisticas >> ejecutado)
            ns += ejecutado;
    }
    return ns / 1e6;
}

long RssKb(pid_t pid)
{
    std::ifstream estado("/proc/" + std::to_string(pid) + "/status");
    for (std::string linea; std::getline(estado, linea);)
        if (linea.rfind("VmRSS:", 0) == 0)
            return std::atol(linea.c_str() + 6);
    return 0;
}

// The window's title, when the window has one.
std::string Titulo(xcb_connection_t *x, xcb_window_t ventana)
{
    const xcb_get_property_cookie_t pedido =
        xcb_get_property(x, 0, ventana, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t *respuesta = xcb_get_property_reply(x, pedido, nullptr);
    if (!respuesta)
        return {};
    const std::string titulo(static_cast<const char *>(xcb_get_property_value(respuesta)),
                             static_cast<std::size_t>(xcb_get_property_value_length(respuesta)));
    std::free(respuesta);
    return titulo;
}

// Starts the program and waits for a top-level window titled "Telvimar" to be mapped; false
// when none comes within 20 seconds.
bool Mide(xcb_connection_t *x, const std::vector<std::string> &argumentos, Medida &medida)
{
    std::vector<char *> argv;
    for (const std::string &a : argumentos)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const Reloj::time_point inicio = Reloj::now();
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    bool vista = false;
    const Reloj::time_point limite = inicio + std::chrono::seconds(20);
    while (!vista && Reloj::now() < limite) {
        pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
        ::poll(&fd, 1, 100);
        while (xcb_generic_event_t *suceso = xcb_poll_for_event(x)) {
            if ((suceso->response_type & 0x7f) == XCB_MAP_NOTIFY && !vista) {
                const auto *mapa = reinterpret_cast<xcb_map_notify_event_t *>(suceso);
                if (!mapa->override_redirect && Titulo(x, mapa->window) == "Telvimar") {
                    medida.segundos = std::chrono::duration<double>(Reloj::now() - inicio).count();
                    medida.cpuMs = CpuMs(pid);
                    vista = true;
                }
            }
            std::free(suceso);
        }
    }
    if (vista) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        medida.rssKb = RssKb(pid);
    }
    ::kill(pid, SIGTERM);
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    return vista;
}

double Mediana(std::vector<double> valores)
{
    std::sort(valores.begin(), valores.end());
    return valores.empty() ? 0 : valores[valores.size() / 2];
}

// Writes a hive from REGEDIT4 text; the error when it cannot.
std::string CreaRegistro(const std::filesystem::path &ruta, const std::string &regedit)
{
    std::string error;
    const std::unique_ptr<Registro> hive = Registro::Abre(ruta, error);
    if (hive)
        ImportaRegedit(*hive, regedit, error);
    return error;
}

// A private configuration and runtime folder, the simulated network, the program's own
// language (Spanish, whose Qt translations it loads), and the X display whose windows are
// watched; `x` is null when there is no display.
struct Banco {
    prueba::DirectorioTemporal carpeta;
    prueba::VariableEntorno idioma{"LANG", "es_ES.UTF-8"};
    prueba::VariableEntorno categorias{"LC_ALL", nullptr};
    prueba::VariableEntorno mensajes{"LC_MESSAGES", nullptr};
    prueba::VariableEntorno configuracion{"XDG_CONFIG_HOME", carpeta.Ruta().c_str()};
    prueba::VariableEntorno ejecucion{"XDG_RUNTIME_DIR", (carpeta / "run").c_str()};
    prueba::VariableEntorno red{"TELVIMAR_RAS", "simulado"};
    prueba::VariableEntorno plataforma{"QT_QPA_PLATFORM", nullptr};
    xcb_connection_t *x = nullptr;

    Banco()
    {
        std::filesystem::create_directory(carpeta / "run");
        std::filesystem::permissions(carpeta / "run", std::filesystem::perms::owner_all);
        x = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(x)) {
            xcb_disconnect(x);
            x = nullptr;
            return;
        }
        const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
        const std::uint32_t mascara = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x, raiz, XCB_CW_EVENT_MASK, &mascara);
        xcb_flush(x);
    }
    ~Banco()
    {
        if (x)
            xcb_disconnect(x);
    }
    std::vector<std::string> Telvimar(const std::filesystem::path &registro) const
    {
        return {TELVIMAR_BIN_DIR "/telvimar", "--registro", registro.string()};
    }
};

void Arranque(benchmark::State &estado)
{
    Banco banco;
    const std::filesystem::path registro = banco.carpeta / "registro.sqlite";
    if (const std::string error = CreaRegistro(registro, kRegistro); !error.empty()) {
        estado.SkipWithError(error.c_str());
        return;
    }
    if (!banco.x) {
        estado.SkipWithError("sin pantalla X: ejecútelo con xvfb-run");
        return;
    }
    xcb_connection_t *x = banco.x;
    const std::vector<std::string> telvimar = banco.Telvimar(registro);
    const std::vector<std::string> vacia{TELVIMAR_BIN_DIR "/bench/ventana_vacia"};
    const std::vector<std::string> conTexto{TELVIMAR_BIN_DIR "/bench/ventana_vacia", "--texto"};
    const std::vector<std::string> principal{TELVIMAR_BIN_DIR "/bench/ventana_principal"};
    std::vector<double> tiempoT, tiempoV, tiempoTx, tiempoP, memoriaT, memoriaV, memoriaTx, memoriaP;
    for (auto _ : estado) {
        Medida t, v, tx, p;
        if (!Mide(x, vacia, v) || !Mide(x, conTexto, tx) || !Mide(x, principal, p) || !Mide(x, telvimar, t)) {
            estado.SkipWithError("una ventana no llegó a verse");
            break;
        }
        estado.SetIterationTime(t.segundos);
        tiempoT.push_back(t.segundos * 1000);
        tiempoV.push_back(v.segundos * 1000);
        tiempoTx.push_back(tx.segundos * 1000);
        tiempoP.push_back(p.segundos * 1000);
        memoriaT.push_back(static_cast<double>(t.rssKb));
        memoriaV.push_back(static_cast<double>(v.rssKb));
        memoriaTx.push_back(static_cast<double>(tx.rssKb));
        memoriaP.push_back(static_cast<double>(p.rssKb));
    }
    if (tiempoT.empty())
        return;
    // Medians: the machine's other work shows in single runs. The ratios are to the window of
    // the same kind; the empty window and the one with a line of text show what any window pays.
    estado.counters["telvimar_ms"] = Mediana(tiempoT);
    estado.counters["principal_ms"] = Mediana(tiempoP);
    estado.counters["vacia_ms"] = Mediana(tiempoV);
    estado.counters["texto_ms"] = Mediana(tiempoTx);
    estado.counters["razon_tiempo"] = Mediana(tiempoT) / Mediana(tiempoP);
    estado.counters["telvimar_rss_kB"] = Mediana(memoriaT);
    estado.counters["principal_rss_kB"] = Mediana(memoriaP);
    estado.counters["vacia_rss_kB"] = Mediana(memoriaV);
    estado.counters["texto_rss_kB"] = Mediana(memoriaTx);
    estado.counters["razon_memoria"] = Mediana(memoriaT) / Mediana(memoriaP);
}

// Start-up's CPU with the user's three connections and with 1,000, taken in turns: the ratio
// says how start-up grows with the connections (a bare Qt list of as many rows grows 1.13 times).
void ArranqueConMilConexiones(benchmark::State &estado)
{
    Banco banco;
    const std::filesystem::path pocas = banco.carpeta / "pocas.sqlite";
    const std::filesystem::path mil = banco.carpeta / "mil.sqlite";
    std::string error = CreaRegistro(pocas, kRegistro);
    if (error.empty())
        error = CreaRegistro(mil, RegistroConConexiones(1000 - 3));
    if (!error.empty() || !banco.x) {
        estado.SkipWithError(error.empty() ? "sin pantalla X: ejecútelo con xvfb-run" : error.c_str());
        return;
    }
    std::vector<double> cpuPocas, cpuMil, tiempoPocas, tiempoMil;
    for (auto _ : estado) {
        Medida p, m;
        if (!Mide(banco.x, banco.Telvimar(pocas), p) || !Mide(banco.x, banco.Telvimar(mil), m)) {
            estado.SkipWithError("una ventana no llegó a verse");
            break;
        }
        estado.SetIterationTime(m.segundos);
        cpuPocas.push_back(p.cpuMs);
        cpuMil.push_back(m.cpuMs);
        tiempoPocas.push_back(p.segundos * 1000);
        tiempoMil.push_back(m.segundos * 1000);
    }
    if (cpuMil.empty())
        return;
    estado.counters["cpu_3_ms"] = Mediana(cpuPocas);
    estado.counters["cpu_1000_ms"] = Mediana(cpuMil);
    estado.counters["razon_cpu"] = Mediana(cpuMil) / Mediana(cpuPocas);
    estado.counters["ventana_3_ms"] = Mediana(tiempoPocas);
    estado.counters["ventana_1000_ms"] = Mediana(tiempoMil);
}

} // namespace

BENCHMARK(Arranque)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(ArranqueConMilConexiones)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
