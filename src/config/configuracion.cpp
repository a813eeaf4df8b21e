/*
 * Reads every setting from the hive into ctx.Configuracion and writes them back, one key at a
 * time. ValoresClave holds one key open for its life and converts each stored text into a field on
 * reading, and each field into text on writing. LeerOpciones must run first: it opens the root key
 * into ctx.ClaveRaiz, under which every ValoresClave opens its key. It then reads the separator,
 * General, Inicio, Pantalla, Tarifas and the line services in that order, deriving the port
 * address and the tax factor on the way. EscribirOpciones writes the same keys and value names
 * back.
 */
#include "config/configuracion.h"

#include "config/claves.h"
#include "config/entorno.h"
#include "config/valores.h"
#include "platform/carpetas.h"
#include "platform/editor.h"
#include "platform/usuario.h"
#include "util/cadenas.h"
#include "util/formato.h"
#include "util/textos.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace telvimar {

namespace {

// Folders are kept with their final "/": the call-file folder is this plus "Logs/".
std::string DirPorDefecto() { return (CarpetaDatos() / "").string(); }

// The values of one key of the settings. Reading a key that cannot be opened gives every value
// its default, and a text that does not convert leaves the field as it was. Writing skips a key
// that cannot be opened and ignores a failed write: the next start reads what is there.
class ValoresClave {
public:
    // Opens, and never creates, the key `nombre` under ctx.ClaveRaiz; it stays open for the
    // object's life, so every read or write below works on one key from one open.
    ValoresClave(Entorno &ctx, std::string_view nombre) : ctx_(ctx), clave_(ctx.Registro, ctx.ClaveRaiz, nombre) {}

    // Every typed Lee goes through this: the stored text of the value, or `defecto` as LeerValor
    // supplies it, so a default passes through the same conversion as a stored text.
    std::string Texto(std::string_view nombre, std::string_view defecto)
    {
        std::string texto;
        ctx_.Registro.LeerValor(clave_.clave(), nombre, texto, defecto);
        return texto;
    }
    void Lee(std::string_view nombre, std::string &campo, std::string_view defecto) { campo = Texto(nombre, defecto); }
    template <std::integral T>
    void Lee(std::string_view nombre, T &campo, std::string_view defecto)
    {
        LeeEntero(Texto(nombre, defecto), campo);
    }
    // The default is turned into flag text first, so a missing value and a stored one both go
    // through LeeFlag.
    void Lee(std::string_view nombre, bool &campo, bool defecto) { LeeFlag(Texto(nombre, TextoFlag(defecto)), campo); }
    // A real a locale wrote (LeeRealAlmacenado), 0 when there is none; the default when it does
    // not fit or `valido` refuses it.
    void Lee(std::string_view nombre, float &campo, float defecto, bool (*valido)(double))
    {
        const std::optional<double> leido =
            LeeRealAlmacenado(Texto(nombre, TextoReal(defecto, ctx_.Regional)), ctx_.Regional);
        // A stored double beyond float's range cannot become a float, so it takes the default:
        // 1e39 against a float maximum of about 3.4e38, for example. A NaN also fails here, since
        // every comparison with it is false.
        campo = leido && std::abs(*leido) <= std::numeric_limits<float>::max() && valido(*leido)
                    ? static_cast<float>(*leido)
                    : defecto;
    }

    void Escribe(std::string_view nombre, std::string_view texto)
    {
        if (clave_)
            ctx_.Registro.EscribirTexto(clave_.clave(), nombre, texto);
    }
    // std::to_string promotes the 8-bit fields to int, so a PuertoCOM of 2 is written as the digit
    // "2" and not as a character.
    template <std::integral T>
    void Escribe(std::string_view nombre, T numero)
    {
        Escribe(nombre, std::to_string(numero));
    }
    void Escribe(std::string_view nombre, bool flag) { Escribe(nombre, TextoFlag(flag)); }
    // Without this overload a string literal would pick the bool overload, because pointer to bool
    // is a standard conversion and beats the user-defined one to string_view.
    // GuardarPreferenciaSalir's "0" relies on being written as text.
    void Escribe(std::string_view nombre, const char *texto) { Escribe(nombre, std::string_view(texto)); }
    void Escribe(std::string_view nombre, const std::string &texto) { Escribe(nombre, std::string_view(texto)); }
    // Written in the user's locale through TextoReal, the form Lee reads back with
    // LeeRealAlmacenado.
    void Escribe(std::string_view nombre, float real) { Escribe(nombre, TextoReal(real, ctx_.Regional)); }

private:
    Entorno &ctx_;
    ClaveAbierta clave_;
};

// Dir and HelpDir default to the data folder with its final "/", LogsDir to its Logs/ subfolder.
// The port and mode defaults are texts that go through the same integer conversion as stored
// values.
void LeeGeneral(Entorno &ctx)
{
    Configuracion &c = ctx.Configuracion;
    ValoresClave k(ctx, "General");
    const std::string dir = DirPorDefecto();
    k.Lee("Dir", c.Dir, dir);
    k.Lee("Editor", c.Editor, kAbridorEscritorio);
    k.Lee("HelpDir", c.HelpDir, dir);
    k.Lee("AyudaEnNavegador", c.AyudaEnNavegador, false);
    k.Lee("LogsDir", c.LogsDir, dir + "Logs/");
    k.Lee("GuardarConfiguracionAlSalir", c.GuardarConfiguracionAlSalir, true);
    k.Lee("PuertoCOM", c.PuertoCOM, "2");
    k.Lee("Modo", c.Modo, "1");
    k.Lee("SonidoInicio", c.SonidoInicio, "");
    k.Lee("SonidoFin", c.SonidoFin, "");
    k.Lee("SonidoAvisoLeve", c.SonidoAvisoLeve, "");
    // Four fields live in one value, split at ";" in this order: mode, milliseconds, sound and the
    // confirm flag. The default reads as mode 0 (off), 3600000 ms (one hour), no sound and no
    // confirmation.
    Trocea(k.Texto("AvisarDespuesDe", "0;3600000;;0"), ";",
           {&c.AvisarDespuesDeModo, &c.AvisarDespuesDeMs, &c.SonidoDespuesDe, &c.ConfirmarDesconectar}, ctx.Regional);
    // Older versions stored the alert as a flag.
    if (c.AvisarDespuesDeModo == -1)
        c.AvisarDespuesDeModo = 1;
    k.Lee("ActLogsCadaPaso", c.ActLogsCadaPaso, false);
    k.Lee("MarcarPor", c.MarcarPor, "0");
    k.Lee("PrimeraVez", c.PrimeraVez, false);
}

void LeeInicio(Entorno &ctx)
{
    Configuracion &c = ctx.Configuracion;
    ValoresClave k(ctx, "Inicio");
    k.Lee("WinEstadoInicial", c.WinEstadoInicial, "1");
    k.Lee("MostraTip", c.MostraTip, true);
    // Start-up reads it on its own before the settings; read here too so that saving the
    // settings writes back what is stored.
    k.Lee("MostrarSplash", c.MostrarSplash, true);
}

// Brings the main window and the floating bar back onto a screen measured in pixels, compared in
// twips. A 1024-pixel screen is 15360 twips wide: a window at Left 14000 with Width 4020 would end
// at 18020, so Left becomes 15360 - 4020 = 11340. Only Left and Top are ever moved.
void LimitaPosiciones(Configuracion &c, const TamanoPantalla &pantalla)
{
    const std::int32_t ancho = Twips(pantalla.Ancho);
    const std::int32_t alto = Twips(pantalla.Alto);
    PosicionTwips &v = c.PosicionVentana;
    if (v.Left < 0 || v.Left > ancho)
        v.Left = 0;
    else if (std::int64_t{v.Left} + v.Width > ancho)
        v.Left = static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t{ancho} - v.Width));
    if (v.Top < 0 || v.Top > alto)
        v.Top = 0;
    v.Width = std::max(v.Width, kAnchoMinimoVentana);
    v.Height = std::max(v.Height, kAltoMinimoVentana);

    PosicionTwips &b = c.PosicionBarra;
    // The bar keeps only Left and Top, so its size is never tested: it is only put back at 0 when
    // its corner lies off the screen.
    if (b.Left < 0 || b.Left > ancho)
        b.Left = 0;
    if (b.Top < 0 || b.Top > alto)
        b.Top = 0;
}

void LeePantalla(Entorno &ctx, const TamanoPantalla &pantalla)
{
    Configuracion &c = ctx.Configuracion;
    ValoresClave k(ctx, "Pantalla");
    k.Lee("AlConectar", c.AlConectar, "0");
    PosicionTwips &v = c.PosicionVentana;
    // The default is the smallest allowed window at the top-left corner. Both positions are parsed
    // before LimitaPosiciones, so it sees the stored values.
    Trocea(k.Texto("Posicion", "0,0,4020,3300"), ",", {&v.Left, &v.Top, &v.Width, &v.Height}, ctx.Regional);
    Trocea(k.Texto("PosicionBF", "0,0"), ",", {&c.PosicionBarra.Left, &c.PosicionBarra.Top}, ctx.Regional);
    LimitaPosiciones(c, pantalla);
    k.Lee("SiempreVisible", c.SiempreVisible, false);
    k.Lee("SiempreVisibleBarraFlotante", c.SiempreVisibleBarraFlotante, false);
    k.Lee("VerBarraEstado", c.VerBarraEstado, true);
    k.Lee("VerBarraHerramientas", c.VerBarraHerramientas, false);
    k.Lee("VerConexiones", c.VerConexiones, false);
    k.Lee("VerInformacionAlMinimizar", c.VerInformacionAlMinimizar, false);
    k.Lee("CustomColors", c.CustomColors, "");
    k.Lee("ColoresRelojSegunTarifa", c.ColoresRelojSegunTarifa, true);
    k.Lee("BackColorReloj", c.BackColorReloj, "0");
    k.Lee("ForeColorReloj", c.ForeColorReloj, "65280");
    k.Lee("BarraFlotanteAlMinimizar", c.BarraFlotanteAlMinimizar, false);
    k.Lee("BarraCerrarAlDesconectar", c.BarraCerrarAlDesconectar, false);
    k.Lee("MuestraConexion", c.MuestraConexion, false);
    k.Lee("MuestraTarifa", c.MuestraTarifa, false);
    k.Lee("MuestraSigPaso", c.MuestraSigPaso, false);
    k.Lee("MuestraPasos", c.MuestraPasos, false);
    k.Lee("MuestraCoste", c.MuestraCoste, false);
    k.Lee("MuestraTiempo", c.MuestraTiempo, false);
    k.Lee("OcultaConectado", c.OcultaConectado, false);
    k.Lee("ListView", c.ListView, "0");
    k.Lee("ActualizaLC", c.ActualizaLC, "30");
    // The list is refreshed when the tick count is a multiple of it: 0 would divide by zero.
    if (c.ActualizaLC < 1 || c.ActualizaLC > 120)
        c.ActualizaLC = 30;
}

// IVA and PrecioPaso fall back to 16 and 5.7 when the stored value is missing, unreadable or
// outside what IVAValido and PrecioPasoValido accept.
void LeeTarifas(Entorno &ctx)
{
    Configuracion &c = ctx.Configuracion;
    ValoresClave k(ctx, kClaveTarifas);
    k.Lee("DiasFestivos", c.DiasFestivos, "");
    k.Lee("IVA", c.IVA, 16.0f, IVAValido);
    k.Lee("PrecioPaso", c.PrecioPaso, 5.7f, PrecioPasoValido);
    // Derived from the price after validation, so a refused stored price gives the mask of the
    // default 5.7.
    c.MascaraDecimales = MascaraDecimales(c.PrecioPaso);
    k.Lee("AñadirIVA", c.AñadirIVA, true);
    k.Lee("TiempoNegociacion", c.TiempoNegociacion, "15");
    k.Lee("ConTiempoDescartar", c.ConTiempoDescartar, true);
    k.Lee("TiempoDescartar", c.TiempoDescartar, "25");
}

void LeeServiciosLinea(Entorno &ctx)
{
    Configuracion &c = ctx.Configuracion;
    ValoresClave k(ctx, kClaveConexiones);
    k.Lee("LlamadaEnEsperaIniVal", c.LlamadaEnEsperaIniVal, "1");
    k.Lee("LlamadaEnEsperaFinVal", c.LlamadaEnEsperaFinVal, "1");
    k.Lee("LlamadaEnEsperaIni", c.LlamadaEnEsperaIni, "#43#");
    k.Lee("LlamadaEnEsperaFin", c.LlamadaEnEsperaFin, "*43#");
    k.Lee("ContestadorIniVal", c.ContestadorIniVal, "1");
    k.Lee("ContestadorFinVal", c.ContestadorFinVal, "1");
    k.Lee("ContestadorIni", c.ContestadorIni, "#10#");
    k.Lee("ContestadorFin", c.ContestadorFin, "*10#");
}

// Writes the window position as " Left, Top, Width, Height" with a leading space, for example " 0,
// 0, 4020, 3300".
std::string TextoPosicion(const PosicionTwips &v)
{
    return " " + std::to_string(v.Left) + ", " + std::to_string(v.Top) + ", " + std::to_string(v.Width) + ", " +
           std::to_string(v.Height);
}

} // namespace

// Keeps only the first character of the locale's separator; an empty one falls back to '.'.
void LeerSeparadorDecimal(Entorno &ctx)
{
    const std::string separador = ctx.Regional.separadorDecimal;
    ctx.Configuracion.SeparadorDecimal = separador.empty() ? '.' : separador.front();
}

// Maps COM1 to COM4 to the usual PC serial base addresses and sets PuertoMSR six above the base,
// where such a port's modem status register sits: COM2 gives 0x2F8 + 6 = 0x2FE. Any other number
// sets the port to 1 and keeps COM1's base.
void FijaPuertoCOM(Configuracion &c, int puerto)
{
    std::int32_t base = 0x3F8;
    switch (puerto) {
    case 1: base = 0x3F8; break;
    case 2: base = 0x2F8; break;
    case 3: base = 0x3E8; break;
    case 4: base = 0x2E8; break;
    default: c.PuertoCOM = 1; break;
    }
    c.PuertoMSR = base + 6;
}

// With IVA 16 and AñadirIVA set, the factor is 1 + 16/100 = 1.16; without it the factor is 1 and
// prices are unchanged.
float CalculaFactorIVA(const Configuracion &c)
{
    return c.AñadirIVA ? 1.0f + c.IVA / 100.0f : 1.0f;
}

// A NaN fails both comparisons, so it is refused along with negatives and values at or above the
// limit.
bool PrecioPasoValido(double precio)
{
    return precio >= 0 && precio < kPrecioPasoLimite;
}

bool IVAValido(double iva)
{
    return iva >= 0 && iva < kIVALimite;
}

// The root key is only opened, never created. ClaveRaiz is reset to 0 because a failed open may
// have left something in it, and every later ValoresClave opens its key under it.
bool LeerOpciones(Entorno &ctx, const TamanoPantalla &pantalla)
{
    if (!ctx.Registro.AbrirClave(HKEY_CURRENT_USER, kRutaRaiz, ctx.ClaveRaiz)) {
        ctx.ClaveRaiz = 0;
        Avisa(ctx.Dialogos, CargaTexto(5002), Icono::Error);
        return false;
    }
    LeerSeparadorDecimal(ctx);
    LeeGeneral(ctx);
    Configuracion &c = ctx.Configuracion;
    // An out-of-range port becomes 2 here, so FijaPuertoCOM's fallback to 1 is never reached from
    // this path.
    if (c.PuertoCOM < 1 || c.PuertoCOM > 4)
        c.PuertoCOM = 2;
    FijaPuertoCOM(c, c.PuertoCOM);
    LeeInicio(ctx);
    LeePantalla(ctx, pantalla);
    LeeTarifas(ctx);
    // Computed after LeeTarifas, which sets IVA and AñadirIVA.
    c.FactorIVA = CalculaFactorIVA(c);
    LeeServiciosLinea(ctx);
    return true;
}

// Each block's ValoresClave closes its key at the closing brace, before the next key opens. Keys
// are opened, not created, so the values of a missing key are dropped.
void EscribirOpciones(Entorno &ctx)
{
    const Configuracion &c = ctx.Configuracion;
    {
        ValoresClave k(ctx, "General");
        k.Escribe("Dir", c.Dir);
        k.Escribe("Editor", c.Editor);
        k.Escribe("HelpDir", c.HelpDir);
        k.Escribe("AyudaEnNavegador", c.AyudaEnNavegador);
        k.Escribe("LogsDir", c.LogsDir);
        k.Escribe("GuardarConfiguracionAlSalir", c.GuardarConfiguracionAlSalir);
        k.Escribe("PuertoCOM", c.PuertoCOM);
        k.Escribe("Modo", c.Modo);
        k.Escribe("SonidoInicio", c.SonidoInicio);
        k.Escribe("SonidoFin", c.SonidoFin);
        k.Escribe("SonidoAvisoLeve", c.SonidoAvisoLeve);
        k.Escribe("ActLogsCadaPaso", c.ActLogsCadaPaso);
        k.Escribe("MarcarPor", c.MarcarPor);
        // Packed in the same order LeeGeneral splits at ";".
        k.Escribe("AvisarDespuesDe", std::to_string(c.AvisarDespuesDeModo) + ";" + std::to_string(c.AvisarDespuesDeMs) +
                                         ";" + c.SonidoDespuesDe + ";" + TextoFlag(c.ConfirmarDesconectar));
        k.Escribe("PrimeraVez", c.PrimeraVez);
    }
    {
        ValoresClave k(ctx, "Inicio");
        k.Escribe("WinEstadoInicial", c.WinEstadoInicial);
        k.Escribe("MostraTip", c.MostraTip);
        k.Escribe("MostrarSplash", c.MostrarSplash);
    }
    {
        ValoresClave k(ctx, "Pantalla");
        k.Escribe("AlConectar", c.AlConectar);
        k.Escribe("Posicion", TextoPosicion(c.PosicionVentana));
        k.Escribe("PosicionBF", std::to_string(c.PosicionBarra.Left) + "," + std::to_string(c.PosicionBarra.Top));
        k.Escribe("SiempreVisible", c.SiempreVisible);
        k.Escribe("SiempreVisibleBarraFlotante", c.SiempreVisibleBarraFlotante);
        k.Escribe("VerBarraEstado", c.VerBarraEstado);
        k.Escribe("VerBarraHerramientas", c.VerBarraHerramientas);
        k.Escribe("VerConexiones", c.VerConexiones);
        k.Escribe("VerInformacionAlMinimizar", c.VerInformacionAlMinimizar);
        k.Escribe("CustomColors", c.CustomColors);
        k.Escribe("ColoresRelojSegunTarifa", c.ColoresRelojSegunTarifa);
        k.Escribe("BackColorReloj", c.BackColorReloj);
        k.Escribe("ForeColorReloj", c.ForeColorReloj);
        k.Escribe("BarraFlotanteAlMinimizar", c.BarraFlotanteAlMinimizar);
        k.Escribe("BarraCerrarAlDesconectar", c.BarraCerrarAlDesconectar);
        k.Escribe("MuestraConexion", c.MuestraConexion);
        k.Escribe("MuestraTarifa", c.MuestraTarifa);
        k.Escribe("MuestraSigPaso", c.MuestraSigPaso);
        k.Escribe("MuestraPasos", c.MuestraPasos);
        k.Escribe("MuestraCoste", c.MuestraCoste);
        k.Escribe("MuestraTiempo", c.MuestraTiempo);
        k.Escribe("OcultaConectado", c.OcultaConectado);
        k.Escribe("ListView", c.ListView);
        k.Escribe("ActualizaLC", c.ActualizaLC);
    }
    {
        ValoresClave k(ctx, kClaveTarifas);
        k.Escribe("ForeColorReloj", c.ForeColorReloj);
        k.Escribe("DiasFestivos", c.DiasFestivos.empty() ? std::string(" ") : c.DiasFestivos);
        k.Escribe("IVA", c.IVA);
        k.Escribe("PrecioPaso", c.PrecioPaso);
        k.Escribe("AñadirIVA", c.AñadirIVA);
        k.Escribe("TiempoNegociacion", c.TiempoNegociacion);
        k.Escribe("TiempoDescartar", c.TiempoDescartar);
        k.Escribe("ConTiempoDescartar", c.ConTiempoDescartar);
    }
    {
        ValoresClave k(ctx, kClaveConexiones);
        k.Escribe("LlamadaEnEsperaIniVal", c.LlamadaEnEsperaIniVal);
        k.Escribe("LlamadaEnEsperaFinVal", c.LlamadaEnEsperaFinVal);
        k.Escribe("LlamadaEnEsperaIni", c.LlamadaEnEsperaIni);
        k.Escribe("LlamadaEnEsperaFin", c.LlamadaEnEsperaFin);
        k.Escribe("ContestadorIniVal", c.ContestadorIniVal);
        k.Escribe("ContestadorFinVal", c.ContestadorFinVal);
        k.Escribe("ContestadorIni", c.ContestadorIni);
        k.Escribe("ContestadorFin", c.ContestadorFin);
    }
}

// Opens General alone and writes the text "0" through the const char * overload; every other value
// stays as stored.
void GuardarPreferenciaSalir(Entorno &ctx)
{
    ValoresClave k(ctx, "General");
    k.Escribe("GuardarConfiguracionAlSalir", "0");
}

} // namespace telvimar
