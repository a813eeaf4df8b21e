#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace telvimar {

// Times of day and durations as the meter, the tariff editor and the call files write them.
// Every field has at least two digits ("000" for milliseconds); hours grow as needed.
// A negative argument is written as its size after a "-".

// Hours and minutes of `segundos`; seconds dropped. 86400 gives "24:00".
std::string FormatoHHMM(std::int32_t segundos);
// Minutes and seconds of `ms`; whole hours dropped (3725000 gives "02:05").
std::string FormatoMMSS(std::int32_t ms);
// Hours, minutes and seconds of `ms`; below one second "00:00:00".
std::string FormatoHHMMSS(std::int32_t ms);
// As FormatoHHMMSS, then "," and the milliseconds of the last second: "01:02:03,004".
std::string FormatoHHMMSSmmm(std::int32_t ms);
// Hours (whole days count 24 each), minutes and seconds of `segundos`: 90061 gives "25:01:01".
std::string FormatoDuracion(std::int32_t segundos);
// As FormatoDuracion with the hours right-aligned in five characters: 3600 gives "   01:00:00".
// Always 11 characters: from 100,000 hours on, days, hours and minutes ("24855d03:14").
std::string FormatoDuracionAlineada(std::int32_t segundos);

// "HH:MM": the first two characters as hours and the last two as minutes, each read as a
// number (spaces allowed, anything else counts 0), in seconds.
std::int32_t SegundosDeHHMM(std::string_view hhmm);
// Seconds of "s", "ss", "m:ss", "mm:ss" or "h...:mm:ss"; -1 when the text is not a duration
// (minutes or seconds above 59, fields that are not numbers, more than two ":", lengths 0, 3
// and 6, or more seconds than fit 32 bits).
std::int32_t SegundosDeDuracion(std::string_view texto);
bool EsDuracionValida(std::string_view texto);

} // namespace telvimar
