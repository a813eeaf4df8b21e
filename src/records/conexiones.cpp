/*
 * Stores each connection record as a registry subkey under kClaveConexiones, with every value kept
 * as text, and turns those values into Conexion structs and back. LeeConexion does the reading for
 * both LeerConexion (one record) and ListaConexiones (all records at once). When a record's tariff
 * no longer exists, it replaces it through TarifaSustituta and saves the record again. Writes run
 * inside a Transaccion that is confirmed only when every value was written. IniciaConexiones fixes
 * the start-up order: activate the last record, read the password flag, create the period and day
 * records if they are missing, roll the periods over, then read both into ctx.
 */
#include "records/conexiones.h"

#include "config/claves.h"
#include "config/valores.h"
#include "metering/tramos.h"
#include "records/estado_conexiones.h"
#include "util/formato.h"
#include "util/textos.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace telvimar {

namespace {

// Values of the connections key itself, stored next to the record subkeys rather than inside one.
constexpr std::string_view kConexionUltima = "ConexionUltima";
constexpr std::string_view kGuardarContraseñas = "GuardarContraseñas";
// Always written with "/" whatever the locale's date separator.
constexpr std::string_view kMascaraPeriodoInicio = "yyyy\\/mm\\/dd";

ClaveAbierta AbreConexiones(EstadoConexiones &ctx)
{
    return ClaveAbierta(ctx.Registro, ctx.ClaveRaiz, kClaveConexiones);
}

// Parses `texto` as T; text that LeeEntero rejects gives 0, e.g. "abc" → 0.
template <std::integral T>
T EnteroOCero(const std::string &texto)
{
    T valor = 0;
    return LeeEntero(texto, valor) ? valor : T{0};
}

// The tariff the record will use instead of one that no longer exists; "" when the user
// chose to end the program rather than have the sample tariff created.
std::string TarifaSustituta(EstadoConexiones &ctx, const std::string &perdida, std::string_view conexion)
{
    std::string primera = PrimeraTarifa(ctx);
    if (!primera.empty()) {
        Avisa(ctx.Dialogos, TextoRecurso(5015, {{"|1", perdida}, {"|2", conexion}, {"|3", primera}}), Icono::Aviso);
        return primera;
    }
    // Asks again until PrimeraTarifa gives a name of two or more characters, so a CreaTarifa that
    // leaves no tariff repeats the question.
    while (primera.size() < 2) {
        Mensaje m;
        m.texto = CargaTexto(5016);
        m.icono = Icono::Aviso;
        m.botones = Botones::AceptarCancelar;
        // Any answer but Aceptar sets FinSolicitado, which IniciaConexiones and ListaConexiones
        // check to stop.
        if (ctx.Dialogos.Muestra(m) != Boton::Aceptar) {
            ctx.FinSolicitado = true;
            return {};
        }
        CreaTarifa(ctx, kTarifaEjemplo);
        primera = PrimeraTarifa(ctx);
    }
    return primera;
}

// The stored tariffs' names, read once for a whole list of records instead of once a record.
class TarifasExistentes {
public:
    // The names are a snapshot taken at construction; Relee refreshes them.
    explicit TarifasExistentes(Entorno &ctx) : ctx_(ctx), nombres_(ListaTarifas(ctx)) {}
    bool Existe(std::string_view nombre) const
    {
        return EsNombreDeClave(nombre) && std::ranges::any_of(nombres_, [&](const std::string &tarifa) {
                   return MismoNombreEnRegistro(tarifa, nombre);
               });
    }
    // A record's lost tariff may have been replaced by a new one.
    void Relee() { nombres_ = ListaTarifas(ctx_); }

private:
    Entorno &ctx_;
    std::vector<std::string> nombres_;
};

// The record `nombre` from its stored values, as LeerConexion reads it. `tarifas`, for a list
// of records, stands in for asking the hive whether each one's tariff exists.
bool LeeConexion(EstadoConexiones &ctx, std::string_view nombre, const ValoresLeidos &valores, Conexion &conexion,
                 TarifasExistentes *tarifas)
{
    // Parsing works on a copy, so on failure `conexion` keeps its old values except ClaseTarifa.
    // Each value that fails a range check below also keeps the copied value.
    Conexion leida = conexion;
    bool sustituida = false;
    const auto lee = [&](std::string_view valor, std::string_view defecto) { return valores.Texto(valor, defecto); };
    leida.FicheroLog = lee("FicheroLog", "");
    // Garbage in a number reads as the number's default rather than hiding the record. The
    // total is read whole, not rounded to the money shown: the records are read again at
    // different times, and rounding each would set them apart by fractions of a cent.
    const std::optional<double> gasto = LeeRealAlmacenado(lee("Gasto", "0"), ctx.Regional);
    // A total whose magnitude a float cannot hold reads as 0, e.g. "1e40" → 0.
    leida.Gasto = gasto && std::abs(*gasto) <= std::numeric_limits<float>::max() ? *gasto : 0.0;
    leida.NumeroLlamadas = EnteroOCero<std::int16_t>(lee("NumeroLlamadas", "0"));
    leida.TipoConexion = TipoSinTipo;
    LeeEntero(lee("TipoConexion", "1"), leida.TipoConexion);
    // Only voice records keep a phone number; other types read it as empty.
    leida.NumeroTelefono = leida.TipoConexion == TipoVoz ? lee("NumeroTelefono", "") : std::string();
    leida.TiempoAcumulado = EnteroOCero<std::int32_t>(lee("TiempoAcumulado", "0"));

    // Only types above TipoHoy carry a tariff, so only they can trigger substitution.
    leida.NombreTarifa = leida.TipoConexion > TipoHoy ? lee("Tarifa", "") : std::string();
    const bool existe = tarifas ? tarifas->Existe(leida.NombreTarifa) : ExisteTarifa(ctx, leida.NombreTarifa);
    if (leida.TipoConexion > TipoHoy && !existe) {
        const std::string tarifa = TarifaSustituta(ctx, leida.NombreTarifa, nombre);
        if (tarifas)
            tarifas->Relee();
        if (tarifa.empty()) {
            conexion.ClaseTarifa = ClaseTarifaDe(conexion.NombreTarifa);
            return false;
        }
        leida.NombreTarifa = tarifa;
        sustituida = true;
    }

    const Fecha hoy = ctx.Reloj.Hoy();
    const std::string textoAhora = FechaHoraGeneral(ctx.Reloj.Ahora(), ctx.Regional);
    // A date that will not parse becomes today, at the day's start for UltimaConexion.
    leida.UltimaConexion = LeeFechaHora(lee("UltimaConexion", textoAhora), ctx.Regional).value_or(FechaHora{hoy});
    leida.PeriodoInicio = LeeFecha(lee("PeriodoInicio", textoAhora), ctx.Regional).value_or(hoy);
    // A unit or count outside what the dialogs allow would end the period at every start.
    std::uint8_t duracion = 0;
    if (LeeEntero(lee("PeriodoDuracion", "1"), duracion) && duracion <= PeriodoDia)
        leida.PeriodoDuracion = duracion;
    std::int16_t periodos = 0;
    // "0" or "1000" keeps the previous count.
    if (LeeEntero(lee("NumeroPeriodos", "1"), periodos) && periodos >= 1 && periodos <= 999)
        leida.NumeroPeriodos = periodos;
    leida.Nombre = std::string(nombre);
    // Taken from the final name, which may be the substitute.
    leida.ClaseTarifa = ClaseTarifaDe(leida.NombreTarifa);
    conexion = std::move(leida);
    // Saving the substitute keeps the next read from asking again.
    if (sustituida)
        GuardarConexion(ctx, conexion);
    return true;
}

} // namespace

std::string RutaConexion(std::string_view nombre)
{
    // E.g. "Casa" → kClaveConexiones + "\Casa", relative to ctx.ClaveRaiz.
    return std::string(kClaveConexiones) + "\\" + std::string(nombre);
}

bool ExisteConexion(EstadoConexiones &ctx, std::string_view nombre)
{
    return EsNombreDeClave(nombre) && ClaveAbierta(ctx.Registro, ctx.ClaveRaiz, RutaConexion(nombre));
}

bool LeerConexion(EstadoConexiones &ctx, std::string_view nombre, Conexion &conexion)
{
    // The name is checked after the key is opened; either failure only refreshes ClaseTarifa.
    const ClaveAbierta clave(ctx.Registro, ctx.ClaveRaiz, RutaConexion(nombre));
    if (!EsNombreDeClave(nombre) || !clave) {
        conexion.ClaseTarifa = ClaseTarifaDe(conexion.NombreTarifa);
        return false;
    }
    return LeeConexion(ctx, nombre, ValoresLeidos(ctx.Registro, clave.clave()), conexion, nullptr);
}

bool GuardarConexion(EstadoConexiones &ctx, Conexion &conexion)
{
    Registro &reg = ctx.Registro;
    const ClaveAbierta clave(reg, ctx.ClaveRaiz, RutaConexion(conexion.Nombre));
    if (!EsNombreDeClave(conexion.Nombre) || !clave)
        return false;
    // Changes the caller's record: an empty number is stored as a single space.
    if (conexion.NumeroTelefono.empty())
        conexion.NumeroTelefono = " ";
    const Conexion &c = conexion;
    // The `&&` in `escribe` skips every write after the first failure, and Confirma is reached
    // only when all of them succeeded.
    Transaccion transaccion(reg);
    bool bien = true;
    const auto escribe = [&](std::string_view valor, const std::string &texto) {
        bien = bien && reg.EscribirValor(clave.clave(), valor, texto);
    };
    // Day records are saved without FicheroLog.
    if (c.TipoConexion != TipoHoy)
        escribe("FicheroLog", c.FicheroLog);
    escribe("Gasto", TextoReal(c.Gasto, ctx.Regional));
    escribe("NumeroLlamadas", std::to_string(c.NumeroLlamadas));
    escribe("NumeroTelefono", c.NumeroTelefono);
    escribe("TiempoAcumulado", std::to_string(c.TiempoAcumulado));
    escribe("TipoConexion", std::to_string(c.TipoConexion));
    escribe("Tarifa", c.NombreTarifa);
    escribe("UltimaConexion", FechaHoraGeneral(c.UltimaConexion, ctx.Regional));
    escribe("PeriodoInicio", FormatoFecha(FechaHora{c.PeriodoInicio}, kMascaraPeriodoInicio, ctx.Regional));
    escribe("PeriodoDuracion", std::to_string(c.PeriodoDuracion));
    escribe("NumeroPeriodos", std::to_string(c.NumeroPeriodos));
    return bien && transaccion.Confirma();
}

bool CrearConexion(EstadoConexiones &ctx, std::string_view nombre, std::uint8_t tipo)
{
    Registro &reg = ctx.Registro;
    const ClaveAbierta conexiones = AbreConexiones(ctx);
    if (!conexiones || !EsNombreDeClave(nombre))
        return false;
    Transaccion transaccion(reg);
    // The subkey is created inside the transaction that holds its initial values.
    const ClaveAbierta clave = ClaveAbierta::Crea(reg, conexiones.clave(), nombre);
    if (!clave)
        return false;
    bool bien = true;
    const auto escribe = [&](std::string_view valor, const std::string &texto) {
        bien = bien && reg.EscribirValor(clave.clave(), valor, texto);
    };
    escribe("FicheroLog", "");
    escribe("Gasto", "0");
    escribe("NumeroLlamadas", "0");
    // Voice records alone get NumeroTelefono, and only types above TipoHoy get Tarifa, matching
    // what LeeConexion reads.
    if (tipo == TipoVoz)
        escribe("NumeroTelefono", "");
    escribe("TiempoAcumulado", "0");
    escribe("TipoConexion", std::to_string(tipo));
    if (tipo > TipoHoy)
        escribe("Tarifa", "");
    escribe("UltimaConexion", FechaHoraGeneral(ctx.Reloj.Ahora(), ctx.Regional));
    // Written in the locale's short form; LeeConexion reads it back with ctx.Regional.
    escribe("PeriodoInicio", FechaCorta(ctx.Reloj.Hoy(), ctx.Regional));
    // Day records start with duration unit 4, all others with 2.
    escribe("PeriodoDuracion", tipo == TipoHoy ? "4" : "2");
    escribe("NumeroPeriodos", "1");
    return bien && transaccion.Confirma();
}

bool EliminarConexion(EstadoConexiones &ctx, const Conexion &conexion)
{
    const ClaveAbierta conexiones = AbreConexiones(ctx);
    return conexiones && EsNombreDeClave(conexion.Nombre) &&
           ctx.Registro.BorrarClave(conexiones.clave(), conexion.Nombre);
}

namespace {
std::vector<std::string> NombresConexiones(EstadoConexiones &ctx)
{
    const ClaveAbierta conexiones = AbreConexiones(ctx);
    return conexiones ? ctx.Registro.EnumerarSubclaves(conexiones.clave()) : std::vector<std::string>{};
}
} // namespace

std::vector<Conexion> ListaConexiones(EstadoConexiones &ctx)
{
    // Every record's values in one read, and the tariffs listed once: a list of many records
    // costs as many reads as a list of one.
    const ClaveAbierta conexiones = AbreConexiones(ctx);
    if (!conexiones)
        return {};
    auto registros = ctx.Registro.LeerSubclavesConValores(conexiones.clave());
    TarifasExistentes tarifas(ctx);
    // One entry per subkey. An entry whose name is not a key name, whose read fails, or that comes
    // after FinSolicitado was set stays a default Conexion.
    std::vector<Conexion> lista(registros.size());
    for (std::size_t i = 0; i < registros.size() && !ctx.FinSolicitado; ++i) {
        auto &[nombre, valores] = registros[i];
        if (EsNombreDeClave(nombre))
            LeeConexion(ctx, nombre, ValoresLeidos(std::move(valores)), lista[i], &tarifas);
        else
            lista[i].ClaseTarifa = ClaseTarifaDe(lista[i].NombreTarifa);
    }
    return lista;
}

int NumeroConexiones(EstadoConexiones &ctx)
{
    // Counts every subkey, including any whose name LeerConexion would reject.
    return static_cast<int>(NombresConexiones(ctx).size());
}

std::string PrimeraConexion(EstadoConexiones &ctx)
{
    // Searches in enumeration order for the first record above TipoHoy; a failed read ends the
    // search with "".
    for (const std::string &nombre : NombresConexiones(ctx)) {
        Conexion c;
        if (!LeerConexion(ctx, nombre, c))
            return {};
        if (c.TipoConexion > TipoHoy)
            return nombre;
    }
    return {};
}

std::string LeerConexionUltima(EstadoConexiones &ctx)
{
    // The stored name stays in the configuration even when its record no longer exists.
    std::string &ultima = ctx.Configuracion.ConexionUltima;
    {
        const ClaveAbierta conexiones = AbreConexiones(ctx);
        ctx.Registro.LeerValor(conexiones.clave(), kConexionUltima, ultima, "");
    }
    if (!ultima.empty() && ExisteConexion(ctx, ultima))
        return ultima;
    return PrimeraConexion(ctx);
}

void GuardarConexionUltima(EstadoConexiones &ctx)
{
    const ClaveAbierta conexiones = AbreConexiones(ctx);
    if (conexiones)
        ctx.Registro.EscribirTexto(conexiones.clave(), kConexionUltima, ctx.ConexionActual.Nombre);
}

void LeeGuardarContraseñas(EstadoConexiones &ctx)
{
    const ClaveAbierta conexiones = AbreConexiones(ctx);
    std::string texto;
    // The flag changes only when the value could be read.
    if (ctx.Registro.LeerValor(conexiones.clave(), kGuardarContraseñas, texto, ""))
        LeeFlag(texto, ctx.Configuracion.GuardarContraseñas);
}

void EscribeGuardarContraseñas(EstadoConexiones &ctx)
{
    const ClaveAbierta conexiones = AbreConexiones(ctx);
    if (conexiones)
        ctx.Registro.EscribirTexto(conexiones.clave(), kGuardarContraseñas,
                                   TextoFlag(ctx.Configuracion.GuardarContraseñas));
}

bool ActivaConexion(EstadoConexiones &ctx, std::string_view nombre)
{
    // The record must be read first, because TarifaMedida and the day's bands depend on it. A
    // failed read leaves ConexionActual with its earlier values.
    if (!LeerConexion(ctx, nombre, ctx.ConexionActual))
        return false;
    if (!CargaTramos(ctx, ctx.TarifaMedida(), DiaSemanaHoy(ctx), ctx.TramosHoy, false))
        return false;
    return SetTramoActual(ctx);
}

bool IniciaConexiones(EstadoConexiones &ctx)
{
    const std::string ultima = LeerConexionUltima(ctx);
    if (!ultima.empty())
        ActivaConexion(ctx, ultima);
    // A tariff refusal during activation (FinSolicitado) ends start-up before anything else is
    // read or created.
    if (ctx.FinSolicitado)
        return false;
    LeeGuardarContraseñas(ctx);
    // Both fixed records are created together, and only when the period record is missing.
    if (!ExisteConexion(ctx, kConexionPeriodo)) {
        CrearConexion(ctx, kConexionPeriodo, TipoPeriodo);
        CrearConexion(ctx, kConexionHoy, TipoHoy);
    }
    // Activating the last connection may have rolled them over for today already.
    ActualizaPeriodosSiCambiaDia(ctx);
    // Read after the rollover so that ctx holds the rolled-over values.
    LeerConexion(ctx, kConexionPeriodo, ctx.ConexionPeriodo);
    LeerConexion(ctx, kConexionHoy, ctx.ConexionHoy);
    return !ctx.FinSolicitado;
}

} // namespace telvimar
