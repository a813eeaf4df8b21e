/*
 * Dispatches the command line of telvimar-cli. The first argument names an order, which is looked
 * up in kOrdenes, and the arguments after it go to that order's function as Argumentos. --help, -h
 * and --version are answered before any lookup. An empty name, an unknown name or any other
 * leading dash prints the usage to stderr and returns kUsoIncorrecto. An exception that escapes an
 * order is turned into a message and an exit code by Falla.
 */
#include "ordenes.h"
#include "version.h"

#include <cstdio>
#include <exception>
#include <string_view>

namespace telvimar::cli {

// Each order lives in its own file; adding one is its declaration and its line in the table.
int OrdenRegistro(Argumentos argumentos);
int OrdenPrecio(Argumentos argumentos);
int OrdenLlamada(Argumentos argumentos);
int OrdenModem(Argumentos argumentos);
int OrdenImprimir(Argumentos argumentos);
int OrdenExportar(Argumentos argumentos);

// MuestraUso lists the orders in this table's order. The lookup in main compares names exactly,
// one entry after another.
constexpr Orden kOrdenes[] = {
    {"registro", "exporta o importa el registro como texto REGEDIT4", OrdenRegistro},
    {"precio", "mide una llamada con una tarifa y muestra sus pasos y su importe", OrdenPrecio},
    {"llamada", "anota una llamada hecha con el programa cerrado", OrdenLlamada},
    {"modem", "marca un número o cuelga con el módem", OrdenModem},
    {"imprimir", "compone un archivo de llamadas en páginas y las guarda en PDF", OrdenImprimir},
    {"exportar", "escribe las llamadas de un archivo de llamadas en CSV", OrdenExportar},
};

void MuestraUso(std::FILE *salida)
{
    std::fputs("Uso: telvimar-cli ORDEN [ARGUMENTOS] | --help | --version\n\nÓrdenes:\n", salida);
    for (const auto &orden : kOrdenes)
        std::fprintf(salida, "  %-10.*s %.*s\n", static_cast<int>(orden.nombre.size()), orden.nombre.data(),
                     static_cast<int>(orden.resumen.size()), orden.resumen.data());
    std::fputs("\nOpciones comunes:\n", salida);
    std::fputs(std::string(kAyudaOpcionesComunes).c_str(), salida);
    std::fputs("\n\"telvimar-cli ORDEN --help\" explica cada orden.\n", salida);
}

} // namespace telvimar::cli

int main(int argc, char **argv)
{
    using namespace telvimar::cli;
    // With no arguments the name is empty, and it then reaches the usage-on-stderr branch below.
    const std::string_view nombre = argc > 1 ? argv[1] : "";
    if (nombre == "--help" || nombre == "-h") {
        MuestraUso(stdout);
        return kHecho;
    }
    if (nombre == "--version") {
        std::printf("telvimar-cli %s\n", kVersionTelvimar);
        return kHecho;
    }
    if (nombre.empty()) {
        MuestraUso(stderr);
        return kUsoIncorrecto;
    }
    // This is checked only after --help and --version, so any other word with a leading dash
    // counts as an unknown option, not an order name.
    if (nombre.starts_with('-')) {
        std::fprintf(stderr, "telvimar-cli: opción desconocida: %s\n\n", argv[1]);
        MuestraUso(stderr);
        return kUsoIncorrecto;
    }
    for (const auto &orden : kOrdenes) {
        if (orden.nombre != nombre)
            continue;
        try {
            // argv + 2 skips the program name and the order name. With argc == 2 the order gets an
            // empty list.
            return orden.ejecuta(Argumentos(argv + 2, argv + argc));
        } catch (const std::exception &e) {
            // Falla prints the message with the program prefix and returns kFallo.
            return Falla(e.what());
        }
    }
    std::fprintf(stderr, "telvimar-cli: orden desconocida: %s\n\n", argv[1]);
    MuestraUso(stderr);
    return kUsoIncorrecto;
}
