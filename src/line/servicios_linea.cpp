/*
 * Dials the code that the settings give for each of the two line services in turn, before or after
 * a connection, and asks first when the setting says so. Each dial is shown in the waiting window,
 * which closes once the line is hung up. Before a connection the code is followed by two pauses of
 * kMsPausaCodigo, one after the dial and one after hanging up; after a connection one pause comes
 * before the dial and one after it.
 */
#include "line/servicios_linea.h"

#include "util/textos.h"

namespace telvimar {

namespace {

constexpr int kTextoDesactivar = 1701;
constexpr int kTextoActivar = 1702;
constexpr int kTextoLlamadaEnEspera = 1703;
constexpr int kTextoContestador = 1704;
constexpr int kTextoMarcando = 1705;
constexpr int kTextoConfirmacion = 1706;
constexpr int kTextoDesactivando = 1707;
constexpr int kTextoActivando = 1708;
constexpr int kTextoPuntos = 1709;
constexpr int kTextoInterrogacion = 1710;

constexpr int kMarcarSinPreguntar = 0;
constexpr int kPreguntarAntes = 2;

struct Servicio {
    int eleccion;
    // A reference into the Configuracion given to ServiciosLinea, so a Servicio must not outlive
    // that call.
    const std::string &codigo;
    int nombre;
};

bool QuiereMarcar(const Servicio &s, bool antes, Dialogos &dialogos)
{
    if (s.eleccion == kMarcarSinPreguntar)
        return true;
    // Any setting other than 0 and 2 skips the service without asking.
    if (s.eleccion != kPreguntarAntes)
        return false;
    Mensaje m;
    m.texto = CargaTexto(antes ? kTextoDesactivar : kTextoActivar) + CargaTexto(s.nombre) +
              CargaTexto(kTextoMarcando) + s.codigo + CargaTexto(kTextoInterrogacion);
    m.titulo = CargaTexto(kTextoConfirmacion);
    m.icono = Icono::Pregunta;
    m.botones = Botones::SiNo;
    // Only a yes dials; any other button skips the service.
    return dialogos.Muestra(m) == Boton::Si;
}

} // namespace

void ServiciosLinea(bool antes, const Configuracion &cfg, Dialogos &dialogos, VentanaEspera &ventana,
                    Marcador &marcador, const Pausa &pausa)
{
    const Servicio servicios[] = {
        {antes ? cfg.LlamadaEnEsperaIniVal : cfg.LlamadaEnEsperaFinVal,
         antes ? cfg.LlamadaEnEsperaIni : cfg.LlamadaEnEsperaFin, kTextoLlamadaEnEspera},
        {antes ? cfg.ContestadorIniVal : cfg.ContestadorFinVal, antes ? cfg.ContestadorIni : cfg.ContestadorFin,
         kTextoContestador},
    };
    for (const Servicio &s : servicios) {
        if (!QuiereMarcar(s, antes, dialogos))
            continue;
        ventana.MuestraEspera(CargaTexto(antes ? kTextoDesactivando : kTextoActivando) + CargaTexto(s.nombre) +
                              CargaTexto(kTextoPuntos));
        // After a connection the line must first be free of it.
        if (!antes)
            pausa.Espera(kMsPausaCodigo);
        // A code cannot be dialed by pulses. Its own pause follows, whatever the modem says.
        marcador.Marca(s.codigo, false, 0);
        pausa.Espera(kMsPausaCodigo);
        marcador.Cuelga();
        if (antes)
            pausa.Espera(kMsPausaCodigo);
        ventana.CierraEspera();
    }
}

} // namespace telvimar
