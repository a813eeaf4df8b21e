#pragma once

#include <string>
#include <string_view>

namespace telvimar {

// Whether a number can go to a modem's dial command: the telephone's keys (0-9, * and #) and,
// between them, only what a modem's dial string takes or a number is written with (+ , - ( )
// space, and W, P, T in either case); at least one key. Anything else (a carriage return above
// all, which would end the command and start another) is refused; `motivo` says why.
bool NumeroMarcable(std::string_view numero, std::string &motivo);

} // namespace telvimar
