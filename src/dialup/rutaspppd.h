#pragma once

#include <filesystem>

namespace telvimar {

// Where pppd keeps what the pppd backend reads and where the pppd program is. Every system
// path lives under one root, "/" on a real system; TELVIMAR_PPP_RAIZ moves it to another
// folder, so that a machine without a kernel PPP driver can stand a pppd of its own in.
struct RutasPppd {
    std::filesystem::path raiz = "/";
    std::filesystem::path programa;  // pppd; empty when it is not installed

    // The root TELVIMAR_PPP_RAIZ names, else "/", and the pppd found on PATH, else /usr/sbin's.
    static RutasPppd DelSistema();

    // One peer file each.
    std::filesystem::path Pares() const { return raiz / "etc/ppp/peers"; }
    // pppd's pid files (pppN.pid) and link files (ppp-LINKNAME.pid).
    std::filesystem::path Run() const { return raiz / "run"; }
    // The serial ports' UUCP lock files (LCK..ttyS0), which hold the locking process's id.
    std::filesystem::path Bloqueos() const { return raiz / "run/lock"; }
    // The network interfaces, one folder each.
    std::filesystem::path Interfaces() const { return raiz / "sys/class/net"; }
    // A system path a peer file names (a chat script), under the root.
    std::filesystem::path EnRaiz(const std::filesystem::path &ruta) const;
};

} // namespace telvimar
