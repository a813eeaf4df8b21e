#pragma once

#include "desktop/pantalla.h"

#include <string>
#include <string_view>
#include <vector>

namespace telvimar {

struct Configuracion;
struct PosicionTwips;

// A panel of the floating bar's status bar. Sizes in pixels.
struct PanelBarra {
    std::string_view Clave;    // "SigPaso", "Pasos", "Coste", "Tarifa", "Conexion", "Bola"
    int AnchoMinimo;
    bool CreceConTexto;        // otherwise the width is fixed
    bool Centrado;             // otherwise right-aligned
    std::string_view Consejo;  // the tooltip; "Bola" has none
    std::string_view Muestra;  // the widest text a fixed panel shows
};

// The panels the bar is made with: those the Muestra settings ask for, in a fixed order, and
// "Bola" (the traffic light) always, last.
std::vector<PanelBarra> PanelesBarra(const Configuracion &configuracion);

// The width a panel takes for a content (text or picture) of `anchoContenido` pixels, never
// below its own minimum. A fixed panel is measured once by its widest text, the others by the
// text they show.
int AnchoPanel(const PanelBarra &panel, int anchoContenido);

// The text a tariff or connection panel starts with: the name after four spaces.
std::string TextoInicialPanel(std::string_view nombre);

// The bar's clock, in pixels.
inline constexpr int kAnchoRelojBarra = 73;
inline constexpr int kAltoRelojBarra = 21;
// The bar's border, on each side.
inline constexpr int kBordeBarra = 3;

// The place of the bar's parts and its size, in pixels: the clock in the top left corner, the
// status bar to its right, centred on it.
struct GeometriaBarra {
    int Ancho = 0;
    int Alto = 0;
    int IzquierdaReloj = 0;
    int ArribaReloj = 0;
    int IzquierdaEstado = 0;
    int ArribaEstado = 0;
};
GeometriaBarra ColocaBarra(int anchoReloj, int altoReloj, int anchoEstado, int altoEstado);

// The bar's place on the desktop as PosicionBarra keeps it (twips) and in pixels.
PuntoPantalla PosicionEnPixeles(const PosicionTwips &posicion);
void GuardaPosicion(PosicionTwips &posicion, PuntoPantalla punto);

// Closing the bar brings the main window back, unless only the notification icon is to remain:
// the icon is shown and the window was not asked to come back.
bool RestauraVentanaAlCerrarBarra(bool conMiniIcono, bool restauraNormal);

// The caption of the "Conectar" item of the bar's and the icon's menus: the start button's
// caption, a space and the current connection's name.
std::string CaptionConectarMenu(std::string_view captionInicio, std::string_view conexion);

} // namespace telvimar
