/*
 * Maps help context numbers to a page and an anchor, and window names to the context number their
 * F1 opens. kTemas is kept sorted by number, so BuscaTemaAyuda can binary-search it; kVentanas is
 * searched in order by name. Several topics share one page and differ only by anchor, and an empty
 * anchor stands for the page's top.
 */
#include "desktop/ayuda.h"

#include <algorithm>
#include <array>

namespace telvimar {

namespace {

constexpr std::array kTemas{
    TemaAyuda{kAyudaPrincipal, "ventana_principal.html", ""},
    TemaAyuda{kAyudaBarraFlotante, "escritorio.html", "barra-flotante"},
    TemaAyuda{kAyudaMiniIcono, "escritorio.html", "mini-icono"},
    TemaAyuda{kAyudaPropiedades, "conexiones.html", "propiedades"},
    TemaAyuda{kAyudaAsistente, "conexiones.html", "asistente"},
    TemaAyuda{kAyudaOpciones, "opciones.html", ""},
    TemaAyuda{kAyudaProgramas, "opciones.html", "programas"},
    TemaAyuda{kAyudaPrograma, "opciones.html", "programa"},
    TemaAyuda{kAyudaArchivoLlamadas, "archivo_llamadas.html", "visor"},
    TemaAyuda{kAyudaResumen, "archivo_llamadas.html", "resumen"},
    TemaAyuda{kAyudaVistaPreliminar, "archivo_llamadas.html", "imprimir"},
    TemaAyuda{kAyudaFestivos, "tarifas.html", "festivos"},
    TemaAyuda{kAyudaTarifas, "tarifas.html", "editor"},
    TemaAyuda{kAyudaCalendario, "conexiones.html", "calendario"},
    TemaAyuda{kAyudaTramo, "tarifas.html", "tramo"},
    TemaAyuda{kAyudaModulos, "acerca_de.html", "informacion-sistema"},
    TemaAyuda{kAyudaAcercaDe, "acerca_de.html", ""},
    TemaAyuda{kAyudaConsejo, "acerca_de.html", "consejos"},
    TemaAyuda{kAyudaUsoAyuda, "uso_ayuda.html", ""},
    TemaAyuda{kAyudaInstalarATR, "acceso_telefonico.html", "instalar"},
    TemaAyuda{kAyudaLogon, "acceso_telefonico.html", "conectar"},
    TemaAyuda{kAyudaConectando, "acceso_telefonico.html", "progreso"},
    TemaAyuda{kAyudaInfoConexion, "acceso_telefonico.html", "informacion"},
    TemaAyuda{kAyudaEntradaSimulada, "acceso_telefonico.html", "simulada"},
    TemaAyuda{kAyudaMarcador, "linea.html", "marcador"},
    TemaAyuda{kAyudaEstadoLlamada, "linea.html", "estado-llamada"},
    TemaAyuda{kAyudaCodigosLinea, "linea.html", "codigos"},
};
// BuscaTemaAyuda relies on lower_bound, which needs this order. A new topic placed out of its
// number's order fails the build here instead of being silently missed at run time.
static_assert(std::ranges::is_sorted(kTemas, {}, &TemaAyuda::contexto));

struct VentanaConTema {
    std::string_view ventana;
    int contexto;
};

// F1 in each window; the editor's own pages choose between its two topics themselves.
constexpr std::array kVentanas{
    VentanaConTema{"frmPrincipal", kAyudaPrincipal},
    VentanaConTema{"frmBarraFlotante", kAyudaBarraFlotante},
    VentanaConTema{"frmConexion", kAyudaPropiedades},
    VentanaConTema{"frmAsistente", kAyudaAsistente},
    VentanaConTema{"frmOpciones", kAyudaOpciones},
    VentanaConTema{"frmPrograma", kAyudaPrograma},
    VentanaConTema{"frmLog", kAyudaArchivoLlamadas},
    VentanaConTema{"frmResumen", kAyudaResumen},
    VentanaConTema{"frmPPreliminar", kAyudaVistaPreliminar},
    VentanaConTema{"frmTarifas", kAyudaTarifas},
    VentanaConTema{"frmCal", kAyudaCalendario},
    VentanaConTema{"frmTramo", kAyudaTramo},
    VentanaConTema{"frmInfoSys", kAyudaModulos},
    VentanaConTema{"frmAcercaDe", kAyudaAcercaDe},
    VentanaConTema{"frmTip", kAyudaConsejo},
    VentanaConTema{"frmAyuda", kAyudaUsoAyuda},
    VentanaConTema{"frmLogon", kAyudaLogon},
    VentanaConTema{"frmConectando", kAyudaConectando},
    VentanaConTema{"frmInfoConexion", kAyudaInfoConexion},
    VentanaConTema{"frmEntradaSimulada", kAyudaEntradaSimulada},
    VentanaConTema{"frmMarcadorTelefono", kAyudaMarcador},
    VentanaConTema{"frmEstadoLlamada", kAyudaEstadoLlamada},
    VentanaConTema{"frmMultiServicio", kAyudaCodigosLinea},
};

} // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const TemaAyuda> TemasAyuda() { return kTemas; }

std::optional<TemaAyuda> BuscaTemaAyuda(int contexto)
{
    // lower_bound finds the first topic whose number is not below `contexto`. A number that falls
    // between two entries lands on the larger one, and the equality test then returns none.
    const auto tema = std::ranges::lower_bound(kTemas, contexto, {}, &TemaAyuda::contexto);
    if (tema == kTemas.end() || tema->contexto != contexto)
        return std::nullopt;
    return *tema;
}

int TemaDeVentana(std::string_view ventana)
{
    // Names must match exactly. Topics such as kAyudaProgramas or kAyudaFestivos have no window
    // here and are reached only by their number through BuscaTemaAyuda.
    const auto encontrada = std::ranges::find(kVentanas, ventana, &VentanaConTema::ventana);
    return encontrada == kVentanas.end() ? 0 : encontrada->contexto;
}

} // namespace telvimar
