#pragma once

#include "config/registro.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace telvimar::cli {

// Exit codes of every order.
inline constexpr int kHecho = 0;
inline constexpr int kFallo = 1;         // the work could not be done
inline constexpr int kUsoIncorrecto = 2; // bad arguments

// What follows the order's name on the command line.
using Argumentos = std::vector<std::string>;

// One order: `telvimar-cli <nombre> ARGUMENTOS`.
struct Orden {
    std::string_view nombre;
    std::string_view resumen; // one line in the general help
    int (*ejecuta)(Argumentos argumentos);
};

// Options every order that touches the hive takes.
struct OpcionesComunes {
    std::filesystem::path registro; // --registro RUTA; empty: Registro::RutaPorDefecto()
};
inline constexpr std::string_view kAyudaOpcionesComunes =
    "  --registro RUTA   usa ese archivo de registro (si no, TELVIMAR_REGISTRO o\n"
    "                    ~/.config/telvimar/registro.sqlite)\n";

// Takes the common options (--registro RUTA or --registro=RUTA) out of `argumentos`, wherever
// they stand, and leaves the rest in order. False with `error` when one lacks its value.
bool ExtraeOpcionesComunes(Argumentos &argumentos, OpcionesComunes &opciones, std::string &error);
// Takes "--nombre VALOR" or "--nombre=VALOR" out of the arguments. False with `error` when it
// lacks its value.
bool ExtraeOpcion(Argumentos &argumentos, std::string_view nombre, std::string &valor, std::string &error);
// Takes the flag out of the arguments; whether it was there.
bool ExtraeBandera(Argumentos &argumentos, std::string_view nombre);
// False with `error` naming the first argument left that looks like an option.
bool SinOpcionesDesconocidas(const Argumentos &argumentos, std::string &error);
// True when the arguments ask for the order's help.
bool PideAyuda(const Argumentos &argumentos);

// The hive the options name. With `debeExistir` a missing file is an error, not a new hive.
std::unique_ptr<Registro> AbreRegistro(const OpcionesComunes &opciones, bool debeExistir, std::string &error);

// "telvimar-cli: <mensaje>" on stderr; returns kFallo.
int Falla(std::string_view mensaje);
// The message and then the order's usage on stderr; returns kUsoIncorrecto.
int UsoIncorrecto(std::string_view mensaje, std::string_view uso);

} // namespace telvimar::cli
