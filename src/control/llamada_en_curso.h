#pragma once

#include "platform/backendatr.h"
#include "platform/reloj.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace telvimar {

struct Contexto;

// The key, below the root, that keeps the call in progress.
inline constexpr std::string_view kClaveLlamadaEnCurso = "LlamadaEnCurso";

// What a restart needs to know of the call being metered, so that a kill or a power cut never
// costs what was charged: kept in the hive in the same transaction as the three totals, from the
// call's start to the end of its hang-up.
struct LlamadaEnCurso {
    // Fixed when the call starts.
    std::string Conexion;
    std::uint8_t Modo = 0;
    bool PorATR = false;              // detected on the dial-up network
    HandleRAS Handle = 0;             // that dial-up connection
    HandleRAS Marcada = 0;            // the program dialed it itself (ConexionMarcada)
    // Which line it is, so that a restart never takes another one for it: the machine's boot,
    // and the dial-up connection as its service tells it apart from later ones of that handle.
    std::string Arranque;
    std::string Identidad;
    FechaHora Inicio{};
    InstanteMs Cero{};                // when the call clock read zero
    std::array<std::int32_t, 3> TiempoInicial{};
    // The totals as they were before the call, to undo it when it is discarded.
    std::array<std::int16_t, 3> LlamadasAntes{};
    std::array<double, 3> GastoAntes{};
    std::array<FechaHora, 3> UltimaAntes{};
    // The call files, the line of the call in each and the step total each header had before
    // the call; an empty path was not opened.
    std::string ArchivoPeriodo;
    std::string ArchivoConexion;
    std::int64_t LineaPeriodo = 0;
    std::int64_t LineaConexion = 0;
    std::optional<std::int64_t> PasosPeriodoAntes;
    std::optional<std::int64_t> PasosConexionAntes;

    // As of the last save.
    std::int16_t Pasos = 0;
    std::int32_t MsReloj = 0;         // the call clock's reading
    std::int32_t SiguientePasoMs = 0; // the reading at which the next step falls due
    std::int32_t CicloActual = 0;
    std::int32_t CambioFaseMs = 0;    // the "TELEFONICA 0610" rule
    bool FaseEspecial = false;

    // Once the call has ended and its totals are final: its line, and which files hold it.
    bool Terminada = false;
    std::string Linea;
    bool PeriodoEscrito = false;
    bool ConexionEscrito = false;
};

// Notes the call that has just started (the meter running, the call files open) in
// ctx.Control.Llamada; it reaches the hive with the next GuardaAcumulados.
void AnotaLlamadaEnCurso(Contexto &ctx, bool porATR, HandleRAS handle, HandleRAS marcada, std::string identidad);
// Writes the call in progress with the meter's state of now; part of GuardaAcumulados' transaction.
bool GuardaLlamadaEnCurso(Contexto &ctx);
// Keeps the call clock's reading of now (once a tick), so that a call whose line is gone by the
// restart ends where it was last seen rather than at its last step.
void GuardaRelojLlamadaEnCurso(Contexto &ctx);
bool HayLlamadaEnCurso(Contexto &ctx);
// The call the hive keeps; false when there is none or it cannot be read whole.
bool LeeLlamadaEnCurso(Contexto &ctx, LlamadaEnCurso &llamada);

// The hang-up's records and files, once the meter has stopped. A call too short to count: the
// totals put back as ctx.Control.CopiasAcumulados has them from before it, and saved. A kept one:
// its time added, the final totals saved together with the call's line, then the line written
// to each open call file, each noted as done, and the call forgotten once they all hold it. A
// kill at any point leaves what FinalizaLlamadaEnCurso needs. True when the call was kept.
bool TerminaLlamada(Contexto &ctx, std::uint8_t modo);

// Ends a call that a killed run left behind, as its hang-up would have: one still metering
// ends at its last save (discarded when that makes it too short), and its line reaches every
// call file that does not hold it yet. The header of a file that was half written is not
// counted twice. Makes ConexionActual the call's connection.
void FinalizaLlamadaEnCurso(Contexto &ctx, const LlamadaEnCurso &llamada);

// A call that has ended but whose line some call file could not take yet (a full disk, and
// the user chose Omitir) is written now; it then gives its place to the call about to start
// whatever the outcome. ConexionActual is kept.
void EscribeLlamadaPendiente(Contexto &ctx);

// Takes up a call that a killed run left behind while its line is still up: the meter goes on
// from its last save, with no second initial charge, and the steps that fell due meanwhile
// are charged on the next tick. ConexionActual must be the call's connection.
void ReanudaLlamadaEnCurso(Contexto &ctx, const LlamadaEnCurso &llamada);

} // namespace telvimar
