#pragma once

#include <string>

namespace telvimar {

// The full name of the user's account (the first field of its comment in the password
// database), as the call files' header shows it; empty when the account has none.
std::string NombreUsuarioSistema();

} // namespace telvimar
