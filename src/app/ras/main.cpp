// telvimar-ras: the simulated dial-up network from a terminal, as another program would use it.

#include "dialup/monitorras.h"
#include "dialup/redsimulada.h"
#include "platform/reloj.h"
#include "version.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace telvimar;

namespace {

// Exit code for a failed operation; kSalidaUso (2) is kept for bad usage.
constexpr int kSalidaFallo = 1;
constexpr int kSalidaUso = 2;

// Printed alone after a usage error, and ahead of kUso for --help.
constexpr char kLineaUso[] = "Uso: telvimar-ras ORDEN [ARGUMENTOS] | --help | --version\n";
constexpr char kUso[] =
    "\n"
    "Maneja la red de acceso telefónico simulada que usa Telvimar.\n"
    "\n"
    "  entradas                        lista las entradas de la agenda\n"
    "  nueva NOMBRE NUMERO [--usuario U] [--falla CODIGO]\n"
    "                                  crea una entrada; con --falla, cada llamada\n"
    "                                  suya falla con ese código\n"
    "  borrar NOMBRE                   borra una entrada\n"
    "  marcar NOMBRE                   marca una entrada y vuelve en seguida\n"
    "  colgar [NOMBRE]                 cuelga la conexión de NOMBRE, o todas\n"
    "  cortar [NOMBRE]                 corta la línea de la conexión de NOMBRE, o de todas\n"
    "  estado                          una línea por conexión activa: entrada, estado\n"
    "                                  y texto del estado\n"
    "\n"
    "Los datos están en $XDG_CONFIG_HOME/telvimar/ras-simulado/.\n";

// Prefixes the message with the program name on stderr and returns `salida`, so callers can return
// the call directly.
int Falla(const std::string &mensaje, int salida = kSalidaFallo)
{
    std::fprintf(stderr, "telvimar-ras: %s\n", mensaje.c_str());
    return salida;
}

// A usage error: the message with exit 2, then the one-line usage and a hint to --help, all on
// stderr.
int MalUso(const std::string &mensaje)
{
    Falla(mensaje, kSalidaUso);
    std::fputs(kLineaUso, stderr);
    std::fputs("Pruebe 'telvimar-ras --help'.\n", stderr);
    return kSalidaUso;
}

// Accepts the text only if all of it is a number of type N: empty text, a trailing character or
// overflow fail; for example in "12x" parsing stops at 'x', so p misses the end. Leading spaces or
// '+' fail too, as from_chars reads neither.
template <class N>
bool LeeNumero(std::string_view texto, N &n)
{
    const auto [p, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), n);
    return !texto.empty() && ec == std::errc() && p == texto.data() + texto.size();
}

// The clock: the system's, or the instant TELVIMAR_AHORA gives in milliseconds since 1970, so
// that a test sees the network at a moment of its choosing.
std::unique_ptr<Reloj> CreaReloj(std::string &error)
{
    const char *ahora = std::getenv("TELVIMAR_AHORA");
    // Unset or empty variable: the real system clock.
    if (!ahora || !*ahora)
        return std::make_unique<RelojSistema>();
    long long ms = 0;
    // Negative values are rejected along with text that is not a number.
    if (!LeeNumero(std::string_view(ahora), ms) || ms < 0) {
        error = "TELVIMAR_AHORA debe ser un número de milisegundos: " + std::string(ahora);
        return nullptr;
    }
    // For example 5123 ms: the manual clock starts at 5 s and then advances 123 ms, keeping the
    // fraction of a second.
    auto reloj = std::make_unique<RelojManual>(FechaHora{std::chrono::seconds{ms / 1000}});
    reloj->Avanza(std::chrono::milliseconds{ms % 1000});
    return reloj;
}

// One method per order; each takes the arguments after the order's name and returns the exit code.
// It holds references, so the network and clock must outlive it, as they do in main.
class Orden {
public:
    Orden(RedSimulada &red, const Reloj &reloj) : red_(red), reloj_(reloj) {}

    int Entradas(const std::vector<std::string> &args);
    int Nueva(const std::vector<std::string> &args);
    int Borrar(const std::vector<std::string> &args);
    int Marcar(const std::vector<std::string> &args);
    int Colgar(const std::vector<std::string> &args, bool cortar);
    int Estado(const std::vector<std::string> &args);

private:
    // The message for a failure of the network.
    int FallaRed(std::uint32_t codigo, const std::string &nombre = {});

    RedSimulada &red_;
    const Reloj &reloj_;
};

// Not-found and busy-port codes get messages naming the entry; agenda, duplicate and parameter
// codes show the network's Detalle text; any other code is shown as "error N", plus the network's
// text for it when there is one.
int Orden::FallaRed(std::uint32_t codigo, const std::string &nombre)
{
    switch (codigo) {
    case kRasEntradaNoEncontrada:
        return Falla("no existe la entrada " + nombre);
    case kRasPuertoAbierto:
        return Falla("la entrada " + nombre + " ya tiene una conexión activa");
    case kRasAgendaIlegible:
    case kRasAgendaNoGrabable:
    case kRasYaExiste:
    case kRasParametroIncorrecto:
        return Falla(red_.Detalle());
    default: {
        std::string texto;
        red_.TextoError(codigo, texto);
        return Falla("error " + std::to_string(codigo) + (texto.empty() ? "" : ": " + texto));
    }
    }
}

int Orden::Entradas(const std::vector<std::string> &args)
{
    if (!args.empty())
        return MalUso("entradas no lleva argumentos");
    std::vector<EntradaSimulada> entradas;
    if (const auto r = red_.LeeAgenda(entradas); r != kRasCorrecto)
        return FallaRed(r);
    // One tab-separated line per entry: name, number, user, whether a password is kept (sí/no),
    // and its failure code.
    for (const auto &e : entradas)
        std::printf("%s\t%s\t%s\t%s\t%u\n", e.nombre.c_str(), e.numero.c_str(), e.usuario.c_str(),
                    e.conContrasena ? "sí" : "no", static_cast<unsigned>(e.falla));
    return 0;
}

int Orden::Nueva(const std::vector<std::string> &args)
{
    EntradaSimulada e;
    std::vector<std::string> posicionales;
    // Options may stand anywhere among the positional arguments, as --opcion=valor or --opcion
    // valor; the second form takes the next argument even if it starts with "--".
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        std::string opcion, valor;
        if (a.starts_with("--")) {
            const auto igual = a.find('=');
            opcion = std::string(a.substr(0, igual));
            // With '=' the value may be empty: "--usuario=" sets an empty user.
            if (igual != std::string_view::npos)
                valor = std::string(a.substr(igual + 1));
            else if (i + 1 < args.size())
                valor = args[++i];
            else
                return MalUso("falta el valor de " + opcion);
            if (opcion == "--usuario") {
                e.usuario = valor;
            } else if (opcion == "--falla") {
                // The code must parse as e.falla's type and be one RedSimulada knows; otherwise
                // the message lists every known code, comma-separated.
                if (!LeeNumero(std::string_view(valor), e.falla) || !RedSimulada::BuscaFalla(e.falla)) {
                    std::string codigos;
                    for (const auto &f : RedSimulada::Fallas())
                        codigos += (codigos.empty() ? "" : ", ") + std::to_string(f.codigo);
                    return MalUso("código de falla no válido: " + valor + " (puede ser " + codigos + ")");
                }
            } else {
                return MalUso("opción desconocida: " + opcion);
            }
        } else {
            posicionales.emplace_back(a);
        }
    }
    // Exactly a name and a number, in that order, once options are removed.
    if (posicionales.size() != 2)
        return MalUso("nueva lleva NOMBRE y NUMERO");
    e.nombre = posicionales[0];
    e.numero = posicionales[1];
    if (const auto r = red_.AgregaEntrada(e); r != kRasCorrecto)
        return FallaRed(r, e.nombre);
    return 0;
}

int Orden::Borrar(const std::vector<std::string> &args)
{
    if (args.size() != 1)
        return MalUso("borrar lleva NOMBRE");
    if (const auto r = red_.BorraEntrada(args[0]); r != kRasCorrecto)
        return FallaRed(r, args[0]);
    return 0;
}

// Dials as any program would: with the user name and password the entry keeps.
int Orden::Marcar(const std::vector<std::string> &args)
{
    if (args.size() != 1)
        return MalUso("marcar lleva NOMBRE");
    ParametrosMarcadoRAS p;
    p.entrada = args[0];
    bool conContrasena = false;
    // Reads the entry's stored dialing parameters; a missing entry ends here, as not-found, naming
    // it.
    if (const auto r = red_.LeeParametrosMarcado(p, conContrasena); r != kRasCorrecto)
        return FallaRed(r, args[0]);
    p.numero.clear();
    HandleRAS handle = 0;
    // Marca returns once the call is started; the handle is not kept, so colgar later finds the
    // call through the list of connections.
    if (const auto r = red_.Marca(p, false, handle); r != kRasCorrecto)
        return FallaRed(r, args[0]);
    std::printf("Marcando %s\n", args[0].c_str());
    return 0;
}

// Shared by colgar and cortar; `cortar` picks Corta over Cuelga for each connection.
int Orden::Colgar(const std::vector<std::string> &args, bool cortar)
{
    if (args.size() > 1)
        return MalUso(std::string(cortar ? "cortar" : "colgar") + " lleva como mucho un NOMBRE");
    std::vector<ConexionSimulada> conexiones;
    if (const auto r = red_.LeeConexiones(conexiones); r != kRasCorrecto)
        return FallaRed(r);
    if (!args.empty()) {
        // With a name, only that entry's connections are kept.
        std::erase_if(conexiones, [&](const ConexionSimulada &c) { return c.entrada != args[0]; });
        // Nothing left: the agenda is read only to tell an idle entry from a missing one; if it
        // cannot be read, the entry is reported as missing.
        if (conexiones.empty()) {
            std::vector<EntradaSimulada> entradas;
            red_.LeeAgenda(entradas);
            const bool existe =
                std::any_of(entradas.begin(), entradas.end(), [&](const auto &e) { return e.nombre == args[0]; });
            return Falla(existe ? args[0] + " no tiene ninguna conexión activa" : "no existe la entrada " + args[0]);
        }
    } else if (conexiones.empty()) {
        return Falla("no hay ninguna conexión activa");
    }
    // Each matching connection is ended in turn; the first real failure stops the loop and leaves
    // the rest up.
    for (const auto &c : conexiones) {
        const auto r = cortar ? red_.Corta(c.handle) : red_.Cuelga(c.handle);
        // One that ended meanwhile is already what was asked for.
        if (r != kRasCorrecto && r != kRasHandleNoValido)
            return FallaRed(r);
    }
    return 0;
}

int Orden::Estado(const std::vector<std::string> &args)
{
    if (!args.empty())
        return MalUso("estado no lleva argumentos");
    std::vector<ConexionSimulada> conexiones;
    if (const auto r = red_.LeeConexiones(conexiones); r != kRasCorrecto)
        return FallaRed(r);
    // One instant for every connection, so a manual clock from TELVIMAR_AHORA gives the same
    // output each run.
    const std::int64_t ahora = reloj_.AhoraMs().time_since_epoch().count();
    for (const auto &c : conexiones) {
        const EstadoConexionRAS e = RedSimulada::EstadoEn(c, ahora);
        std::string linea = c.entrada + "\t" + std::to_string(e.estado) + "\t" +
                            TextoEstadoConexion(e.estado, e.nombreDispositivo, e.tipoDispositivo);
        // A nonzero error adds a fourth column with the code and its text.
        if (e.error != 0) {
            std::string texto;
            red_.TextoError(e.error, texto);
            linea += "\tError " + std::to_string(e.error) + ": " + texto;
        }
        std::printf("%s\n", linea.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Everything after the program name; the first element is the order.
    const std::vector<std::string> todos(argv + 1, argv + argc);
    if (todos.empty())
        return MalUso("falta la orden");
    // Help and version are answered before the clock is built, so a malformed TELVIMAR_AHORA does
    // not block them.
    if (todos[0] == "--help" || todos[0] == "-h" || todos[0] == "ayuda") {
        std::fputs(kLineaUso, stdout);
        std::fputs(kUso, stdout);
        return 0;
    }
    if (todos[0] == "--version") {
        std::printf("telvimar-ras %s\n", kVersionTelvimar);
        return 0;
    }
    // Any other leading dash is an unknown option, not an order.
    if (todos[0].starts_with('-'))
        return MalUso("opción desconocida: " + todos[0]);
    std::string error;
    const auto reloj = CreaReloj(error);
    // A malformed TELVIMAR_AHORA counts as bad usage, with exit 2.
    if (!reloj)
        return MalUso(error);
    // The network keeps its data in the default folder and reads time from the chosen clock; both
    // live until main returns, after orden.
    RedSimulada red(RedSimulada::CarpetaPorDefecto(), *reloj);
    Orden orden(red, *reloj);
    const std::string &nombre = todos[0];
    const std::vector<std::string> args(todos.begin() + 1, todos.end());
    if (nombre == "entradas")
        return orden.Entradas(args);
    if (nombre == "nueva")
        return orden.Nueva(args);
    if (nombre == "borrar")
        return orden.Borrar(args);
    if (nombre == "marcar")
        return orden.Marcar(args);
    if (nombre == "colgar")
        return orden.Colgar(args, false);
    if (nombre == "cortar")
        return orden.Colgar(args, true);
    if (nombre == "estado")
        return orden.Estado(args);
    // A name matching none of the orders above.
    return MalUso("orden desconocida: " + nombre);
}
