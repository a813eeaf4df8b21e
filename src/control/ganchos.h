#pragma once

#include <functional>
#include <string>

namespace telvimar {

// What the call controller asks of features that plug in around it. Each one left empty does
// nothing, which is how the program behaves until that feature exists.
struct GanchosControl {
    // The programs chosen to start once a dial-up connection is established.
    std::function<void()> LanzaProgramasAlConectar;
    // The programs marked to be closed when a dial-up connection ends.
    std::function<void()> CierraProgramasAlDesconectar;
    // The line-service codes dialed after a dial-up connection the program dialed itself.
    std::function<void()> MarcaCodigosFin;
    // The new-connection wizard on a dial-up entry that has no connection record.
    std::function<void(const std::string &entrada)> AbreAsistente;
    // The logon window that dials the phonebook entry at that index.
    std::function<void(int indiceEntrada)> MuestraLogon;
    // The voice dialer for the current connection.
    std::function<void()> MuestraMarcadorVoz;
};

} // namespace telvimar
