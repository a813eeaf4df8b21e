// The program itself metering a dial-up call on the simulated network, killed with SIGKILL at
// chosen points and started again: the totals and the call files must still agree, and nothing
// charged may be lost.
#include "apoyo/contexto_prueba.h"
#include "apoyo/entrada_simulada.h"
#include "apoyo/proceso_telvimar.h"
#include "apoyo/registro_ejemplo.h"
#include "apoyo/senal_proceso.h"
#include "control/llamada_en_curso.h"
#include "dialup/redsimulada.h"
#include "records/archivo_lineas.h"
#include "records/archivo_llamadas.h"
#include "util/formato.h"
#include "util/regional.h"
#include "util/telefono.h"

#include <csignal>
#include <sys/resource.h>

namespace telvimar {
namespace {

using namespace std::chrono_literals;

enum class Momento { AntesDelPrimerCiclo, TrasUnPaso, AlColgar };

struct CasoMatada {
    const char *nombre;
    Momento momento;
    bool lineaArriba;  // the line is still up when the program starts again
};

// What the hive holds of one of the three totals.
struct Totales {
    int llamadas = 0;
    double gasto = 0;
    int tiempo = 0;
};

// A call of the connection's file already recorded, with no steps.
constexpr std::string_view kRelleno = "Otra        Normal        01/01/1998 08:00:00 08:00:10 00:00:10     0      0,00";

class ProcesoMatado : public prueba::Proceso, public ::testing::WithParamInterface<CasoMatada> {
protected:
    void SetUp() override
    {
        Proceso::SetUp();
        // A step at once and one every 2 s; no negotiation time, nothing discarded.
        std::string texto = prueba::RegistroEjemplo();
        const std::string raiz = "[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0";
        texto += raiz + "\\General]\n\"Modo\"=\"1\"\n\n" + raiz +
                 "\\Tarifas]\n\"TiempoNegociacion\"=\"0\"\n\"ConTiempoDescartar\"=\"0\"\n\n" + raiz +
                 "\\Conexiones]\n\"ConexionUltima\"=\"Infovia\"\n\n";
        for (const char *dia : {"LAV", "SAB", "DOM"})
            texto += raiz + "\\Tarifas\\Normal\\" + dia + "]\n\"t1\"=\"0;86400;1;2000;0;65280\"\n\n";
        for (const char *conexion : {"Infovia", "Telvim"})
            texto += raiz + "\\Conexiones\\" + conexion + "]\n\"FicheroLog\"=\"" + Archivo(conexion) + "\"\n\n";
        prueba::PreparaRegistro(registro, texto);
        std::string error;
        hive = Registro::Abre(registro, error);
        ASSERT_TRUE(hive) << error;
        ASSERT_EQ(red.AgregaEntrada(prueba::Entrada("Infovia")), kRasCorrecto) << red.Detalle();
        for (const char *nombre : {"Infovia", "Telvim", "Hoy"})
            antes.push_back(Lee(nombre));
    }

    std::string Archivo(const char *conexion) const { return (dir / (std::string(conexion) + ".LOG")).string(); }

    Totales Lee(const char *nombre)
    {
        const std::string ruta = "Conexiones\\" + std::string(nombre);
        Totales t;
        t.llamadas = std::stoi(prueba::LeeTextoPrograma(*hive, ruta, "NumeroLlamadas"));
        t.gasto = LeeNumero(prueba::LeeTextoPrograma(*hive, ruta, "Gasto"), Regional::Referencia()).value_or(-1);
        t.tiempo = std::stoi(prueba::LeeTextoPrograma(*hive, ruta, "TiempoAcumulado"));
        return t;
    }

    std::string Diario(const char *valor)
    {
        return prueba::LeeTextoPrograma(*hive, std::string(kClaveLlamadaEnCurso), valor);
    }
    int PasosDelDiario()
    {
        const std::string pasos = Diario("Pasos");
        return pasos == "<falta>" ? -1 : std::stoi(pasos);
    }

    std::vector<std::string> Lineas(const char *conexion)
    {
        std::vector<std::string> lineas;
        std::error_code error;
        LeerLineas(Archivo(conexion), lineas, error);
        return lineas;
    }

    // A connection's file that already holds so many calls that it is far larger than the hive;
    // the program is then kept from making it any larger, so that its hang-up stops at the
    // write message of this file, after the period's file has been written.
    void LlenaArchivoDeLaConexion()
    {
        prueba::ContextoPrueba p;
        Conexion infovia;
        infovia.Nombre = "Infovia";
        auto archivo = AbrirArchivoLlamadas(p.ctx, Archivo("Infovia"), infovia);
        ASSERT_TRUE(archivo);
        for (int i = 0; i < 100'000; ++i)
            ASSERT_FALSE(archivo->EscribirLineaEn(kLineasCabecera + 1 + i, kRelleno));
        const auto tamano = static_cast<rlim_t>(std::filesystem::file_size(Archivo("Infovia")));
        telvimar.setChildProcessModifier([tamano] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limite{};
            ::getrlimit(RLIMIT_FSIZE, &limite);
            limite.rlim_cur = tamano;
            ::setrlimit(RLIMIT_FSIZE, &limite);
        });
    }

    void Mata()
    {
        prueba::EnviaSenal(telvimar, SIGKILL);
        ASSERT_TRUE(telvimar.waitForFinished(10000));
        telvimar.setChildProcessModifier({});
        // What a killed copy leaves behind; the next one clears it too, but this way its own
        // socket says when it is there.
        std::filesystem::remove(dir / "run" / "telvimar.socket");
    }

    // The call's line in each file, which must be the same; the file's header counts exactly
    // the steps of its lines.
    std::string LineaNueva(const char *conexion, std::size_t lineasAntes)
    {
        const auto lineas = Lineas(conexion);
        EXPECT_EQ(lineas.size(), lineasAntes + 1) << conexion;
        if (lineas.size() != lineasAntes + 1)
            return {};
        std::int64_t pasos = 0;
        for (std::size_t i = kLineasCabecera; i < lineas.size(); ++i)
            pasos += std::stoi(Columnas(lineas[i], 64, 6));
        EXPECT_EQ(std::stoll(Columnas(lineas[2], 24, 11)), pasos) << conexion;
        return lineas.back();
    }

    std::filesystem::path registro = dir / "registro.sqlite";
    std::unique_ptr<Registro> hive;
    RelojSistema reloj;
    RedSimulada red{dir / "telvimar" / "ras-simulado", reloj};
    std::vector<Totales> antes;
};

TEST_P(ProcesoMatado, TrasVolverLosTotalesCoincidenConLosArchivosYNoSePierdeNadaCobrado)
{
    const CasoMatada &c = GetParam();
    if (c.momento == Momento::AlColgar)
        LlenaArchivoDeLaConexion();
    const std::size_t lineasConexion = Lineas("Infovia").empty() ? kLineasCabecera : Lineas("Infovia").size();
    Arranca(registro);
    ParametrosMarcadoRAS marcado;
    marcado.entrada = "Infovia";
    HandleRAS handle = 0;
    ASSERT_EQ(red.Marca(marcado, false, handle), kRasCorrecto);

    // Metering starts at the first tick of the authentication, 3 s into the dial.
    ASSERT_TRUE(QTest::qWaitFor([&] { return PasosDelDiario() >= 1; }, 15000));
    const std::string inicio = Diario("Inicio");
    int pasos = PasosDelDiario();
    switch (c.momento) {
    case Momento::AntesDelPrimerCiclo:
        break;
    case Momento::TrasUnPaso:
        ASSERT_TRUE(QTest::qWaitFor([&] { return (pasos = PasosDelDiario()) >= 2; }, 15000));
        break;
    case Momento::AlColgar:
        ASSERT_TRUE(QTest::qWaitFor([&] { return (pasos = PasosDelDiario()) >= 2; }, 15000));
        ASSERT_EQ(red.Corta(handle), kRasCorrecto);
        // Stuck at the message about the connection's file, the period's written.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Diario("PeriodoEscrito") == "-1"; }, 15000));
        QTest::qWait(300);
        pasos = std::stoi(Diario("Pasos"));
        break;
    }
    Mata();
    EXPECT_EQ(Lee("Infovia").llamadas, antes[0].llamadas + 1) << "saved when the call started";
    if (!c.lineaArriba && c.momento != Momento::AlColgar) {
        ASSERT_EQ(red.Corta(handle), kRasCorrecto);
    }

    // Back, 4 s later: a dropped line is gone by then.
    QTest::qWait(4000);
    Arranca(registro);
    if (c.lineaArriba) {
        // The same call goes on, charged once: its start and its count are those of before.
        const std::string lectura = Diario("MsReloj");
        ASSERT_TRUE(QTest::qWaitFor([&] { return Diario("MsReloj") != lectura; }, 10000));
        EXPECT_EQ(Diario("Inicio"), inicio);
        EXPECT_EQ(Lee("Infovia").llamadas, antes[0].llamadas + 1);
        QTest::qWait(2500);
        ASSERT_EQ(red.Corta(handle), kRasCorrecto);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return Diario("Conexion") == "<falta>"; }, 15000));
    prueba::EnviaSenal(telvimar, SIGTERM);
    ASSERT_TRUE(telvimar.waitForFinished(10000));

    const std::string linea = LineaNueva("Telvim", kLineasCabecera);
    ASSERT_FALSE(linea.empty());
    EXPECT_EQ(LineaNueva("Infovia", lineasConexion), linea);
    EXPECT_GE(std::stoi(Columnas(linea, 64, 6)), pasos) << linea;
    const double importe = LeeNumero(Columnas(linea, 70, 10), Regional::Referencia()).value_or(-1);
    const int segundos = SegundosDeDuracion(Columnas(linea, 56, 8));
    const char *nombres[] = {"Infovia", "Telvim", "Hoy"};
    for (std::size_t i = 0; i < 3; ++i) {
        const Totales despues = Lee(nombres[i]);
        EXPECT_EQ(despues.llamadas, antes[i].llamadas + 1) << nombres[i];
        EXPECT_NEAR(despues.gasto, antes[i].gasto + importe, 0.015) << nombres[i];
        EXPECT_EQ(despues.tiempo, antes[i].tiempo + segundos) << nombres[i];
    }
}

// A logout or a shutdown sends SIGTERM and then kills whatever is left: with a call metered the
// program asks nothing, saves its settings and ends at once, and the call waits in the hive for
// the next start, which ends it as its hang-up.
TEST_F(ProcesoMatado, AlTerminarLaSesionNoPreguntaYLaLlamadaSeAnotaAlVolver)
{
    Arranca(registro);
    ParametrosMarcadoRAS marcado;
    marcado.entrada = "Infovia";
    HandleRAS handle = 0;
    ASSERT_EQ(red.Marca(marcado, false, handle), kRasCorrecto);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PasosDelDiario() >= 2; }, 15000));
    prueba::EnviaSenal(telvimar, SIGTERM);
    ASSERT_TRUE(telvimar.waitForFinished(5000)) << "text 1009 would wait for an answer";
    EXPECT_EQ(telvimar.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(telvimar.exitCode(), 0);
    EXPECT_NE(prueba::LeeTextoPrograma(*hive, "Pantalla", "VerInformacionAlMinimizar"), "<falta>")
        << "the settings are saved as at a normal exit";
    EXPECT_NE(Diario("Conexion"), "<falta>") << "the call is left for the next start";
    EXPECT_EQ(Lineas("Infovia").size(), static_cast<std::size_t>(kLineasCabecera)) << "not ended";

    ASSERT_EQ(red.Corta(handle), kRasCorrecto);
    Arranca(registro);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Diario("Conexion") == "<falta>"; }, 15000));
    prueba::EnviaSenal(telvimar, SIGTERM);
    ASSERT_TRUE(telvimar.waitForFinished(10000));
    const std::string linea = LineaNueva("Infovia", kLineasCabecera);
    EXPECT_EQ(LineaNueva("Telvim", kLineasCabecera), linea);
    EXPECT_EQ(Lee("Infovia").llamadas, antes[0].llamadas + 1);
}

INSTANTIATE_TEST_SUITE_P(Casos, ProcesoMatado,
                         ::testing::Values(CasoMatada{"AntesDelPrimerCicloConLaLineaArriba",
                                                      Momento::AntesDelPrimerCiclo, true},
                                           CasoMatada{"AntesDelPrimerCicloConLaLineaCaida",
                                                      Momento::AntesDelPrimerCiclo, false},
                                           CasoMatada{"TrasUnPasoConLaLineaArriba", Momento::TrasUnPaso, true},
                                           CasoMatada{"TrasUnPasoConLaLineaCaida", Momento::TrasUnPaso, false},
                                           CasoMatada{"AlColgarEntreLosDosArchivos", Momento::AlColgar, false}),
                         [](const auto &info) { return std::string(info.param.nombre); });

} // namespace
} // namespace telvimar
