#pragma once

#include "dialup/estadospppd.h"
#include "dialup/rutaspppd.h"
#include "dialup/textosras.h"
#include "platform/backendatr.h"
#include "platform/reloj.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QProcess;

namespace telvimar {

// One dial of a running pppd as its files, its port and its interface last showed it. A pppd
// with `persist` or `demand` dials again and again: every dial is a call of its own.
struct ConexionPppd {
    HandleRAS handle = 0;     // the pid for the first dial seen of a pppd, then the dial's number above it
    HandleRAS pid = 0;
    std::uint32_t llamada = 0;  // which dial of its pppd, from 0
    std::string entrada;      // the peer
    std::string interfaz;     // pppN, once pppd has made it
    std::string dispositivo;  // the peer's serial port, else the interface
    bool bajoDemanda = false;  // `demand`: its interface stays up between calls
    std::uint32_t estado = 0;
    std::uint32_t error = 0;
    bool conectada = false;  // its link has been up
    std::optional<std::uint32_t> finTick;  // when the dial ended
    EnlacePppd menor = EnlacePppd::Libre;  // the least the link has been since the dial ended
    bool terminado = false;  // its pppd, one of ours, has ended
};

// Classic dial-up through pppd: the peers in /etc/ppp/peers are the phonebook, and every dial
// of a running pppd, whoever started it (pon, pppd call, wvdial), an active connection. Nothing
// is kept between polls but what pppd's files cannot tell: which links have been up, which
// dial of its pppd each is, and how the pppd processes started here ended.
class RedPppd final : public BackendATR {
public:
    // How long a dial that ended while its pppd goes on, or a dial of ours, stays listed in
    // state 8193 before it is gone.
    static constexpr int kMsHastaLiberar = 3000;

    RedPppd(RutasPppd rutas, const Reloj &reloj);
    ~RedPppd() override;
    RedPppd(const RedPppd &) = delete;
    RedPppd &operator=(const RedPppd &) = delete;

    // Whether the peers folder holds at least one peer.
    static bool HayPares(const RutasPppd &rutas);

    // The user's text editor (the Editor setting), read when an entry is created or edited;
    // without it the service has no entry dialogs.
    void FijaEditor(std::function<std::string()> editor) { editor_ = std::move(editor); }

    // BackendATR
    std::string Nombre() const override { return "pppd"; }
    const std::string &Detalle() const override { return detalle_; }
    std::uint32_t Prepara() override;
    std::uint32_t EnumeraEntradas(std::size_t capacidad, std::vector<std::string> &nombres) override;
    std::uint32_t EnumeraConexiones(std::size_t capacidad, std::vector<RegistroConexionRAS> &conexiones) override;
    std::uint32_t LeeEstadoConexion(HandleRAS handle, EstadoConexionRAS &estado) override;
    std::string IdentidadConexion(HandleRAS handle) override;
    std::uint32_t LeeProyeccion(HandleRAS handle, ProyeccionRAS tipo, DatosProyeccionRAS &datos) override;
    std::uint32_t Marca(const ParametrosMarcadoRAS &parametros, bool sincrono, HandleRAS &handle) override;
    std::uint32_t Cuelga(HandleRAS handle) override;
    std::uint32_t LeeParametrosMarcado(ParametrosMarcadoRAS &parametros, bool &contrasenaDevuelta) override;
    std::uint32_t GuardaParametrosMarcado(const ParametrosMarcadoRAS &parametros, bool quitaContrasena) override;
    std::uint32_t CreaEntrada(void *propietaria) override;
    std::uint32_t EditaEntrada(void *propietaria, const std::string &entrada) override;
    std::uint32_t TextoError(std::uint32_t codigo, std::string &texto) override;

private:
    // A pppd started by this program.
    struct Propio {
        std::unique_ptr<QProcess> proceso;
        std::string par;
    };

    void Actualiza();
    ConexionPppd Descubre(HandleRAS pid, const std::string &enlace);
    EnlacePppd Enlace(const ConexionPppd &c) const;
    void TerminaPropio(ConexionPppd &c, const Propio &propio);
    bool Visible(const ConexionPppd &c, std::uint32_t ahora) const;
    ConexionPppd *Conexion(HandleRAS handle);
    std::uint32_t Falla(std::uint32_t codigo, std::string motivo);
    std::uint32_t AbreEnEditor(const std::filesystem::path &ruta);

    RutasPppd rutas_;
    const Reloj &reloj_;
    std::function<std::string()> editor_;
    std::vector<ConexionPppd> conexiones_;  // in the order they were first seen
    std::map<HandleRAS, Propio> propios_;
    std::vector<HandleRAS> colgadas_;  // pids of the pppd hung up here, until they have gone
    MotivosRAS motivos_{"pppd"};
    std::string detalle_;
};

} // namespace telvimar
