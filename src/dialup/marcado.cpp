/*
 * Shows dial-up failures to the user through Dialogos, and steps the dialing icon of the progress
 * window.
 */
#include "dialup/marcado.h"

#include "util/textos.h"

namespace telvimar {

namespace {

constexpr int kTextoModemNoResponde = 904;
constexpr int kTextoNoEsPosibleConectar = 905;
constexpr int kTextoAccesoTelefonico = 906;

} // namespace

bool MuestraErrorRAS(Dialogos &dialogos, RASEngine &motor, FalloRAS fallo)
{
    RASError &error = motor.RASError();
    // The subtraction is done in signed 64 bits, so a number below kBaseErroresObjeto gives a
    // negative n that falls outside every window instead of wrapping.
    const std::int64_t n = static_cast<std::int64_t>(fallo.numero) - kBaseErroresObjeto;
    Mensaje m;
    m.icono = Icono::Error;
    const bool delServicio = (n >= 600 && n <= 750) || n == kRasNoSoportado;
    if (delServicio || n == kRasHandleNoValido) {
        m.texto = error.Description();
        if (n == kRasHandleNoValido)
            m.texto += "\nEste error se produce frecuentemente como consecuencia de una Conexion no valida"
                       "\nActualice las Conexiones y pruebe de nuevo si es necesario";
        // The title takes the error record's number, not fallo.numero.
        m.titulo = "Error: " + std::to_string(error.ErrorNumber());
        dialogos.Muestra(m);
        // After the message is shown, both the record and the engine's pending failure are
        // emptied; the true result reports exactly this.
        error.Clear();
        motor.LimpiaErrorPendiente();
        return true;
    }
    m.texto = fallo.descripcion;
    m.titulo = "Error: " + std::to_string(fallo.numero);
    dialogos.Muestra(m);
    return false;
}

void InformaFalloMarcado(Dialogos &dialogos, const RASError &error, std::uint32_t codigo)
{
    Mensaje m;
    m.icono = Icono::Aviso;
    m.titulo = CargaTexto(kTextoAccesoTelefonico);
    // Text 904 gets a line break for |1. Text 905 takes the title for |1, a line break for |2, a
    // blank line for |3, the code for |4 and the service's text for the record's number for |5.
    if (codigo == kRasModemNoResponde)
        m.texto = TextoRecurso(kTextoModemNoResponde, {{"|1", "\n"}});
    else
        m.texto = TextoRecurso(kTextoNoEsPosibleConectar, {{"|1", m.titulo},
                                                           {"|2", "\n"},
                                                           {"|3", "\n\n"},
                                                           {"|4", codigo},
                                                           {"|5", error.fcnRASErrorString()}});
    dialogos.Muestra(m);
}

int AnimacionMarcado::Siguiente()
{
    const int icono = kIconoMarcando + fotograma_;
    // Trace from a fresh object: frames 0, 1, 2 give icons 51, 52, 53. Frame 3 exceeds 2, so paso_
    // becomes -2 and each later call steps back by one. At -1 both fields reset to 0, so icon 51
    // appears twice before the climb starts again.
    fotograma_ += paso_ + 1;
    if (fotograma_ > 2) {
        paso_ = -2;
    } else if (fotograma_ < 0) {
        fotograma_ = 0;
        paso_ = 0;
    }
    return icono;
}

} // namespace telvimar
