/*
 * Checks the call-log layer. AbrirArchivosLlamadas opens the period's file and the current
 * connection's file, giving each a 9-line header when it is new or empty. EscribirLlamada writes
 * the call's line and rewrites it in place while the call runs; with true it writes the final line
 * and updates the header's totals, and CerrarArchivosLlamadas then closes both files. Every
 * failure goes through Dialogos with Anular/Reintentar/Omitir, and scripted answers from
 * DialogosGuionados drive the retries. The file also covers the duration text, the next file's
 * name, loading a file into a list and launching an editor.
 */
#include "records/archivo_llamadas.h"

#include "apoyo/bytes.h"
#include "apoyo/contexto_prueba.h"
#include "apoyo/limite_archivo.h"
#include "platform/editor.h"
#include "records/conexiones.h"
#include "util/textos.h"

#include <QByteArray>
#include <QtGlobal>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <thread>

using namespace telvimar;
using namespace std::chrono;
using telvimar::prueba::ContextoPrueba;
using telvimar::prueba::DirectorioTemporal;
using telvimar::prueba::EscribeBytes;
using telvimar::prueba::LeeBytes;
using telvimar::prueba::LimiteTamanoArchivo;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

// A local date and time built from calendar fields through chrono's local_days.
FechaHora Momento(int a, unsigned m, unsigned d, int h, int min, int s)
{
    return local_days{year{a} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
}

// Fills only the connection fields the call files read; every other field keeps its default.
Conexion NuevaConexion(std::string nombre, std::uint8_t tipo, std::string tarifa, std::string fichero, Fecha inicio,
                  std::int16_t numero, std::uint8_t unidad)
{
    Conexion c;
    c.Nombre = std::move(nombre);
    c.TipoConexion = tipo;
    c.NombreTarifa = std::move(tarifa);
    c.FicheroLog = std::move(fichero);
    c.PeriodoInicio = inicio;
    c.NumeroPeriodos = numero;
    c.PeriodoDuracion = unidad;
    return c;
}

// A header as the program writes it, with line `numero` replaced by another text.
std::string CabeceraSin(std::size_t numero)
{
    // numero counts from 1, hence numero - 1.
    std::vector<std::string> lineas = LineasCabecera("Ana");
    lineas[numero - 1] = "Otra cosa";
    return LineasEnDisco(lineas);
}

// One call through the operations in the order the call controller uses them.
class ArchivoLlamadasTest : public ::testing::Test {
protected:
    // Step price 5.7 with a VAT factor of 1.16, so 21 steps cost 21 × 5.7 × 1.16 = 138.852, shown
    // as "138,85". The period connection runs one month from 31/01/2000. The current connection
    // runs two months from 15/01/2000, so its header reads "15/01/2000 - 14/03/2000".
    ArchivoLlamadasTest()
    {
        auto &cfg = p.ctx.Configuracion;
        cfg.PrecioPaso = 5.7f;
        cfg.IVA = 16;
        cfg.AñadirIVA = true;
        cfg.FactorIVA = 1.16f;
        cfg.MascaraDecimales = ".00";
        p.ctx.ConexionPeriodo = NuevaConexion("Telvim", TipoPeriodo, "", dir + "Telvim000.LOG",
                                         local_days{year{2000} / 1 / 31}, 1, PeriodoMes);
        p.ctx.ConexionActual = NuevaConexion("Infovía", TipoRAS, "Metropolitana", dir + "Infovia000.LOG",
                                        local_days{year{2000} / 1 / 15}, 2, PeriodoMes);
    }

    // Zeroes the call's duration and steps and only then opens both files, as a new call does.
    void Empieza(FechaHora inicio)
    {
        p.ctx.InicioLlamada = inicio;
        p.ctx.DuracionLlamadaMs = 0;
        p.ctx.PasosLlamada = 0;
        AbrirArchivosLlamadas(p.ctx);
    }
    // What the controller does at the end of a call that is kept.
    void Termina(std::int32_t ms, std::int16_t pasos)
    {
        p.ctx.DuracionLlamadaMs = ms;
        p.ctx.PasosLlamada = pasos;
        p.ctx.FinLlamada = p.ctx.InicioLlamada + seconds{ms / 1000};
        const float importe = pasos * p.ctx.Configuracion.PrecioPaso * p.ctx.Configuracion.FactorIVA;
        for (Conexion *c : {&p.ctx.ConexionActual, &p.ctx.ConexionPeriodo}) {
            c->NumeroLlamadas += 1;
            c->TiempoAcumulado += ms / 1000;
            c->Gasto += importe;
        }
        EscribirLlamada(p.ctx, true);
        CerrarArchivosLlamadas(p.ctx);
    }
    // One whole call that is kept.
    void Llamada(FechaHora inicio, std::int32_t ms, std::int16_t pasos)
    {
        Empieza(inicio);
        Termina(ms, pasos);
    }
    // Reads through CargarArchivoEnLista, also checking that it succeeded; lines come back without
    // CR LF.
    std::vector<std::string> Lineas(const std::string &ruta)
    {
        std::vector<std::string> lineas;
        EXPECT_TRUE(CargarArchivoEnLista(p.dialogos, ruta, lineas));
        return lineas;
    }

    // Folder entries by name, used to show that no temporary file or partial header is left.
    std::vector<std::string> Archivos() const
    {
        std::vector<std::string> nombres;
        for (const auto &e : std::filesystem::directory_iterator(carpeta.Ruta()))
            nombres.push_back(e.path().filename().string());
        return nombres;
    }

    ContextoPrueba p;
    DirectorioTemporal carpeta;
    // Ends in a slash so that file names can be appended directly.
    std::string dir = carpeta.Ruta().string() + "/";
};

// The period file must match the reference file byte for byte. The totals of 1998 calls and 1000
// spent are set beforehand, so the header adds this call to them. The first call's line is written
// twice during the call and once at its end, and no dialog may appear.
TEST_F(ArchivoLlamadasTest, ArchivoEscritoByteAByteComoElDeReferencia)
{
    p.ctx.NombreUsuario = "José Pérez";
    p.ctx.ConexionPeriodo.NumeroLlamadas = 1998;
    p.ctx.ConexionPeriodo.Gasto = 1000;

    // A dial-up call of 01:02:05,6, its line written twice while it runs.
    Empieza(Momento(2000, 2, 3, 21, 58, 30));
    EscribirLlamada(p.ctx, false);
    p.ctx.DuracionLlamadaMs = 1800000;
    p.ctx.PasosLlamada = 10;
    EscribirLlamada(p.ctx, false);
    Termina(3725600, 21);

    // A voice call shows the number dialed, cut to 12 characters.
    p.ctx.ConexionActual = NuevaConexion("Casa", TipoVoz, "Provincial", "", local_days{year{2000} / 1 / 1}, 1, PeriodoMes);
    p.ctx.ConexionActual.NumeroTelefono = "0034912345678";
    Llamada(Momento(2000, 2, 4, 9, 5, 0), 65000, 2);

    EXPECT_EQ(LeeBytes(dir + "Telvim000.LOG"), LeeBytes(TELVIMAR_FIXTURES "/llamadas/Telvim000.LOG"));
    EXPECT_THAT(p.dialogos.Mostrados(), SizeIs(0));
}

// One call gives 9 header lines plus 1 call line. From column 24 the header shows the steps (21)
// with the period, the call count (1), the total time (01:02:05) and the cost (138,85).
TEST_F(ArchivoLlamadasTest, CabeceraYLineaDelArchivoDeLaConexion)
{
    Llamada(Momento(2000, 2, 3, 21, 58, 30), 3725600, 21);
    const auto lineas = Lineas(dir + "Infovia000.LOG");
    ASSERT_THAT(lineas, SizeIs(10));
    EXPECT_EQ(lineas[2].substr(23), "         21" + std::string(12, ' ') + "Periodo:  15/01/2000 - 14/03/2000");
    EXPECT_EQ(lineas[3].substr(23), "          1" + std::string(45, ' '));
    EXPECT_EQ(lineas[4].substr(23, 11), "   01:02:05");
    EXPECT_EQ(lineas[5].substr(23, 11), "     138,85");
    EXPECT_EQ(lineas[9], "Infovía     Metropolitana 03/02/2000 21:58:30 23:00:35 01:02:05    21    138,85");
}

// An empty FicheroLog means that connection has no file: ArchivoPeriodo stays null, nothing is
// created, and nothing is reported.
TEST_F(ArchivoLlamadasTest, SinArchivoNoSeEscribeNadaNiSeAvisa)
{
    p.ctx.ConexionPeriodo.FicheroLog.clear();
    Empieza(Momento(2000, 2, 3, 10, 0, 0));
    EXPECT_FALSE(p.ctx.ArchivoPeriodo);
    EXPECT_TRUE(p.ctx.ArchivoConexion);
    Termina(60000, 1);
    EXPECT_THAT(Lineas(dir + "Infovia000.LOG"), SizeIs(10));
    EXPECT_FALSE(std::filesystem::exists(dir + "Telvim000.LOG"));
    EXPECT_THAT(p.dialogos.Mostrados(), SizeIs(0));
}

// An existing empty file gets a header as a new one would. The second call finds calls already
// there and only appends, so the file has 9 + 2 = 11 lines and a step total of 1 + 2 = 3.
TEST_F(ArchivoLlamadasTest, UnArchivoVacioRecibeCabeceraYUnoConLlamadasNuncaOtra)
{
    EscribeBytes(dir + "Infovia000.LOG", "");
    Llamada(Momento(2000, 2, 3, 10, 0, 0), 60000, 1);
    Llamada(Momento(2000, 2, 3, 11, 0, 0), 120000, 2);
    const auto lineas = Lineas(dir + "Infovia000.LOG");
    ASSERT_THAT(lineas, SizeIs(11));
    EXPECT_EQ(lineas[0].substr(0, 21), "Telvimar version 2.50");
    EXPECT_EQ(lineas[2].substr(23, 11), "          3");
    // Columns 38 to 45 hold the call's start time.
    EXPECT_EQ(Columnas(lineas[9], 38, 8), "10:00:00");
    EXPECT_EQ(Columnas(lineas[10], 38, 8), "11:00:00");
}

// A call file holds the calls made and the numbers dialed: a new one is the user's alone, even
// under a lax umask, and one that exists keeps the mode the user gave it.
TEST_F(ArchivoLlamadasTest, UnArchivoNuevoEsSoloDelUsuarioYUnoQueExisteConservaSuModo)
{
    EscribeBytes(dir + "Telvim000.LOG", "");
    ASSERT_EQ(::chmod((dir + "Telvim000.LOG").c_str(), 0644), 0);
    // Under umask 022 a plain create would give 0644. The new file must still be 0600, while the
    // existing 0644 file keeps its mode after receiving its header.
    const mode_t antes = ::umask(022);
    Llamada(Momento(2000, 2, 3, 10, 0, 0), 60000, 1);
    ::umask(antes);
    // Masks with 07777 so that setuid, setgid and sticky bits would also show in the comparison.
    const auto modo = [&](const std::string &nombre) {
        struct stat st {};
        EXPECT_EQ(::stat((dir + nombre).c_str(), &st), 0) << nombre;
        return st.st_mode & 07777;
    };
    EXPECT_EQ(modo("Infovia000.LOG"), 0600u);
    EXPECT_EQ(modo("Telvim000.LOG"), 0644u);
}

TEST_F(ArchivoLlamadasTest, LasLineasDuranteLaLlamadaYLaFinalOcupanUnaSolaLinea)
{
    Empieza(Momento(2000, 2, 3, 10, 0, 0));
    EscribirLlamada(p.ctx, false);
    auto lineas = Lineas(dir + "Infovia000.LOG");
    ASSERT_THAT(lineas, SizeIs(10));
    // While the call runs, "Final" is the time the line was written.
    EXPECT_EQ(Columnas(lineas[9], 27, 53), "03/02/2000 10:00:00 10:00:00 00:00:00     0      0,00");
    p.ctx.DuracionLlamadaMs = 754300;
    p.ctx.PasosLlamada = 4;
    EscribirLlamada(p.ctx, false);
    EXPECT_EQ(Columnas(Lineas(dir + "Infovia000.LOG")[9], 27, 53), "03/02/2000 10:00:00 10:12:34 00:12:34     4     26,45");
    Termina(1000000, 5);
    lineas = Lineas(dir + "Infovia000.LOG");
    ASSERT_THAT(lineas, SizeIs(10));
    EXPECT_EQ(Columnas(lineas[9], 27, 53), "03/02/2000 10:00:00 10:16:40 00:16:40     5     33,06");
    EXPECT_EQ(lineas[2].substr(23, 11), "          5");
}

TEST_F(ArchivoLlamadasTest, UnaLlamadaDescartadaDejaSuLineaYLaSiguienteVaDetras)
{
    Empieza(Momento(2000, 2, 3, 10, 0, 0));
    EscribirLlamada(p.ctx, false);
    CerrarArchivosLlamadas(p.ctx);  // too short: no final line, headers untouched
    Llamada(Momento(2000, 2, 3, 11, 0, 0), 60000, 1);
    const auto lineas = Lineas(dir + "Infovia000.LOG");
    ASSERT_THAT(lineas, SizeIs(11));
    EXPECT_EQ(Columnas(lineas[9], 38, 8), "10:00:00");
    EXPECT_EQ(Columnas(lineas[10], 38, 8), "11:00:00");
    EXPECT_EQ(lineas[2].substr(23, 11), "          1");
}

// A step total in the header that can be read is added to: 17 + 7 = 24. "1.234" is read with its
// dot separator, and left-aligned "1234" is read as well; both give 1.241. Text, blanks, two
// commas and an exponent are not read, so the total restarts at the call's 7 steps. The period
// text at column 57 stays intact, and no dialog appears.
TEST_F(ArchivoLlamadasTest, UnTotalDePasosDanadoEmpiezaDeNuevoConLosDeLaLlamada)
{
    const struct {
        const char *campo;  // columns 24-34 of line 3 before the call
        const char *despues;
    } casos[] = {
        {"         17", "         24"},
        {"      1.234", "      1.241"},
        {"     1234  ", "      1.241"},
        {"  abc      ", "          7"},
        {"           ", "          7"},
        {"   12,3,4  ", "          7"},
        {"     1E+300", "          7"},
    };
    // A first call of 0 steps just creates the file with its header.
    Llamada(Momento(2000, 2, 3, 10, 0, 0), 1000, 0);
    const std::string ruta = dir + "Infovia000.LOG";
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campo);
        std::string bytes = LeeBytes(ruta);
        bytes.replace(2 * 81 + 23, 11, c.campo);
        EscribeBytes(ruta, bytes);
        Llamada(Momento(2000, 2, 3, 11, 0, 0), 60000, 7);
        const auto lineas = Lineas(ruta);
        EXPECT_EQ(lineas[2].substr(23, 11), c.despues);
        EXPECT_EQ(lineas[2].substr(56), "15/01/2000 - 14/03/2000");
    }
    EXPECT_THAT(p.dialogos.Mostrados(), SizeIs(0));
}

// With the folder missing, the first call's open asks twice: Reintentar fails again, then Anular.
// The second call runs out of scripted answers and gets the default. That makes three identical
// messages, and the folder is never created.
TEST_F(ArchivoLlamadasTest, UnaCarpetaQueNoExisteAvisaEnCadaLlamadaYNoSeCrea)
{
    p.ctx.ConexionActual.FicheroLog = dir + "no-existe/Infovia000.LOG";
    p.dialogos.Responde(Boton::Reintentar);
    p.dialogos.Responde(Boton::Anular);
    Llamada(Momento(2000, 2, 3, 10, 0, 0), 60000, 1);
    Llamada(Momento(2000, 2, 3, 11, 0, 0), 60000, 1);  // the default button, Omitir

    const auto &mostrados = p.dialogos.Mostrados();
    ASSERT_THAT(mostrados, SizeIs(3));
    for (const auto &m : mostrados) {
        // The message names the path and the system's text for ENOENT.
        EXPECT_EQ(m.texto, "Se ha producido un Error al intentar abrir en el Archivo Log \n" + dir +
                               "no-existe/Infovia000.LOG\n(" +
                               std::make_error_code(std::errc::no_such_file_or_directory).message() + ")\n"
                               "Compruebe que la carpeta (directorio) existe.");
        EXPECT_EQ(m.icono, Icono::Error);
        EXPECT_EQ(m.botones, Botones::AnularReintentarOmitir);
        // Button 3 is Omitir, the third of AnularReintentarOmitir.
        EXPECT_EQ(m.botonPorDefecto, 3);
        EXPECT_EQ(m.titulo, "Telvimar");
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "no-existe"));
    // The period's file got both calls all the same.
    EXPECT_THAT(Lineas(dir + "Telvim000.LOG"), SizeIs(11));
}

// Answers the open message by making the missing folder, then retrying.
class DialogosQueCreanLaCarpeta final : public Dialogos {
public:
    explicit DialogosQueCreanLaCarpeta(std::string carpeta) : carpeta_(std::move(carpeta)) {}
    // Counts each message and creates the folder before answering Reintentar, so the retry finds
    // it.
    Boton Muestra(const Mensaje &) override
    {
        ++mostrados;
        std::filesystem::create_directory(carpeta_);
        return Boton::Reintentar;
    }
    // Declines any text request.
    bool PideTexto(const std::string &, const std::string &, std::string &) override { return false; }
    int mostrados = 0;

private:
    std::string carpeta_;
};

// After one message, the retry finds the folder and creates the file with its header: 9 × 81 = 729
// bytes.
TEST(AbrirArchivoLlamadas, ReintentarVuelveAProbarDondeFallo)
{
    ContextoPrueba p;
    DirectorioTemporal carpeta;
    const std::string ruta = (carpeta / "Logs/Internet000.LOG").string();
    DialogosQueCreanLaCarpeta dialogos((carpeta / "Logs").string());
    // A context built on these dialogs instead of p.dialogos.
    Contexto ctx(p.registro(), p.reloj, dialogos);
    const Conexion conexion = NuevaConexion("Internet", TipoRAS, "Local", ruta, local_days{year{2000} / 1 / 1}, 1, PeriodoMes);
    EXPECT_TRUE(AbrirArchivoLlamadas(ctx, ruta, conexion));
    EXPECT_EQ(dialogos.mostrados, 1);
    EXPECT_EQ(std::filesystem::file_size(ruta), 9u * 81);
}

TEST_F(ArchivoLlamadasTest, UnArchivoQueNoEsDeLlamadasNoSeTocaYSeDicePorQue)
{
    const struct {
        const char *nombre;
        std::string contenido;
        const char *motivo;
    } casos[] = {
        {"longitud no multiplo de 81", std::string(5 * 81, 'x') + "resto de una linea\r\n",
         "su longitud no es múltiplo de 81 bytes"},
        {"una linea a medias tras nueve que no son cabecera", std::string(9 * 81, 'x') + "resto de una linea\r\n",
         "su cabecera no es la de un Archivo de Llamadas"},
        {"menos de nueve lineas", std::string(3 * 81, 'x'), "le faltan líneas de la cabecera"},
        {"diez lineas que no son de llamadas", LineasEnDisco(std::vector<std::string>(10, "Lista de la compra")),
         "su cabecera no es la de un Archivo de Llamadas"},
        {"una cabecera sin los titulos de las columnas", CabeceraSin(8), "su cabecera no es la de un Archivo de Llamadas"},
        {"una cabecera sin la linea de los pasos", CabeceraSin(3), "su cabecera no es la de un Archivo de Llamadas"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        EscribeBytes(dir + "Infovia000.LOG", c.contenido);
        // A fresh context and dialogs for each case, so each case counts exactly one message.
        DialogosGuionados dialogos;
        Contexto ctx(p.registro(), p.reloj, dialogos);
        ctx.ConexionActual = p.ctx.ConexionActual;
        ctx.ConexionPeriodo = p.ctx.ConexionPeriodo;
        EXPECT_FALSE(AbrirArchivosLlamadas(ctx));
        EscribirLlamada(ctx, true);
        CerrarArchivosLlamadas(ctx);
        EXPECT_EQ(LeeBytes(dir + "Infovia000.LOG"), c.contenido);
        ASSERT_THAT(dialogos.Mostrados(), SizeIs(1));
        EXPECT_THAT(dialogos.Mostrados()[0].texto, ::testing::HasSubstr(c.motivo));
    }
}

TEST_F(ArchivoLlamadasTest, UnFalloAlGrabarPreguntaYReintentarRepiteLaEscritura)
{
    std::error_code error;
    p.ctx.ArchivoConexion = ArchivoLineas::Abre(dir + "lleno.LOG", error);
    ASSERT_TRUE(p.ctx.ArchivoConexion) << error.message();
    p.ctx.LineaConexion = 10;
    p.ctx.InicioLlamada = Momento(2000, 2, 3, 10, 0, 0);
    p.dialogos.Responde(Boton::Reintentar);
    p.dialogos.Responde(Boton::Reintentar);
    p.dialogos.Responde(Boton::Omitir);
    {
        const LimiteTamanoArchivo disco(100);
        EscribirLlamada(p.ctx, false);
    }
    const auto &mostrados = p.dialogos.Mostrados();
    ASSERT_THAT(mostrados, SizeIs(3));
    for (const auto &m : mostrados) {
        EXPECT_EQ(m.texto, "Se ha producido un Error al intentar grabar en el Archivo Log \n(" +
                              std::make_error_code(std::errc::file_too_large).message() + ")");
        EXPECT_EQ(m.icono, Icono::Error);
        EXPECT_EQ(m.botones, Botones::AnularReintentarOmitir);
        EXPECT_EQ(m.botonPorDefecto, 3);
    }
    CerrarArchivosLlamadas(p.ctx);
}

// The disk fills up while a call's line is written: none of its bytes stay, the file stays a
// call file, and the line can be written whole once there is room.
TEST_F(ArchivoLlamadasTest, UnaLineaQueNoCabeEnElDiscoNoDejaNadaAMedias)
{
    Empieza(Momento(2000, 2, 3, 10, 0, 0));
    const std::string ruta = dir + "Infovia000.LOG";
    ASSERT_EQ(LeeBytes(ruta).size(), 9u * 81);
    p.dialogos.Responde(Boton::Omitir);
    {
        // The 775-byte limit lets 46 of the line's 81 bytes in before it is reached.
        // EscribirLlamadaEn must still leave the file at 729 bytes and return false; once the
        // limit is lifted it writes the whole line, giving 810 bytes.
        const LimiteTamanoArchivo disco(9 * 81 + 46);
        EXPECT_FALSE(EscribirLlamadaEn(p.ctx, *p.ctx.ArchivoConexion, p.ctx.ConexionActual, 10, "Infovía", 1));
    }
    EXPECT_EQ(LeeBytes(ruta).size(), 9u * 81);
    EXPECT_TRUE(EscribirLlamadaEn(p.ctx, *p.ctx.ArchivoConexion, p.ctx.ConexionActual, 10, "Infovía", 1));
    EXPECT_EQ(LeeBytes(ruta).size(), 10u * 81);
    CerrarArchivosLlamadas(p.ctx);
}

// What an older version left of a line on a full disk is cut off, and the user told so.
TEST_F(ArchivoLlamadasTest, UnaLineaAMediasDeOtraVezSeQuitaAlAbrirlo)
{
    // Opening first creates the header. The test then appends one full line and 46 loose bytes,
    // and reopening trims the file back to the last whole line. It shows a single message with the
    // byte count.
    const std::string ruta = dir + "Infovia000.LOG";
    ASSERT_TRUE(AbrirArchivoLlamadas(p.ctx, ruta, p.ctx.ConexionActual));
    const std::string entero = LeeBytes(ruta) + LineaEnDisco("Infovía    Metropolitana 01/02/2000");
    EscribeBytes(ruta, entero + std::string(46, 'I'));
    EXPECT_TRUE(AbrirArchivoLlamadas(p.ctx, ruta, p.ctx.ConexionActual));
    EXPECT_EQ(LeeBytes(ruta), entero);
    ASSERT_THAT(p.dialogos.Mostrados(), SizeIs(1));
    EXPECT_EQ(p.dialogos.Mostrados()[0].texto,
              "El Archivo Log " + ruta + " terminaba en una línea incompleta (46 bytes), que se ha quitado.");
}

// The 729-byte header cannot fit under 300 bytes, so the open fails with one EFBIG message, and
// the folder is left empty. After the limit is lifted the file appears whole. A third open accepts
// it as a call file without a new message.
TEST_F(ArchivoLlamadasTest, UnArchivoNuevoApareceConSuCabeceraEnteraONoAparece)
{
    const std::string ruta = dir + "Infovia000.LOG";
    {
        // The disk fills up half-way through the header.
        const LimiteTamanoArchivo disco(300);
        EXPECT_FALSE(AbrirArchivoLlamadas(p.ctx, ruta, p.ctx.ConexionActual));
    }
    ASSERT_THAT(p.dialogos.Mostrados(), SizeIs(1));
    EXPECT_THAT(p.dialogos.Mostrados()[0].texto,
                HasSubstr(std::make_error_code(std::errc::file_too_large).message()));
    // Neither a part of a header nor a temporary file is left behind.
    EXPECT_THAT(Archivos(), IsEmpty());

    // With room again the file appears, its header whole, and is taken as a call file.
    EXPECT_TRUE(AbrirArchivoLlamadas(p.ctx, ruta, p.ctx.ConexionActual));
    EXPECT_EQ(LeeBytes(ruta).size(), 9u * 81);
    EXPECT_THAT(Archivos(), ElementsAre("Infovia000.LOG"));
    EXPECT_TRUE(AbrirArchivoLlamadas(p.ctx, ruta, p.ctx.ConexionActual));
    EXPECT_THAT(p.dialogos.Mostrados(), SizeIs(1));
}

// A folder, a FIFO, a device and a link to a device are each refused with the kind of thing found;
// the link is followed. The folder stays empty and the FIFO stays a FIFO.
TEST_F(ArchivoLlamadasTest, SoloUnArchivoNormalEsUnArchivoDeLlamadas)
{
    std::filesystem::create_directory(dir + "carpeta.LOG");
    ASSERT_EQ(::mkfifo((dir + "tuberia.LOG").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", dir + "enlace.LOG");
    const struct {
        std::string ruta;
        const char *motivo;
    } casos[] = {
        {dir + "carpeta.LOG", "No es un Archivo de Llamadas sino una carpeta"},
        {dir + "tuberia.LOG", "No es un Archivo de Llamadas sino una tubería (FIFO) o un socket"},
        {"/dev/null", "No es un Archivo de Llamadas sino un dispositivo"},
        {dir + "enlace.LOG", "No es un Archivo de Llamadas sino un dispositivo"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ruta);
        DialogosGuionados dialogos;
        Contexto ctx(p.registro(), p.reloj, dialogos);
        EXPECT_FALSE(AbrirArchivoLlamadas(ctx, c.ruta, p.ctx.ConexionActual));
        ASSERT_THAT(dialogos.Mostrados(), SizeIs(1));
        EXPECT_EQ(dialogos.Mostrados()[0].texto, "Se ha producido un Error al intentar abrir en el Archivo Log \n" +
                                                     c.ruta + "\n(" + c.motivo +
                                                     ")\nCompruebe que la carpeta (directorio) existe.");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir + "carpeta.LOG"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir + "tuberia.LOG"));
}

// Totals that do not fit the 11 columns never spill into column 35. 999999999 + 7 = 1000000006 is
// 13 characters with dots, so it is printed without them. 99999999999 + 7 is printed as
// 99999999999. A cost of 1e9 is shown as 99999999,99 and -1e9 as -9999999,99.
TEST_F(ArchivoLlamadasTest, UnTotalMasAnchoQueSusColumnasNoInvadeLoQueLeSigue)
{
    const struct {
        const char *pasosAntes;  // columns 24-34 of line 3 before the call's 7 steps
        float gasto;
        const char *pasos;
        const char *importe;
    } casos[] = {
        {"999.999.999", 1048576.0f, " 1000000006", " 1048576,00"},
        {"99999999999", 1e9f, "99999999999", "99999999,99"},
        {"        100", -1e9f, "        107", "-9999999,99"},
    };
    const std::string ruta = dir + "Infovia000.LOG";
    Llamada(Momento(2000, 2, 3, 10, 0, 0), 1000, 0);
    const auto antes = Lineas(ruta);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pasosAntes);
        std::string bytes = LeeBytes(ruta);
        bytes.replace(2 * 81 + 23, 11, c.pasosAntes);
        EscribeBytes(ruta, bytes);
        Conexion conexion = p.ctx.ConexionActual;
        conexion.Gasto = c.gasto;
        const auto archivo = AbrirArchivoLlamadas(p.ctx, ruta, conexion);
        ActualizaCabecera(p.ctx, archivo.get(), conexion, 7);
        const auto lineas = Lineas(ruta);
        EXPECT_EQ(lineas[2].substr(23, 11), c.pasos);
        EXPECT_EQ(lineas[2].substr(34), antes[2].substr(34));
        EXPECT_EQ(lineas[5].substr(23, 11), c.importe);
        EXPECT_EQ(lineas[5].substr(34), antes[5].substr(34));
    }
}

// Under 100 hours the text is HH:MM:SS. From 360000 s it becomes days then hours:minutes in 8
// characters, dropping the seconds. 367845 s = 4 d 06:10:45 reads back as 367800, and INT32_MAX ms
// = 2147483 s reads back as 2147460. Negative times show 00:00:00.
TEST(TextoDuracionLlamada, OchoCaracteresInclusoPasadasLasCienHoras)
{
    const struct {
        std::int32_t ms;
        const char *texto;
        std::int32_t segundos;
    } casos[] = {
        {0, "00:00:00", 0},
        {999, "00:00:00", 0},
        {3725600, "01:02:05", 3725},
        {359999999, "99:59:59", 359999},
        {360000000, " 4d04:00", 360000},
        {367845000, " 4d06:10", 367800},
        {2147483647, "24d20:31", 2147460},
        {-5000, "00:00:00", 0},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(TextoDuracionLlamada(c.ms), c.texto) << c.ms;
        EXPECT_EQ(SegundosDuracionLlamada(c.texto), c.segundos) << c.texto;
    }
    // Malformed text gives -1: hour 25, four-digit days, or a missing or wrong "d".
    for (const char *malo : {"", "xx:yy:zz", "4d", "d04:00", " 4d25:00", "1234d04:00", " 4x04:00"})
        EXPECT_EQ(SegundosDuracionLlamada(malo), -1) << malo;
}

// A counter of at least 3 digits before the extension is incremented, passing 999 to 1000, and the
// extension's case is kept. A name ending in fewer than 3 digits, such as Red12 or Red-01, gets
// "000" added. Without an extension the counter goes at the very end, and digits in a folder name
// are left alone.
TEST(NombreSiguienteArchivo, NumeraSinVolverNuncaAUnNombreAnterior)
{
    const struct {
        const char *ruta;
        const char *siguiente;
    } casos[] = {
        {"/home/ana/Logs/Internet.LOG", "/home/ana/Logs/Internet000.LOG"},
        {"/home/ana/Logs/Internet000.LOG", "/home/ana/Logs/Internet001.LOG"},
        {"/home/ana/Logs/Internet009.log", "/home/ana/Logs/Internet010.log"},
        {"/home/ana/Logs/Internet998.Log", "/home/ana/Logs/Internet999.Log"},
        {"/home/ana/Logs/Internet999.LOG", "/home/ana/Logs/Internet1000.LOG"},
        {"/home/ana/Logs/Internet1000.LOG", "/home/ana/Logs/Internet1001.LOG"},
        {"/home/ana/Logs/Internet2024.LOG", "/home/ana/Logs/Internet2025.LOG"},
        {"/home/ana/Logs/llamadas.txt", "/home/ana/Logs/llamadas.txt000"},
        {"/home/ana/Logs/llamadas.txt000", "/home/ana/Logs/llamadas.txt001"},
        {"/home/ana/Logs/Red12.LOG", "/home/ana/Logs/Red12000.LOG"},
        {"/home/ana/Logs/Red-01.LOG", "/home/ana/Logs/Red-01000.LOG"},
        {"/home/ana/2024/.LOG", "/home/ana/2024/000.LOG"},
        {"LOG", "LOG000"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NombreSiguienteArchivo(c.ruta), c.siguiente) << c.ruta;
}

// With true the next file is created with a header for the connection's new period, 15/03 to
// 14/05. With false only the next name is returned and no file appears.
TEST_F(ArchivoLlamadasTest, ElSiguienteArchivoSeCreaConLaCabeceraDelRegistro)
{
    Conexion c = p.ctx.ConexionActual;
    c.PeriodoInicio = local_days{year{2000} / 3 / 15};
    const std::string siguiente = SiguienteArchivoLlamadas(p.ctx, c.FicheroLog, c, true);
    EXPECT_EQ(siguiente, dir + "Infovia001.LOG");
    const auto lineas = Lineas(siguiente);
    ASSERT_THAT(lineas, SizeIs(9));
    EXPECT_EQ(lineas[2].substr(56), "15/03/2000 - 14/05/2000");
    EXPECT_EQ(SiguienteArchivoLlamadas(p.ctx, siguiente, c, false), dir + "Infovia002.LOG");
    EXPECT_FALSE(std::filesystem::exists(dir + "Infovia002.LOG"));
}

// A missing file clears the list and gives one message with only an Aceptar button.
TEST(CargarArchivoEnLista, UnArchivoQueNoExisteLoDice)
{
    DialogosGuionados dialogos;
    std::vector<std::string> lista{"antes"};
    EXPECT_FALSE(CargarArchivoEnLista(dialogos, "/no/existe/Internet000.LOG", lista));
    EXPECT_TRUE(lista.empty());
    ASSERT_THAT(dialogos.Mostrados(), SizeIs(1));
    EXPECT_EQ(dialogos.Mostrados()[0].texto, "Archivo no encontrado\n/no/existe/Internet000.LOG");
    EXPECT_EQ(dialogos.Mostrados()[0].botones, Botones::Aceptar);
}

// A 2 GB sparse file is refused before it is read, the list is cleared, and the message states the
// limit.
TEST(CargarArchivoEnLista, UnArchivoDemasiadoGrandeLoDiceConSuLimite)
{
    DirectorioTemporal carpeta;
    const std::string ruta = (carpeta / "Internet000.LOG").string();
    EscribeBytes(ruta, "");
    // Sparse: 2 GB that take no disk.
    ASSERT_EQ(::truncate(ruta.c_str(), std::int64_t{2} << 30), 0);
    DialogosGuionados dialogos;
    std::vector<std::string> lista{"antes"};
    EXPECT_FALSE(CargarArchivoEnLista(dialogos, ruta, lista));
    EXPECT_TRUE(lista.empty());
    ASSERT_THAT(dialogos.Mostrados(), SizeIs(1));
    EXPECT_THAT(dialogos.Mostrados()[0].texto, HasSubstr("demasiado grande: pasa de 16 MB"));
}

class EditarArchivoTest : public ::testing::Test {
protected:
    // The script writes its arguments to a temporary file and then moves it, so the output file
    // appears only when complete.
    EditarArchivoTest()
    {
        // An "editor" that writes each argument it receives on a line of its own.
        EscribeBytes(editor, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + salida + ".tmp\"\nmv \"" +
                                 salida + ".tmp\" \"" + salida + "\"\n");
        ::chmod(editor.c_str(), 0755);
    }
    std::string Recibido()
    {
        // Polls up to 500 × 10 ms = 5 s for the output file.
        for (int i = 0; i < 500 && !std::filesystem::exists(salida); ++i)
            std::this_thread::sleep_for(10ms);
        return LeeBytes(salida);
    }

    DirectorioTemporal carpeta;
    std::string editor = (carpeta / "mi editor").string();
    std::string salida = (carpeta / "argumentos").string();
    DialogosGuionados dialogos;
};

// The quotes, $( ) and semicolon in the file name arrive as one literal argument, after the
// options written in the editor setting, whose quoted path with a space is honored. The shell text
// in the name is never run.
TEST_F(EditarArchivoTest, LaRutaLlegaComoUnSoloArgumentoSinPasarPorUnaShell)
{
    const std::string archivo = (carpeta / "Llamadas de \"casa\" $(touch pwned); ls.LOG").string();
    EscribeBytes(archivo, "");
    EditarArchivo(dialogos, archivo, "\"" + editor + "\" --nuevo");
    EXPECT_EQ(Recibido(), "--nuevo\n" + archivo + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(carpeta / "pwned"));
    EXPECT_THAT(dialogos.Mostrados(), SizeIs(0));
}

// Without an editor of the user's own the desktop's opener gets the file, and its absence is told.
TEST_F(EditarArchivoTest, SinEditorLoAbreElEscritorio)
{
    const std::string archivo = (carpeta / "Internet000.LOG").string();
    EscribeBytes(archivo, "");
    const QByteArray path = qgetenv("PATH");
    std::filesystem::create_directory(carpeta / "bin");
    // With PATH pointing at a missing folder the opener cannot be found, which gives one message.
    // The script is then installed under the opener's name and PATH is restored afterwards.
    qputenv("PATH", (carpeta / "sinnada").string().c_str());
    EditarArchivo(dialogos, archivo, "");
    std::filesystem::copy_file(editor, carpeta / "bin" / kAbridorEscritorio);
    qputenv("PATH", QByteArray::fromStdString((carpeta / "bin").string() + ":") + path);
    EditarArchivo(dialogos, archivo, "");
    qputenv("PATH", path);
    EXPECT_EQ(Recibido(), archivo + "\n");
    ASSERT_THAT(dialogos.Mostrados(), SizeIs(1));
    // The one message names the opener that could not be found.
    EXPECT_EQ(dialogos.Mostrados()[0].texto, "El Editor\nxdg-open\nno existe");
}

// A missing file gives resource text 5004. A name not found on PATH gives the "no existe" text. A
// missing absolute path gives resource 5005. All three use the warning icon, and the script is
// never run.
TEST_F(EditarArchivoTest, ArchivoOEditorQueNoExistenSeAvisan)
{
    const std::string archivo = (carpeta / "Internet000.LOG").string();
    EditarArchivo(dialogos, archivo, editor);
    EscribeBytes(archivo, "");
    EditarArchivo(dialogos, archivo, "editor-que-no-existe");
    EditarArchivo(dialogos, archivo, (carpeta / "no-existe").string());
    const auto &m = dialogos.Mostrados();
    ASSERT_THAT(m, SizeIs(3));
    EXPECT_EQ(m[0].texto, TextoRecurso(5004, {{"|1", archivo}}));
    EXPECT_EQ(m[1].texto, "El Editor\neditor-que-no-existe\nno existe");
    EXPECT_EQ(m[2].texto, TextoRecurso(5005, {{"|1", (carpeta / "no-existe").string()}}));
    for (const auto &mensaje : m)
        EXPECT_EQ(mensaje.icono, Icono::Aviso);
    EXPECT_FALSE(std::filesystem::exists(salida));
}

} // namespace
