/*
 * Implements the dial-up object model over BackendATR: an error record, phonebook entries, active
 * connections, and the engine that owns both lists. Every object reaches the backend, the error
 * record, the program's EntornoATR and the pending failure through one shared NucleoRAS.
 * Entry-side failures are noted in the error record and thrown as ExcepcionRAS. Connection-side
 * failures are left in the nucleus's pending failure while the call returns 0 or null. Read-only
 * properties may be set only while an enumeration holds InternalUpdate; any other write notes an
 * error and throws.
 */
#include "dialup/objetosras.h"

#include "util/textos.h"

namespace telvimar {

namespace {

constexpr char kFalloRAS[] = "RAS Failure";
constexpr char kNoActualizable[] = "Property Not Updateable";
// Both enumerations ask for up to 256 records; a service with more answers kRasBufferPequeno, and
// the previous snapshot is kept.
constexpr std::size_t kRegistrosEnumeracion = 256;
constexpr int kTextoNoDisponible = 5013;

[[noreturn]] void Lanza(std::uint32_t codigo, std::string fuente)
{
    // Each caller notes the code in the error record first, so the record and the exception carry
    // the same failure.
    throw ExcepcionRAS({NumeroErrorRAS(codigo), std::move(fuente), kFalloRAS});
}

// Lets an enumeration fill the properties nobody else may write, until it is done.
class ActualizacionInterna {
public:
    explicit ActualizacionInterna(NucleoRAS &n) : n_(n) { n_.InternalUpdate = true; }
    // Clearing the flag in the destructor closes the window even when filling an entry throws out
    // of the enumeration.
    ~ActualizacionInterna() { n_.InternalUpdate = false; }
    ActualizacionInterna(const ActualizacionInterna &) = delete;
    ActualizacionInterna &operator=(const ActualizacionInterna &) = delete;

private:
    NucleoRAS &n_;
};

} // namespace

// --- RASError ---

std::string RASError::fcnRASErrorString() const
{
    // Cases in order: 0 gives an empty text and kRasNoSoportado a fixed one. Any other number
    // below 600 gives a text naming it, so 42 gives "Error No esperado (42)...". Numbers of 600 or
    // more get the backend's text, or a fixed text when the backend cannot supply one.
    if (numero_ == 0)
        return {};
    if (numero_ == kRasNoSoportado)
        return "Function Is Not Supported On This Version of Windows.";
    if (numero_ < 600)
        return "Error No esperado (" + std::to_string(numero_) + "). Compurebe el estado de modem.";
    std::string texto;
    if (backend_.TextoError(numero_, texto) != kRasCorrecto)
        return "Call To RasGetErrorString Failed. Error Retrieving The Error String!!!";
    return texto;
}

void RASError::Clear()
{
    numero_ = 0;
    descripcion_.clear();
}

void RASError::Anota(std::uint32_t codigo)
{
    numero_ = codigo;
    // numero_ must be set first, because fcnRASErrorString reads it to look up the text.
    descripcion_ = fcnRASErrorString();
}

void RASError::Anota(std::uint32_t codigo, std::string descripcion)
{
    numero_ = codigo;
    descripcion_ = std::move(descripcion);
}

void NucleoRAS::NoActualizable()
{
    error.Anota(kPropiedadNoActualizable, kNoActualizable);
    // Always throws; the record keeps the code, so a caller that catches the exception can read it
    // there.
    throw ExcepcionRAS({NumeroErrorRAS(kPropiedadNoActualizable), kNoActualizable, kFalloRAS});
}

// --- PhoneEntry ---

void PhoneEntry::EntryName(std::string nombre)
{
    // Outside an enumeration this throws; inside one, setting the name also loads the entry's
    // parameters from the service.
    if (!nucleo_->InternalUpdate)
        nucleo_->NoActualizable();
    entryName_ = std::move(nombre);
    LeeParametros();
}

void PhoneEntry::Index(std::int16_t indice)
{
    if (!nucleo_->InternalUpdate)
        nucleo_->NoActualizable();
    index_ = indice;
}

void PhoneEntry::SinParametros()
{
    const std::string nd = CargaTexto(kTextoNoDisponible);
    userName_ = phoneNumber_ = callbackNumber_ = password_ = domain_ = nd;
}

void PhoneEntry::LeeParametros()
{
    ParametrosMarcadoRAS p;
    p.entrada = entryName_;
    bool devuelta = false;
    // devuelta tells whether the service handed the password over.
    const std::uint32_t r = nucleo_->backend.LeeParametrosMarcado(p, devuelta);
    if (r != kRasCorrecto) {
        SinParametros();
        // Unsupported is not an error: the fields show text 5013, and nothing is noted or thrown.
        if (r == kRasNoSoportado)
            return;
        nucleo_->error.Anota(r);
        Lanza(r, "EntryName Set Failed");
    }
    passwordRetrieved_ = devuelta;
    // A fresh read forgets any password the user typed before.
    passwordTyped_ = false;
    userName_ = p.usuario;
    phoneNumber_ = p.numero;
    callbackNumber_ = p.numeroRetrollamada;
    password_ = devuelta ? p.contrasena : std::string();
    domain_ = p.dominio;
}

void PhoneEntry::UserName(std::string usuario)
{
    userName_ = std::move(usuario);
    // Each setter writes every parameter back, not only the one it changed.
    GuardaParametros("UserName Set Failed");
}

void PhoneEntry::Password(std::string contrasena)
{
    password_ = std::move(contrasena);
    passwordTyped_ = true;
    GuardaParametros("Password Set Failed");
}

// The password goes back when the service handed it over or the user gave one; otherwise it goes
// back empty, as the service has it.
void PhoneEntry::GuardaParametros(const char *fuente)
{
    // Example: the service kept the password back and the user typed none, so it goes back empty,
    // and password_ then shows text 5013 instead of an empty string.
    const bool conocida = passwordRetrieved_ || passwordTyped_;
    const ParametrosMarcadoRAS p{entryName_, phoneNumber_, callbackNumber_, userName_,
                                 conocida ? password_ : std::string(), domain_};
    const std::uint32_t r = nucleo_->backend.GuardaParametrosMarcado(p, false);
    if (r != kRasCorrecto) {
        // On failure the object is first brought back in step with the service, by rereading it or
        // marking it unavailable. The write's code is noted after the reread, so the record holds
        // the write's code and not the reread's.
        if (r == kRasNoSoportado) {
            SinParametros();
        } else {
            try {
                LeeParametros();
            } catch (const ExcepcionRAS &) {
                // The object keeps "No Disponible"; the failure of the write is what is reported.
            }
        }
        nucleo_->error.Anota(r);
        Lanza(r, fuente);
    }
    if (!conocida)
        password_ = CargaTexto(kTextoNoDisponible);
}

void PhoneEntry::EditEntry(void *propietaria)
{
    const std::uint32_t r = nucleo_->backend.EditaEntrada(propietaria, entryName_);
    if (r != kRasCorrecto) {
        nucleo_->error.Anota(r);
        Lanza(r, "EditEntry Method Failed");
    }
}

// --- Connection ---

void Connection::Index(std::int16_t indice)
{
    if (!nucleo_->InternalUpdate)
        nucleo_->NoActualizable();
    index_ = indice;
}

void Connection::EntryName(std::string nombre)
{
    if (!nucleo_->InternalUpdate)
        nucleo_->NoActualizable();
    entryName_ = std::move(nombre);
}

// Each part that cannot be read is noted in the error record and left "No Disponible".
void Connection::hRasConn(HandleRAS handle)
{
    if (!nucleo_->InternalUpdate)
        nucleo_->NoActualizable();
    hRasConn_ = handle;
    BackendATR &b = nucleo_->backend;
    RASError &error = nucleo_->error;
    const std::string nd = CargaTexto(kTextoNoDisponible);
    // Notes each failed read; when several fail, the record ends up with the last one's code.
    const auto anota = [&](std::uint32_t r) {
        if (r != kRasCorrecto)
            error.Anota(r);
        return r == kRasCorrecto;
    };

    EstadoConexionRAS estado;
    if (anota(b.LeeEstadoConexion(handle, estado))) {
        // When the state cannot be read, state_ keeps what it held and only the device names turn
        // to text 5013.
        state_ = estado.estado;
        deviceName_ = estado.nombreDispositivo;
        deviceType_ = estado.tipoDispositivo;
    } else {
        deviceName_ = deviceType_ = nd;
    }
    DatosProyeccionRAS p;
    lana_ = anota(b.LeeProyeccion(handle, ProyeccionRAS::AMB, p)) ? p.lana : 0;
    // p is emptied between reads so that fields from one projection cannot carry into the next.
    p = {};
    if (anota(b.LeeProyeccion(handle, ProyeccionRAS::NetBEUI, p))) {
        lana_ = p.lana;
        workstationName_ = p.estacion;
    } else {
        lana_ = 0;
        workstationName_ = nd;
    }
    p = {};
    ipxAddress_ = anota(b.LeeProyeccion(handle, ProyeccionRAS::IPX, p)) ? p.direccion : nd;
    p = {};
    ipAddress_ = anota(b.LeeProyeccion(handle, ProyeccionRAS::IP, p)) ? p.direccion : nd;
}

// --- PhoneEntries ---

PhoneEntries::PhoneEntries(NucleoRAS &nucleo) : nucleo_(nucleo)
{
    try {
        Enumera();
    } catch (const ExcepcionRAS &) {
        // The engine reads Count next, which enumerates again and reports.
    }
}

// 603 (more entries than the buffer holds) keeps the old snapshot and is no failure.
// A failure reading one entry's parameters ends the enumeration with that error.
std::uint32_t PhoneEntries::Enumera()
{
    std::vector<std::string> nombres;
    const std::uint32_t r = nucleo_.backend.EnumeraEntradas(kRegistrosEnumeracion, nombres);
    if (r == kRasBufferPequeno)
        return kRasCorrecto;
    if (r != kRasCorrecto) {
        nucleo_.error.Anota(r);
        return r;
    }
    // New entries are built in a separate vector and swapped in only after all have loaded, so a
    // throw from EntryName leaves the previous list in place.
    if (!nombres.empty()) {
        std::vector<std::shared_ptr<PhoneEntry>> nuevas;
        ActualizacionInterna interna(nucleo_);
        for (std::size_t i = 0; i < nombres.size(); ++i) {
            auto e = std::make_shared<PhoneEntry>(nucleo_);
            e->EntryName(nombres[i]);
            e->Index(static_cast<std::int16_t>(i));
            nuevas.push_back(std::move(e));
        }
        entradas_ = std::move(nuevas);
    }
    count_ = static_cast<std::int16_t>(nombres.size());
    return kRasCorrecto;
}

std::int16_t PhoneEntries::Count()
{
    std::uint32_t r;
    try {
        // Every Count enumerates again. A failure, whether returned or thrown, tells the
        // environment the service is unavailable, and the count is 0.
        r = Enumera();
    } catch (const ExcepcionRAS &) {
        // A throw comes only after the failing code was noted, so the record holds that code.
        r = nucleo_.error.ErrorNumber();
    }
    if (r == kRasCorrecto)
        return count_;
    nucleo_.entorno.ATRNoDisponible();
    return 0;
}

PhoneEntry &PhoneEntries::Item(int indice)
{
    return *entradas_.at(static_cast<std::size_t>(indice));
}

void PhoneEntries::AddEntry(void *propietaria)
{
    constexpr char kFuente[] = "PhoneEntries AddEntry Failed";
    std::uint32_t r = nucleo_.backend.CreaEntrada(propietaria);
    if (r == kRasCorrecto) {
        try {
            // The list is enumerated again so the new entry appears; a failure here is noted again
            // and thrown under AddEntry's source.
            r = Enumera();
        } catch (const ExcepcionRAS &) {
            r = nucleo_.error.ErrorNumber();
        }
    }
    if (r != kRasCorrecto) {
        nucleo_.error.Anota(r);
        Lanza(r, kFuente);
    }
}

// --- Connections ---

Connections::Connections(NucleoRAS &nucleo) : nucleo_(nucleo)
{
    // A failure here is noted in the error record but not raised; the engine's Count call right
    // after records it as the pending failure.
    Enumera();
}

std::uint32_t Connections::Enumera()
{
    std::vector<RegistroConexionRAS> registros;
    const std::uint32_t r = nucleo_.backend.EnumeraConexiones(kRegistrosEnumeracion, registros);
    if (r == kRasBufferPequeno)
        return kRasCorrecto;
    if (r != kRasCorrecto) {
        nucleo_.error.Anota(r);
        return r;
    }
    if (!registros.empty()) {
        // A non-empty listing replaces every Connection object, so objects handed out earlier by
        // Item are no longer in the list.
        conexiones_.clear();
        ActualizacionInterna interna(nucleo_);
        for (std::size_t i = 0; i < registros.size(); ++i) {
            auto c = std::make_shared<Connection>(nucleo_);
            c->hRasConn(registros[i].handle);
            c->EntryName(registros[i].entrada);
            c->Index(static_cast<std::int16_t>(i));
            conexiones_.push_back(std::move(c));
        }
    }
    count_ = static_cast<std::int16_t>(registros.size());
    return kRasCorrecto;
}

void Connections::Falla(std::uint32_t codigo, const char *fuente)
{
    nucleo_.pendiente = {NumeroErrorRAS(codigo), fuente, kFalloRAS};
}

std::int16_t Connections::Count()
{
    // Each public Connections call empties the pending failure first, so it only ever describes
    // the latest call.
    nucleo_.pendiente = {};
    const std::uint32_t r = Enumera();
    if (r == kRasCorrecto)
        return count_;
    Falla(r, "Connections.Count Failure");
    return 0;
}

Connection &Connections::Item(int indice)
{
    return *conexiones_.at(static_cast<std::size_t>(indice));
}

std::shared_ptr<Connection> Connections::AddConnection(const std::string &strNewEntryName,
                                                       const std::string &strNewPhoneNumber,
                                                       const std::string &strNewCallbackNumber,
                                                       const std::string &strNewUsername,
                                                       const std::string &strNewPassword,
                                                       const std::string &strNewDomain, bool boolAsync)
{
    constexpr char kFuente[] = "Connections AddConnection Failed";
    nucleo_.pendiente = {};
    const ParametrosMarcadoRAS p{strNewEntryName, strNewPhoneNumber, strNewCallbackNumber,
                                 strNewUsername,  strNewPassword,    strNewDomain};
    HandleRAS handle = 0;
    std::uint32_t r = nucleo_.backend.Marca(p, !boolAsync, handle);
    if (r != kRasCorrecto) {
        nucleo_.error.Anota(r);
        // A dial that failed after getting a handle is hung up, so no half-made call stays open.
        if (handle != 0)
            nucleo_.backend.Cuelga(handle);
        Falla(r, kFuente);
        return nullptr;
    }
    if (boolAsync)
        nucleo_.entorno.SigueMarcado(handle);
    r = Enumera();
    if (r != kRasCorrecto) {
        Falla(r, kFuente);
        return nullptr;
    }
    for (int i = 0; i < count_; ++i)
        if (conexiones_[static_cast<std::size_t>(i)]->hRasConn() == handle)
            return conexiones_[static_cast<std::size_t>(i)];
    // A successful dial that is missing from the new list returns null with no pending failure.
    return nullptr;
}

void Connections::RemoveConnection(std::int32_t lngIndexToRem)
{
    constexpr char kFuente[] = "Connections RemoveConnection Failed";
    nucleo_.pendiente = {};
    // The index is checked against the last listing; an index out of range leaves pending error 9,
    // "Subscript out of range", and nothing is hung up.
    if (lngIndexToRem < 0 || static_cast<std::size_t>(lngIndexToRem) >= conexiones_.size()) {
        nucleo_.pendiente = {9, kFuente, "Subscript out of range"};
        return;
    }
    std::uint32_t r = nucleo_.backend.Cuelga(conexiones_[static_cast<std::size_t>(lngIndexToRem)]->hRasConn());
    // A failed hang-up is noted and the list is not refreshed; after a successful one the list is
    // enumerated again, so indexes follow the new listing.
    if (r != kRasCorrecto)
        nucleo_.error.Anota(r);
    else
        r = Enumera();
    if (r != kRasCorrecto)
        Falla(r, kFuente);
}

// --- RASEngine ---

RASEngine::RASEngine(BackendATR &backend, EntornoATR &entorno) : nucleo_(backend, entorno)
{
    phoneEntries_ = std::make_unique<telvimar::PhoneEntries>(nucleo_);
    // Each list's Count takes the first snapshot. Prepara is checked only after both, and its
    // failure throws, which MonitorRAS::CreaMotorRAS catches.
    phoneEntries_->Count();
    connections_ = std::make_unique<telvimar::Connections>(nucleo_);
    connections_->Count();
    if (const std::uint32_t r = backend.Prepara(); r != kRasCorrecto)
        throw ExcepcionRAS({NumeroErrorRAS(kRasNoInicializado), "RAS.RASEngine",
                            "RAS Could Not Be Initialized. WIN32 Error:  " + std::to_string(r)});
}

// Hangs up what the last Count listed, by handle: walking the indexes while each hang-up
// shortens the list would leave every other connection up.
RASEngine::~RASEngine()
{
    // Nothing is hung up unless the program has a dialed connection; in that case every connection
    // the service lists is hung up, not only that one.
    if (nucleo_.entorno.ConexionMarcada() == 0)
        return;
    const int n = connections_->Count();
    std::vector<HandleRAS> handles;
    for (int i = 0; i < n; ++i)
        handles.push_back(connections_->Item(i).hRasConn());
    for (const HandleRAS h : handles)
        nucleo_.backend.Cuelga(h);
}

} // namespace telvimar
