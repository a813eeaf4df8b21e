// What the meter costs the hive: at every charged step it saves three connection records
// (the connection, the period totals and today's totals), 11 values each, in one transaction.
#include "config/registro.h"

#include "../tests/apoyo/temporal.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace telvimar;

namespace {

// The three records saved at each step, each under the "Conexiones" key of the root.
constexpr const char *kRegistros[] = {"Casa", "Telvim", "Hoy"};
// Eleven value names, so each iteration writes 3 × 11 = 33 values.
constexpr const char *kCampos[] = {"TipoConexion",   "NombreTarifa",    "NumeroTelefono", "TiempoAcumulado",
                                   "NumeroLlamadas", "Gasto",           "FicheroLog",     "PeriodoDuracion",
                                   "NumeroPeriodos", "PeriodoInicio",   "UltimaConexion"};

void PasoCobrado(benchmark::State &estado)
{
    // The hive is closed at the end of the inner block, before the folder object is destroyed.
    const prueba::DirectorioTemporal carpeta;
    {
        std::string error;
        auto registro = Registro::Abre(carpeta / "registro.sqlite", error);
        Clave raiz = 0;
        if (!registro || !registro->AbrirClave(HKEY_CURRENT_USER, kRutaRaiz, raiz)) {
            estado.SkipWithError(error.c_str());
            return;
        }
        long paso = 0;
        for (auto _ : estado) {
            ++paso;
            // One transaction per iteration: all 33 writes are committed together by Confirma, and
            // the commit falls inside the timed loop.
            Transaccion transaccion(*registro);
            for (const char *nombre : kRegistros) {
                Clave clave = 0;
                registro->CrearClave(raiz, std::string("Conexiones\\") + nombre, clave);
                for (const char *campo : kCampos)
                    registro->EscribirValor(clave, campo, campo[0] == 'G' ? std::to_string(paso * 11) + ",43" : std::to_string(paso));
                registro->CerrarClave(clave);
            }
            if (!transaccion.Confirma())
                estado.SkipWithError("commit");
        }
        // One item per iteration, so the reported rate is charged steps per second.
        estado.SetItemsProcessed(estado.iterations());
        estado.SetLabel("items = pasos cobrados");
    }
}

} // namespace

// Wall-clock time, so time the thread spends waiting counts, not only its CPU time.
BENCHMARK(PasoCobrado)->Unit(benchmark::kMicrosecond)->UseRealTime();
