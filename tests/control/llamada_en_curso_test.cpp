// A metered dial-up call whose program is killed, then started again: the hive, the simulated
// network and the call files are real; a kill is a run that is simply never used again.
#include "apoyo/limite_archivo.h"
#include "apoyo/motor_prueba.h"
#include "control/llamada_en_curso.h"
#include "records/archivo_lineas.h"
#include "records/archivo_llamadas.h"
#include "util/cadenas.h"
#include "util/telefono.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using namespace telvimar;
using namespace telvimar::prueba;
using namespace std::chrono;

namespace {

constexpr float kPrecioPaso = 5.7f * 1.16f;

class LlamadaMatada : public ::testing::Test {
protected:
    explicit LlamadaMatada(std::string tarifa = "Normal") : tarifa_(std::move(tarifa)) {}

    void SetUp() override
    {
        m.Tarifa(tarifa_);
        m.NuevaConexion("Internet", TipoRAS, tarifa_, Ruta("Internet.LOG"));
        ASSERT_TRUE(CrearConexion(m.ctx, "Telvim", TipoPeriodo));
        ASSERT_TRUE(CrearConexion(m.ctx, "Hoy", TipoHoy));
        m.Ajuste("Conexiones\\Telvim", "FicheroLog", Ruta("Telvim.LOG"));
        m.Arranca();
    }

    std::string Ruta(const char *archivo) const { return (m.dir / archivo).string(); }

    std::vector<std::string> Lineas(const char *archivo) const
    {
        std::vector<std::string> lineas;
        std::error_code error;
        EXPECT_TRUE(LeerLineas(Ruta(archivo), lineas, error)) << error.message();
        return lineas;
    }

    // Another program dials at 10:00:00; the call is metered from 10:00:03 with 2 steps, its
    // clock at 00:00:15, the first further step at 10:02:48.
    HandleRAS EmpiezaLlamada()
    {
        const HandleRAS handle = m.MarcaOtroPrograma("Internet");
        m.Segundos(3);
        EXPECT_TRUE(m.ctx.RelojEnMarcha);
        return handle;
    }

    // The program started again `pausa` after the last run stopped, its tick elsewhere, in the
    // machine's boot `arranque`.
    std::unique_ptr<MotorPrueba> Reinicia(const MotorPrueba &anterior, seconds pausa,
                                          const std::string &arranque = "arranque-1")
    {
        auto nuevo = std::make_unique<MotorPrueba>(anterior, anterior.p.reloj.Ahora() + pausa, 123'456'789u);
        nuevo->p.reloj.Rearranca(arranque);
        nuevo->Arranca();
        nuevo->control.RecuperaLlamadaEnCurso();
        return nuevo;
    }

    // The three totals and both call files hold exactly one call of `pasos` steps lasting
    // `duracion` ("HH:MM:SS"), and nothing is left in progress.
    void CompruebaUnaLlamada(MotorPrueba &motor, int pasos, const std::string &duracion)
    {
        std::string linea;
        for (const char *archivo : {"Telvim.LOG", "Internet.LOG"}) {
            const auto lineas = Lineas(archivo);
            ASSERT_EQ(lineas.size(), 10u) << archivo;
            EXPECT_EQ(Columnas(lineas[9], 56, 8), duracion) << archivo;
            EXPECT_EQ(Columnas(lineas[9], 64, 6), AlineaDerecha(std::to_string(pasos), 6)) << archivo;
            EXPECT_EQ(Columnas(lineas[2], 24, 11), AlineaDerecha(std::to_string(pasos), 11)) << archivo;
            EXPECT_EQ(Columnas(lineas[3], 26, 9), "        1") << archivo;
            EXPECT_EQ(Columnas(lineas[4], 24, 11), "   " + duracion) << archivo;
            EXPECT_TRUE(linea.empty() || linea == lineas[9]) << "the two files hold the same line";
            linea = lineas[9];
        }
        const int segundos = SegundosDeDuracion(duracion);
        for (const char *nombre : {"Internet", "Telvim", "Hoy"}) {
            const Conexion c = motor.Guardada(nombre);
            EXPECT_EQ(c.NumeroLlamadas, 1) << nombre;
            EXPECT_NEAR(c.Gasto, pasos * kPrecioPaso, 0.005) << nombre;
            EXPECT_EQ(c.TiempoAcumulado, segundos) << nombre;
        }
        EXPECT_FALSE(HayLlamadaEnCurso(motor.ctx));
    }

    // The connection's file already holds many calls, so that it is far larger than the hive,
    // which must still be able to grow when the file no longer can: its size.
    std::int64_t LlenaArchivoDeLaConexion()
    {
        auto archivo = AbrirArchivoLlamadas(m.ctx, Ruta("Internet.LOG"), m.ctx.ConexionActual);
        EXPECT_TRUE(archivo);
        for (int i = 0; archivo && i < 50'000; ++i)
            EXPECT_FALSE(archivo->EscribirLineaEn(kLineasCabecera + 1 + i, ""));
        return static_cast<std::int64_t>(std::filesystem::file_size(Ruta("Internet.LOG")));
    }

    // A call of 3 steps whose line has just dropped; the next tick hangs it up.
    void LlamadaDeTresPasosCortada()
    {
        const HandleRAS handle = EmpiezaLlamada();
        m.Segundos(166);
        ASSERT_EQ(m.ctx.PasosLlamada, 3);
        m.CortaLinea(handle);
    }

    // Another program records a call on line 10 of both files, the first after the header.
    void OtroProgramaAnotaUnaLlamada()
    {
        for (const char *archivo : {"Telvim.LOG", "Internet.LOG"}) {
            std::error_code error;
            auto abierto = ArchivoLineas::Abre(Ruta(archivo), error);
            ASSERT_TRUE(abierto) << error.message();
            ASSERT_FALSE(abierto->EscribirLineaEn(
                10, "Otra        Normal        14/01/1998 08:00:00 08:01:00 00:01:00     2     13,22"));
        }
    }

    // Both files hold the other program's call on line 10 and this call once, after it.
    void CompruebaLaOtraYEstaLlamada()
    {
        for (const char *archivo : {"Telvim.LOG", "Internet.LOG"}) {
            const auto lineas = Lineas(archivo);
            ASSERT_EQ(lineas.size(), 11u) << archivo;
            EXPECT_THAT(lineas[9], ::testing::StartsWith("Otra")) << archivo;
            EXPECT_THAT(lineas[10], ::testing::StartsWith("Internet")) << archivo;
        }
    }

    const std::string tarifa_;
    MotorPrueba m;
};

// The tariff's name has letters that the call files cannot hold: they become "?" on disk.
class LlamadaMatadaConTarifaFueraDe1252 : public LlamadaMatada {
protected:
    LlamadaMatadaConTarifaFueraDe1252() : LlamadaMatada("Łódź") {}
};

TEST_F(LlamadaMatadaConTarifaFueraDe1252, SuLineaEscritaAntesDeMatarlaSeReconoceYNoSeAnotaOtraVez)
{
    m.ctx.Configuracion.ActLogsCadaPaso = true;
    const HandleRAS handle = EmpiezaLlamada();
    m.Segundos(10);
    ASSERT_EQ(Lineas("Internet.LOG").size(), 10u);
    m.CortaLinea(handle);
    auto nuevo = Reinicia(m, 30s);
    CompruebaUnaLlamada(*nuevo, 2, "00:00:25");
}

TEST_F(LlamadaMatada, LoQueCobraElComienzoEstaEnElRegistroAntesDelPrimerCiclo)
{
    EmpiezaLlamada();
    m.Segundos(10);
    ASSERT_EQ(m.ctx.PasosLlamada, 2);
    for (const char *nombre : {"Internet", "Telvim", "Hoy"}) {
        const Conexion c = m.Guardada(nombre);
        EXPECT_EQ(c.NumeroLlamadas, 1) << nombre;
        EXPECT_NEAR(c.Gasto, 2 * kPrecioPaso, 0.005) << nombre;
    }
    EXPECT_TRUE(HayLlamadaEnCurso(m.ctx));
}

struct CasoMatada {
    const char *nombre;
    int segundosHastaMatar;   // after the call started
    bool lineaCaida;          // the line drops while the program is not running
    int pausa;                // seconds from the kill to the restart
    int pasosAlMatar;
    int pasosFinales;
    const char *duracion;
};

class LlamadaMatadaEn : public LlamadaMatada, public ::testing::WithParamInterface<CasoMatada> {};

TEST_P(LlamadaMatadaEn, AlVolverSeSigueOSeTerminaSinCobrarDosVecesNiPerderLoCobrado)
{
    const CasoMatada &c = GetParam();
    const HandleRAS handle = EmpiezaLlamada();
    m.Segundos(c.segundosHastaMatar);
    ASSERT_EQ(m.ctx.PasosLlamada, c.pasosAlMatar);
    // The kill: this run does nothing more.
    if (c.lineaCaida)
        m.CortaLinea(handle);

    auto nuevo = Reinicia(m, seconds{c.pausa});
    MotorPrueba &n = *nuevo;
    EXPECT_EQ(n.ctx.RelojEnMarcha, !c.lineaCaida);
    if (!c.lineaCaida) {
        // Taken up where it was: no second start, no second initial charge.
        EXPECT_EQ(n.ctx.PasosLlamada, c.pasosAlMatar);
        EXPECT_EQ(n.Guardada("Internet").NumeroLlamadas, 1);
        EXPECT_EQ(n.sup.captionInicio, "Desconectar");
        n.Segundo();
        EXPECT_EQ(n.ctx.PasosLlamada, c.pasosFinales) << "the steps that fell due meanwhile";
        n.CortaLinea(handle);
        n.Segundo();
        EXPECT_FALSE(n.ctx.RelojEnMarcha);
    }
    CompruebaUnaLlamada(n, c.pasosFinales, c.duracion);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LlamadaMatadaEn,
    ::testing::Values(
        // Killed at 10:00:13, back at 10:00:43; resumed, it ends at 10:00:45.
        CasoMatada{"AntesDelPrimerCicloConLaLineaArriba", 10, false, 30, 2, 2, "00:00:57"},
        // The clock read 25 s at the kill: the call is kept.
        CasoMatada{"AntesDelPrimerCicloConLaLineaCaida", 10, true, 30, 2, 2, "00:00:25"},
        // Killed at 10:02:49 right after the third step, back at 10:09:29: the steps due at
        // 10:05:48 and 10:08:48 are charged at the first tick; it ends at 10:09:31.
        CasoMatada{"TrasUnPasoConLaLineaArriba", 166, false, 400, 3, 5, "00:09:43"},
        CasoMatada{"TrasUnPasoConLaLineaCaida", 166, true, 30, 3, 3, "00:03:01"}),
    [](const auto &info) { return std::string(info.param.nombre); });

struct CasoOtroDia {
    const char *nombre;
    hours pausa;      // from the kill to the restart
    bool lineaCaida;  // the line drops while the program is not running
};

class LlamadaMatadaHastaOtroDia : public LlamadaMatada, public ::testing::WithParamInterface<CasoOtroDia> {};

// The call is ended (or taken up and then ended) in the day and periods it started in; only
// then do "Hoy" and the periods start again, from nothing.
TEST_P(LlamadaMatadaHastaOtroDia, LaLlamadaQuedaEnSusPeriodosYLosNuevosEmpiezanVacios)
{
    const CasoOtroDia &c = GetParam();
    const HandleRAS handle = EmpiezaLlamada();
    m.Segundos(10);
    if (c.lineaCaida)
        m.CortaLinea(handle);
    auto nuevo = Reinicia(m, c.pausa);
    MotorPrueba &n = *nuevo;
    EXPECT_EQ(n.ctx.RelojEnMarcha, !c.lineaCaida);
    if (!c.lineaCaida) {
        n.Segundo();
        n.CortaLinea(handle);
        n.Segundo();
        ASSERT_FALSE(n.ctx.RelojEnMarcha);
        n.Segundo();
    }
    const std::int16_t pasos = n.ctx.PasosLlamada;
    for (const char *archivo : {"Telvim.LOG", "Internet.LOG"}) {
        const auto lineas = Lineas(archivo);
        ASSERT_EQ(lineas.size(), 10u) << archivo;
        EXPECT_EQ(Columnas(lineas[2], 24, 11), AlineaDerecha(std::to_string(pasos), 11)) << archivo;
        EXPECT_EQ(Columnas(lineas[3], 26, 9), "        1") << archivo;
    }
    EXPECT_EQ(n.ctx.ConexionHoy.NumeroLlamadas, 0);
    EXPECT_EQ(n.ctx.ConexionHoy.TiempoAcumulado, 0);
    EXPECT_EQ(n.Guardada("Hoy").NumeroLlamadas, 0);
    const bool otroPeriodo = c.pausa > hours{24 * 31};
    for (const char *nombre : {"Telvim", "Internet"}) {
        const Conexion registro = n.Guardada(nombre);
        EXPECT_EQ(registro.NumeroLlamadas, otroPeriodo ? 0 : 1) << nombre;
        EXPECT_EQ(registro.FicheroLog != Ruta((std::string(nombre) + ".LOG").c_str()), otroPeriodo) << nombre;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LlamadaMatadaHastaOtroDia,
    ::testing::Values(CasoOtroDia{"PasadaLaMedianocheConLaLineaCaida", hours{23}, true},
                      CasoOtroDia{"PasadaLaMedianocheConLaLineaArriba", hours{23}, false},
                      CasoOtroDia{"AcabadoElPeriodoConLaLineaCaida", hours{24 * 32}, true}),
    [](const auto &info) { return std::string(info.param.nombre); });

struct Muerte {};

// A call of 3 steps whose hang-up is killed between the two files: the period's file has the
// call; the connection's header counts it, its line is missing.
class LlamadaMatadaEntreLosDosArchivos : public LlamadaMatada {
protected:
    void SetUp() override
    {
        LlamadaMatada::SetUp();
        const std::int64_t tamano = LlenaArchivoDeLaConexion();
        LlamadaDeTresPasosCortada();
        m.p.dialogos.AlMostrar = [](const Mensaje &mensaje) {
            if (mensaje.texto.find("grabar") != std::string::npos)
                throw Muerte{};
        };
        {
            // The call file refuses to grow: the program dies at the write message, between the two files.
            const prueba::LimiteTamanoArchivo lleno(static_cast<rlim_t>(tamano));
            EXPECT_THROW(m.Segundo(), Muerte);
        }
        ASSERT_EQ(Lineas("Telvim.LOG").size(), 10u);
        ASSERT_EQ(Columnas(Lineas("Internet.LOG").at(2), 24, 11), "          3");
        ASSERT_EQ(std::filesystem::file_size(Ruta("Internet.LOG")), static_cast<std::uintmax_t>(tamano));
    }
};

// A call of 3 steps hung up on a disk that fills up after 46 bytes of its line in the
// connection's file, and the user gives up retrying (Omitir).
class LlamadaConDiscoLleno : public LlamadaMatada {
protected:
    void SetUp() override
    {
        LlamadaMatada::SetUp();
        tamano = LlenaArchivoDeLaConexion();
        LlamadaDeTresPasosCortada();
        m.p.dialogos.Responde(Boton::Omitir);
        {
            const prueba::LimiteTamanoArchivo lleno(static_cast<rlim_t>(tamano + 46));
            m.Segundo();
        }
        ASSERT_FALSE(m.ctx.RelojEnMarcha);
        ASSERT_THAT(m.p.dialogos.Mostrados(), ::testing::SizeIs(1));
    }

    // The connection's file holds the call once after the 50,000 lines and its header counts it once.
    void CompruebaEscrita()
    {
        const auto lineas = Lineas("Internet.LOG");
        ASSERT_EQ(lineas.size(), 50'010u);
        EXPECT_EQ(lineas.back(), Lineas("Telvim.LOG").at(9));
        EXPECT_EQ(Columnas(lineas[2], 24, 11), "          3");
    }

    std::int64_t tamano = 0;
};

TEST_F(LlamadaConDiscoLleno, NoQuedaMedioRenglonYLaLlamadaSeAnotaAlVolver)
{
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(Ruta("Internet.LOG"))), tamano)
        << "no part of the line stays";
    EXPECT_EQ(Lineas("Telvim.LOG").size(), 10u);
    EXPECT_TRUE(HayLlamadaEnCurso(m.ctx)) << "its line is still owed to the connection's file";
    auto nuevo = Reinicia(m, 30s);
    CompruebaEscrita();
    EXPECT_FALSE(HayLlamadaEnCurso(nuevo->ctx));
}

TEST_F(LlamadaConDiscoLleno, LaSiguienteLlamadaAnotaAntesLaQueQuedoPendiente)
{
    m.Segundos(5);
    m.MarcaOtroPrograma("Internet");
    m.Segundos(3);
    ASSERT_TRUE(m.ctx.RelojEnMarcha);
    CompruebaEscrita();
    LlamadaEnCurso enCurso;
    ASSERT_TRUE(LeeLlamadaEnCurso(m.ctx, enCurso));
    EXPECT_FALSE(enCurso.Terminada) << "the journal now keeps the new call";
}

TEST_F(LlamadaMatadaEntreLosDosArchivos, AlVolverAnotaLaLineaUnaVezYNoCuentaDosVecesSusPasos)
{
    auto nuevo = Reinicia(m, 30s);
    EXPECT_FALSE(nuevo->ctx.RelojEnMarcha);
    const auto lineas = Lineas("Internet.LOG");
    ASSERT_EQ(lineas.size(), 50'010u);
    EXPECT_EQ(lineas.back(), Lineas("Telvim.LOG").back());
    EXPECT_EQ(Columnas(lineas.back(), 64, 6), "     3");
    EXPECT_EQ(Columnas(lineas[2], 24, 11), "          3");
    EXPECT_EQ(Columnas(Lineas("Telvim.LOG").at(2), 24, 11), "          3");
    EXPECT_EQ(Lineas("Telvim.LOG").size(), 10u);
    EXPECT_FALSE(HayLlamadaEnCurso(nuevo->ctx));
    EXPECT_EQ(nuevo->Guardada("Internet").NumeroLlamadas, 1);
}

TEST_F(LlamadaMatadaEntreLosDosArchivos, ElArchivoQueYaLaTeniaNoSeVuelveAAbrir)
{
    // The user moves the file that holds the call away meanwhile.
    std::filesystem::rename(Ruta("Telvim.LOG"), Ruta("Telvim.OLD"));
    auto nuevo = Reinicia(m, 30s);
    EXPECT_FALSE(std::filesystem::exists(Ruta("Telvim.LOG")));
    EXPECT_TRUE(nuevo->p.dialogos.Mostrados().empty());
    EXPECT_EQ(Columnas(Lineas("Internet.LOG").back(), 64, 6), "     3");
    EXPECT_FALSE(HayLlamadaEnCurso(nuevo->ctx));
}

// The machine started again while the line looked up: whatever is up now was dialed since,
// though the service gives it the same number.
TEST_F(LlamadaMatada, TrasReiniciarElEquipoLaLineaArribaEsOtraLlamada)
{
    EmpiezaLlamada();
    m.Segundos(10);
    auto nuevo = Reinicia(m, seconds{30}, "arranque-2");
    MotorPrueba &n = *nuevo;
    EXPECT_FALSE(n.ctx.RelojEnMarcha);
    CompruebaUnaLlamada(n, 2, "00:00:25");
    n.Segundo();
    EXPECT_TRUE(n.ctx.RelojEnMarcha);
    EXPECT_EQ(n.Guardada("Internet").NumeroLlamadas, 2);
}

TEST_F(LlamadaMatada, UnaLlamadaQueOtroProgramaAnotoEntretantoNoSePisa)
{
    const HandleRAS handle = EmpiezaLlamada();
    m.Segundos(166);
    m.CortaLinea(handle);
    // While the program is dead, a call is recorded on the line this call was to take.
    OtroProgramaAnotaUnaLlamada();
    auto nuevo = Reinicia(m, 30s);
    CompruebaLaOtraYEstaLlamada();
}

TEST_F(LlamadaMatada, ReanudadaEnOtraLineaYMatadaOtraVezSeAnotaEnEsaLineaUnaVez)
{
    // The restarts write the call's line at each step.
    m.Ajuste("General", "ActLogsCadaPaso", "1");
    const HandleRAS handle = EmpiezaLlamada();
    m.Segundos(10);
    OtroProgramaAnotaUnaLlamada();
    auto reanudada = Reinicia(m, 30s);
    ASSERT_TRUE(reanudada->ctx.RelojEnMarcha);
    // Past the step at 10:02:48, then killed again after the line dropped.
    reanudada->Segundos(150);
    ASSERT_EQ(reanudada->ctx.PasosLlamada, 3);
    reanudada->CortaLinea(handle);
    auto final = Reinicia(*reanudada, 30s);
    EXPECT_FALSE(final->ctx.RelojEnMarcha);
    CompruebaLaOtraYEstaLlamada();
}

TEST_F(LlamadaMatada, UnaLlamadaEnCursoIlegibleSeAvisaYSeOlvidaSinDejarDeRenovarLosPeriodos)
{
    EmpiezaLlamada();
    m.Segundos(10);
    m.p.Escribe(std::string(kClaveLlamadaEnCurso), "Pasos", "muchos");
    // The next day: "Hoy" starts again once the call is out of the way.
    auto nuevo = Reinicia(m, 24h);
    EXPECT_FALSE(nuevo->ctx.RelojEnMarcha);
    EXPECT_FALSE(HayLlamadaEnCurso(nuevo->ctx));
    ASSERT_FALSE(nuevo->p.dialogos.Mostrados().empty());
    EXPECT_THAT(nuevo->p.dialogos.Mostrados().back().texto, ::testing::HasSubstr("se puede leer"));
    EXPECT_EQ(nuevo->Guardada("Hoy").NumeroLlamadas, 0);
    EXPECT_EQ(nuevo->Guardada("Internet").NumeroLlamadas, 1);
}

} // namespace
