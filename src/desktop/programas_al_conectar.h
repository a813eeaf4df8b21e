#pragma once

#include "desktop/programas.h"

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace telvimar {

struct Contexto;
class Lanzador;

// The programs started once a dial-up connection is established, and those of them closed again
// when it ends.
class ProgramasAlConectar {
public:
    // Opens a file that is not a program with the desktop's application for it; false when
    // nothing could open it.
    using AbreDocumento = std::function<bool(const std::string &ruta)>;

    ProgramasAlConectar(Contexto &ctx, Lanzador &lanzador, AbreDocumento abreDocumento);

    // Every stored program, in the list's order; the ones of the last launch are forgotten.
    void EjecutaProgramas();
    // Starts one: a program with its parameters as arguments, a document with its application.
    // The new process, or 0 when none was started (the user was told why).
    pid_t EjecutaPrograma(const ProgramaConexion &programa);
    // Closes the programs of the last launch marked to be closed.
    void CierraProgramas();

    const std::vector<pid_t> &ProcesosLanzados() const { return procesosLanzados_; }

private:
    Contexto &ctx_;
    Lanzador &lanzador_;
    AbreDocumento abreDocumento_;
    std::vector<pid_t> procesosLanzados_;
};

} // namespace telvimar
