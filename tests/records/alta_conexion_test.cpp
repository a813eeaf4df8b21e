/*
 * Tests adding a new connection. The steps are validating its name, storing its values under
 * Conexiones in the settings hive, creating its first numbered call file in the configured log
 * folder, and making it the current connection. Each test runs on a ContextoPrueba whose log
 * folder does not yet exist. p.Lee reads stored values back, and p.dialogos records every message
 * shown.
 */
#include "records/alta_conexion.h"

#include "apoyo/contexto_prueba.h"
#include "metering/tarifas.h"
#include "records/archivo_llamadas.h"
#include "records/conexiones.h"
#include "util/textos.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

using namespace telvimar;
using telvimar::prueba::ContextoPrueba;
using telvimar::prueba::DirectorioTemporal;

namespace {

class AltaConexiones : public ::testing::Test {
protected:
    AltaConexiones()
    {
        // Creates the tariff that every connection built by Nueva names.
        EXPECT_TRUE(CreaTarifa(p.ctx, "Infovía"));
        // The folder does not exist yet, as on a fresh system.
        p.ctx.Configuracion.LogsDir = (dir.Ruta() / "Logs").string() + "/";
    }

    // Builds a connection with the Infovía tariff, starting today, with two monthly periods. The
    // caller gives the name, type and call file.
    Conexion Nueva(std::string nombre, std::uint8_t tipo, std::string fichero)
    {
        Conexion c;
        c.Nombre = std::move(nombre);
        c.TipoConexion = tipo;
        c.NombreTarifa = "Infovía";
        c.FicheroLog = std::move(fichero);
        c.PeriodoInicio = p.reloj.Hoy();
        c.PeriodoDuracion = PeriodoMes;
        c.NumeroPeriodos = 2;
        c.UltimaConexion = p.reloj.Ahora();
        return c;
    }

    // LogsDir keeps its trailing slash, so file names are appended to it directly.
    std::string Logs() const { return p.ctx.Configuracion.LogsDir; }

    DirectorioTemporal dir;
    ContextoPrueba p;
};

TEST_F(AltaConexiones, ProponeElNombrePuntoLogEnLaCarpetaDeLlamadas)
{
    EXPECT_EQ(ArchivoLlamadasPropuesto(p.ctx, "Internet"), Logs() + "Internet.LOG");
}

TEST_F(AltaConexiones, GuardaElRegistroConSuPrimerArchivoYLoHaceActual)
{
    Conexion c = Nueva("Internet", TipoRAS, ArchivoLlamadasPropuesto(p.ctx, "Internet"));
    ASSERT_EQ(CreaConexionNueva(p.ctx, c), AltaConexion::Creada);

    // The proposed Internet.LOG is stored as the first numbered file, Internet000.LOG, and the
    // unnumbered name is never created.
    const std::string primero = Logs() + "Internet000.LOG";
    EXPECT_EQ(c.FicheroLog, primero);
    EXPECT_EQ(p.Lee("Conexiones\\Internet", "FicheroLog"), primero);
    // TipoRAS is stored as 4 and PeriodoMes as 2.
    EXPECT_EQ(p.Lee("Conexiones\\Internet", "TipoConexion"), "4");
    EXPECT_EQ(p.Lee("Conexiones\\Internet", "Tarifa"), "Infovía");
    EXPECT_EQ(p.Lee("Conexiones\\Internet", "NumeroPeriodos"), "2");
    EXPECT_EQ(p.Lee("Conexiones\\Internet", "PeriodoDuracion"), "2");
    // The file exists with its nine header lines.
    ASSERT_TRUE(std::filesystem::exists(primero));
    // Nine header lines of 81 bytes each make 729 bytes.
    EXPECT_EQ(std::filesystem::file_size(primero), 9u * 81u);
    EXPECT_FALSE(std::filesystem::exists(Logs() + "Internet.LOG"));
    EXPECT_EQ(p.ctx.ConexionActual.Nombre, "Internet");
    EXPECT_EQ(p.ctx.ConexionActual.NombreTarifa, "Infovía");
    EXPECT_TRUE(p.dialogos.Mostrados().empty());
}

TEST_F(AltaConexiones, UnaConexionDeVozGuardaSuNumero)
{
    Conexion c = Nueva("Casa", TipoVoz, "");
    c.NumeroTelefono = "912345678";
    ASSERT_EQ(CreaConexionNueva(p.ctx, c), AltaConexion::Creada);
    EXPECT_EQ(p.Lee("Conexiones\\Casa", "NumeroTelefono"), "912345678");
    // TipoVoz is stored as 6.
    EXPECT_EQ(p.Lee("Conexiones\\Casa", "TipoConexion"), "6");
}

TEST_F(AltaConexiones, SinArchivoNoSeCreaNingunArchivoDeLlamadas)
{
    Conexion c = Nueva("BBS Local", TipoBBS, "");
    ASSERT_EQ(CreaConexionNueva(p.ctx, c), AltaConexion::Creada);
    EXPECT_EQ(p.Lee("Conexiones\\BBS Local", "FicheroLog"), "");
    // An empty call file name creates neither a file nor the log folder.
    EXPECT_FALSE(std::filesystem::exists(Logs()));
}

TEST_F(AltaConexiones, SoloSeCreaLaCarpetaDeLlamadasDeLaConfiguracion)
{
    const struct {
        std::string fichero;
        std::filesystem::path carpetaQueFalta;
    } casos[] = {
        {(dir.Ruta() / "Otra/Mas/Internet.LOG").string(), dir.Ruta() / "Otra"},
        {Logs() + "../Fuera/Internet.LOG", dir.Ruta() / "Fuera"},
        {Logs() + "Sub/Internet.LOG", Logs() + "Sub"},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.fichero);
        // Each case gets a new name, so an earlier case's connection is not taken as a name in
        // use.
        Conexion conexion = Nueva("Internet" + std::to_string(++n), TipoRAS, c.fichero);
        const std::size_t mostrados = p.dialogos.Mostrados().size();
        // The connection is still created. The folder outside or below LogsDir is not made, and
        // the user is told instead.
        ASSERT_EQ(CreaConexionNueva(p.ctx, conexion), AltaConexion::Creada);
        EXPECT_FALSE(std::filesystem::exists(c.carpetaQueFalta));
        // The file could not be made: the user was told so, with the open message.
        ASSERT_EQ(p.dialogos.Mostrados().size(), mostrados + 1);
        EXPECT_THAT(p.dialogos.Mostrados().back().texto,
                    ::testing::HasSubstr("Compruebe que la carpeta (directorio) existe."));
    }
}

// The program's folders hold the call history: new ones are the user's alone, whatever the
// umask; one that exists keeps its mode.
TEST_F(AltaConexiones, LaCarpetaDeLlamadasQueSeCreaEsSoloDelUsuario)
{
    const auto modo = [](const std::filesystem::path &ruta) {
        struct stat st {};
        EXPECT_EQ(::stat(ruta.c_str(), &st), 0) << ruta;
        return st.st_mode & 07777;
    };
    // Two levels missing, as ~/.local/share/telvimar/Logs on a fresh system.
    p.ctx.Configuracion.LogsDir = (dir.Ruta() / "telvimar" / "Logs").string() + "/";
    // Set to 0755 so the check below can show that an existing folder keeps its mode.
    ASSERT_EQ(::chmod(dir.Ruta().c_str(), 0755), 0);
    // Under umask 022, new folders and files would not otherwise come out as 0700 and 0600, so the
    // expected modes must be set explicitly. The previous umask is restored right after.
    const mode_t antes = ::umask(022);
    Conexion c = Nueva("Internet", TipoRAS, ArchivoLlamadasPropuesto(p.ctx, "Internet"));
    EXPECT_EQ(CreaConexionNueva(p.ctx, c), AltaConexion::Creada);
    ::umask(antes);
    EXPECT_EQ(modo(dir.Ruta() / "telvimar"), 0700u);
    EXPECT_EQ(modo(dir.Ruta() / "telvimar" / "Logs"), 0700u);
    EXPECT_EQ(modo(dir.Ruta()), 0755u);
    EXPECT_EQ(modo(c.FicheroLog), 0600u);
}

// No name, a name that would reach further down the hive, and a name in use are refused with
// a message, and nothing is written: no key, no value in Conexiones itself, no call file.
TEST_F(AltaConexiones, RechazaLosNombresQueNoPuedenSerUnaConexionNueva)
{
    Conexion existente = Nueva("Internet", TipoRAS, "");
    ASSERT_EQ(CreaConexionNueva(p.ctx, existente), AltaConexion::Creada);
    const int antes = NumeroConexiones(p.ctx);

    struct Caso {
        std::string nombre;
        std::string mensaje;
    };
    const Caso casos[] = {
        {"", "Escriba el nombre de la Conexión."},
        {"Mala\\Red", "El nombre Mala\\Red no es válido para una Conexión."},
        {"Internet", CargaTexto(782)},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A call file is given so the test can show that none is made when the name is refused.
        Conexion c = Nueva(caso.nombre, TipoFax, Logs() + "x.LOG");
        const std::size_t mostrados = p.dialogos.Mostrados().size();
        EXPECT_EQ(CreaConexionNueva(p.ctx, c), AltaConexion::NombreNoValido);
        ASSERT_EQ(p.dialogos.Mostrados().size(), mostrados + 1);
        EXPECT_EQ(p.dialogos.Mostrados().back().texto, caso.mensaje);
        EXPECT_EQ(p.dialogos.Mostrados().back().icono, Icono::Aviso);
        EXPECT_EQ(NumeroConexiones(p.ctx), antes);
        // p.Lee gives <falta> for a missing value: a refused name must not write into Conexiones
        // itself.
        EXPECT_EQ(p.Lee("Conexiones", "TipoConexion"), "<falta>");
        EXPECT_EQ(p.Lee("Conexiones", "FicheroLog"), "<falta>");
        EXPECT_FALSE(std::filesystem::exists(Logs() + "x000.LOG"));
    }
    // The connection already using the name is left as it was.
    EXPECT_EQ(p.Lee("Conexiones\\Internet", "TipoConexion"), "4");
}

TEST_F(AltaConexiones, SinLaClaveConexionesNoSeCreaNada)
{
    // Deletes the Conexiones key itself, so the new connection has nowhere to be stored.
    p.Borra("", "Conexiones");
    Conexion c = Nueva("Internet", TipoRAS, ArchivoLlamadasPropuesto(p.ctx, "Internet"));
    // The result is NoCreada with a message, and the key is not recreated.
    EXPECT_EQ(CreaConexionNueva(p.ctx, c), AltaConexion::NoCreada);
    ASSERT_FALSE(p.dialogos.Mostrados().empty());
    EXPECT_EQ(p.dialogos.Mostrados().back().texto, "No se ha podido crear la nueva conexión");
    EXPECT_FALSE(p.ExisteClave("Conexiones"));
    // The call file is made first and stays.
    EXPECT_TRUE(std::filesystem::exists(Logs() + "Internet000.LOG"));
}

} // namespace
