#pragma once

#include "apoyo/registro_ejemplo.h"
#include "apoyo/temporal.h"
#include "config/registro.h"
#include "control/contexto.h"
#include "platform/dialogos.h"
#include "platform/reloj.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace telvimar::prueba {

// A fresh program context over a real hive in a temp dir, a manual clock and scripted
// dialogs, with the root key open as after loading the settings.
class ContextoPrueba {
public:
    // Wednesday 14 January 1998, 10:00:00, unless told otherwise.
    explicit ContextoPrueba(FechaHora inicio = std::chrono::local_days{std::chrono::year{1998} / 1 / 14} +
                                              std::chrono::hours{10})
        : ContextoPrueba(inicio, std::filesystem::path())
    {
    }
    // Over the hive file `registro` (one of its own when empty), the tick starting at `tick`.
    ContextoPrueba(FechaHora inicio, const std::filesystem::path &registro, std::uint32_t tick = 0)
        : ruta_(registro.empty() ? dir_ / "registro.sqlite" : registro), registro_(AbreRegistro(ruta_)),
          reloj(inicio, tick), ctx(*registro_, reloj, dialogos)
    {
        if (!registro_->AbrirClave(HKEY_CURRENT_USER, kRutaRaiz, ctx.ClaveRaiz))
            throw std::runtime_error("sin clave raíz");
    }

    Registro &registro() { return *registro_; }
    const std::filesystem::path &RutaRegistro() const { return ruta_; }

    // A value written as the program writes texts (REG_SZ), creating its key.
    void Escribe(std::string_view ruta, std::string_view nombre, std::string_view texto)
    {
        Clave clave = 0;
        ASSERT_TRUE(registro_->CrearClave(ctx.ClaveRaiz, ruta, clave)) << ruta;
        ASSERT_TRUE(registro_->EscribirValor(clave, nombre, texto));
        registro_->CerrarClave(clave);
    }
    void EscribeCrudo(std::string_view ruta, std::string_view nombre, const ValorRegistro &valor)
    {
        Clave clave = 0;
        ASSERT_TRUE(registro_->CrearClave(ctx.ClaveRaiz, ruta, clave)) << ruta;
        ASSERT_TRUE(registro_->EscribirValor(clave, nombre, valor));
        registro_->CerrarClave(clave);
    }
    // The stored text, or "<falta>" when the value or its key does not exist.
    std::string Lee(std::string_view ruta, std::string_view nombre)
    {
        return LeeTexto(*registro_, ctx.ClaveRaiz, ruta, nombre);
    }
    bool ExisteClave(std::string_view ruta)
    {
        Clave clave = 0;
        if (!registro_->AbrirClave(ctx.ClaveRaiz, ruta, clave))
            return false;
        registro_->CerrarClave(clave);
        return true;
    }
    void BorraValor(std::string_view ruta, std::string_view nombre)
    {
        Clave clave = 0;
        ASSERT_TRUE(registro_->AbrirClave(ctx.ClaveRaiz, ruta, clave)) << ruta;
        EXPECT_TRUE(registro_->BorrarValor(clave, nombre)) << nombre;
        registro_->CerrarClave(clave);
    }
    // Deletes `nombre` below `padre` (the root when empty) with everything in it.
    void Borra(std::string_view padre, std::string_view nombre)
    {
        if (padre.empty()) {
            EXPECT_TRUE(registro_->BorrarClave(ctx.ClaveRaiz, nombre)) << nombre;
            return;
        }
        Clave clave = 0;
        ASSERT_TRUE(registro_->AbrirClave(ctx.ClaveRaiz, padre, clave)) << padre;
        EXPECT_TRUE(registro_->BorrarClave(clave, nombre)) << nombre;
        registro_->CerrarClave(clave);
    }

private:
    static std::unique_ptr<Registro> AbreRegistro(const std::filesystem::path &ruta)
    {
        std::string error;
        auto registro = Registro::Abre(ruta, error);
        if (!registro)
            throw std::runtime_error(error);
        return registro;
    }

    DirectorioTemporal dir_;
    std::filesystem::path ruta_;
    std::unique_ptr<Registro> registro_;

public:
    RelojManual reloj;
    DialogosGuionados dialogos;
    Contexto ctx;
};

} // namespace telvimar::prueba
