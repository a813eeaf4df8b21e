/*
 * Creates the summary chart from an optional module: it looks up a factory function in
 * "telvimar-grafico" across the given folders and calls it with the parent. It returns nullptr
 * when the function is not found.
 */
#include "ui/grafico_resumen.h"

#include "platform/modulos.h"

namespace telvimar {

GraficoResumen *NuevoGraficoResumen(const std::vector<std::filesystem::path> &carpetas, QWidget *padre)
{
    using Fabrica = GraficoResumen *(*)(QWidget *);
    const auto fabrica =
        reinterpret_cast<Fabrica>(FuncionDeModulo(carpetas, "telvimar-grafico", "telvimar_grafico_nuevo"));
    return fabrica ? fabrica(padre) : nullptr;
}

} // namespace telvimar
