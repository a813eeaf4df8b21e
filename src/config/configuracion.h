#pragma once

#include <cstdint>
#include <string>

namespace telvimar {

struct Entorno;

// Placement in twips (15 per pixel).
struct PosicionTwips {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const PosicionTwips &) const = default;
};

// Sizes kept in twips (settings, the windows' designs) convert at 15 twips per pixel.
inline constexpr int kTwipsPorPixel = 15;
constexpr int Pixeles(int twips) { return twips / kTwipsPorPixel; }
constexpr int Twips(int pixeles) { return pixeles * kTwipsPorPixel; }

// The smallest the main window may be, in twips.
inline constexpr std::int32_t kAnchoMinimoVentana = 4020;
inline constexpr std::int32_t kAltoMinimoVentana = 3300;

// The screen the program runs on, in pixels; the window layer measures it.
struct TamanoPantalla {
    int Ancho = 1024;
    int Alto = 768;
};

// Modes of call detection, the values of Configuracion::Modo.
inline constexpr std::uint8_t ModoManual = 0;
inline constexpr std::uint8_t ModoATR = 1;  // dial-up networking
inline constexpr std::uint8_t ModoBBS = 2;  // the modem's carrier

// Every setting of the program, each field named as its value in the hive.
// Filled once at start-up; changed in memory while the program runs; written at exit.
struct Configuracion {
    // General
    std::string Dir;
    std::string Editor;
    std::string HelpDir;
    bool AyudaEnNavegador = false;         // help pages in the desktop's browser, not the help window
    std::string LogsDir;
    bool GuardarConfiguracionAlSalir = false;
    std::uint8_t PuertoCOM = 0;
    std::uint8_t Modo = 0;                 // 0 manual, 1 dial-up networking, 2 BBS
    std::string SonidoInicio;              // "active;file"
    std::string SonidoFin;
    std::string SonidoAvisoLeve;
    std::int16_t AvisarDespuesDeModo = 0;  // 0 off, 1 sound, 2 disconnect
    std::int32_t AvisarDespuesDeMs = 0;
    std::string SonidoDespuesDe;
    bool ConfirmarDesconectar = false;
    bool ActLogsCadaPaso = false;
    std::int16_t MarcarPor = 0;            // 0 tones, 1 pulses
    bool PrimeraVez = false;

    // Inicio
    std::uint8_t WinEstadoInicial = 0;     // 0 normal, 1 minimised, 3 tray icon only
    bool MostraTip = false;
    bool MostrarSplash = false;

    // Pantalla
    std::uint8_t AlConectar = 0;           // 0 normal, 1 minimised, 3 left as it is
    PosicionTwips PosicionVentana;
    PosicionTwips PosicionBarra;           // Left and Top only
    bool SiempreVisible = false;
    bool SiempreVisibleBarraFlotante = false;
    bool VerBarraEstado = false;
    bool VerBarraHerramientas = false;
    bool VerConexiones = false;
    bool VerInformacionAlMinimizar = false;
    std::string CustomColors;
    bool ColoresRelojSegunTarifa = false;
    std::int32_t BackColorReloj = 0;
    std::int32_t ForeColorReloj = 0;
    bool BarraFlotanteAlMinimizar = false;
    bool BarraCerrarAlDesconectar = false;
    bool MuestraConexion = false;
    bool MuestraTarifa = false;
    bool MuestraSigPaso = false;
    bool MuestraPasos = false;
    bool MuestraCoste = false;
    bool MuestraTiempo = false;
    bool OcultaConectado = false;
    std::int16_t ListView = 0;             // 0 large icons, 1 small icons, 2 list, 3 details
    std::int16_t ActualizaLC = 0;          // seconds between refreshes of the connection list

    // Tarifas
    std::string DiasFestivos;
    float IVA = 0;
    float PrecioPaso = 0;
    bool AñadirIVA = false;
    std::int16_t TiempoNegociacion = 0;
    std::int16_t TiempoDescartar = 0;
    bool ConTiempoDescartar = false;

    // Conexiones
    std::int16_t LlamadaEnEsperaIniVal = 0;  // 0 dial the code, 1 never, 2 ask first
    std::int16_t LlamadaEnEsperaFinVal = 0;
    std::string LlamadaEnEsperaIni;
    std::string LlamadaEnEsperaFin;
    std::int16_t ContestadorIniVal = 0;
    std::int16_t ContestadorFinVal = 0;
    std::string ContestadorIni;
    std::string ContestadorFin;
    std::string ConexionUltima;
    bool GuardarContraseñas = false;

    // Derived, never stored.
    char SeparadorDecimal = ',';
    std::string MascaraDecimales = ".00";
    float FactorIVA = 1;
    std::int32_t PuertoMSR = 0;

    bool operator==(const Configuracion &) const = default;
};

// Opens the program's root key and fills the settings from the hive. False when there is no
// root key (text 5002 shown).
bool LeerOpciones(Entorno &ctx, const TamanoPantalla &pantalla);
// Writes every setting to its existing key; keys that cannot be opened are skipped.
void EscribirOpciones(Entorno &ctx);
// Writes only GuardarConfiguracionAlSalir = "0".
void GuardarPreferenciaSalir(Entorno &ctx);
void LeerSeparadorDecimal(Entorno &ctx);
// Sets PuertoMSR from the port; a port outside 1..4 becomes 1.
void FijaPuertoCOM(Configuracion &configuracion, int puerto);
// 1 + IVA/100 when the tax is added, else 1.
float CalculaFactorIVA(const Configuracion &configuracion);

// The prices and taxes the program can meter with: from 0 up to, not including, these. A step
// price (before tax) of 10,000 or a tax of 1,000 % would turn a call into sums no money column
// holds; a negative one would make calls pay the user.
inline constexpr double kPrecioPasoLimite = 10000;
inline constexpr double kIVALimite = 1000;
bool PrecioPasoValido(double precio);
bool IVAValido(double iva);

} // namespace telvimar
