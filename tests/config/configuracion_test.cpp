/*
 * Tests how program settings are loaded from a hive with CargarOpciones and written back with
 * GuardarOpciones. Most tests change the hive and then load into a new Contexto over it, so the
 * result depends on what was stored and not on what the fixture's context holds in memory.
 * DialogosGuionados records each message start-up shows, which lets tests check warnings and
 * errors. Defectos gives the reference configuration that an empty or newly created hive must load
 * as. Damaged values, values of another registry type, decimal separators, holidays and the
 * first-run wizard each have their own tests.
 */
#include "apoyo/contexto_prueba.h"
#include "apoyo/entorno.h"
#include "config/configuracion.h"
#include "control/opciones.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace telvimar;
using telvimar::prueba::ContextoPrueba;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// 1024 x 768 pixels: 15360 x 11520 twips.
constexpr TamanoPantalla kPantalla{1024, 768};

class Configuraciones : public ::testing::Test {
protected:
    // Loads the settings into a fresh context over the same hive.
    Configuracion Carga()
    {
        // A separate context with its own dialogs reads only the hive. EXPECT_TRUE is used because
        // ASSERT_* cannot be used inside a function that returns a value.
        DialogosGuionados dialogos;
        Contexto otro(p.registro(), p.reloj, dialogos);
        EXPECT_TRUE(CargarOpciones(otro, kPantalla));
        return otro.Configuracion;
    }
    // With these five subkeys gone, every setting that lives under them must come from its
    // default.
    void BorraLasCincoClaves()
    {
        for (const char *clave : {"General", "Inicio", "Pantalla", "Tarifas", "Conexiones"})
            p.Borra("", clave);
    }

    ContextoPrueba p;
    // ctx refers to the fixture's own context, so fields set through it are what GuardarOpciones
    // writes.
    Contexto &ctx = p.ctx;
};

// Builds the expected defaults. Dir comes from HOME: with HOME=/home/u it is
// "/home/u/.local/share/telvimar/" and LogsDir is ".../telvimar/Logs/"; with HOME unset the prefix
// is empty. Tests that compare against this clear XDG_DATA_HOME first, because a later test shows
// that variable takes precedence.
Configuracion Defectos()
{
    Configuracion c;
    const char *casa = std::getenv("HOME");
    c.Dir = std::string(casa ? casa : "") + "/.local/share/telvimar/";
    c.Editor = "xdg-open";
    // The help folder defaults to the same folder as Dir.
    c.HelpDir = c.Dir;
    c.LogsDir = c.Dir + "Logs/";
    c.GuardarConfiguracionAlSalir = true;
    c.PuertoCOM = 2;
    c.Modo = 1;
    c.AvisarDespuesDeMs = 3600000;
    c.WinEstadoInicial = 1;
    c.MostraTip = true;
    c.MostrarSplash = true;
    c.PosicionVentana = {0, 0, 4020, 3300};
    c.VerBarraEstado = true;
    c.ColoresRelojSegunTarifa = true;
    c.ForeColorReloj = 65280;
    c.ActualizaLC = 30;
    c.IVA = 16;
    c.PrecioPaso = 5.7f;
    c.AñadirIVA = true;
    c.TiempoNegociacion = 15;
    c.TiempoDescartar = 25;
    c.ConTiempoDescartar = true;
    c.LlamadaEnEsperaIniVal = 1;
    c.LlamadaEnEsperaFinVal = 1;
    c.LlamadaEnEsperaIni = "#43#";
    c.LlamadaEnEsperaFin = "*43#";
    c.ContestadorIniVal = 1;
    c.ContestadorFinVal = 1;
    c.ContestadorIni = "#10#";
    c.ContestadorFin = "*10#";
    c.SeparadorDecimal = ',';
    c.MascaraDecimales = ".00";
    // FactorIVA is 1 + IVA / 100, so 16 gives 1.16. The damaged-value test shows the same rule:
    // "16,5" gives 1.165.
    c.FactorIVA = 1.16f;
    c.PuertoMSR = 0x2F8 + 6;
    return c;
}

// Deleting the version key under the parent removes the whole settings root. Loading must then
// stop with a false result after exactly one error dialog.
TEST_F(Configuraciones, SinLaClaveRaizAvisaConElTexto5002YNoSigue)
{
    Clave padre = 0;
    ASSERT_TRUE(p.registro().AbrirClave(HKEY_CURRENT_USER, "Software\\Orvande\\Telvimar", padre));
    ASSERT_TRUE(p.registro().BorrarClave(padre, "2.0"));
    p.registro().CerrarClave(padre);

    DialogosGuionados dialogos;
    Contexto otro(p.registro(), p.reloj, dialogos);
    EXPECT_FALSE(CargarOpciones(otro, kPantalla));
    ASSERT_EQ(dialogos.Mostrados().size(), 1u);
    EXPECT_EQ(dialogos.Mostrados()[0].texto, "No se ha encontrado el conjunto de opciones de Inicio.\n"
                                             "Por favor, ejecute de nuevo el programa de instalación.");
    EXPECT_EQ(dialogos.Mostrados()[0].icono, Icono::Error);
    EXPECT_EQ(dialogos.Mostrados()[0].titulo, "Telvimar");
}

TEST_F(Configuraciones, ConLaRaizPeroSinNingunaClaveTodoTomaSuValorPorDefecto)
{
    // Clearing XDG_DATA_HOME makes Dir come from HOME, as Defectos expects.
    const prueba::VariableEntorno datos{"XDG_DATA_HOME", nullptr};
    BorraLasCincoClaves();
    EXPECT_EQ(Carga(), Defectos());

    // And at exit nothing is written where no key exists.
    ASSERT_TRUE(GuardarOpciones(ctx));
    for (const char *clave : {"General", "Inicio", "Pantalla", "Tarifas", "Conexiones"})
        EXPECT_FALSE(p.ExisteClave(clave)) << clave;
}

TEST_F(Configuraciones, UnaColmenaRecienCreadaDaLosMismosValoresPorDefecto)
{
    const prueba::VariableEntorno datos{"XDG_DATA_HOME", nullptr};
    // The fixture's newly created hive must load exactly as a hive whose five keys were deleted.
    EXPECT_EQ(Carga(), Defectos());
}

TEST_F(Configuraciones, LasCarpetasPorDefectoSiguenXdgDataHome)
{
    // With XDG_DATA_HOME set, Dir is that folder plus "telvimar/" and LogsDir adds "Logs/" to it;
    // HOME is not used at all.
    const prueba::VariableEntorno datos{"XDG_DATA_HOME", "/datos/ana"};
    const Configuracion c = Carga();
    EXPECT_EQ(c.Dir, "/datos/ana/telvimar/");
    EXPECT_EQ(c.LogsDir, "/datos/ana/telvimar/Logs/");
}

// Every field gets a value that differs from its default. The settings are saved, and a new
// context must load back an equal configuration.
TEST_F(Configuraciones, TodoElRegistroDeOpcionesVuelveIgualTrasGuardarYCargar)
{
    Configuracion &c = ctx.Configuracion;
    c.Dir = "/home/ana/telvimar/";
    c.Editor = "gedit";
    c.HelpDir = "/usr/share/telvimar/ayuda/";
    c.AyudaEnNavegador = true;
    c.LogsDir = "/home/ana/llamadas/";
    c.GuardarConfiguracionAlSalir = false;
    c.PuertoCOM = 3;
    c.PuertoMSR = 0x3E8 + 6;
    c.Modo = 2;
    c.SonidoInicio = "1;/home/ana/inicio.wav";
    // The path holds a comma and follows a ';', so the round trip checks that neither character
    // breaks how the stored text is split.
    c.SonidoFin = "0;/home/ana/fin, con coma.wav";
    c.SonidoAvisoLeve = "1;";
    c.AvisarDespuesDeModo = 2;
    c.AvisarDespuesDeMs = 600000;
    c.SonidoDespuesDe = "/home/ana/aviso.wav";
    c.ConfirmarDesconectar = true;
    c.ActLogsCadaPaso = true;
    c.MarcarPor = 1;
    c.PrimeraVez = true;
    c.WinEstadoInicial = 3;
    c.MostraTip = false;
    c.MostrarSplash = false;
    c.AlConectar = 3;
    c.PosicionVentana = {1500, 900, 6000, 4500};
    c.PosicionBarra = {3000, 45};
    c.SiempreVisible = true;
    c.SiempreVisibleBarraFlotante = true;
    c.VerBarraEstado = false;
    c.VerBarraHerramientas = true;
    c.VerConexiones = true;
    c.VerInformacionAlMinimizar = true;
    c.CustomColors = " 255; 65280; 16711680; 0; 0; 0; 0; 0; 0; 0; 0; 0; 0; 0; 0; 16777215";
    c.ColoresRelojSegunTarifa = false;
    c.BackColorReloj = 255;
    c.ForeColorReloj = 16777215;
    c.BarraFlotanteAlMinimizar = true;
    c.BarraCerrarAlDesconectar = true;
    c.MuestraConexion = true;
    c.MuestraTarifa = true;
    c.MuestraSigPaso = true;
    c.MuestraPasos = true;
    c.MuestraCoste = true;
    c.MuestraTiempo = true;
    c.OcultaConectado = true;
    c.ListView = 3;
    c.ActualizaLC = 120;
    // Saving writes the holiday list from ctx.Festivos, as a later test shows, so the set and the
    // text field are given matching contents.
    ctx.Festivos.LeeFestivos("35796;35801");
    c.DiasFestivos = "35796;35801";
    c.IVA = 16.5f;
    c.PrecioPaso = 5.755f;
    c.MascaraDecimales = ".000";
    c.AñadirIVA = false;
    // With AñadirIVA false the factor is 1, matching what loading computes in the AñadirIVA "0"
    // case.
    c.FactorIVA = 1;
    c.TiempoNegociacion = 90;
    c.TiempoDescartar = 0;
    c.ConTiempoDescartar = false;
    c.LlamadaEnEsperaIniVal = 0;
    c.LlamadaEnEsperaFinVal = 2;
    c.LlamadaEnEsperaIni = "#43*";
    c.LlamadaEnEsperaFin = "*43*";
    c.ContestadorIniVal = 2;
    c.ContestadorFinVal = 0;
    c.ContestadorIni = "#10*";
    c.ContestadorFin = "*10*";
    c.GuardarContraseñas = true;

    ASSERT_TRUE(GuardarOpciones(ctx));
    // Numbers with decimals are stored with the regional comma, and true is stored as "-1".
    EXPECT_EQ(p.Lee("Tarifas", "IVA"), "16,5");
    EXPECT_EQ(p.Lee("Tarifas", "PrecioPaso"), "5,755");
    EXPECT_EQ(p.Lee("General", "PrimeraVez"), "-1");
    // Read back as stored, then the first run is over once the settings are loaded.
    c.PrimeraVez = false;
    EXPECT_EQ(Carga(), c);
}

TEST_F(Configuraciones, UnaCarpetaDeAyudaSinPaginasSeAvisaYElArranqueSigue)
{
    // A help folder without its index page gives one warning naming HelpDir plus "indice.html",
    // and loading still succeeds.
    p.Escribe("General", "HelpDir", "/no/existe/ayuda/");
    DialogosGuionados dialogos;
    Contexto otro(p.registro(), p.reloj, dialogos);
    EXPECT_TRUE(CargarOpciones(otro, kPantalla));
    std::vector<std::string> textos;
    for (const Mensaje &m : dialogos.Mostrados())
        textos.push_back(m.texto);
    EXPECT_THAT(textos, ElementsAre("No se encuentra fichero de Ayuda\n/no/existe/ayuda/indice.html\n"
                                    "La Ayuda no estará disponible."));
}

TEST_F(Configuraciones, LosValoresCompuestosSeEscribenConSuFormaDeSiempre)
{
    // Loading first means every field not changed here keeps its loaded default, which the
    // Posicion and DiasFestivos checks rely on.
    ASSERT_TRUE(CargarOpciones(ctx, kPantalla));
    ctx.Configuracion.AvisarDespuesDeModo = 1;
    ctx.Configuracion.AvisarDespuesDeMs = 600000;
    ctx.Configuracion.ConfirmarDesconectar = true;
    ctx.Configuracion.PosicionBarra = {15, 30};
    ASSERT_TRUE(GuardarOpciones(ctx));
    // AvisarDespuesDe joins mode, milliseconds, sound and the confirm flag with ';': 1, 600000, an
    // empty sound and true as -1.
    EXPECT_EQ(p.Lee("General", "AvisarDespuesDe"), "1;600000;;-1");
    // Posicion keeps a leading space and ", " between numbers, while PosicionBF uses a bare comma.
    // Both are compared literally, so the stored text keeps the same form.
    EXPECT_EQ(p.Lee("Pantalla", "Posicion"), " 0, 0, 4020, 3300");
    EXPECT_EQ(p.Lee("Pantalla", "PosicionBF"), "15,30");
    // An empty holiday list is stored as a single space, not an empty string.
    EXPECT_EQ(p.Lee("Tarifas", "DiasFestivos"), " ");
    EXPECT_EQ(p.Lee("Tarifas", "ForeColorReloj"), "65280");
    EXPECT_EQ(p.Lee("General", "GuardarConfiguracionAlSalir"), "-1");
    // The default 5.7 is written as "5,7", with no padding to MascaraDecimales.
    EXPECT_EQ(p.Lee("Tarifas", "PrecioPaso"), "5,7");
}

// One damaged-value case: the subkey, the value name, the text stored there and a check run on the
// loaded configuration.
struct CasoValor {
    const char *clave;
    const char *valor;
    const char *texto;
    std::function<void(const Configuracion &)> comprueba;
};

TEST_F(Configuraciones, CadaValorDanadoCaeComoDebe)
{
    // Each case writes one value, loads into a new context, runs its check and then removes the
    // value. Position cases show clamping against kPantalla: a left of 14000 with width 4020
    // becomes 15360 - 4020 = 11340, while a left of 16000 falls back to 0.
    const CasoValor casos[] = {
        {"General", "PuertoCOM", "7",
         [](const Configuracion &c) {
             // 7 is not accepted, so the port falls back to 2 and PuertoMSR to 0x2FE, which is the
             // 0x2F8 + 6 of Defectos.
             EXPECT_EQ(c.PuertoCOM, 2);
             EXPECT_EQ(c.PuertoMSR, 0x2FE);
         }},
        {"General", "PuertoCOM", "4", [](const Configuracion &c) { EXPECT_EQ(c.PuertoMSR, 0x2E8 + 6); }},
        {"General", "PuertoCOM", "abc", [](const Configuracion &c) { EXPECT_EQ(c.PuertoCOM, 2); }},
        {"General", "AvisarDespuesDe", "-1;600000;;-1",
         [](const Configuracion &c) {
             // A mode of -1 loads as 1, while the other three parts of the value are still read.
             EXPECT_EQ(c.AvisarDespuesDeModo, 1);
             EXPECT_EQ(c.AvisarDespuesDeMs, 600000);
             EXPECT_EQ(c.SonidoDespuesDe, "");
             EXPECT_TRUE(c.ConfirmarDesconectar);
         }},
        {"General", "AvisarDespuesDe", "x;y",
         [](const Configuracion &c) {
             // Parts that do not convert give 0, not the 3600000 default of AvisarDespuesDeMs.
             EXPECT_EQ(c.AvisarDespuesDeModo, 0);
             EXPECT_EQ(c.AvisarDespuesDeMs, 0);
         }},
        // A text that does not convert leaves the field as it was: false at start-up.
        {"General", "GuardarConfiguracionAlSalir", "quizá",
         [](const Configuracion &c) { EXPECT_FALSE(c.GuardarConfiguracionAlSalir); }},
        {"General", "GuardarConfiguracionAlSalir", "", [](const Configuracion &c) { EXPECT_FALSE(c.GuardarConfiguracionAlSalir); }},
        {"General", "ActLogsCadaPaso", "1", [](const Configuracion &c) { EXPECT_TRUE(c.ActLogsCadaPaso); }},
        {"General", "Modo", "300", [](const Configuracion &c) { EXPECT_EQ(c.Modo, 0); }},
        {"Pantalla", "Posicion", "-500,0,100,100",
         [](const Configuracion &c) { EXPECT_EQ(c.PosicionVentana, (PosicionTwips{0, 0, 4020, 3300})); }},
        {"Pantalla", "Posicion", " 14000, 12000, 4020, 3300",
         [](const Configuracion &c) { EXPECT_EQ(c.PosicionVentana, (PosicionTwips{15360 - 4020, 0, 4020, 3300})); }},
        {"Pantalla", "Posicion", "16000,100,5000,4000",
         [](const Configuracion &c) { EXPECT_EQ(c.PosicionVentana, (PosicionTwips{0, 100, 5000, 4000})); }},
        {"Pantalla", "Posicion", "2147483647,0,2147483647,-2147483648",
         [](const Configuracion &c) { EXPECT_EQ(c.PosicionVentana, (PosicionTwips{0, 0, 2147483647, 3300})); }},
        {"Pantalla", "Posicion", "100,0,-2147483648,0",
         [](const Configuracion &c) { EXPECT_EQ(c.PosicionVentana, (PosicionTwips{100, 0, 4020, 3300})); }},
        {"Pantalla", "Posicion", "basura",
         [](const Configuracion &c) { EXPECT_EQ(c.PosicionVentana, (PosicionTwips{0, 0, 4020, 3300})); }},
        {"Pantalla", "PosicionBF", "-1,99999",
         [](const Configuracion &c) { EXPECT_EQ(c.PosicionBarra, (PosicionTwips{0, 0})); }},
        {"Pantalla", "PosicionBF", "300,200", [](const Configuracion &c) { EXPECT_EQ(c.PosicionBarra, (PosicionTwips{300, 200})); }},
        {"Pantalla", "ActualizaLC", "0", [](const Configuracion &c) { EXPECT_EQ(c.ActualizaLC, 30); }},
        {"Pantalla", "ActualizaLC", "121", [](const Configuracion &c) { EXPECT_EQ(c.ActualizaLC, 30); }},
        {"Tarifas", "IVA", "16,5",
         [](const Configuracion &c) {
             // A comma decimal gives 16.5 and the derived factor 1 + 16.5 / 100 = 1.165.
             EXPECT_FLOAT_EQ(c.IVA, 16.5f);
             EXPECT_FLOAT_EQ(c.FactorIVA, 1.165f);
         }},
        {"Tarifas", "IVA", "16.5", [](const Configuracion &c) { EXPECT_FLOAT_EQ(c.IVA, 16.5f); }},
        {"Tarifas", "IVA", "abc", [](const Configuracion &c) { EXPECT_EQ(c.IVA, 0.0f); }},
        {"Tarifas", "IVA", "1e999", [](const Configuracion &c) { EXPECT_EQ(c.IVA, 16.0f); }},
        {"Tarifas", "PrecioPaso", "5.755", [](const Configuracion &c) { EXPECT_EQ(c.MascaraDecimales, ".000"); }},
        {"Tarifas", "PrecioPaso", "12", [](const Configuracion &c) { EXPECT_EQ(c.MascaraDecimales, ".00"); }},
        {"Tarifas", "PrecioPaso", "1e40", [](const Configuracion &c) { EXPECT_FLOAT_EQ(c.PrecioPaso, 5.7f); }},
        // A price or a tax the program cannot charge with falls back to its default.
        {"Tarifas", "PrecioPaso", "-5,7", [](const Configuracion &c) { EXPECT_FLOAT_EQ(c.PrecioPaso, 5.7f); }},
        {"Tarifas", "PrecioPaso", "1e20", [](const Configuracion &c) { EXPECT_FLOAT_EQ(c.PrecioPaso, 5.7f); }},
        {"Tarifas", "PrecioPaso", "10000", [](const Configuracion &c) { EXPECT_FLOAT_EQ(c.PrecioPaso, 5.7f); }},
        {"Tarifas", "PrecioPaso", "9.999,5", [](const Configuracion &c) { EXPECT_FLOAT_EQ(c.PrecioPaso, 9999.5f); }},
        {"Tarifas", "PrecioPaso", "0", [](const Configuracion &c) { EXPECT_FLOAT_EQ(c.PrecioPaso, 0.0f); }},
        {"Tarifas", "IVA", "-16", [](const Configuracion &c) { EXPECT_FLOAT_EQ(c.IVA, 16.0f); }},
        {"Tarifas", "IVA", "1000", [](const Configuracion &c) { EXPECT_FLOAT_EQ(c.IVA, 16.0f); }},
        {"Tarifas", "AñadirIVA", "0", [](const Configuracion &c) { EXPECT_EQ(c.FactorIVA, 1.0f); }},
        {"Tarifas", "DiasFestivos", " ", [](const Configuracion &c) { EXPECT_EQ(c.DiasFestivos, " "); }},
        {"Conexiones", "LlamadaEnEsperaIniVal", "x", [](const Configuracion &c) { EXPECT_EQ(c.LlamadaEnEsperaIniVal, 0); }},
        {"Conexiones", "ContestadorIni", "", [](const Configuracion &c) { EXPECT_EQ(c.ContestadorIni, ""); }},
    };
    for (const CasoValor &caso : casos) {
        // The trace names key, value and text, so a failing case in the loop can be identified.
        SCOPED_TRACE(std::string(caso.clave) + "\\" + caso.valor + " = \"" + caso.texto + "\"");
        p.Escribe(caso.clave, caso.valor, caso.texto);
        DialogosGuionados dialogos;
        Contexto otro(p.registro(), p.reloj, dialogos);
        ASSERT_TRUE(CargarOpciones(otro, kPantalla));
        caso.comprueba(otro.Configuracion);
        // Removing the value keeps the cases independent; without it a later case would also load
        // an earlier damaged value.
        p.BorraValor(caso.clave, caso.valor);
    }
}

TEST_F(Configuraciones, UnValorDeOtroTipoSeLeeComoSuTextoOCaeASuValorPorDefecto)
{
    // A DWORD holding 3 is still read as PuertoCOM 3.
    p.EscribeCrudo("General", "PuertoCOM", ValorRegistro::Dword(3));
    // A value of type 99 leaves Modo at 1, its default in Defectos, instead of reading its bytes.
    p.EscribeCrudo("General", "Modo", ValorRegistro{99, {1, 2, 3}});
    // A binary value whose only byte is the character '0' is read as that text, so it gives false.
    p.EscribeCrudo("Pantalla", "VerBarraEstado", ValorRegistro{static_cast<std::uint32_t>(TipoRegistro::REG_BINARY), {'0'}});
    ASSERT_TRUE(CargarOpciones(ctx, kPantalla));
    EXPECT_EQ(ctx.Configuracion.PuertoCOM, 3);
    EXPECT_EQ(ctx.Configuracion.Modo, 1);
    EXPECT_FALSE(ctx.Configuracion.VerBarraEstado);
}

TEST_F(Configuraciones, LosFestivosGuardadosFormanElConjunto)
{
    // Both stored numbers must end up in the holiday set. After both are removed, saving writes
    // the single-space form.
    p.Escribe("Tarifas", "DiasFestivos", "35796;35801");
    ASSERT_TRUE(CargarOpciones(ctx, kPantalla));
    EXPECT_THAT(ctx.Festivos.Dias(), ElementsAre(35796, 35801));
    ctx.Festivos.QuitaFestivo(35796);
    ctx.Festivos.QuitaFestivo(35801);
    ASSERT_TRUE(GuardarOpciones(ctx));
    EXPECT_EQ(p.Lee("Tarifas", "DiasFestivos"), " ");
}

TEST_F(Configuraciones, ElSeparadorDecimalEsElDeLaConfiguracionRegional)
{
    // The fixture's context yields ','. After switching to en_US names, reading again yields '.'.
    LeerSeparadorDecimal(ctx);
    EXPECT_EQ(ctx.Configuracion.SeparadorDecimal, ',');
    ctx.Regional = Regional::DeNombres("en_US.UTF-8", "en_US.UTF-8");
    LeerSeparadorDecimal(ctx);
    EXPECT_EQ(ctx.Configuracion.SeparadorDecimal, '.');
}

TEST_F(Configuraciones, UnPrecioEscritoConPuntoDecimalSeLeeIgualConComa)
{
    ctx.Regional = Regional::DeNombres("en_US.UTF-8", "en_US.UTF-8");
    ASSERT_TRUE(CargarOpciones(ctx, kPantalla));
    ctx.Configuracion.PrecioPaso = 6.25f;
    ASSERT_TRUE(GuardarOpciones(ctx));
    EXPECT_EQ(p.Lee("Tarifas", "PrecioPaso"), "6.25");
    // Carga builds a new context without the en_US setting given to ctx, so a price stored with
    // '.' must still read as 6.25.
    EXPECT_FLOAT_EQ(Carga().PrecioPaso, 6.25f);
}

TEST_F(Configuraciones, SinGuardarAlSalirSoloSeEscribeEsaPreferencia)
{
    // Afterwards General holds exactly one value, so this call writes the exit preference and
    // nothing else.
    GuardarPreferenciaSalir(ctx);
    EXPECT_EQ(p.Lee("General", "GuardarConfiguracionAlSalir"), "0");
    Clave general = 0;
    ASSERT_TRUE(p.registro().AbrirClave(ctx.ClaveRaiz, "General", general));
    EXPECT_EQ(p.registro().EnumerarValores(general).size(), 1u);
    p.registro().CerrarClave(general);
}

TEST_F(Configuraciones, ElPrimerArranqueCreaLosRegistrosDeTotalesYLosCarga)
{
    // The first load creates the two totals records, a monthly one and a daily one, leaves no
    // current connection and shows no dialog.
    ASSERT_TRUE(CargarOpciones(ctx, kPantalla));
    EXPECT_EQ(ctx.ConexionPeriodo.Nombre, "Telvim");
    EXPECT_EQ(ctx.ConexionPeriodo.TipoConexion, TipoPeriodo);
    EXPECT_EQ(ctx.ConexionPeriodo.PeriodoDuracion, PeriodoMes);
    EXPECT_EQ(ctx.ConexionHoy.Nombre, "Hoy");
    EXPECT_EQ(ctx.ConexionHoy.TipoConexion, TipoHoy);
    EXPECT_EQ(ctx.ConexionHoy.PeriodoDuracion, PeriodoDia);
    EXPECT_EQ(ctx.ConexionActual.Nombre, "");
    EXPECT_THAT(p.dialogos.Mostrados(), IsEmpty());
}

TEST_F(Configuraciones, AlCargarSeActivaLaUltimaConexionConSuTramo)
{
    // Both connections point at the same tariff. ConexionUltima chooses which one becomes current,
    // and the current tramo is the default one.
    ASSERT_TRUE(CreaTarifa(ctx, "Punta"));
    ASSERT_TRUE(CrearConexion(ctx, "Infovia", TipoRAS));
    ASSERT_TRUE(CrearConexion(ctx, "Casa", TipoBBS));
    p.Escribe("Conexiones\\Infovia", "Tarifa", "Punta");
    p.Escribe("Conexiones\\Casa", "Tarifa", "Punta");
    p.Escribe("Conexiones", "ConexionUltima", "Casa");
    ASSERT_TRUE(CargarOpciones(ctx, kPantalla));
    EXPECT_EQ(ctx.ConexionActual.Nombre, "Casa");
    EXPECT_EQ(ctx.TramoActual, strATramo(kTramoPorDefecto));
    EXPECT_EQ(ctx.Configuracion.ConexionUltima, "Casa");
}

// A first run, or no connection of the user's: the wizard. Left without one, start-up ends
// as the user's choice, nothing is saved, and the next start asks again.
TEST_F(Configuraciones, SinConexionesPropiasSeAbreElAsistenteYCancelarloTerminaElPrograma)
{
    // Two starts in a row: because nothing is saved when the wizard creates no connection, the
    // second start must open the wizard again and end the same way.
    for (int arranque = 1; arranque <= 2; ++arranque) {
        SCOPED_TRACE(arranque);
        DialogosGuionados dialogos;
        Contexto otro(p.registro(), p.reloj, dialogos);
        int veces = 0;
        // A wizard that only counts its calls creates no connection, which is how cancelling it
        // looks to the loader.
        otro.AsistentePrimeraEjecucion = [&] { ++veces; };
        EXPECT_FALSE(CargarOpciones(otro, kPantalla));
        EXPECT_EQ(veces, 1);
        EXPECT_TRUE(otro.FinSolicitado);
        EXPECT_EQ(p.Lee("General", "PrimeraVez"), "<falta>");
    }
}

TEST_F(Configuraciones, ElAsistenteQueCreaUnaConexionDejaSeguirElArranque)
{
    ASSERT_TRUE(CreaTarifa(ctx, "Punta"));
    // A wizard that creates a connection with a valid tariff lets loading finish, and PrimeraVez
    // is then false.
    ctx.AsistentePrimeraEjecucion = [&] {
        ASSERT_TRUE(CrearConexion(ctx, "Casa", TipoVoz));
        p.Escribe("Conexiones\\Casa", "Tarifa", "Punta");
    };
    EXPECT_TRUE(CargarOpciones(ctx, kPantalla));
    EXPECT_FALSE(ctx.FinSolicitado);
    EXPECT_FALSE(ctx.Configuracion.PrimeraVez);
}

// PrimeraVez shows the wizard even with connections; then start-up goes on whatever it does.
TEST_F(Configuraciones, ConConexionesElAsistenteSoloSaleSiEsLaPrimeraVez)
{
    ASSERT_TRUE(CreaTarifa(ctx, "Punta"));
    ASSERT_TRUE(CrearConexion(ctx, "Casa", TipoVoz));
    p.Escribe("Conexiones\\Casa", "Tarifa", "Punta");
    // With PrimeraVez stored as false the wizard is not called; stored as true it is called once.
    // In both cases loading succeeds and leaves PrimeraVez false.
    for (const bool primeraVez : {false, true}) {
        SCOPED_TRACE(primeraVez);
        p.Escribe("General", "PrimeraVez", primeraVez ? "-1" : "0");
        DialogosGuionados dialogos;
        Contexto otro(p.registro(), p.reloj, dialogos);
        int veces = 0;
        otro.AsistentePrimeraEjecucion = [&] { ++veces; };
        EXPECT_TRUE(CargarOpciones(otro, kPantalla));
        EXPECT_EQ(veces, primeraVez ? 1 : 0);
        EXPECT_FALSE(otro.Configuracion.PrimeraVez);
    }
}

} // namespace
