// A call file as found on disk, damaged or not, opened as the program opens it to write a call.
// A file taken as a call file loses a line left half written at its end, then gets exactly one
// more line, with its header brought up to date and its calls untouched; a refused file is left
// as it was, byte for byte.
#include "apoyo_fuzz.h"
#include "control/contexto.h"
#include "records/archivo_llamadas.h"

#include <chrono>
#include <fstream>
#include <iterator>

using namespace telvimar;
using namespace telvimar::fuzz;
using namespace std::chrono;

namespace {

std::string Contenido(const std::filesystem::path &ruta)
{
    std::ifstream entrada(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(entrada), {}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t largo)
{
    const std::string antes(Texto(datos, largo));
    const std::filesystem::path ruta = CarpetaDeLaPasada() / "Internet.LOG";
    std::ofstream(ruta, std::ios::binary | std::ios::trunc) << antes;

    RelojManual reloj(local_days{year{1998} / 1 / 14} + hours{10});
    DialogosGuionados dialogos;
    Contexto ctx(RegistroDeLaPasada(), reloj, dialogos);

    std::vector<std::string> lista;
    (void)CargarArchivoEnLista(dialogos, ruta.string(), lista);

    Conexion &conexion = ctx.ConexionPeriodo;
    conexion.Nombre = "Internet";
    conexion.NombreTarifa = "TarifaEjemplo";
    conexion.FicheroLog = ruta.string();
    conexion.PeriodoInicio = local_days{year{1998} / 1 / 1};
    conexion.NumeroLlamadas = 3;
    conexion.TiempoAcumulado = 754;
    conexion.Gasto = 12.5f;
    ctx.ConexionActual = conexion;
    ctx.ConexionActual.FicheroLog.clear();
    ctx.InicioLlamada = reloj.Ahora();
    ctx.FinLlamada = ctx.InicioLlamada + seconds{95};
    ctx.DuracionLlamadaMs = 95'000;
    ctx.PasosLlamada = 3;

    (void)AbrirArchivosLlamadas(ctx);
    const bool aceptado = ctx.ArchivoPeriodo != nullptr;
    if (aceptado)
        EscribirLlamada(ctx, true);
    CerrarArchivosLlamadas(ctx);

    const std::string despues = Contenido(ruta);
    if (!aceptado) {
        Exige(despues == antes, "un archivo rechazado queda como estaba");
        return 0;
    }
    const std::size_t lineasAntes = antes.empty() ? kLineasCabecera : antes.size() / kLongitudLinea;
    Exige(despues.size() == (lineasAntes + 1) * kLongitudLinea, "un archivo aceptado gana una línea entera");
    // Past the lines whose fields the header update fills, every whole line stays; a half line
    // at the end is gone.
    const std::size_t fijo = 6 * kLongitudLinea;
    const std::size_t enteras = lineasAntes * kLongitudLinea;
    Exige(antes.empty() || enteras <= fijo || despues.compare(fijo, enteras - fijo, antes, fijo, enteras - fijo) == 0,
          "las llamadas de un archivo aceptado no cambian");
    return 0;
}
