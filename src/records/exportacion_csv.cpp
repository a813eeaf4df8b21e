/*
 * Turns a list of calls read from call files into CSV text and writes it out through
 * GuardaArchivo. TextoCsv builds the whole text in memory: a fixed heading row, then one row a
 * call. Each field goes through AnadeCampo for quoting, and Iso and Numero format dates and
 * numbers the same way in every locale.
 */
#include "records/exportacion_csv.h"

#include "platform/archivo_atomico.h"

#include <charconv>
#include <cstdio>

namespace telvimar {

namespace {

constexpr std::string_view kFinFila = "\r\n";

// One field of a row; every field but a row's first follows a comma.
void AnadeCampo(std::string &fila, std::string_view campo, bool primero = false)
{
    if (!primero)
        fila += ',';
    // A field is quoted only when it holds a comma, a quote or a line break; inside the quotes
    // each quote is doubled, so a"b becomes "a""b".
    if (campo.find_first_of(",\"\r\n") == std::string_view::npos) {
        fila += campo;
        return;
    }
    fila += '"';
    for (char c : campo) {
        if (c == '"')
            fila += '"';
        fila += c;
    }
    fila += '"';
}

std::string Iso(FechaHora momento)
{
    // floor, not a cast, keeps the time of day between 0 and 24 hours for moments before the epoch
    // too, so hh_mm_ss never sees a negative span.
    const auto dia = std::chrono::floor<std::chrono::days>(momento);
    const std::chrono::year_month_day fecha{dia};
    const std::chrono::hh_mm_ss hora{momento - dia};
    char texto[32];
    std::snprintf(texto, sizeof texto, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(fecha.year()),
                  static_cast<unsigned>(fecha.month()), static_cast<unsigned>(fecha.day()),
                  static_cast<int>(hora.hours().count()), static_cast<int>(hora.minutes().count()),
                  static_cast<int>(hora.seconds().count()));
    return texto;
}

template <typename T>
std::string Numero(T valor)
{
    char texto[32];
    // to_chars writes the shortest form that reads back to the same value, with "." for decimals
    // whatever the locale; a failure gives an empty field rather than a partial number.
    const auto [fin, error] = std::to_chars(texto, texto + sizeof texto, valor);
    return error == std::errc{} ? std::string(texto, fin) : std::string();
}

} // namespace

std::string TextoCsv(const std::vector<LlamadaArchivo> &llamadas)
{
    std::string texto = "conexion,tarifa,inicio,final,segundos,pasos,importe\r\n";
    for (const LlamadaArchivo &llamada : llamadas) {
        AnadeCampo(texto, llamada.conexion, true);
        AnadeCampo(texto, llamada.tarifa);
        AnadeCampo(texto, Iso(llamada.inicio));
        AnadeCampo(texto, Iso(llamada.fin));
        AnadeCampo(texto, Numero(llamada.valores.segundos));
        AnadeCampo(texto, Numero(llamada.valores.pasos));
        AnadeCampo(texto, Numero(llamada.valores.importe));
        texto += kFinFila;
    }
    return texto;
}

bool EscribeCsv(const std::filesystem::path &destino, const std::vector<LlamadaArchivo> &llamadas,
                std::error_code &error)
{
    return GuardaArchivo(destino, TextoCsv(llamadas), error);
}

} // namespace telvimar
