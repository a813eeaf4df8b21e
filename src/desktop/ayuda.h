#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace telvimar {

struct Configuracion;
struct Contexto;

// Help topics by context number. Every "Ayuda" button and F1 names one of these; the help
// window turns it into a page and an anchor of the help pages.
inline constexpr int kAyudaPrincipal = 10000;
inline constexpr int kAyudaBarraFlotante = 12000;
inline constexpr int kAyudaMiniIcono = 13000;
inline constexpr int kAyudaPropiedades = 21000;
inline constexpr int kAyudaAsistente = 22000;
inline constexpr int kAyudaOpciones = 23000;
inline constexpr int kAyudaProgramas = 25000;
inline constexpr int kAyudaPrograma = 25005;
inline constexpr int kAyudaArchivoLlamadas = 26000;
inline constexpr int kAyudaResumen = 26010;
inline constexpr int kAyudaVistaPreliminar = 27000;
inline constexpr int kAyudaFestivos = 28005;
inline constexpr int kAyudaTarifas = 28006;
inline constexpr int kAyudaCalendario = 28010;
inline constexpr int kAyudaTramo = 30000;
inline constexpr int kAyudaModulos = 40000;
inline constexpr int kAyudaAcercaDe = 41000;
inline constexpr int kAyudaConsejo = 42000;
inline constexpr int kAyudaUsoAyuda = 43000;
inline constexpr int kAyudaInstalarATR = 50005;
inline constexpr int kAyudaLogon = 50010;
inline constexpr int kAyudaConectando = 50020;
inline constexpr int kAyudaInfoConexion = 50030;
inline constexpr int kAyudaEntradaSimulada = 50040;
inline constexpr int kAyudaMarcador = 51000;
inline constexpr int kAyudaEstadoLlamada = 51010;
inline constexpr int kAyudaCodigosLinea = 52000;

// Where a topic is: a page of the help and an anchor in it (empty for the page's top).
struct TemaAyuda {
    int contexto;
    std::string_view pagina;
    std::string_view ancla;
};

// Every topic the program names, in number order.
std::span<const TemaAyuda> TemasAyuda();
std::optional<TemaAyuda> BuscaTemaAyuda(int contexto);

// The topic of a window's F1, by the window's name (frmPrincipal, frmOpciones, ...); 0 when the
// window has none of its own and F1 opens the contents.
int TemaDeVentana(std::string_view ventana);

// The contents page every help folder starts from.
inline constexpr std::string_view kPaginaIndiceAyuda = "indice.html";
inline constexpr std::string_view kPaginaUsoAyuda = "uso_ayuda.html";

// Where the help pages come from. HelpDir holding the contents page replaces the pages built
// into the program; the default folder (the program's data folder) or an empty one means the
// built-in pages; any other folder without the contents page leaves the help missing.
struct OrigenAyuda {
    enum class Tipo { Incorporada, Carpeta, Falta } tipo = Tipo::Incorporada;
    std::string carpeta;  // for Carpeta and Falta: the folder, ending in "/"
    // The contents page looked for: what the missing-help message names.
    std::string Fichero() const { return carpeta + std::string(kPaginaIndiceAyuda); }
};
OrigenAyuda OrigenDeAyuda(const Configuracion &configuracion);

// Start-up's check: tells the user once, with text 5014, when the folder chosen for the help
// holds no help.
void CompruebaFicheroAyuda(Contexto &ctx);

} // namespace telvimar
