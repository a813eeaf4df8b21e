#include "records/alta_conexion.h"

#include "config/claves.h"
#include "metering/tramos.h"
#include "platform/carpetas.h"
#include "records/archivo_llamadas.h"
#include "records/conexiones.h"
#include "records/estado_conexiones.h"
#include "util/textos.h"

#include <filesystem>

namespace telvimar {

namespace {

constexpr int kTextoYaExiste = 782;

} // namespace

std::string ArchivoLlamadasPropuesto(const EstadoConexiones &ctx, std::string_view nombre)
{
    return ctx.Configuracion.LogsDir + std::string(nombre) + ".LOG";
}

bool CompruebaNombreNuevo(EstadoConexiones &ctx, std::string_view nombre)
{
    // An empty name would write the record into the key Conexiones itself, and a "\" would
    // put it further down the hive.
    if (nombre.empty()) {
        Avisa(ctx.Dialogos, "Escriba el nombre de la Conexión.", Icono::Aviso);
        return false;
    }
    if (!EsNombreDeClave(nombre)) {
        Avisa(ctx.Dialogos, "El nombre " + std::string(nombre) + " no es válido para una Conexión.", Icono::Aviso);
        return false;
    }
    if (ExisteConexion(ctx, nombre)) {
        Avisa(ctx.Dialogos, CargaTexto(kTextoYaExiste), Icono::Aviso);
        return false;
    }
    return true;
}

AltaConexion CreaConexionNueva(EstadoConexiones &ctx, Conexion &conexion)
{
    if (!CompruebaNombreNuevo(ctx, conexion.Nombre))
        return AltaConexion::NombreNoValido;
    if (!conexion.FicheroLog.empty()) {
        // The settings' folder of call files may not exist yet on a fresh system; any other folder
        // is the user's to make.
        const auto normal = [](const std::filesystem::path &carpeta) { return (carpeta / "").lexically_normal(); };
        const std::filesystem::path carpetaLogs = normal(ctx.Configuracion.LogsDir);
        if (!ctx.Configuracion.LogsDir.empty() &&
            normal(std::filesystem::path(conexion.FicheroLog).parent_path()) == carpetaLogs) {
            std::error_code error;
            CreaCarpetasPrivadas(carpetaLogs, error);
        }
        conexion.FicheroLog = SiguienteArchivoLlamadas(ctx, conexion.FicheroLog, conexion, true);
    }
    if (!CrearConexion(ctx, conexion.Nombre, conexion.TipoConexion) || !GuardarConexion(ctx, conexion)) {
        Avisa(ctx.Dialogos, "No se ha podido crear la nueva conexión", Icono::Ninguno);
        return AltaConexion::NoCreada;
    }
    ActivaConexion(ctx, conexion.Nombre);
    return AltaConexion::Creada;
}

} // namespace telvimar
