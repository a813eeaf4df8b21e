/*
 * Writes and reads hour, minute and second texts for times and durations. Each formatter splits
 * off the sign with Signo and builds padded fields with Dos and Tres. The readers cut fields by
 * position and read them strictly with LeeCampo or leniently with ValorDeCampo.
 */
#include "util/telefono.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

// No cache: each text costs a few divisions, and a cache could only ever return the same text.

namespace telvimar {

namespace {

std::string Dos(long long valor)
{
    std::string texto = std::to_string(valor);
    // Pads to at least two digits without cutting: 5 gives "05", and 100 gives "100".
    return texto.size() < 2 ? "0" + texto : texto;
}

std::string Tres(long long valor)
{
    std::string texto = std::to_string(valor);
    return std::string(texto.size() < 3 ? 3 - texto.size() : 0, '0') + texto;
}

// The sign of a negative value, and its size.
std::string Signo(std::int32_t valor, long long &magnitud)
{
    // The value is widened before llabs so the lowest int32 gives 2147483648 instead of
    // overflowing.
    magnitud = std::llabs(static_cast<long long>(valor));
    return valor < 0 ? "-" : "";
}

std::string HorasMinutosSegundos(long long segundos)
{
    return Dos(segundos / 3600) + ":" + Dos(segundos % 3600 / 60) + ":" + Dos(segundos % 60);
}

// The field read as a whole number: digits with spaces around; anything else is no number.
bool LeeCampo(std::string_view campo, long long &valor)
{
    const auto inicio = campo.find_first_not_of(' ');
    if (inicio == std::string_view::npos)
        return false;
    campo = campo.substr(inicio, campo.find_last_not_of(' ') - inicio + 1);
    // A field of more than 12 characters is refused, which keeps valor * 10 within long long.
    if (campo.size() > 12)
        return false;
    valor = 0;
    for (char c : campo) {
        if (c < '0' || c > '9')
            return false;
        valor = valor * 10 + (c - '0');
    }
    return true;
}

// The number at the start of a field, spaces skipped; 0 when there is none.
long long ValorDeCampo(std::string_view campo)
{
    long long valor = 0;
    std::size_t i = campo.find_first_not_of(' ');
    // An all-space field makes find answer npos, so the loop never runs and 0 comes back. Reading
    // stops at the first non-digit.
    for (; i < campo.size() && campo[i] >= '0' && campo[i] <= '9'; ++i)
        valor = valor * 10 + (campo[i] - '0');
    return valor;
}

} // namespace

std::string FormatoHHMM(std::int32_t segundos)
{
    long long s = 0;
    const std::string signo = Signo(segundos, s);
    return signo + Dos(s / 3600) + ":" + Dos(s % 3600 / 60);
}

std::string FormatoMMSS(std::int32_t ms)
{
    long long m = 0;
    const std::string signo = Signo(ms, m);
    const long long s = m / 1000;
    // The hours are dropped by % 3600: 3725000 ms is 3725 s, which gives "02:05".
    return signo + Dos(s % 3600 / 60) + ":" + Dos(s % 60);
}

std::string FormatoHHMMSS(std::int32_t ms)
{
    long long m = 0;
    const std::string signo = Signo(ms, m);
    return signo + HorasMinutosSegundos(m / 1000);
}

std::string FormatoHHMMSSmmm(std::int32_t ms)
{
    long long m = 0;
    const std::string signo = Signo(ms, m);
    return signo + HorasMinutosSegundos(m / 1000) + "," + Tres(m % 1000);
}

std::string FormatoDuracion(std::int32_t segundos)
{
    long long s = 0;
    const std::string signo = Signo(segundos, s);
    return signo + HorasMinutosSegundos(s);
}

std::string FormatoDuracionAlineada(std::int32_t segundos)
{
    constexpr std::size_t kAncho = 11;
    long long s = 0;
    const std::string signo = Signo(segundos, s);
    std::string horas = signo + Dos(s / 3600);
    // The sign sits inside the five-character hours field, so a negative duration reaches 12
    // characters, and so the days form, from 10,000 hours on.
    if (horas.size() < 5)
        horas.insert(0, 5 - horas.size(), ' ');
    std::string texto = horas + ":" + Dos(s % 3600 / 60) + ":" + Dos(s % 60);
    // 100,000 hours or more: days, hours and minutes, as the call lines show a long call.
    if (texto.size() > kAncho)
        texto = signo + std::to_string(s / 86400) + "d" + Dos(s % 86400 / 3600) + ":" + Dos(s % 3600 / 60);
    // If the days form is still too wide, the minutes go. INT32_MAX gives "24855d03:14", while
    // INT32_MIN gives "-24855d03" before padding.
    if (texto.size() > kAncho)
        texto = signo + std::to_string(s / 86400) + "d" + Dos(s % 86400 / 3600);
    return std::string(kAncho - std::min(texto.size(), kAncho), ' ') + texto;
}

std::int32_t SegundosDeHHMM(std::string_view hhmm)
{
    const long long horas = ValorDeCampo(hhmm.substr(0, 2));
    // A text shorter than two characters is read whole for both fields. For example, "08:30" gives
    // 30600.
    const long long minutos = ValorDeCampo(hhmm.substr(hhmm.size() < 2 ? 0 : hhmm.size() - 2));
    return static_cast<std::int32_t>(horas * 3600 + minutos * 60);
}

std::int32_t SegundosDeDuracion(std::string_view texto)
{
    const std::size_t largo = texto.size();
    std::string_view horas, minutos, segundos;
    // Length alone picks the fields. Lengths 1-2 are seconds. For 4-5, the minutes come before the
    // last three characters, and the character between the fields is not read. For 7 or more, the
    // hours run up to the first ":".
    if (largo == 1 || largo == 2) {
        segundos = texto;
    } else if (largo == 4 || largo == 5) {
        minutos = texto.substr(0, largo - 3);
        segundos = texto.substr(largo - 2);
    } else if (largo >= 7) {
        if (std::count(texto.begin(), texto.end(), ':') > 2)
            return -1;
        const auto primerDosPuntos = texto.find(':');
        if (primerDosPuntos == std::string_view::npos)
            return -1;
        horas = texto.substr(0, primerDosPuntos);
        // The minutes and seconds come from the last five characters: "123:04:05" gives 123 h, 4
        // min, 5 s, which is 443045.
        minutos = texto.substr(largo - 5, 2);
        segundos = texto.substr(largo - 2);
    } else {
        return -1;
    }
    long long h = 0, m = 0, s = 0;
    if (!LeeCampo(segundos, s) || (!minutos.empty() && !LeeCampo(minutos, m)) || (!horas.empty() && !LeeCampo(horas, h)))
        return -1;
    if (m > 59 || s > 59)
        return -1;
    const long long total = h * 3600 + m * 60 + s;
    // Hours of up to 12 digits keep total inside long long, so comparing it with the int32 maximum
    // is exact.
    return total > std::numeric_limits<std::int32_t>::max() ? -1 : static_cast<std::int32_t>(total);
}

bool EsDuracionValida(std::string_view texto)
{
    // 0 is a valid duration; only the -1 failure answer is refused.
    return SegundosDeDuracion(texto) >= 0;
}

} // namespace telvimar
