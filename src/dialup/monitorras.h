#pragma once

#include "dialup/objetosras.h"
#include "platform/backendatr.h"
#include "platform/dialogos.h"
#include "platform/reloj.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace telvimar {

// A list or combo box as filling it with the phonebook sees it.
struct ListaNombres {
    std::vector<std::string> elementos;
    int seleccionado = -1;  // -1: nothing selected
};

// Text 10000 + the state; states 2 and 3 name the device. A state without a text of its own
// gets a text that says so.
std::string TextoEstadoConexion(std::uint32_t estado, const std::string &dispositivo, const std::string &tipo);

// Dial-up networking for the rest of the program: whether it is there, the engine, the poll of
// the active connections and the program-wide state that goes with them. One per run, in the
// program's context.
class MonitorRAS final : public EntornoATR {
public:
    MonitorRAS(const Reloj &reloj, Dialogos &dialogos);
    ~MonitorRAS() override;
    MonitorRAS(const MonitorRAS &) = delete;
    MonitorRAS &operator=(const MonitorRAS &) = delete;

    // The backend's name: TELVIMAR_RAS, else `valorRegistro` (General\BackendATR), else
    // networkmanager when NetworkManager is on the system bus, else pppd when it has a peer,
    // else simulado.
    static std::string NombreBackend(std::string_view valorRegistro);
    // Null for a backend this build does not have.
    static std::unique_ptr<BackendATR> CreaBackend(std::string_view nombre, const Reloj &reloj);

    // Sets HayATR: the backend named exists and can be used; text 5017 when not, and why on
    // standard error.
    bool CompruebaATR(std::string_view valorRegistro);
    // Works on this backend instead of the one CompruebaATR would choose.
    void UsaBackend(std::unique_ptr<BackendATR> backend) { backend_ = std::move(backend); }
    // Creates the engine once; a failure is ignored and not retried.
    void CreaMotorRAS();
    // One poll: the handle of the first active connection when it is connected, else 0.
    HandleRAS SondeaRAS();
    // The state of the first active connection at the last poll; 0 when there was none.
    std::uint32_t EstadoRAS() const { return estadoRAS_; }
    // The entry name and the handle of the first active connection found by a poll.
    const std::string &NombreConexionRAS() const { return nombreConexionRAS_; }
    HandleRAS HandleConexionRAS() const { return handleConexionRAS_; }
    // The connection of that handle, dialed to that entry and told apart by the service as
    // `identidad`, is still listed and not disconnected.
    bool SigueActiva(HandleRAS handle, std::string_view entrada, std::string_view identidad);
    // Why the dial-up service is away for now; empty while it is there.
    std::string AusenciaServicio() const { return backend_ ? backend_->Ausencia() : std::string(); }
    // The service's identity of that connection (BackendATR::IdentidadConexion).
    std::string IdentidadConexion(HandleRAS handle);
    // The index of the entry of exactly that name (capital letters count), -1 when none.
    int IndiceEntradaRAS(std::string_view nombre);
    // The entries' names in the phonebook's order.
    std::vector<std::string> ListaEntradasRAS();
    void LlenaListaEntradasRAS(ListaNombres &lista);
    // The text of a state; states 2 and 3 name the device of ConexionMarcada.
    std::string TextoEstadoRAS(std::uint32_t estado);

    bool HayATR() const { return hayATR_; }
    // The connection's speed as the system tells it once a connection is established; empty
    // while unknown.
    const std::string &VelocidadConexion() const { return velocidadConexion_; }
    void VelocidadConexion(std::string velocidad) { velocidadConexion_ = std::move(velocidad); }
    HandleRAS ConexionMarcada() const override { return conexionMarcada_; }
    void ConexionMarcada(HandleRAS handle) { conexionMarcada_ = handle; }
    // Null until CompruebaATR found a backend, or when it found none.
    BackendATR *Backend() { return backend_.get(); }
    // Null until CreaMotorRAS, or when creating it failed.
    RASEngine *Motor() { return motor_.get(); }

    // What follows the program's own asynchronous dials (the progress window); without it a
    // dial returns at once.
    void FijaSeguimientoMarcado(std::function<void(HandleRAS)> seguimiento) { seguimiento_ = std::move(seguimiento); }

    // EntornoATR
    void ATRNoDisponible() override;
    void SigueMarcado(HandleRAS handle) override;

private:
    void AvisaNoDisponible();

    const Reloj &reloj_;
    Dialogos &dialogos_;
    bool hayATR_ = false;
    HandleRAS conexionMarcada_ = 0;
    std::uint32_t estadoRAS_ = 0;
    std::string nombreConexionRAS_;
    HandleRAS handleConexionRAS_ = 0;
    std::string velocidadConexion_;
    std::function<void(HandleRAS)> seguimiento_;
    std::unique_ptr<BackendATR> backend_;
    bool motorCreado_ = false;
    std::unique_ptr<RASEngine> motor_;  // last: released first, while the rest still exists
};

} // namespace telvimar
