#pragma once

#include "platform/reloj.h"
#include "records/archivo_lineas.h"
#include "util/regional.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace telvimar {

struct EstadoConexiones;
struct Conexion;
class Dialogos;

// The version written in the first header line.
inline constexpr int kVersionMayorArchivo = 2;
inline constexpr std::string_view kVersionMenorArchivo = "50";
inline constexpr int kLineasCabecera = 9;

// ---- The layout of a call file --------------------------------------------------------------

// The nine header lines with their fields empty, as EscribirCabecera writes them first.
std::vector<std::string> LineasCabecera(std::string_view usuario);

// The duration column: "HH:MM:SS" of the whole seconds (milliseconds dropped). A call of 100
// hours or more, which does not fit, shows days, hours and minutes right-aligned: " 4d04:10".
std::string TextoDuracionLlamada(std::int32_t ms);
// The seconds of a duration column in either form; -1 when it is neither.
std::int32_t SegundosDuracionLlamada(std::string_view columna);

// The line of the call in progress for ConexionActual, its end at `fin`; the amount is
// PasosLlamada × PrecioPaso × FactorIVA in single precision.
std::string LineaLlamada(const EstadoConexiones &ctx, FechaHora fin);

// ---- Operations on one file -----------------------------------------------------------------

// Opens a call file by lines, writing a header from `conexion` when the file is new or empty; a
// new file appears with its whole header or not at all. Null when the path is empty, or when
// the file cannot be opened or is not a call file (a folder, a device, a FIFO; a length that is
// not whole lines; no call-file header) and the user gives up at the message (Anular or Omitir;
// Reintentar tries again).
std::unique_ptr<ArchivoLineas> AbrirArchivoLlamadas(EstadoConexiones &ctx, std::string_view ruta, const Conexion &conexion);
// Writes the nine header lines, their fields filled with zero steps, at the file's start in a
// single write.
std::error_code EscribirCabecera(EstadoConexiones &ctx, ArchivoLineas &archivo, const Conexion &conexion);
// Rewrites the header's fields: the file's step total plus `pasos` (a total that no longer reads
// as a number starts again from `pasos`), the period, and the calls, time and money of the
// record. A number too wide for its columns loses its grouping, or shows the widest value they
// hold; it never runs into the next field. A write that fails shows the write message.
// Nothing when `archivo` is null.
void ActualizaCabecera(EstadoConexiones &ctx, ArchivoLineas *archivo, const Conexion &conexion, std::int64_t pasos);

// The step total the header shows now; none when its field is damaged or cannot be read.
std::optional<std::int64_t> PasosCabecera(EstadoConexiones &ctx, const ArchivoLineas &archivo);
// Writes a call's line at line `numero`; with `pasos`, the header is first brought up to date
// with that many more steps (the end of a call). False when the line is not on disk (the user
// gave up retrying).
bool EscribirLlamadaEn(EstadoConexiones &ctx, ArchivoLineas &archivo, const Conexion &conexion, std::int64_t numero,
                       std::string_view linea, std::optional<std::int64_t> pasos);

// The path of the next period's call file: "Internet.LOG" → "Internet000.LOG" →
// "Internet001.LOG" … "Internet999.LOG" → "Internet1000.LOG"; an extension other than ".LOG"
// (in any case) is taken as part of the name. With `crear`, the file is created with its
// header from `conexion` (and closed again).
std::string NombreSiguienteArchivo(std::string_view ruta);
std::string SiguienteArchivoLlamadas(EstadoConexiones &ctx, std::string_view ruta, const Conexion &conexion, bool crear);

// ---- The two files of the call in progress --------------------------------------------------

// Opens the files of ConexionPeriodo and ConexionActual and fixes the line of this call in
// each (the line after the last). True when both are open.
bool AbrirArchivosLlamadas(EstadoConexiones &ctx);
// Writes the call's line, in place, to both open files; with `actualizaCabeceras` the headers
// are brought up to date first (the end of a call). Without it (a line written while the call
// runs) the "Final" column shows the time the line was written.
void EscribirLlamada(EstadoConexiones &ctx, bool actualizaCabeceras);
void CerrarArchivosLlamadas(EstadoConexiones &ctx);

// ---- The viewer and the editor --------------------------------------------------------------

// Puts totals into the header fields of lines 3 to 6 of `lineas` (a whole file's texts), as
// ActualizaCabecera lays them out; the period's dates stay as they are. Values wider than
// their columns are written as ActualizaCabecera writes them.
void PonTotalesCabecera(std::vector<std::string> &lineas, std::int64_t pasos, std::int64_t llamadas,
                        std::int32_t segundos, double importe, const Regional &regional,
                        std::string_view mascaraDecimales);

// Every line of the file as text for the viewer. When it cannot be read: "Archivo no
// encontrado" and the path, or the system's description of the error; false.
bool CargarArchivoEnLista(Dialogos &dialogos, const std::string &ruta, std::vector<std::string> &lista);

// Opens the file in the text editor as AbreEnEditor does. Text 5004 when the file does not
// exist, 5005 when the editor does not.
void EditarArchivo(Dialogos &dialogos, const std::string &ruta, const std::string &editor);

} // namespace telvimar
