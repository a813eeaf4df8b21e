/*
 * Tests the connection records kept under the Conexiones registry key: the values written for each
 * type at creation, save-and-read round trips, tolerant reading of damaged or foreign-format
 * values, replacement of a tariff that no longer exists, listing and counting, the last-used
 * connection and the password flag. Each test gets a fresh ContextoPrueba, whose registry, clock
 * and scripted dialogs reach the functions under test through ctx. The fixture creates tariff
 * "Punta" first, so a record's tariff can be found or used as a replacement. Dialog answers must
 * be scripted on p.dialogos before the call that shows them.
 */
#include "apoyo/contexto_prueba.h"
#include "control/opciones.h"
#include "records/conexiones.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace telvimar;
using namespace std::chrono;
using telvimar::prueba::ContextoPrueba;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// The day the test context's clock gives, as the creation defaults below show. Unreadable dates
// fall back to it.
constexpr local_days kHoy = local_days{year{1998} / 1 / 14};

class Conexiones : public ::testing::Test {
protected:
    Conexiones() { EXPECT_TRUE(CreaTarifa(ctx, "Punta")); }

    // A stored record of the user's, charged under `tarifa`.
    void Crea(const std::string &nombre, std::uint8_t tipo, const std::string &tarifa = "Punta")
    {
        ASSERT_TRUE(CrearConexion(ctx, nombre, tipo));
        // Types up to TipoHoy are totals records with no tariff, so only the user's types get one
        // written.
        if (tipo > TipoHoy)
            p.Escribe("Conexiones\\" + nombre, "Tarifa", tarifa);
    }
    std::vector<std::string> Nombres(const std::vector<Conexion> &lista)
    {
        std::vector<std::string> nombres;
        for (const Conexion &c : lista)
            nombres.push_back(c.Nombre);
        return nombres;
    }

    ContextoPrueba p;
    // A reference into p, valid because p is declared first and so is constructed first.
    Contexto &ctx = p.ctx;
};

// "<falta>" is what p.Lee returns for an absent value, as the Hoy file test shows. A RAS record
// gets no phone value while a voice record gets an empty one, and the two totals types get no
// tariff value. Hoy's duration "4" reads back as PeriodoDia in the range test below.
TEST_F(Conexiones, CrearEscribeLosValoresPorDefectoDeCadaTipo)
{
    const struct {
        const char *nombre;
        std::uint8_t tipo;
        const char *telefono;
        const char *tarifa;
        const char *duracion;
    } casos[] = {
        {"Infovia", TipoRAS, "<falta>", "", "2"},
        {"Casa", TipoVoz, "", "", "2"},
        {"Telvim", TipoPeriodo, "<falta>", "<falta>", "2"},
        {"Hoy", TipoHoy, "<falta>", "<falta>", "4"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(CrearConexion(ctx, c.nombre, c.tipo));
        const std::string ruta = std::string("Conexiones\\") + c.nombre;
        EXPECT_EQ(p.Lee(ruta, "FicheroLog"), "");
        EXPECT_EQ(p.Lee(ruta, "Gasto"), "0");
        EXPECT_EQ(p.Lee(ruta, "NumeroLlamadas"), "0");
        EXPECT_EQ(p.Lee(ruta, "NumeroTelefono"), c.telefono);
        EXPECT_EQ(p.Lee(ruta, "TiempoAcumulado"), "0");
        EXPECT_EQ(p.Lee(ruta, "TipoConexion"), std::to_string(c.tipo));
        EXPECT_EQ(p.Lee(ruta, "Tarifa"), c.tarifa);
        // Creation writes dates as dd/mm/yyyy, but a save writes PeriodoInicio as yyyy/mm/dd, so
        // reading has to accept both forms.
        EXPECT_EQ(p.Lee(ruta, "UltimaConexion"), "14/01/1998 10:00:00");
        EXPECT_EQ(p.Lee(ruta, "PeriodoInicio"), "14/01/1998");
        EXPECT_EQ(p.Lee(ruta, "PeriodoDuracion"), c.duracion);
        EXPECT_EQ(p.Lee(ruta, "NumeroPeriodos"), "1");
    }
}

// The backslash is the registry's path separator, so a name holding one would address a deeper
// key. Creating, reading and saving all refuse such names, and so does reading a name that climbs
// out with "..". Names are relative to Conexiones, which is why the full path
// "Conexiones\\Infovia" is not found either.
TEST_F(Conexiones, UnNombreConBarraInvertidaNoLlegaAUnaClaveMasProfunda)
{
    Crea("Infovia", TipoRAS);
    EXPECT_FALSE(CrearConexion(ctx, "Infovia\\Otra", TipoRAS));
    EXPECT_FALSE(p.ExisteClave("Conexiones\\Infovia\\Otra"));
    EXPECT_FALSE(ExisteConexion(ctx, "Conexiones\\Infovia"));
    Conexion c;
    EXPECT_FALSE(LeerConexion(ctx, "..\\Tarifas", c));
    c.Nombre = "Infovia\\Otra";
    EXPECT_FALSE(GuardarConexion(ctx, c));
    EXPECT_FALSE(p.ExisteClave("Conexiones\\Infovia\\Otra"));
}

// Without the parent key nothing can be created. Counting, listing and the first-connection lookup
// then return 0, an empty list and "".
TEST_F(Conexiones, CrearSinLaClaveConexionesFalla)
{
    p.Borra("", "Conexiones");
    EXPECT_FALSE(CrearConexion(ctx, "Infovia", TipoRAS));
    EXPECT_EQ(NumeroConexiones(ctx), 0);
    EXPECT_THAT(ListaConexiones(ctx), IsEmpty());
    EXPECT_EQ(PrimeraConexion(ctx), "");
}

// Under the default regional settings Gasto is written with a decimal comma, "26,45". 32767 is the
// top of the signed 16-bit range; a damaged 40000 reads as 0 further down. The read must give an
// equal struct and show no dialog.
TEST_F(Conexiones, UnRegistroGuardadoSeLeeIgual)
{
    Crea("Infovia", TipoVoz);
    Conexion c;
    ASSERT_TRUE(LeerConexion(ctx, "Infovia", c));
    c.NumeroTelefono = "912 345 678";
    c.FicheroLog = "/home/ana/Logs/Infovia.log";
    c.Gasto = 26.45;
    c.NumeroLlamadas = 32767;
    c.TiempoAcumulado = 390;
    c.PeriodoDuracion = PeriodoSemana;
    c.NumeroPeriodos = 999;
    c.PeriodoInicio = local_days{year{1998} / 2 / 28};
    c.UltimaConexion = local_days{year{1998} / 1 / 13} + 23h + 5min + 7s;
    ASSERT_TRUE(GuardarConexion(ctx, c));
    EXPECT_EQ(p.Lee("Conexiones\\Infovia", "Gasto"), "26,45");
    EXPECT_EQ(p.Lee("Conexiones\\Infovia", "PeriodoInicio"), "1998/02/28");
    EXPECT_EQ(p.Lee("Conexiones\\Infovia", "UltimaConexion"), "13/01/1998 23:05:07");

    Conexion leida;
    ASSERT_TRUE(LeerConexion(ctx, "Infovia", leida));
    EXPECT_EQ(leida, c);
    EXPECT_THAT(p.dialogos.Mostrados(), IsEmpty());
}

TEST_F(Conexiones, UnaLlamadaAMedianocheGuardaSoloLaFechaYSeLeeIgual)
{
    Crea("Infovia", TipoRAS);
    Conexion c;
    ASSERT_TRUE(LeerConexion(ctx, "Infovia", c));
    c.UltimaConexion = FechaHora{kHoy};
    ASSERT_TRUE(GuardarConexion(ctx, c));
    Conexion leida;
    ASSERT_TRUE(LeerConexion(ctx, "Infovia", leida));
    EXPECT_EQ(leida.UltimaConexion, FechaHora{kHoy});
}

// With en_US settings the same struct reads back equal, and PeriodoInicio keeps the yyyy/mm/dd
// form whatever the locale.
TEST_F(Conexiones, OtraConfiguracionRegionalLeeLoQueEscribe)
{
    ctx.Regional = Regional::DeNombres("en_US.UTF-8", "en_US.UTF-8");
    Crea("Infovia", TipoVoz);
    Conexion c;
    ASSERT_TRUE(LeerConexion(ctx, "Infovia", c));
    c.NumeroTelefono = "555-0100";
    c.Gasto = 1234.5f;
    c.UltimaConexion = local_days{year{1998} / 1 / 13} + 15h + 5min;
    c.PeriodoInicio = local_days{year{1998} / 1 / 2};
    ASSERT_TRUE(GuardarConexion(ctx, c));
    EXPECT_EQ(p.Lee("Conexiones\\Infovia", "PeriodoInicio"), "1998/01/02");
    Conexion leida;
    ASSERT_TRUE(LeerConexion(ctx, "Infovia", leida));
    EXPECT_EQ(leida, c);
}

// Saving needs the key to exist. After deletion GuardarConexion returns false and does not write a
// new key.
TEST_F(Conexiones, GuardarUnaConexionBorradaNoLaVuelveACrear)
{
    Crea("Infovia", TipoRAS);
    Conexion c;
    ASSERT_TRUE(LeerConexion(ctx, "Infovia", c));
    ASSERT_TRUE(EliminarConexion(ctx, c));
    EXPECT_FALSE(GuardarConexion(ctx, c));
    EXPECT_FALSE(ExisteConexion(ctx, "Infovia"));
}

// The blank number becomes " " both in the registry and in the caller's struct. A struct compared
// after saving therefore differs from one read before.
TEST_F(Conexiones, UnaConexionDeVozSinNumeroGuardaUnEspacio)
{
    Crea("Casa", TipoVoz);
    Conexion c;
    ASSERT_TRUE(LeerConexion(ctx, "Casa", c));
    EXPECT_EQ(c.NumeroTelefono, "");
    ASSERT_TRUE(GuardarConexion(ctx, c));
    EXPECT_EQ(c.NumeroTelefono, " ");
    EXPECT_EQ(p.Lee("Conexiones\\Casa", "NumeroTelefono"), " ");
}

// For Hoy the call file path is not written. The value removed beforehand stays absent even though
// the struct names a file.
TEST_F(Conexiones, HoyNoGuardaArchivoDeLlamadas)
{
    ASSERT_TRUE(CrearConexion(ctx, "Hoy", TipoHoy));
    p.BorraValor("Conexiones\\Hoy", "FicheroLog");
    Conexion c;
    ASSERT_TRUE(LeerConexion(ctx, "Hoy", c));
    c.FicheroLog = "/tmp/hoy.log";
    ASSERT_TRUE(GuardarConexion(ctx, c));
    EXPECT_EQ(p.Lee("Conexiones\\Hoy", "FicheroLog"), "<falta>");
}

// The key made by hand has no TipoConexion, so it reads as TipoSinTipo, and PrimeraConexion passes
// over it to Infovia.
TEST_F(Conexiones, UnRegistroSinTipoEsDeTipoUnoYNoEsLaPrimeraConexion)
{
    Clave clave = 0;
    ASSERT_TRUE(p.registro().CrearClave(ctx.ClaveRaiz, "Conexiones\\Aaa", clave));
    p.registro().CerrarClave(clave);
    Crea("Infovia", TipoRAS);
    Conexion c;
    ASSERT_TRUE(LeerConexion(ctx, "Aaa", c));
    EXPECT_EQ(c.TipoConexion, TipoSinTipo);
    EXPECT_EQ(PrimeraConexion(ctx), "Infovia");
}

// Each damaged field falls back on its own. A DWORD file name reads as its digits "7". Gasto
// "mucho", TiempoAcumulado "1e99" and a call count of 40000 all give 0, and the unreadable dates
// give kHoy. Period fields outside their ranges keep what the caller's struct held (PeriodoAño,
// 6), so those two are not reset before reading.
TEST_F(Conexiones, UnRegistroConTodosLosCamposDanadosSeLeeSinFallar)
{
    Crea("Infovia", TipoRAS);
    const std::string ruta = "Conexiones\\Infovia";
    p.EscribeCrudo(ruta, "FicheroLog", ValorRegistro::Dword(7));
    p.Escribe(ruta, "Gasto", "mucho");
    p.Escribe(ruta, "NumeroLlamadas", "40000");
    p.EscribeCrudo(ruta, "TipoConexion", ValorRegistro::Dword(4));
    p.Escribe(ruta, "TiempoAcumulado", "1e99");
    p.EscribeCrudo(ruta, "Tarifa", ValorRegistro{77, {'P'}});
    p.Escribe(ruta, "UltimaConexion", "ayer por la tarde");
    p.Escribe(ruta, "PeriodoInicio", "1998/13/01");
    p.Escribe(ruta, "PeriodoDuracion", "nueve");
    p.Escribe(ruta, "NumeroPeriodos", "-5");

    Conexion c;
    c.PeriodoDuracion = PeriodoAño;
    c.NumeroPeriodos = 6;
    ASSERT_TRUE(LeerConexion(ctx, "Infovia", c));
    EXPECT_EQ(c.Nombre, "Infovia");
    EXPECT_EQ(c.FicheroLog, "7");
    EXPECT_EQ(c.Gasto, 0.0f);
    EXPECT_EQ(c.NumeroLlamadas, 0);
    EXPECT_EQ(c.TipoConexion, TipoRAS);
    EXPECT_EQ(c.TiempoAcumulado, 0);
    EXPECT_EQ(c.UltimaConexion, FechaHora{kHoy});
    EXPECT_EQ(c.PeriodoInicio, kHoy);
    EXPECT_EQ(c.PeriodoDuracion, PeriodoAño);
    EXPECT_EQ(c.NumeroPeriodos, 6);
    // A tariff of an unknown type is no tariff: the first one replaces it and is stored.
    EXPECT_EQ(c.NombreTarifa, "Punta");
    ASSERT_EQ(p.dialogos.Mostrados().size(), 1u);
    EXPECT_EQ(p.dialogos.Mostrados()[0].texto, "La Tarifa  de la conexión Infovia no existe.\nSe usará la tarifa Punta");
    EXPECT_EQ(p.Lee(ruta, "Tarifa"), "Punta");
}

// Each field is judged alone. "4" reads as PeriodoDia and "0" as PeriodoAño, while "5" and an
// empty value keep the prior PeriodoMes. Counts of 999 and 1 are taken, while 0 and 1000 keep the
// prior 3.
TEST_F(Conexiones, UnaUnidadDePeriodoFueraDeRangoConservaLaAnterior)
{
    Crea("Infovia", TipoRAS);
    const struct {
        const char *duracion;
        const char *periodos;
        std::uint8_t duracionLeida;
        std::int16_t periodosLeidos;
    } casos[] = {
        {"4", "999", PeriodoDia, 999}, {"0", "1", PeriodoAño, 1}, {"5", "0", PeriodoMes, 3}, {"", "1000", PeriodoMes, 3},
    };
    for (const auto &caso : casos) {
        p.Escribe("Conexiones\\Infovia", "PeriodoDuracion", caso.duracion);
        p.Escribe("Conexiones\\Infovia", "NumeroPeriodos", caso.periodos);
        Conexion c;
        c.PeriodoDuracion = PeriodoMes;
        c.NumeroPeriodos = 3;
        ASSERT_TRUE(LeerConexion(ctx, "Infovia", c));
        EXPECT_EQ(c.PeriodoDuracion, caso.duracionLeida) << caso.duracion;
        EXPECT_EQ(c.NumeroPeriodos, caso.periodosLeidos) << caso.periodos;
    }
}

// Read whole, whatever the money format shows: a total read again is not rounded away from the
// totals that were not.
TEST_F(Conexiones, ElGastoSeLeeEnteroSeaCualSeaElFormatoDeDinero)
{
    // "12.3456" and "12,3456" read the same, so a lone separator is taken as decimal. With both
    // present, as in "1.234,56", the period acts as a thousands separator. The mask ".00" does not
    // cut 12.3456 to 12.35.
    Crea("Infovia", TipoRAS);
    const struct {
        const char *guardado;
        const char *mascara;
        double leido;
    } casos[] = {
        {"12,3456", ".00", 12.3456}, {"12.3456", ".00", 12.3456}, {"4,379232", ".0000", 4.379232}, {"0", ".00", 0},
        // Written by hand with the locale's thousands separators.
        {"1.234,56", ".00", 1234.56}, {"-1.234.567,5", ".00", -1234567.5},
    };
    for (const auto &caso : casos) {
        p.Escribe("Conexiones\\Infovia", "Gasto", caso.guardado);
        ctx.Configuracion.MascaraDecimales = caso.mascara;
        Conexion c;
        ASSERT_TRUE(LeerConexion(ctx, "Infovia", c));
        EXPECT_DOUBLE_EQ(c.Gasto, caso.leido) << caso.guardado << " " << caso.mascara;
    }
}

// The missing tariff "Vieja" is replaced by "Punta", the only tariff there is. A warning is shown
// and the new name is stored in the record at once.
TEST_F(Conexiones, UnaTarifaDesaparecidaSeSustituyePorLaPrimeraYSeGuarda)
{
    Crea("Infovia", TipoRAS, "Vieja");
    Conexion c;
    ASSERT_TRUE(LeerConexion(ctx, "Infovia", c));
    EXPECT_EQ(c.NombreTarifa, "Punta");
    ASSERT_EQ(p.dialogos.Mostrados().size(), 1u);
    EXPECT_EQ(p.dialogos.Mostrados()[0].texto, "La Tarifa Vieja de la conexión Infovia no existe.\nSe usará la tarifa Punta");
    EXPECT_EQ(p.dialogos.Mostrados()[0].icono, Icono::Aviso);
    EXPECT_EQ(p.Lee("Conexiones\\Infovia", "Tarifa"), "Punta");
}

// Responde scripts the answer to the next dialog. With Aceptar, the read creates TarifaEjemplo,
// uses it, stores it in the record and leaves FinSolicitado false.
TEST_F(Conexiones, SinNingunaTarifaAceptarCreaLaDeEjemploYUsarla)
{
    Crea("Infovia", TipoRAS);
    ASSERT_TRUE(EliminaTarifa(ctx, "Punta"));
    p.dialogos.Responde(Boton::Aceptar);
    Conexion c;
    ASSERT_TRUE(LeerConexion(ctx, "Infovia", c));
    EXPECT_EQ(c.NombreTarifa, "TarifaEjemplo");
    EXPECT_TRUE(ExisteTarifa(ctx, "TarifaEjemplo"));
    EXPECT_EQ(p.Lee("Conexiones\\Infovia", "Tarifa"), "TarifaEjemplo");
    ASSERT_EQ(p.dialogos.Mostrados().size(), 1u);
    const Mensaje &m = p.dialogos.Mostrados()[0];
    EXPECT_EQ(m.texto, "No existe ninguna tarifa.\nSe va a crear una tarifa de ejemplo.");
    EXPECT_EQ(m.botones, Botones::AceptarCancelar);
    EXPECT_EQ(m.icono, Icono::Aviso);
    EXPECT_FALSE(ctx.FinSolicitado);
}

// With Cancelar the read fails and asks the program to end. The struct comes back with an empty
// name and class 1, the class the case-insensitive test below gives "telecom 0610". The stored
// tariff stays as it was and no example tariff is created.
TEST_F(Conexiones, SinNingunaTarifaCancelarPideTerminarElPrograma)
{
    Crea("Infovia", TipoRAS);
    ASSERT_TRUE(EliminaTarifa(ctx, "Punta"));
    p.dialogos.Responde(Boton::Cancelar);
    Conexion c;
    c.NombreTarifa = "telecom 0610";
    EXPECT_FALSE(LeerConexion(ctx, "Infovia", c));
    EXPECT_TRUE(ctx.FinSolicitado);
    EXPECT_EQ(c.Nombre, "");
    EXPECT_EQ(c.ClaseTarifa, 1);
    EXPECT_FALSE(ExisteTarifa(ctx, "TarifaEjemplo"));
    EXPECT_EQ(p.Lee("Conexiones\\Infovia", "Tarifa"), "Punta");
}

// A second context shares p's registry and clock but has its own scripted Cancelar. Loading
// options at start-up therefore stops with false after one dialog.
TEST_F(Conexiones, CancelarAlArrancarTerminaLaCargaDeOpciones)
{
    Crea("Infovia", TipoRAS);
    ASSERT_TRUE(EliminaTarifa(ctx, "Punta"));
    DialogosGuionados dialogos;
    dialogos.Responde(Boton::Cancelar);
    Contexto otro(p.registro(), p.reloj, dialogos);
    EXPECT_FALSE(CargarOpciones(otro, TamanoPantalla{}));
    EXPECT_TRUE(otro.FinSolicitado);
    EXPECT_EQ(dialogos.Mostrados().size(), 1u);
}

// The class comes from the tariff name compared without regard to case: "tElEcOm 0610" gives 1,
// "Telefonica 0610" gives 2 and "Punta" gives 0.
TEST_F(Conexiones, LaClaseDeTarifaSeCalculaAlLeerSinDistinguirMayusculas)
{
    ASSERT_TRUE(CreaTarifa(ctx, "tElEcOm 0610"));
    ASSERT_TRUE(CreaTarifa(ctx, "Telefonica 0610"));
    Crea("A", TipoRAS, "tElEcOm 0610");
    Crea("B", TipoBBS, "Telefonica 0610");
    Crea("C", TipoFax);
    const struct {
        const char *nombre;
        std::int16_t clase;
    } casos[] = {{"A", 1}, {"B", 2}, {"C", 0}};
    for (const auto &caso : casos) {
        Conexion c;
        ASSERT_TRUE(LeerConexion(ctx, caso.nombre, c));
        EXPECT_EQ(c.ClaseTarifa, caso.clase) << caso.nombre;
    }
}

// Hoy and Telvim are totals records, so the first connection is always one of the user's. The
// stored last connection is used while it exists. Once it is deleted or blank, the lookup falls
// back to the first, Infovia, the only user record left.
TEST_F(Conexiones, LaUltimaConexionBorradaCaeEnLaPrimeraDelUsuario)
{
    ASSERT_TRUE(CrearConexion(ctx, "Hoy", TipoHoy));
    ASSERT_TRUE(CrearConexion(ctx, "Telvim", TipoPeriodo));
    Crea("Infovia", TipoRAS);
    Crea("Casa", TipoVoz);
    const std::string primera = PrimeraConexion(ctx);
    EXPECT_THAT(primera, ::testing::AnyOf("Infovia", "Casa"));

    p.Escribe("Conexiones", "ConexionUltima", "Casa");
    EXPECT_EQ(LeerConexionUltima(ctx), "Casa");
    Conexion casa;
    ASSERT_TRUE(LeerConexion(ctx, "Casa", casa));
    ASSERT_TRUE(EliminarConexion(ctx, casa));
    EXPECT_EQ(LeerConexionUltima(ctx), "Infovia");
    p.Escribe("Conexiones", "ConexionUltima", "");
    EXPECT_EQ(LeerConexionUltima(ctx), "Infovia");
}

TEST_F(Conexiones, EliminarDejaElArchivoDeLlamadasEnElDisco)
{
    prueba::DirectorioTemporal dir;
    const auto archivo = dir / "Infovia.log";
    std::ofstream(archivo) << "llamadas\n";
    Crea("Infovia", TipoRAS);
    Conexion c;
    ASSERT_TRUE(LeerConexion(ctx, "Infovia", c));
    c.FicheroLog = archivo.string();
    ASSERT_TRUE(GuardarConexion(ctx, c));
    ASSERT_TRUE(EliminarConexion(ctx, c));
    EXPECT_FALSE(ExisteConexion(ctx, "Infovia"));
    EXPECT_TRUE(std::filesystem::exists(archivo));
}

// The count and the list include the totals records Telvim and Hoy, which carry no tariff, while
// the user's record has Punta. An empty name does not match the Conexiones key itself.
TEST_F(Conexiones, ListaYNumeroIncluyenLosRegistrosDeTotales)
{
    ASSERT_TRUE(CrearConexion(ctx, "Telvim", TipoPeriodo));
    ASSERT_TRUE(CrearConexion(ctx, "Hoy", TipoHoy));
    Crea("Infovia", TipoRAS);
    EXPECT_EQ(NumeroConexiones(ctx), 3);
    const std::vector<Conexion> lista = ListaConexiones(ctx);
    EXPECT_THAT(Nombres(lista), UnorderedElementsAre("Telvim", "Hoy", "Infovia"));
    for (const Conexion &c : lista)
        EXPECT_EQ(c.NombreTarifa, c.TipoConexion > TipoHoy ? "Punta" : "") << c.Nombre;
    EXPECT_FALSE(ExisteConexion(ctx, ""));
}

// The list reads every record in one go; each record must come out as reading it alone does.
TEST_F(Conexiones, LaListaLeeCadaRegistroComoLeerlaSolo)
{
    // These records cover value names in another case, a DWORD number, a key with no values, a
    // lost tariff and a stored phone number. Each listed struct must equal a single read of the
    // same name.
    Crea("Completa", TipoRAS);
    p.Escribe("Conexiones\\Completa", "Gasto", "12,5");
    p.Escribe("Conexiones\\Completa", "numerollamadas", "4");  // names in any case
    p.EscribeCrudo("Conexiones\\Completa", "TiempoAcumulado", ValorRegistro::Dword(90));
    Clave sinValores = 0;  // a key with no value at all
    ASSERT_TRUE(p.registro().CrearClave(ctx.ClaveRaiz, "Conexiones\\SinValores", sinValores));
    p.registro().CerrarClave(sinValores);
    Crea("TarifaPerdida", TipoBBS, "NoExiste");
    Crea("Voz", TipoVoz);
    p.Escribe("Conexiones\\Voz", "NumeroTelefono", "912345678");

    const std::vector<Conexion> lista = ListaConexiones(ctx);
    ASSERT_THAT(Nombres(lista), ElementsAre("Completa", "SinValores", "TarifaPerdida", "Voz"));
    for (const Conexion &deLista : lista) {
        SCOPED_TRACE(deLista.Nombre);
        Conexion sola;
        ASSERT_TRUE(LeerConexion(ctx, deLista.Nombre, sola));
        // Saving the replaced tariff stores a blank phone number as " ", in the list as alone.
        if (deLista.Nombre == "TarifaPerdida")
            sola.NumeroTelefono = " ";
        EXPECT_EQ(deLista, sola);
    }
    EXPECT_DOUBLE_EQ(lista[0].Gasto, 12.5);
    EXPECT_EQ(lista[0].NumeroLlamadas, 4);
    EXPECT_EQ(lista[0].TiempoAcumulado, 90);
    EXPECT_EQ(lista[2].NombreTarifa, "Punta") << "a lost tariff is replaced in the list too";
    EXPECT_EQ(p.Lee("Conexiones\\TarifaPerdida", "Tarifa"), "Punta");
    EXPECT_EQ(lista[3].NumeroTelefono, "912345678");
}

// The cases run in order on one registry, so the missing case relies on nothing having been
// written yet. "0" and "False" give false, "-1", "1" and "Verdadero" give true, and unparsable
// text keeps the prior value. Writing true stores "-1".
TEST_F(Conexiones, GuardarContrasenasSeLeeComoFlagYSiFaltaNoCambia)
{
    const struct {
        const char *guardado;  // nullptr: missing
        bool antes;
        bool despues;
    } casos[] = {
        {nullptr, true, true}, {"0", true, false}, {"-1", false, true}, {"1", false, true},
        {"Verdadero", false, true}, {"False", true, false}, {"quizá", true, true},
    };
    for (const auto &caso : casos) {
        if (caso.guardado)
            p.Escribe("Conexiones", "GuardarContraseñas", caso.guardado);
        ctx.Configuracion.GuardarContraseñas = caso.antes;
        LeeGuardarContraseñas(ctx);
        EXPECT_EQ(ctx.Configuracion.GuardarContraseñas, caso.despues) << (caso.guardado ? caso.guardado : "(falta)");
    }
    ctx.Configuracion.GuardarContraseñas = true;
    EscribeGuardarContraseñas(ctx);
    EXPECT_EQ(p.Lee("Conexiones", "GuardarContraseñas"), "-1");
}

} // namespace
