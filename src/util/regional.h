#pragma once

#include <string>
#include <string_view>

namespace telvimar {

// How the user's locale writes numbers, money and dates. Built once at start-up and handed to
// every formatter and reader; nothing reads the process locale behind the caller's back.
//
// The date masks use the program's own mask letters (util/formato.h): "/" stands for
// `separadorFecha` and ":" for `separadorHora`. Days, months and hours always take two digits
// and years four, so a date written by one run reads back in the next; only the order of the
// fields, the separators and the 12- or 24-hour clock come from the locale.
struct Regional {
    std::string nombre = "es_ES";           // the locale name it was built from
    std::string separadorDecimal = ",";
    std::string separadorMiles = ".";
    std::string separadorFecha = "/";
    std::string separadorHora = ":";
    std::string formatoFechaCorta = "dd/mm/yyyy";
    std::string formatoHora = "hh:nn:ss";   // with "AMPM" for a 12-hour clock
    std::string textoAM = "AM";
    std::string textoPM = "PM";
    std::string simboloMoneda = "€";
    bool monedaDelante = false;             // "€ 1,00" rather than "1,00 €"
    bool espacioMoneda = true;              // a space between amount and symbol
    int decimalesMoneda = 2;

    // Short date and time joined by one space: the general date-and-time form.
    std::string FormatoFechaHora() const { return formatoFechaCorta + " " + formatoHora; }
    bool Reloj12Horas() const;

    // The program's own language, also used with no locale set or with C/POSIX:
    // "," for decimals, "." for thousands, dd/mm/yyyy, 24-hour clock.
    static Regional Referencia();
    // Numbers and money from the locale `numerico`, dates and times from `tiempo`
    // ("es_ES", "en_US.UTF-8", "de_DE@euro", ...). An empty, C, POSIX or unknown name gives
    // the reference for that half.
    static Regional DeNombres(std::string_view numerico, std::string_view tiempo);
    // The names in the environment as the system reads them: LC_ALL, else LC_NUMERIC (numbers)
    // and LC_TIME (dates), else LANG.
    static Regional DelEntorno();
};

} // namespace telvimar
