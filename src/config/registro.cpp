#include "config/registro.h"

#include "config/registro_sqlite.h"
#include "platform/carpetas.h"

#include <algorithm>
#include <cstdlib>

namespace telvimar {

namespace {

std::string Entorno(const char *nombre)
{
    const char *valor = std::getenv(nombre);
    return valor ? valor : "";
}

} // namespace

ValorRegistro ValorRegistro::Texto(std::string_view texto)
{
    return {static_cast<std::uint32_t>(TipoRegistro::REG_SZ), std::vector<std::uint8_t>(texto.begin(), texto.end())};
}

ValorRegistro ValorRegistro::Dword(std::uint32_t numero)
{
    return {static_cast<std::uint32_t>(TipoRegistro::REG_DWORD),
            {static_cast<std::uint8_t>(numero), static_cast<std::uint8_t>(numero >> 8),
             static_cast<std::uint8_t>(numero >> 16), static_cast<std::uint8_t>(numero >> 24)}};
}

std::unique_ptr<Registro> Registro::Abre(const std::filesystem::path &archivo, std::string &error)
{
    return RegistroSqlite::Abre(archivo, error);
}

std::filesystem::path Registro::RutaPorDefecto()
{
    if (const auto propio = Entorno("TELVIMAR_REGISTRO"); !propio.empty())
        return propio;
    return CarpetaConfiguracion() / "registro.sqlite";
}

bool Registro::EscribirValor(Clave clave, std::string_view nombre, std::string_view texto)
{
    return EscribirValor(clave, nombre, ValorRegistro::Texto(texto));
}

bool Registro::LeerValor(Clave clave, std::string_view nombre, std::string &texto, std::string_view defecto)
{
    ValorRegistro valor;
    bool leido = LeerValorCrudo(clave, nombre, valor);
    if (leido) {
        switch (static_cast<TipoRegistro>(valor.tipo)) {
        case TipoRegistro::REG_SZ:
            texto.assign(valor.datos.begin(), std::find(valor.datos.begin(), valor.datos.end(), 0));
            break;
        case TipoRegistro::REG_BINARY:
            texto.assign(valor.datos.begin(), valor.datos.end());
            break;
        case TipoRegistro::REG_DWORD:
            leido = valor.datos.size() == 4;
            if (leido)
                texto = std::to_string(static_cast<std::int32_t>(valor.datos[0] | valor.datos[1] << 8 | valor.datos[2] << 16
                                                                 | static_cast<std::uint32_t>(valor.datos[3]) << 24));
            break;
        default:
            leido = false;
        }
    }
    if (!leido)
        texto = defecto;
    return leido;
}

} // namespace telvimar
