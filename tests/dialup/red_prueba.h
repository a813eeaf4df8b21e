#pragma once

#include "apoyo/entorno.h"
#include "apoyo/entrada_simulada.h"
#include "apoyo/temporal.h"
#include "dialup/redsimulada.h"
#include "platform/reloj.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace telvimar::prueba {

// A moment on an exact second, milliseconds since 1970.
inline constexpr std::int64_t kInicioMs = 1'700'000'000'000;

// A simulated network of its own in a fresh folder, found where the program looks for it,
// and a manual clock at kInicioMs.
class RedPrueba : public ::testing::Test {
protected:
    // Puts the clock `ms` after kInicioMs.
    void En(std::int64_t ms)
    {
        reloj.CambiaHora(FechaHora{std::chrono::seconds{(kInicioMs + ms) / 1000}});
        reloj.Avanza(std::chrono::milliseconds{(kInicioMs + ms) % 1000});
    }

    void Nueva(const std::string &nombre, const std::string &numero = "0909", std::uint32_t falla = 0,
               const std::string &usuario = {})
    {
        ASSERT_EQ(red.AgregaEntrada(prueba::Entrada(nombre, numero, falla, usuario)), kRasCorrecto) << red.Detalle();
    }

    HandleRAS Marca(const std::string &nombre, const std::string &numero = {})
    {
        ParametrosMarcadoRAS p;
        p.entrada = nombre;
        p.numero = numero;
        HandleRAS h = 0;
        EXPECT_EQ(red.Marca(p, false, h), kRasCorrecto);
        return h;
    }

    DirectorioTemporal dir;
    VariableEntorno xdg{"XDG_CONFIG_HOME", dir.Ruta().c_str()};
    VariableEntorno backend{"TELVIMAR_RAS", nullptr};
    RelojManual reloj{FechaHora{std::chrono::seconds{kInicioMs / 1000}}};
    RedSimulada red{RedSimulada::CarpetaPorDefecto(), reloj};
};

} // namespace telvimar::prueba
