#pragma once

#include "platform/backendatr.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace telvimar {

// Errors of the dial-up objects are numbered from the program's object-error base.
inline constexpr std::int32_t kBaseErroresObjeto = static_cast<std::int32_t>(0x80040000u);
inline constexpr std::int32_t NumeroErrorRAS(std::uint32_t codigo)
{
    return kBaseErroresObjeto + static_cast<std::int32_t>(codigo);
}
inline constexpr std::uint32_t kPropiedadNoActualizable = 1111;
inline constexpr std::uint32_t kRasNoInicializado = 1911;

// An error raised by the dial-up objects: its number, where it arose and what it is.
struct FalloRAS {
    std::int32_t numero = 0;
    std::string fuente;
    std::string descripcion;
    explicit operator bool() const { return numero != 0; }
    bool operator==(const FalloRAS &) const = default;
};

class ExcepcionRAS : public std::runtime_error {
public:
    explicit ExcepcionRAS(FalloRAS fallo) : std::runtime_error(fallo.descripcion), fallo_(std::move(fallo)) {}
    const FalloRAS &Fallo() const { return fallo_; }

private:
    FalloRAS fallo_;
};

// What the dial-up objects need from the program around them.
class EntornoATR {
public:
    virtual ~EntornoATR() = default;
    // Enumerating the phonebook failed: dial-up features go off and the user is told.
    virtual void ATRNoDisponible() = 0;
    // Follows an asynchronous dial of the program's own until it has ended (the progress window).
    virtual void SigueMarcado(HandleRAS handle) = 0;
    // The connection the program dialed itself; 0 when none.
    virtual HandleRAS ConexionMarcada() const = 0;
};

// The last failure of the dial-up service: its code and text, kept until cleared.
class RASError {
public:
    explicit RASError(BackendATR &backend) : backend_(backend) {}

    std::string fcnRASErrorString() const;
    std::uint32_t ErrorNumber() const { return numero_; }
    void ErrorNumber(std::uint32_t numero) { numero_ = numero; }
    const std::string &Description() const { return descripcion_; }
    void Clear();

    // Keeps a failure of the service: its code and the text of that code.
    void Anota(std::uint32_t codigo);
    void Anota(std::uint32_t codigo, std::string descripcion);

private:
    BackendATR &backend_;
    std::uint32_t numero_ = 0;
    std::string descripcion_;
};

// What the engine's objects share: the service, the program around them, the error record,
// the pending failure left by the operations that catch their own, and the flag that lets an
// enumeration fill the properties nobody else may write.
struct NucleoRAS {
    BackendATR &backend;
    EntornoATR &entorno;
    RASError error;
    FalloRAS pendiente;
    bool InternalUpdate = false;

    NucleoRAS(BackendATR &b, EntornoATR &e) : backend(b), entorno(e), error(b) {}
    // Stores 1111 and raises it: the property is written from outside an enumeration.
    [[noreturn]] void NoActualizable();
};

// One phonebook entry as the last enumeration found it. Valid while its engine lives.
class PhoneEntry {
public:
    explicit PhoneEntry(NucleoRAS &nucleo) : nucleo_(&nucleo) {}

    const std::string &EntryName() const { return entryName_; }
    // Only an enumeration sets it; setting it reads the entry's dial parameters.
    void EntryName(std::string nombre);
    std::int16_t Index() const { return index_; }
    void Index(std::int16_t indice);

    const std::string &PhoneNumber() const { return phoneNumber_; }
    const std::string &CallbackNumber() const { return callbackNumber_; }
    const std::string &Domain() const { return domain_; }
    bool PasswordRetrieved() const { return passwordRetrieved_; }

    // Writing either stores the entry's dial parameters in the phonebook.
    const std::string &UserName() const { return userName_; }
    void UserName(std::string usuario);
    const std::string &Password() const { return password_; }
    void Password(std::string contrasena);

    void EditEntry(void *propietaria);

private:
    void LeeParametros();
    void GuardaParametros(const char *fuente);
    void SinParametros();

    NucleoRAS *nucleo_;
    std::string entryName_, phoneNumber_, callbackNumber_, userName_, password_, domain_;
    std::int16_t index_ = 0;
    bool passwordRetrieved_ = false;
    bool passwordTyped_ = false;  // written since the parameters were last read
};

// One active connection as the last enumeration found it. Valid while its engine lives.
class Connection {
public:
    explicit Connection(NucleoRAS &nucleo) : nucleo_(&nucleo) {}

    std::int16_t Index() const { return index_; }
    void Index(std::int16_t indice);
    HandleRAS hRasConn() const { return hRasConn_; }
    // Only an enumeration sets it; setting it reads the connection's status and projections.
    void hRasConn(HandleRAS handle);
    const std::string &EntryName() const { return entryName_; }
    void EntryName(std::string nombre);

    std::uint32_t State() const { return state_; }
    const std::string &DeviceType() const { return deviceType_; }
    const std::string &DeviceName() const { return deviceName_; }
    std::uint8_t LANA() const { return lana_; }
    const std::string &WorkstationName() const { return workstationName_; }
    const std::string &IPXAddress() const { return ipxAddress_; }
    const std::string &IPAddress() const { return ipAddress_; }

private:
    NucleoRAS *nucleo_;
    std::int16_t index_ = 0;
    HandleRAS hRasConn_ = 0;
    std::string entryName_;
    std::uint32_t state_ = 0;
    std::string deviceType_, deviceName_, workstationName_, ipxAddress_, ipAddress_;
    std::uint8_t lana_ = 0;
};

// The phonebook's entries; every Count enumerates them again.
class PhoneEntries {
public:
    explicit PhoneEntries(NucleoRAS &nucleo);

    // 0 after a failed enumeration, which also switches dial-up features off.
    std::int16_t Count();
    // The entry at that position of the last enumeration.
    PhoneEntry &Item(int indice);
    void AddEntry(void *propietaria);

private:
    std::uint32_t Enumera();

    NucleoRAS &nucleo_;
    std::vector<std::shared_ptr<PhoneEntry>> entradas_;
    std::int16_t count_ = 0;
};

// The active connections; every Count enumerates them again. Count, AddConnection and
// RemoveConnection never raise: a failure is left in the engine's ErrorPendiente().
class Connections {
public:
    explicit Connections(NucleoRAS &nucleo);

    std::int16_t Count();
    // The connection at that position of the last enumeration that found any.
    Connection &Item(int indice);
    // Dials; the new connection, or null. An empty phone number dials the entry's own.
    std::shared_ptr<Connection> AddConnection(const std::string &strNewEntryName, const std::string &strNewPhoneNumber,
                                              const std::string &strNewCallbackNumber,
                                              const std::string &strNewUsername, const std::string &strNewPassword,
                                              const std::string &strNewDomain, bool boolAsync);
    void RemoveConnection(std::int32_t lngIndexToRem);

private:
    std::uint32_t Enumera();
    void Falla(std::uint32_t codigo, const char *fuente);

    NucleoRAS &nucleo_;
    std::vector<std::shared_ptr<Connection>> conexiones_;
    std::int16_t count_ = 0;
};

// The dial-up engine: the phonebook, the active connections and the error record over one
// dial-up service. Made once per run; released at exit, when it hangs up every active
// connection if the program dialed one itself.
class RASEngine {
public:
    // Raises 1911 when the service cannot be used.
    RASEngine(BackendATR &backend, EntornoATR &entorno);
    ~RASEngine();
    RASEngine(const RASEngine &) = delete;
    RASEngine &operator=(const RASEngine &) = delete;

    telvimar::PhoneEntries &PhoneEntries() { return *phoneEntries_; }
    PhoneEntry &PhoneEntries(int indice) { return phoneEntries_->Item(indice); }
    telvimar::Connections &Connections() { return *connections_; }
    Connection &Connections(int indice) { return connections_->Item(indice); }
    telvimar::RASError &RASError() { return nucleo_.error; }

    // What the last Count, AddConnection or RemoveConnection of Connections left; empty when
    // it succeeded.
    const FalloRAS &ErrorPendiente() const { return nucleo_.pendiente; }
    void LimpiaErrorPendiente() { nucleo_.pendiente = {}; }

private:
    NucleoRAS nucleo_;
    std::unique_ptr<telvimar::PhoneEntries> phoneEntries_;
    std::unique_ptr<telvimar::Connections> connections_;
};

} // namespace telvimar
