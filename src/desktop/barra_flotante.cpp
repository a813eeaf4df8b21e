/*
 * Builds the floating bar's layout from the configuration. PanelesBarra picks the status panels to
 * show, and AnchoPanel sizes each one. ColocaBarra places the clock and the status bar inside the
 * border. The remaining functions convert the bar's stored position between twips and pixels,
 * decide whether closing the bar brings back the main window, and build the caption of the
 * "Conectar" menu item. The functions share no state.
 */
#include "desktop/barra_flotante.h"

#include "config/configuracion.h"

#include <algorithm>

namespace telvimar {

namespace {

// A panel's frame and the room around its text, both sides together.
constexpr int kMargenPanel = 8;

} // namespace

std::vector<PanelBarra> PanelesBarra(const Configuracion &c)
{
    // Pairs a panel with the setting that switches it on, held as a pointer to a bool member of
    // Configuracion.
    struct Fila {
        bool Configuracion::*muestra;  // null: always
        PanelBarra panel;
    };
    // The rows' order is the order of the panels on the bar.
    static const Fila kFilas[] = {
        {&Configuracion::MuestraSigPaso, {"SigPaso", Pixeles(530), false, false, "Tiempo para Siguiente Paso", "00:00"}},
        {&Configuracion::MuestraPasos, {"Pasos", Pixeles(500), false, false, "Pasos", " 0000"}},
        {&Configuracion::MuestraCoste, {"Coste", Pixeles(850), false, false, "Importe", "0.000,00"}},
        {&Configuracion::MuestraTarifa, {"Tarifa", Pixeles(500), true, true, "Tarifa", ""}},
        {&Configuracion::MuestraConexion, {"Conexion", Pixeles(500), true, true, "Conexión", ""}},
        {nullptr, {"Bola", Pixeles(315), true, true, "", ""}},
    };
    std::vector<PanelBarra> paneles;
    for (const Fila &fila : kFilas)
        if (!fila.muestra || c.*fila.muestra)
            paneles.push_back(fila.panel);
    return paneles;
}

int AnchoPanel(const PanelBarra &panel, int anchoContenido)
{
    // For example, 40 pixels of content need 48 with the frame; the larger of that and the panel's
    // minimum is returned.
    return std::max(panel.AnchoMinimo, anchoContenido + kMargenPanel);
}

std::string TextoInicialPanel(std::string_view nombre) { return "    " + std::string(nombre); }

GeometriaBarra ColocaBarra(int anchoReloj, int altoReloj, int anchoEstado, int altoEstado)
{
    GeometriaBarra g;
    // The border takes what the window adds to its parts but for the two pixels between them.
    g.Ancho = anchoEstado + anchoReloj + Pixeles(120);
    g.Alto = altoReloj + Pixeles(90);
    // The clock sits just inside the border, at (3, 3).
    g.IzquierdaReloj = kBordeBarra;
    g.ArribaReloj = kBordeBarra;
    // The status bar starts a gap of Pixeles(30) after the clock's right edge.
    g.IzquierdaEstado = kBordeBarra + anchoReloj + Pixeles(30);
    // Centred on the clock, one pixel higher; never over the border.
    g.ArribaEstado = std::max(kBordeBarra, kBordeBarra + (altoReloj - altoEstado) / 2 - Pixeles(15));
    return g;
}

PuntoPantalla PosicionEnPixeles(const PosicionTwips &posicion)
{
    return {Pixeles(posicion.Left), Pixeles(posicion.Top)};
}

void GuardaPosicion(PosicionTwips &posicion, PuntoPantalla punto)
{
    posicion.Left = Twips(punto.X);
    posicion.Top = Twips(punto.Y);
}

// Returns false only when the icon is shown and no restore was asked for; every other case is
// true.
bool RestauraVentanaAlCerrarBarra(bool conMiniIcono, bool restauraNormal) { return !conMiniIcono || restauraNormal; }

std::string CaptionConectarMenu(std::string_view captionInicio, std::string_view conexion)
{
    std::string caption(captionInicio);
    caption += ' ';
    caption += conexion;
    return caption;
}

} // namespace telvimar
