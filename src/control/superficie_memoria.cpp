/*
 * Implements the recorder window. Each setter stores its value in the public field that the
 * matching getter reads back, then passes one line describing the effect to Anota, which keeps it
 * in `sucesos` only while `grabando` is on. A test can switch recording on, drive the engine, and
 * then read the effects in the order they happened, either all of them or only those with one
 * prefix through Sucesos. Panels are kept by their 1-based number in a five-slot array, and cells
 * in a map keyed by row and column.
 */
#include "control/superficie_memoria.h"

#include <algorithm>

namespace telvimar {

namespace {

// The row's name as it appears in the log lines. The empty string after the switch is reached only
// for a value outside the three enumerators.
const char *NombreFila(SuperficiePrincipal::Fila fila)
{
    switch (fila) {
    case SuperficiePrincipal::Fila::Conexion: return "Conexion";
    case SuperficiePrincipal::Fila::Periodo: return "Periodo";
    case SuperficiePrincipal::Fila::Hoy: return "Hoy";
    }
    return "";
}

// Gives the text for a boolean in log lines, so HabilitaInicio(true) logs "InicioHabilitado si".
std::string Marca(bool valor)
{
    return valor ? "si" : "no";
}

} // namespace

// Effects that happen before `grabando` is switched on leave no line, although the setters still
// update their fields. A test that starts recording midway therefore sees only what follows.
void SuperficieMemoria::Anota(std::string suceso)
{
    if (grabando)
        sucesos.push_back(std::move(suceso));
}

// Keeps the log's order. An empty prefix returns every line, since every string starts with an
// empty view.
std::vector<std::string> SuperficieMemoria::Sucesos(std::string_view prefijo) const
{
    std::vector<std::string> encontrados;
    std::copy_if(sucesos.begin(), sucesos.end(), std::back_inserter(encontrados),
                 [&](const std::string &s) { return s.starts_with(prefijo); });
    return encontrados;
}

void SuperficieMemoria::PonTextoReloj(const std::string &texto)
{
    textoReloj = texto;
    Anota("Reloj " + texto);
}

void SuperficieMemoria::PonColoresReloj(std::uint32_t fondo, std::uint32_t digitos)
{
    fondoReloj = fondo;
    digitosReloj = digitos;
    Anota("Colores " + std::to_string(fondo) + " " + std::to_string(digitos));
}

void SuperficieMemoria::PonCaptionInicio(const std::string &texto)
{
    captionInicio = texto;
    Anota("Inicio " + texto);
}

void SuperficieMemoria::HabilitaInicio(bool habilitado)
{
    inicioHabilitado = habilitado;
    Anota("InicioHabilitado " + Marca(habilitado));
}

void SuperficieMemoria::PonCaptionConectar(const std::string &texto)
{
    captionConectar = texto;
    Anota("Conectar " + texto);
}

void SuperficieMemoria::PonPanel(Panel panel, const std::string &texto)
{
    // Panels are numbered from 1, so Pasos (2) goes to element 1. at() throws std::out_of_range
    // for a number outside 1 to 5 instead of writing past the array.
    paneles.at(panel - 1) = texto;
    Anota("Panel " + std::to_string(panel) + " = " + texto);
}

std::string SuperficieMemoria::TextoPanel(Panel panel) const
{
    return paneles.at(panel - 1);
}

void SuperficieMemoria::PonSemaforo(int estado)
{
    semaforo = estado;
    Anota("Semaforo " + std::to_string(estado));
}

void SuperficieMemoria::ActualizaListaConexiones(const FilasConexiones &nuevas, const std::string &conexionActual)
{
    filas = nuevas;
    // The selection is set only when none exists, so later rebuilds keep the chosen row. On the
    // first rebuild, an empty `conexionActual` selects "Periodo Actual".
    if (seleccionado.empty())
        seleccionado = conexionActual.empty() ? "Periodo Actual" : conexionActual;
    // The count covers only the user's connections, not the two totals rows.
    Anota("Lista " + std::to_string(filas.conexiones.size()));
}

void SuperficieMemoria::SeleccionaItem(const std::string &nombre)
{
    seleccionado = nombre;
    Anota("Selecciona " + nombre);
}

void SuperficieMemoria::EnfocaLista()
{
    Anota("EnfocaLista");
}

void SuperficieMemoria::PonCelda(Fila fila, Columna columna, const std::string &texto)
{
    // A later write to the same row and column replaces the earlier text, so Celda returns the
    // last one put.
    celdas[{fila, columna}] = texto;
    // Columns are logged by number, so putting a time in the Hoy row logs "Celda Hoy 2 = "
    // followed by the text.
    Anota(std::string("Celda ") + NombreFila(fila) + " " + std::to_string(columna) + " = " + texto);
}

std::string SuperficieMemoria::Celda(Fila fila, Columna columna) const
{
    // find is used instead of operator[] so that a const read adds no entry. A cell never put
    // reads as an empty string.
    const auto it = celdas.find({fila, columna});
    return it == celdas.end() ? std::string() : it->second;
}

void SuperficieMemoria::PonRelojEnMarcha(bool enMarcha)
{
    relojEnMarcha = enMarcha;
    Anota("RelojEnMarcha " + Marca(enMarcha));
}

void SuperficieMemoria::PonControlHabilitado(bool habilitado)
{
    controlHabilitado = habilitado;
    Anota("ControlHabilitado " + Marca(habilitado));
}

void SuperficieMemoria::HabilitaMenusConfiguracion(bool habilitados)
{
    menusConfiguracion = habilitados;
    Anota("MenusConfiguracion " + Marca(habilitados));
}

void SuperficieMemoria::PulsaModo(int modo)
{
    modoPulsado = modo;
    Anota("PulsaModo " + std::to_string(modo));
}

void SuperficieMemoria::HabilitaModo(int modo, bool habilitado)
{
    // Only modes 0 to 2 have a slot. Any other number is still logged but changes nothing.
    if (modo >= 0 && modo <= 2)
        modoHabilitado[modo] = habilitado;
    Anota("HabilitaModo " + std::to_string(modo) + " " + Marca(habilitado));
}

void SuperficieMemoria::HabilitaConexiones(bool habilitado)
{
    conexionesHabilitadas = habilitado;
    Anota("Conexiones " + Marca(habilitado));
}

void SuperficieMemoria::PonTituloMinimizado(const std::string &titulo)
{
    tituloMinimizado = titulo;
    Anota("Titulo " + titulo);
}

void SuperficieMemoria::PonAvisoServicio(const std::string &texto)
{
    avisoServicio = texto;
    Anota("AvisoServicio " + texto);
}

void SuperficieMemoria::PonCursorEspera(bool espera)
{
    cursorEspera = espera;
    Anota("CursorEspera " + Marca(espera));
}

void SuperficieMemoria::ProcesaMensajesPendientes()
{
    Anota("ProcesaMensajes");
}

void SuperficieMemoria::CambiaWinEstadoAlConectar()
{
    Anota("AlConectar");
}

void SuperficieMemoria::PonPanelBarra(std::string_view clave, const std::string &texto)
{
    // The key arrives as a string_view and is stored as a std::string. A second write to the same
    // key replaces its text.
    panelesBarra.insert_or_assign(std::string(clave), texto);
    Anota("Barra " + std::string(clave) + " = " + texto);
}

void SuperficieMemoria::AjustaBarraFlotante()
{
    Anota("AjustaBarra");
}

void SuperficieMemoria::CierraBarraFlotante()
{
    // From here on, BarraFlotanteVisible reports the bar hidden. AjustaBarraFlotante, by contrast,
    // only logs.
    barraFlotante = false;
    Anota("CierraBarra");
}

} // namespace telvimar
