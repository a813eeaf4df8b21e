/*
 * Picks, owns and prepares the dial-up backend, builds RASEngine on it, and answers the program's
 * dial-up questions through them. A backend comes from CompruebaATR or UsaBackend and must exist
 * before CreaMotorRAS, which otherwise marks the engine as made without making it. MonitorRAS is
 * also the EntornoATR the engine calls back: ATRNoDisponible when the phonebook cannot be read,
 * and SigueMarcado when an asynchronous dial starts. Polls read the backend directly and keep the
 * first connection's name, handle and state for later reads.
 */
#include "dialup/monitorras.h"

#include "dialup/rednetworkmanager.h"
#include "dialup/redpppd.h"
#include "dialup/redsimulada.h"
#include "platform/temas_ayuda.h"
#include "util/cadenas.h"
#include "util/textos.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace telvimar {

namespace {

constexpr int kTextoNoInstalado = 5017;
constexpr int kTextoNoDisponible = 5013;
constexpr int kTextosEstados = 10000;
constexpr int kTemaAyudaInstalar = kAyudaInstalarATR;
// The poll looks at the first connection only; its buffer holds this many.
constexpr std::size_t kRegistrosSondeo = 9;

} // namespace

std::string TextoEstadoConexion(std::uint32_t estado, const std::string &dispositivo, const std::string &tipo)
{
    // Computed as long long so a large state cannot wrap. State 5 reads text 10005; state 10000
    // gives 20000, past 19999, and so the unknown-state message.
    const auto numero = static_cast<long long>(kTextosEstados) + estado;
    if (numero > 19999 || !ExisteTexto(static_cast<int>(numero)))
        return "Estado de conexion desconocido. Error =  " + std::to_string(estado) +
               "\nNo existe el texto " + std::to_string(numero);
    // Only these two states' texts have placeholders: |1 is the device name and |2 its type.
    if (estado == 2 || estado == 3)
        return TextoRecurso(static_cast<int>(numero), {{"|1", dispositivo}, {"|2", tipo}});
    return CargaTexto(static_cast<int>(numero));
}

MonitorRAS::MonitorRAS(const Reloj &reloj, Dialogos &dialogos) : reloj_(reloj), dialogos_(dialogos) {}

MonitorRAS::~MonitorRAS() = default;

std::string MonitorRAS::NombreBackend(std::string_view valorRegistro)
{
    // An empty TELVIMAR_RAS counts as unset.
    if (const char *entorno = std::getenv("TELVIMAR_RAS"); entorno && *entorno)
        return entorno;
    if (!valorRegistro.empty())
        return std::string(valorRegistro);
    if (RedNetworkManager::Presente())
        return "networkmanager";
    // Without NetworkManager, pppd is chosen when RedPppd::HayPares accepts the system's paths;
    // otherwise the simulated backend is used.
    return RedPppd::HayPares(RutasPppd::DelSistema()) ? "pppd" : "simulado";
}

std::unique_ptr<BackendATR> MonitorRAS::CreaBackend(std::string_view nombre, const Reloj &reloj)
{
    // Names compare without regard to case, so "PPPD" picks pppd.
    if (IgualSinMayusculas(nombre, "simulado"))
        return std::make_unique<RedSimulada>(RedSimulada::CarpetaPorDefecto(), reloj);
    if (IgualSinMayusculas(nombre, "networkmanager"))
        return std::make_unique<RedNetworkManager>(reloj);
    if (IgualSinMayusculas(nombre, "pppd"))
        return std::make_unique<RedPppd>(RutasPppd::DelSistema(), reloj);
    return nullptr;
}

bool MonitorRAS::CompruebaATR(std::string_view valorRegistro)
{
    // The engine works on the backend it was made with, so a later check keeps it.
    const std::string nombre = backend_ ? backend_->Nombre() : NombreBackend(valorRegistro);
    // Only the first call creates a backend; later calls run Prepara again on the same one.
    if (!backend_)
        backend_ = CreaBackend(nombre, reloj_);
    hayATR_ = backend_ && backend_->Prepara() == kRasCorrecto;
    if (!hayATR_) {
        // A null backend_ here means the name matched none of the three backends.
        const std::string motivo = backend_ ? backend_->Detalle() : "no existe (los hay: networkmanager, pppd, simulado)";
        std::fprintf(stderr, "telvimar: no se puede usar el acceso telefónico «%s»: %s\n", nombre.c_str(),
                     motivo.c_str());
        AvisaNoDisponible();
    }
    return hayATR_;
}

void MonitorRAS::AvisaNoDisponible()
{
    Mensaje m;
    m.texto = CargaTexto(kTextoNoInstalado);
    m.icono = Icono::Aviso;
    m.temaAyuda = kTemaAyudaInstalar;
    dialogos_.Muestra(m);
}

void MonitorRAS::ATRNoDisponible()
{
    hayATR_ = false;
    AvisaNoDisponible();
}

void MonitorRAS::SigueMarcado(HandleRAS handle)
{
    if (seguimiento_)
        seguimiento_(handle);
}

void MonitorRAS::CreaMotorRAS()
{
    // The flag is set before the attempt, so a call made with no backend yet, or one whose engine
    // constructor threw, is never tried again.
    if (motorCreado_)
        return;
    motorCreado_ = true;
    if (!backend_)
        return;
    try {
        // RASEngine's constructor throws ExcepcionRAS when Prepara fails; motor_ then stays null.
        motor_ = std::make_unique<RASEngine>(*backend_, *this);
    } catch (const ExcepcionRAS &) {
        // Start-up goes on without the engine.
    }
}

// More connections than the buffer holds, or a service that cannot be read, give no usable
// result: the last state is kept.
HandleRAS MonitorRAS::SondeaRAS()
{
    if (!backend_)
        return 0;
    std::vector<RegistroConexionRAS> conexiones;
    // A failed listing returns 0 without touching estadoRAS_ or the stored name and handle.
    if (backend_->EnumeraConexiones(kRegistrosSondeo, conexiones) != kRasCorrecto)
        return 0;
    if (conexiones.empty()) {
        estadoRAS_ = 0;
        return 0;
    }
    // The name and handle are kept even when the state read below fails.
    nombreConexionRAS_ = conexiones.front().entrada;
    handleConexionRAS_ = conexiones.front().handle;
    EstadoConexionRAS estado;
    if (backend_->LeeEstadoConexion(conexiones.front().handle, estado) != kRasCorrecto)
        return 0;
    estadoRAS_ = estado.estado;
    return estado.estado == kRasEstadoConectado ? conexiones.front().handle : 0;
}

std::string MonitorRAS::IdentidadConexion(HandleRAS handle)
{
    return backend_ && handle != 0 ? backend_->IdentidadConexion(handle) : std::string();
}

bool MonitorRAS::SigueActiva(HandleRAS handle, std::string_view entrada, std::string_view identidad)
{
    std::vector<RegistroConexionRAS> conexiones;
    if (!backend_ || handle == 0 || backend_->EnumeraConexiones(kRegistrosSondeo, conexiones) != kRasCorrecto)
        return false;
    // Both the handle and the entry name must match, so a handle that now belongs to another entry
    // does not count.
    const bool listada = std::any_of(conexiones.begin(), conexiones.end(), [&](const RegistroConexionRAS &c) {
        return c.handle == handle && c.entrada == entrada;
    });
    EstadoConexionRAS estado;
    // The identity check rejects a connection that is listed with the same handle and entry but
    // that the service tells apart as a different one.
    return listada && backend_->LeeEstadoConexion(handle, estado) == kRasCorrecto &&
           estado.estado != kRasEstadoDesconectado && backend_->IdentidadConexion(handle) == identidad;
}

int MonitorRAS::IndiceEntradaRAS(std::string_view nombre)
{
    if (!motor_)
        return -1;
    auto &entradas = motor_->PhoneEntries();
    const int n = entradas.Count();
    // Count is read once, so the loop walks the list as it stood at that moment.
    for (int i = 0; i < n; ++i)
        if (entradas.Item(i).EntryName() == nombre)
            return i;
    return -1;
}

std::vector<std::string> MonitorRAS::ListaEntradasRAS()
{
    std::vector<std::string> nombres;
    if (!motor_)
        return nombres;
    auto &entradas = motor_->PhoneEntries();
    const int n = entradas.Count();
    for (int i = 0; i < n; ++i)
        nombres.push_back(entradas.Item(i).EntryName());
    return nombres;
}

void MonitorRAS::LlenaListaEntradasRAS(ListaNombres &lista)
{
    lista.elementos = ListaEntradasRAS();
    lista.seleccionado = lista.elementos.empty() ? -1 : 0;
}

std::string MonitorRAS::TextoEstadoRAS(std::uint32_t estado)
{
    std::string dispositivo, tipo;
    if (estado == 2 || estado == 3) {
        EstadoConexionRAS e;
        // The device comes from the program's dialed connection (conexionMarcada_), not from the
        // poll's handle; when it cannot be read, both names show text 5013.
        if (backend_ && backend_->LeeEstadoConexion(conexionMarcada_, e) == kRasCorrecto) {
            dispositivo = e.nombreDispositivo;
            tipo = e.tipoDispositivo;
        } else {
            dispositivo = tipo = CargaTexto(kTextoNoDisponible);
        }
    }
    return TextoEstadoConexion(estado, dispositivo, tipo);
}

} // namespace telvimar
