#pragma once

#include "util/regional.h"
#include "util/tiempo.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace telvimar {

// Number masks: "0" a digit always written, "#" a digit written only when significant, "." the
// locale's decimal separator, "," between digit places the locale's thousands grouping, "%"
// multiplies by 100; other characters, "\x" and "quoted text" are copied as they stand.
// Up to three sections split by ";": positive, negative, zero; an empty or missing negative
// section writes the positive one after a "-", an empty or missing zero section uses the
// positive one. Rounding is half away from zero on the value's decimal digits: 15 significant
// digits for a double, 7 for a float (so 2.675f rounds to 2,68 as typed). A negative amount that
// rounds to nothing but zeros is written without its sign.
std::string FormatoNumero(double valor, std::string_view mascara, const Regional &regional);
std::string FormatoNumero(float valor, std::string_view mascara, const Regional &regional);
std::string FormatoNumero(std::int64_t valor, std::string_view mascara, const Regional &regional);
template <std::integral T>
    requires(!std::same_as<T, bool>)
std::string FormatoNumero(T valor, std::string_view mascara, const Regional &regional)
{
    return FormatoNumero(static_cast<std::int64_t>(valor), mascara, regional);
}

// The decimal part of every money mask: "." and one "0" per decimal of the step price written
// in plain decimals, at least two (".00" for 5.7, ".000" for 5.755).
std::string MascaraDecimales(double precioPaso);
std::string MascaraDecimales(float precioPaso);

// A money text: the amount with "###,###0" and the decimals mask, right-aligned in 10
// characters (a longer text stays whole).
std::string FormatoDinero(double importe, std::string_view mascaraDecimales, const Regional &regional);
// The amount rounded as the money mask shows it ("0" followed by the decimals mask).
double RedondeaDinero(double importe, std::string_view mascaraDecimales);
// An amount in the locale's currency form ("1.234,56 €").
std::string FormatoMoneda(double importe, const Regional &regional);

// A real as the locale writes it for storing: shortest form with 15 significant digits (7 for
// a float), the locale's decimal separator, no grouping, exponent form ("1E+15", "1E-05") only
// for very large or very small values.
std::string TextoReal(double valor, const Regional &regional);
std::string TextoReal(float valor, const Regional &regional);
// The value a float was typed or stored as: the shortest decimal that reads back as it, in
// double precision (0.0968f is 0.0968, not 0.09679999947), so that sums of it do not drift.
double RealDecimal(float valor);

// A number as the locale reads it: spaces around, a leading sign, thousands separators
// anywhere in the integer part, one decimal separator, an exponent. Nothing else; no value
// when the text is not a number or is out of range.
std::optional<double> LeeNumero(std::string_view texto, const Regional &regional);
// A number as a user types it into a box: what LeeNumero reads, read so that no sign typed is
// silently lost. Where the locale's decimal separator is ",", a lone "." followed by digits is
// the decimal point ("0.08" is 0,08, not 8); thousands separators must stand between groups of
// three digits ("1.2.3" and "0,08" in English are no number).
std::optional<double> LeeNumeroTecleado(std::string_view texto, const Regional &regional);
// The signs LeeNumeroTecleado takes before the decimals: the locale's decimal separator, and
// "." as well where that is ",".
std::string SignosDecimalesTecleables(const Regional &regional);
// The number at the start of a text with "." as the decimal point, blanks anywhere ignored,
// the rest of the text ignored; 0 when the text does not start with a number. No value only
// when the number overflows.
std::optional<double> NumeroInicial(std::string_view texto);
// A real stored as locale text by any locale: a plain number with "," or "." as its decimal
// point ("16,5" and "16.5" both read 16.5, "26.448" is 26.448); else the locale's full form,
// grouping included ("1.234,56" in Spanish); else "," is taken as "." and the number at the
// start is read (NumeroInicial), so "abc" reads 0.
std::optional<double> LeeRealAlmacenado(std::string_view texto, const Regional &regional);

// Date masks: "d" "dd" day, "m" "mm" month (minutes right after an hour field), "yy" "yyyy"
// year, "h" "hh" hour, "n" "nn" minutes, "s" "ss" seconds, "AMPM" the locale's designators and
// "AM/PM" "am/pm" literal ones (both make the hour 12-hour), "/" the locale's date separator,
// ":" its time separator; letters in either case; other characters, "\x" and "quoted text" as
// they stand. "dd/mm/yyyy", "yyyy/mm/dd", "HH:MM:SS".
std::string FormatoFecha(FechaHora momento, std::string_view mascara, const Regional &regional);
std::string FechaCorta(Fecha fecha, const Regional &regional);
// The general date-and-time form: the date alone at midnight, the time alone on day 0
// (30 December 1899), otherwise both.
std::string FechaHoraGeneral(FechaHora momento, const Regional &regional);

// A date, a time or both as the locale writes them, and the "yyyy/mm/dd" form: three numbers
// joined by the locale's date separator, "/", "-" or ".", in the locale's order or year first
// when the first has four digits; two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999; a
// time of two or three numbers joined by ":" or the locale's separator, with AM/PM or the
// locale's designators. A date alone is at midnight, a time alone on day 0. No value when the
// text is not a real date or time.
std::optional<FechaHora> LeeFechaHora(std::string_view texto, const Regional &regional);
// The date part of what LeeFechaHora reads.
std::optional<Fecha> LeeFecha(std::string_view texto, const Regional &regional);

} // namespace telvimar
