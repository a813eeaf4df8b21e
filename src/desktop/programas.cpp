/*
 * Stores the programs launched on a connection in the registry, one subkey per program under
 * "Programas" with four values. ListaProgramas reads every subkey through LeePrograma.
 * CreaPrograma and GuardaPrograma write the values inside a transaction that is confirmed only
 * after all four writes succeed. BorraPrograma removes a program's whole subkey. NombreModo is
 * also how LeePrograma rejects modes it does not know.
 */
#include "desktop/programas.h"

#include "config/claves.h"
#include "config/valores.h"
#include "control/contexto.h"
#include "util/textos.h"

namespace telvimar {

namespace {

// Modes 0 to 2 read texts 1310 to 1312.
constexpr int kTextoModoNormal = 1310;

std::string RutaPrograma(std::string_view nombre)
{
    // For example, "Correo" gives "Programas\Correo".
    return std::string(kClaveProgramas) + "\\" + std::string(nombre);
}

// The four values, in the order the key has always held them.
bool EscribeValores(Registro &reg, Clave clave, const ProgramaConexion &programa)
{
    // The && stops at the first failed write, and the caller then never reaches Confirma.
    return reg.EscribirValor(clave, "Path", programa.Path) &&
           reg.EscribirValor(clave, "Parametros", programa.Parametros) &&
           reg.EscribirValor(clave, "CerrarAlDesconectar", TextoFlag(programa.CerrarAlDesconectar)) &&
           reg.EscribirValor(clave, "Modo", std::to_string(programa.Modo));
}

} // namespace

std::vector<ProgramaConexion> ListaProgramas(Contexto &ctx)
{
    std::vector<std::string> nombres;
    // When the key is missing it is created and the list holds only the trailing empty slot.
    if (const ClaveAbierta programas(ctx.Registro, ctx.ClaveRaiz, kClaveProgramas); programas)
        nombres = ctx.Registro.EnumerarSubclaves(programas.clave());
    else
        ClaveAbierta::Crea(ctx.Registro, ctx.ClaveRaiz, kClaveProgramas);
    std::vector<ProgramaConexion> lista;
    lista.reserve(nombres.size() + 1);
    for (const std::string &nombre : nombres) {
        ProgramaConexion programa;
        // A name that is not a valid key, or whose key will not open, is left out of the list.
        if (LeePrograma(ctx, nombre, programa))
            lista.push_back(std::move(programa));
    }
    // This empty record has an empty Nombre, which EjecutaProgramas skips.
    lista.emplace_back();
    return lista;
}

bool LeePrograma(Contexto &ctx, std::string_view nombre, ProgramaConexion &programa)
{
    const ClaveAbierta clave(ctx.Registro, ctx.ClaveRaiz, RutaPrograma(nombre));
    // The key is opened before the name is checked, but both must pass.
    if (!EsNombreDeClave(nombre) || !clave)
        return false;
    const auto lee = [&](std::string_view valor) {
        std::string texto;
        ctx.Registro.LeerValor(clave.clave(), valor, texto, "");
        return texto;
    };
    // Values are read into a local copy, so programa is assigned only once every value has been
    // read.
    ProgramaConexion leido;
    leido.Nombre = std::string(nombre);
    leido.Path = lee("Path");
    leido.Parametros = lee("Parametros");
    LeeFlag(lee("CerrarAlDesconectar"), leido.CerrarAlDesconectar);
    // A mode the dialog does not offer starts the program as a normal one.
    if (std::int16_t modo = 0; LeeEntero(lee("Modo"), modo) && !NombreModo(modo).empty())
        leido.Modo = modo;
    programa = std::move(leido);
    return true;
}

bool CreaPrograma(Contexto &ctx, const ProgramaConexion &programa)
{
    const ClaveAbierta programas = ClaveAbierta::Crea(ctx.Registro, ctx.ClaveRaiz, kClaveProgramas);
    // The "Programas" key is created even when the name is then rejected.
    if (!programas || !EsNombreDeClave(programa.Nombre))
        return false;
    // The transaction covers creating the subkey as well as writing its values.
    Transaccion transaccion(ctx.Registro);
    const ClaveAbierta clave = ClaveAbierta::Crea(ctx.Registro, programas.clave(), programa.Nombre);
    return clave && EscribeValores(ctx.Registro, clave.clave(), programa) && transaccion.Confirma();
}

bool GuardaPrograma(Contexto &ctx, const ProgramaConexion &programa)
{
    const ClaveAbierta clave(ctx.Registro, ctx.ClaveRaiz, RutaPrograma(programa.Nombre));
    if (!EsNombreDeClave(programa.Nombre) || !clave)
        return false;
    Transaccion transaccion(ctx.Registro);
    return EscribeValores(ctx.Registro, clave.clave(), programa) && transaccion.Confirma();
}

bool BorraPrograma(Contexto &ctx, std::string_view nombre)
{
    const ClaveAbierta programas(ctx.Registro, ctx.ClaveRaiz, kClaveProgramas);
    // Short-circuits, so a missing "Programas" key or an invalid name deletes nothing.
    return programas && EsNombreDeClave(nombre) && ctx.Registro.BorrarClave(programas.clave(), nombre);
}

std::string NombreModo(std::int16_t modo)
{
    // For example, mode 1 loads text 1311, while -1 or 3 gives an empty string.
    return modo >= kModoNormal && modo <= kModoMaximizado ? CargaTexto(kTextoModoNormal + modo) : std::string();
}

} // namespace telvimar
