#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace telvimar {

// NetworkManager's states of an active connection.
inline constexpr std::uint32_t kNMActivando = 1;
inline constexpr std::uint32_t kNMActivada = 2;
inline constexpr std::uint32_t kNMDesactivando = 3;
inline constexpr std::uint32_t kNMDesactivada = 4;

// The device state in which a device begins an activation.
inline constexpr std::uint32_t kDispositivoPreparando = 40;

// The kinds of NetworkManager connection a user pays by time: they are the phonebook.
bool EsTipoAccesoTelefonico(std::string_view tipo);

// The dial-up state of an active connection in `estadoActiva`, whose device is in
// `estadoDispositivo` (0 when it has none): while it activates, the device's phases are the
// dial's. Waiting for the user's secrets is a paused state; configuring IP, where PPP
// authenticates on the line, comes after authentication begins.
std::uint32_t EstadoMarcado(std::uint32_t estadoActiva, std::uint32_t estadoDispositivo);

// Why a connection ended, as NetworkManager says it: the device's reason when the device
// failed, else the active connection's.
struct MotivoFinNM {
    std::uint32_t dispositivo = 0;  // NMDeviceStateReason
    std::uint32_t activa = 0;       // NMActiveConnectionStateReason
};

// The dial-up error code for that end (0: hung up by someone, no failure) and NetworkManager's
// own reason in words, empty when it gave none.
struct FalloNM {
    std::uint32_t codigo = 0;
    std::string motivo;
};
FalloNM FalloDeMotivo(const MotivoFinNM &motivo);

} // namespace telvimar
