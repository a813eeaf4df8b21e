#pragma once

#include "control/superficie_principal.h"

#include <string>
#include <vector>

namespace telvimar {

struct Contexto;
struct Conexion;

// A money text: the amount with "###,###0" and the decimals of the step price, in the user's
// locale, right-aligned in 10 characters.
std::string TextoDinero(const Contexto &ctx, double importe);
// The cells of a record's row in the connection list.
CeldasConexion CeldasDe(const Contexto &ctx, const Conexion &conexion);
// Every row of the connection list from the stored records; a dial-up row is dimmed when
// dial-up networking is missing or its name is not among `entradasRAS`.
FilasConexiones FilasDeConexiones(Contexto &ctx, bool hayATR, const std::vector<std::string> &entradasRAS);

// The minimised title: the parts the Muestra settings choose, joined by spaces.
std::string TituloMinimizado(const Contexto &ctx, const SuperficiePrincipal &superficie);

// Empties the cache of ActualizaInformacion, so that the next refresh rewrites everything.
void ResetActualizaInformacion(Contexto &ctx);
// Refreshes the minimised title, and, when forced or every ActualizaLC ticks of a call, the
// totals cells of the metered connection, "Periodo Actual" and "Hoy" that changed.
void ActualizaInformacion(Contexto &ctx, SuperficiePrincipal &superficie, bool forzar);

} // namespace telvimar
