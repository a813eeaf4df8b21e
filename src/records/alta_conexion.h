#pragma once

#include <string>
#include <string_view>

namespace telvimar {

struct EstadoConexiones;
struct Conexion;

// The call file proposed for a new connection: LogsDir, the name and ".LOG".
std::string ArchivoLlamadasPropuesto(const EstadoConexiones &ctx, std::string_view nombre);

// A name a new connection can take: not empty, one key of the hive, and not used by another
// connection (text 782). Otherwise the user is told why, and false.
bool CompruebaNombreNuevo(EstadoConexiones &ctx, std::string_view nombre);

enum class AltaConexion {
    Creada,          // stored, with its first call file, and current
    NombreNoValido,  // the user was told; nothing was written
    NoCreada,        // the record could not be written ("No se ha podido crear la nueva conexión")
};

// Stores a new connection as the new-connection wizard leaves it: the first call file of its
// period is made (and FicheroLog becomes its name) before the record is written, then the
// connection becomes the current one.
AltaConexion CreaConexionNueva(EstadoConexiones &ctx, Conexion &conexion);

} // namespace telvimar
