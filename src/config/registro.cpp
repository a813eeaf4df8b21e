/*
 * Holds the parts of Registro that do not depend on how the hive is stored. Opening a hive is
 * handed to RegistroSqlite, and the default path comes from the environment or the configuration
 * folder. LeerValor and ValoresLeidos::Texto both turn a stored value into text through the same
 * helper, so a value reads the same whether it is fetched alone or from a batch read once by
 * ValoresLeidos.
 */
#include "config/registro.h"

#include "config/registro_sqlite.h"
#include "platform/carpetas.h"

#include <algorithm>
#include <cstdlib>

namespace telvimar {

namespace {

// An unset variable yields an empty string, so callers cannot tell it apart from a variable set to
// empty.
std::string Entorno(const char *nombre)
{
    const char *valor = std::getenv(nombre);
    return valor ? valor : "";
}

// A stored value as LeerValor gives it; false when its type has no text.
bool TextoDeValor(const ValorRegistro &valor, std::string &texto)
{
    switch (static_cast<TipoRegistro>(valor.tipo)) {
    case TipoRegistro::REG_SZ:
        // Keeps the bytes before the first NUL: stored bytes 'a' 'b' 0 give "ab". Data with no NUL
        // is kept whole.
        texto.assign(valor.datos.begin(), std::find(valor.datos.begin(), valor.datos.end(), 0));
        return true;
    case TipoRegistro::REG_BINARY:
        texto.assign(valor.datos.begin(), valor.datos.end());
        return true;
    case TipoRegistro::REG_DWORD:
        if (valor.datos.size() != 4)
            return false;
        // Little-endian, read as signed: bytes 01 00 00 00 give "1", and FF FF FF FF give "-1".
        // The top byte is widened to unsigned before the shift so that it does not shift into the
        // sign bit of an int.
        texto = std::to_string(static_cast<std::int32_t>(valor.datos[0] | valor.datos[1] << 8 | valor.datos[2] << 16
                                                         | static_cast<std::uint32_t>(valor.datos[3]) << 24));
        return true;
    default:
        return false;
    }
}

} // namespace

ValorRegistro ValorRegistro::Texto(std::string_view texto)
{
    return {static_cast<std::uint32_t>(TipoRegistro::REG_SZ), std::vector<std::uint8_t>(texto.begin(), texto.end())};
}

ValorRegistro ValorRegistro::Dword(std::uint32_t numero)
{
    // Least significant byte first: 0x12345678 is stored as 78 56 34 12.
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
    // An empty TELVIMAR_REGISTRO is treated like an unset one.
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
    // TextoDeValor only runs once the raw read has succeeded.
    const bool leido = LeerValorCrudo(clave, nombre, valor) && TextoDeValor(valor, texto);
    if (!leido)
        texto = defecto;
    return leido;
}

std::string ValoresLeidos::Texto(std::string_view nombre, std::string_view defecto) const
{
    // A key holds no two names that differ only in case, so the name as written, when there,
    // is the one; folding every name is left for the rest.
    auto valor = std::ranges::find(valores_, nombre, [](const auto &par) -> std::string_view { return par.first; });
    // Falls back to the hive's case-insensitive comparison, for example "inicio" finding "Inicio".
    if (valor == valores_.end())
        valor = std::ranges::find_if(valores_, [&](const auto &par) { return MismoNombreEnRegistro(par.first, nombre); });
    std::string texto;
    return valor != valores_.end() && TextoDeValor(valor->second, texto) ? texto : std::string(defecto);
}

} // namespace telvimar
