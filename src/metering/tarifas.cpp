/*
 * Reads and writes tariffs and their bands. A band is stored as a ";"-separated string: strATramo
 * parses it, TramoAStr writes it back, and TramoMedible replaces cycles the meter cannot use.
 * ConjuntoFestivos keeps a sorted holiday set, and its changes end in FusionaFestivos or an
 * order-keeping erase. The hive functions create, list, copy and delete tariffs below RutaTarifa,
 * each opening its own keys. Creation and copy run inside a Transaccion that is confirmed only
 * after every step has succeeded, and CompruebaNombreTarifa applies the name rules before a name
 * is used.
 */
#include "metering/tarifas.h"

#include "config/claves.h"
#include "config/entorno.h"
#include "config/valores.h"
#include "util/cadenas.h"
#include "util/textos.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace telvimar {

std::string RutaTarifa(std::string_view nombre)
{
    // Joins with a backslash, so a name containing one would point below another key; the hive
    // functions in this file check EsNombreDeClave before using it.
    return std::string(kClaveTarifas) + "\\" + std::string(nombre);
}

namespace {

template <typename T>
T CampoEntero(std::string_view texto, int n)
{
    T valor = 0;
    // Fields are numbered from 1; a missing field, or one LeeEntero rejects, gives T{0} whatever
    // valor holds then.
    return LeeEntero(Campo(texto, n, ";"), valor) ? valor : T{0};
}

std::string Mayusculas(std::string_view texto)
{
    std::string r(texto);
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return r;
}

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// The day numbers of a ";" list, up to the first empty or non-numeric field.
std::vector<std::int32_t> LeeDias(std::string_view texto)
{
    std::vector<std::int32_t> dias;
    for (int n = 1;; ++n) {
        const std::string campo = Campo(texto, n, ";");
        std::int32_t dia = 0;
        // Reading stops at the first gap, so "5;;7" yields only 5.
        if (campo.empty() || !LeeEntero(campo, dia))
            break;
        dias.push_back(dia);
    }
    return dias;
}

} // namespace

Tramo strATramo(std::string_view texto)
{
    Tramo t;
    t.Inicio = CampoEntero<std::int32_t>(texto, 1);
    t.Final = CampoEntero<std::int32_t>(texto, 2);
    t.PasosIniciales = CampoEntero<std::int16_t>(texto, 3);
    t.DuracionCiclo = CampoEntero<std::int32_t>(texto, 4);
    t.BackColor = CampoEntero<std::uint32_t>(texto, 5);
    t.ForeColor = CampoEntero<std::uint32_t>(texto, 6);
    return t;
}

bool CicloMedible(std::int32_t ms)
{
    return ms == 0 || ms >= kCicloMinimoMs;
}

Tramo TramoMedible(Tramo tramo)
{
    // Example: a stored cycle of 500 ms fails CicloMedible and takes the default band's fourth
    // field, 180000 ms; 0 is kept, since it is measurable.
    if (!CicloMedible(tramo.DuracionCiclo))
        tramo.DuracionCiclo = strATramo(kTramoPorDefecto).DuracionCiclo;
    return tramo;
}

std::string TramoAStr(const Tramo &t)
{
    char texto[96];
    // Five digits are enough for 86400: a band from 3600 to 28800 writes "03600;28800;...", which
    // sorts before "28800;..." as text, whereas unpadded "3600" would sort after it.
    std::snprintf(texto, sizeof texto, "%05d;%05d;%d;%d;%u;%u", static_cast<int>(t.Inicio), static_cast<int>(t.Final),
                  static_cast<int>(t.PasosIniciales), static_cast<int>(t.DuracionCiclo),
                  static_cast<unsigned>(t.BackColor), static_cast<unsigned>(t.ForeColor));
    return texto;
}

bool EsTarifaEspecial(std::string_view nombre)
{
    return ClaseTarifaDe(nombre) != 0;
}

std::int16_t ClaseTarifaDe(std::string_view nombre)
{
    const std::string m = Mayusculas(nombre);
    // Compares the upper-cased name, so "Telecom 0610" also yields 1.
    if (m == "TELECOM 0610")
        return 1;
    if (m == "TELEFONICA 0610")
        return 2;
    return 0;
}

bool EsNumero(std::string_view texto)
{
    const std::string limpio = QuitaEspacios(texto);
    texto = limpio;
    std::size_t i = 0;
    const auto signo = [&] {
        if (i < texto.size() && (texto[i] == '+' || texto[i] == '-'))
            ++i;
    };
    const auto digitos = [&] {
        const std::size_t desde = i;
        while (i < texto.size() && EsDigito(texto[i]))
            ++i;
        return i - desde;
    };
    signo();
    std::size_t cifras = digitos();
    // One decimal separator, comma or point, is allowed, and digits on either side count: "12,"
    // and ",5" pass, while "," alone fails the cifras check.
    if (i < texto.size() && (texto[i] == ',' || texto[i] == '.')) {
        ++i;
        cifras += digitos();
    }
    if (cifras == 0)
        return false;
    // An exponent needs at least one digit after its optional sign: "1e5" passes, while "1e" and
    // "1e+" fail.
    if (i < texto.size() && (texto[i] == 'e' || texto[i] == 'E')) {
        ++i;
        signo();
        if (digitos() == 0)
            return false;
    }
    // Any leftover character, such as the letter in "12a", means the text is not a number.
    return i == texto.size();
}

// ---- holidays

void ConjuntoFestivos::LeeFestivos(std::string_view texto)
{
    // Resetting to the placeholder makes the merge start from an empty set, discarding the old
    // days.
    dias_ = {0};
    // A list edited by hand may be out of order; the look-up needs it sorted.
    FusionaFestivos(texto);
}

std::string ConjuntoFestivos::EscribeFestivos() const
{
    std::string texto;
    for (const std::int32_t dia : dias_) {
        if (dia == 0)
            continue;
        if (!texto.empty())
            texto += ';';
        texto += std::to_string(dia);
    }
    return texto;
}

bool ConjuntoFestivos::EsFestivo(std::int32_t dia) const
{
    // Binary search needs dias_ ascending, which FusionaFestivos and the order-keeping erase
    // preserve.
    return std::binary_search(dias_.begin(), dias_.end(), dia);
}

void ConjuntoFestivos::AgregaFestivo(std::int32_t dia)
{
    dias_.push_back(dia);
    // Merging an empty list sorts the pushed day into place and drops its duplicate and the
    // placeholder 0.
    FusionaFestivos({});
}

void ConjuntoFestivos::QuitaFestivo(std::int32_t dia)
{
    // Removes every copy of the day; when none are left, the placeholder 0 returns so the set
    // keeps one entry.
    std::erase(dias_, dia);
    if (dias_.empty())
        dias_ = {0};
}

void ConjuntoFestivos::FusionaFestivos(std::string_view lista)
{
    const std::vector<std::int32_t> nuevos = LeeDias(lista);
    dias_.insert(dias_.end(), nuevos.begin(), nuevos.end());
    std::sort(dias_.begin(), dias_.end());
    std::vector<std::int32_t> quedan;
    for (std::size_t i = 0; i < dias_.size(); ++i) {
        const bool ultimo = i + 1 == dias_.size();
        // Keeps the last of each run of equal days and drops 0 unless it is last:
        // {0,44000,43900,44000} sorts to {0,43900,44000,44000} and leaves {43900,44000}, while {0}
        // alone stays {0}.
        if (ultimo || (dias_[i] != 0 && dias_[i] != dias_[i + 1]))
            quedan.push_back(dias_[i]);
    }
    dias_ = std::move(quedan);
}

// ---- tariffs in the hive

bool CreaTarifa(Entorno &ctx, std::string_view nombre)
{
    if (!EsNombreDeClave(nombre))
        return false;
    Registro &reg = ctx.Registro;
    Transaccion transaccion(reg);
    // Every failure below returns before Confirma, so the transaction is not confirmed for a
    // half-made tariff.
    const ClaveAbierta tarifa = ClaveAbierta::Crea(reg, ctx.ClaveRaiz, RutaTarifa(nombre));
    if (!tarifa)
        return false;
    for (const std::string_view tipo : kTiposDia) {
        const ClaveAbierta clave = ClaveAbierta::Crea(reg, tarifa.clave(), tipo);
        // Each day type starts with one band, t1, spanning the whole day with the default cycle,
        // and UltimoTramo set to "1".
        if (!clave || !reg.EscribirValor(clave.clave(), "t1", kTramoPorDefecto) ||
            !reg.EscribirValor(clave.clave(), kUltimoTramo, "1"))
            return false;
    }
    return transaccion.Confirma();
}

bool ExisteTarifa(Entorno &ctx, std::string_view nombre)
{
    return EsNombreDeClave(nombre) && ClaveAbierta(ctx.Registro, ctx.ClaveRaiz, RutaTarifa(nombre));
}

std::vector<std::string> ListaTarifas(Entorno &ctx)
{
    const ClaveAbierta tarifas(ctx.Registro, ctx.ClaveRaiz, kClaveTarifas);
    // A missing Tarifas key gives an empty list rather than a failure.
    return tarifas ? ctx.Registro.EnumerarSubclaves(tarifas.clave()) : std::vector<std::string>{};
}

std::string PrimeraTarifa(Entorno &ctx)
{
    const std::vector<std::string> nombres = ListaTarifas(ctx);
    return nombres.empty() ? std::string() : nombres.front();
}

bool EliminaTarifa(Entorno &ctx, std::string_view nombre)
{
    const ClaveAbierta tarifas(ctx.Registro, ctx.ClaveRaiz, kClaveTarifas);
    // The name check limits BorrarClave to a direct child of Tarifas.
    return tarifas && EsNombreDeClave(nombre) && ctx.Registro.BorrarClave(tarifas.clave(), nombre);
}

bool CopiaTarifa(Entorno &ctx, std::string_view origen, std::string_view destino)
{
    // destino must be a valid, unused name and origen must exist; these checks run before the
    // transaction opens.
    if (!EsNombreDeClave(destino) || !ExisteTarifa(ctx, origen) || ExisteTarifa(ctx, destino))
        return false;
    Registro &reg = ctx.Registro;
    Transaccion transaccion(reg);
    const ClaveAbierta desde(reg, ctx.ClaveRaiz, RutaTarifa(origen));
    const ClaveAbierta hacia = ClaveAbierta::Crea(reg, ctx.ClaveRaiz, RutaTarifa(destino));
    if (!desde || !hacia)
        return false;
    // Copies one level: each subkey of the tariff with its values; values on the tariff key itself
    // and keys further down are not enumerated.
    for (const std::string &sub : reg.EnumerarSubclaves(desde.clave())) {
        const ClaveAbierta subDesde(reg, desde.clave(), sub);
        const ClaveAbierta subHacia = ClaveAbierta::Crea(reg, hacia.clave(), sub);
        if (!subDesde || !subHacia)
            return false;
        for (const auto &[nombre, texto] : reg.EnumerarValores(subDesde.clave()))
            if (!reg.EscribirValor(subHacia.clave(), nombre, texto))
                return false;
    }
    return transaccion.Confirma();
}

bool CompruebaNombreTarifa(Entorno &ctx, std::string &nombre)
{
    // Trimmed in place, so the caller gets back the name as it will be stored.
    nombre = QuitaEspacios(nombre);
    if (nombre.empty())
        return false;
    std::string texto;
    // The checks run in this order and the first broken rule picks the message: "Telecom 0610"
    // gets 5021 even if it already exists.
    if (EsTarifaEspecial(nombre))
        texto = CargaTexto(5021);
    else if (EsNumero(nombre))
        texto = CargaTexto(5018);
    else if (!EsNombreDeClave(nombre))
        // A backslash would name a key further down the hive, not a tariff.
        texto = "El nombre |1 de la tarifa no es válido.\nNo puede contener el carácter \\.";
    else if (ExisteTarifa(ctx, nombre))
        texto = CargaTexto(5019);
    if (texto.empty())
        return true;
    // |1 in the text becomes the trimmed name.
    Avisa(ctx.Dialogos, SustituyeMarcadores(texto, {{"|1", nombre}}), Icono::Aviso);
    return false;
}

} // namespace telvimar
