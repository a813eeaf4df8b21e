#pragma once

#include "bytes.h"
#include "records/archivo_lineas.h"
#include "records/archivo_llamadas.h"
#include "util/cadenas.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace telvimar::prueba {

// A call line as the program writes it.
inline std::string LineaDeLlamada(std::string_view conexion, std::string_view tarifa, std::string_view fecha,
                                  std::string_view inicio, std::string_view final, std::string_view duracion,
                                  std::string_view pasos, std::string_view importe)
{
    return AjustaIzquierda(conexion, 12) + AjustaIzquierda(tarifa, 14) + std::string(fecha) + " " +
           std::string(inicio) + " " + std::string(final) + " " + std::string(duracion) + AlineaDerecha(pasos, 6) +
           AlineaDerecha(importe, 10);
}

// A call file's header as the program writes it, each line at full width, naming the period
// `periodo` ("01/12/2026 - 31/12/2026") when one is given.
inline std::vector<std::string> CabeceraAncha(std::string_view periodo = {})
{
    std::vector<std::string> lineas = LineasCabecera("Ana");
    for (std::string &linea : lineas)
        linea = AjustaIzquierda(linea, kAnchoLinea);
    if (!periodo.empty())
        PonColumnas(lineas[2], 57, periodo);
    return lineas;
}

// A call file of the period `periodo` with these call lines.
inline void EscribeArchivoDeLlamadas(const std::filesystem::path &ruta, std::string_view periodo,
                                     const std::vector<std::string> &llamadas)
{
    std::vector<std::string> lineas = CabeceraAncha(periodo);
    lineas.insert(lineas.end(), llamadas.begin(), llamadas.end());
    EscribeBytes(ruta, LineasEnDisco(lineas));
}

} // namespace telvimar::prueba
