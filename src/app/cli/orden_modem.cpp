/*
 * Runs the modem order of the command-line tool. It first removes the common options, --puerto and
 * --impulsos. It then checks that the action is marcar or colgar, that the argument count fits the
 * action and that the number can be dialled, and only then picks the serial device. The device
 * comes from --puerto, or otherwise from the port number under the program's General key in the
 * hive. A Marcador built with no dial-up networking then hangs up or dials. After a successful
 * dial it is told to keep dialling, so the call outlives the process.
 */
#include "ordenes.h"

#include "config/claves.h"
#include "control/control_llamadas.h"
#include "line/marcador.h"
#include "line/numero_marcable.h"
#include "platform/portadora.h"
#include "platform/reloj.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace telvimar::cli {

namespace {

// Printed on stdout for help and after each usage error; the shared --registro help is appended at
// the end.
const std::string kUso =
    std::string("Uso: telvimar-cli modem marcar NUMERO [--impulsos] [--puerto DISPOSITIVO] [--registro RUTA]\n"
                "     telvimar-cli modem colgar [--puerto DISPOSITIVO] [--registro RUTA]\n"
                "\n"
                "marcar  reinicia el módem (ATZ) y, dos segundos después, marca el número por tonos\n"
                "        (ATDT) o, con --impulsos, por impulsos (ATDP); el módem queda marcando,\n"
                "        salvo que responda en seis segundos BUSY, NO DIALTONE, NO CARRIER, NO ANSWER\n"
                "        o ERROR. El número lleva cifras, *, #, espacios, + , - ( ) y W, P o T\n"
                "colgar  cuelga (ATH) y reinicia el módem (ATZ)\n"
                "\n"
                "  --puerto DISPOSITIVO  el puerto serie del módem, por ejemplo /dev/ttyACM0; si no,\n"
                "                        el del puerto COM de las opciones del programa\n") +
    std::string(kAyudaOpcionesComunes);

// The port the program's settings name, as the program itself would find it; without a hive,
// the program's default COM2.
std::filesystem::path PuertoDeLasOpciones(const OpcionesComunes &opciones)
{
    std::string error;
    // true: a missing hive file is an error here, so `registro` is null and the code falls through
    // to port 2.
    const auto registro = AbreRegistro(opciones, true, error);
    int puerto = 2;
    Clave raiz = 0;
    if (registro && registro->AbrirClave(HKEY_CURRENT_USER, kRutaRaiz, raiz)) {
        if (const ClaveAbierta general(*registro, raiz, "General"); general) {
            std::string texto;
            // "2" is read when the value is absent; text that stoi cannot read leaves puerto at 2
            // through the swallowed exception.
            registro->LeerValor(general.clave(), "PuertoCOM", texto, "2");
            try {
                puerto = std::stoi(texto);
            } catch (const std::exception &) {
            }
        }
        // Only ports 1 to 4 are accepted; for example "7", "0" or "12abc" (which stoi reads as 12)
        // all fall back to 2.
        if (puerto < 1 || puerto > 4)
            puerto = 2;
        std::filesystem::path dispositivo = DispositivoModem(*registro, raiz, puerto);
        // The root key is closed only after DispositivoModem has used it.
        registro->CerrarClave(raiz);
        return dispositivo;
    }
    // No hive or no root key: puerto is still 2 here, so this is always the device for port 2.
    return DispositivoPuerto(puerto, "");
}

// Prefixes the failure with the device path so the user sees which port failed; returns Falla's
// exit code.
int FallaPuerto(const std::filesystem::path &dispositivo, const std::string &motivo)
{
    return Falla(dispositivo.string() + ": " + motivo);
}

} // namespace

int OrdenModem(Argumentos argumentos)
{
    if (PideAyuda(argumentos)) {
        std::fputs(kUso.c_str(), stdout);
        return kHecho;
    }
    OpcionesComunes opciones;
    std::string error, puerto;
    // Options are removed first, wherever they stand, so what remains is the action and its
    // positional arguments.
    if (!ExtraeOpcionesComunes(argumentos, opciones, error) || !ExtraeOpcion(argumentos, "--puerto", puerto, error))
        return UsoIncorrecto(error, kUso);
    const bool impulsos = ExtraeBandera(argumentos, "--impulsos");
    if (!SinOpcionesDesconocidas(argumentos, error))
        return UsoIncorrecto(error, kUso);
    if (argumentos.empty())
        return UsoIncorrecto("falta la acción: marcar o colgar", kUso);
    const std::string accion = argumentos.front();
    // marcar takes the action plus a number, colgar the action alone; this also indexes the first
    // extra argument below.
    const std::size_t esperados = accion == "marcar" ? 2 : 1;
    if (accion != "marcar" && accion != "colgar")
        return UsoIncorrecto("acción desconocida: " + accion + " (marcar o colgar)", kUso);
    if (accion == "marcar" && argumentos.size() < 2)
        return UsoIncorrecto("falta el número que marcar", kUso);
    // For example "marcar 123 456" has size 3 > 2, so "456" is reported.
    if (argumentos.size() > esperados)
        return UsoIncorrecto("sobra un argumento: " + argumentos[esperados], kUso);
    if (accion == "colgar" && impulsos)
        return UsoIncorrecto("--impulsos solo vale para marcar", kUso);
    // NumeroMarcable fills motivo; the usage text is not repeated for a bad number.
    if (std::string motivo; accion == "marcar" && !NumeroMarcable(argumentos[1], motivo))
        return UsoIncorrecto(motivo, "");

    // Resolved only after every check has passed, so bad usage never opens the hive.
    const std::filesystem::path dispositivo =
        puerto.empty() ? PuertoDeLasOpciones(opciones) : std::filesystem::path(puerto);
    const RelojSistema reloj;
    const Pausa pausa(reloj, [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    // No dial-up networking here: the commands go straight to the port.
    Marcador marcador(dispositivo, nullptr, pausa);
    if (accion == "colgar")
        return marcador.CuelgaModem() ? kHecho : FallaPuerto(dispositivo, marcador.Motivo());
    if (!marcador.MarcaPorModem(argumentos[1], impulsos))
        return FallaPuerto(dispositivo, marcador.Motivo());
    // The call is the user's now, until "modem colgar".
    marcador.DejaMarcando();
    return kHecho;
}

} // namespace telvimar::cli
