#include "config/bloqueos_sqlite.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <utility>

namespace telvimar {

namespace {

using LlamadaFcntl = int (*)(int, int, ...);
using LlamadaClose = int (*)(int);

LlamadaFcntl fcntlDelSistema = nullptr;
LlamadaClose closeDelSistema = nullptr;

// SQLite counts a file's locks per process and takes them through whichever of its descriptors
// is at hand, as record locks allow. So that one open file holds them all, as the process did,
// each locked file gets one descriptor of its own here: a duplicate of the first one SQLite
// locked through, kept until SQLite closes the file.
std::mutex cerrojo;
using Identidad = std::pair<dev_t, ino_t>;
std::map<Identidad, int> portadores;
// The file each descriptor SQLite locked through is, known from its first lock until SQLite
// closes it: a lock then costs no fstat.
std::map<int, Identidad> identidades;

// The file behind SQLite's descriptor; false when it cannot be told. Called with `cerrojo` held.
bool IdentidadDe(int descriptor, Identidad &identidad)
{
    if (const auto conocida = identidades.find(descriptor); conocida != identidades.end()) {
        identidad = conocida->second;
        return true;
    }
    struct stat estado;
    if (::fstat(descriptor, &estado) != 0)
        return false;
    identidad = {estado.st_dev, estado.st_ino};
    identidades.emplace(descriptor, identidad);
    return true;
}

int OrdenDeArchivoAbierto(int orden)
{
    switch (orden) {
    case F_SETLK:
        return F_OFD_SETLK;
    case F_SETLKW:
        return F_OFD_SETLKW;
    case F_GETLK:
        return F_OFD_GETLK;
    default:
        return 0;
    }
}

// Besides the record locks, SQLite only passes here F_GETFD and F_SETFD (where it cannot open
// with O_CLOEXEC), always with an int.
int FcntlDeSqlite(int descriptor, int orden, ...)
{
    va_list argumentos;
    va_start(argumentos, orden);
    const int ordenOfd = OrdenDeArchivoAbierto(orden);
    if (ordenOfd == 0) {
        const int entero = va_arg(argumentos, int);
        va_end(argumentos);
        return fcntlDelSistema(descriptor, orden, entero);
    }
    auto *bloqueo = va_arg(argumentos, struct flock *);
    va_end(argumentos);

    const std::lock_guard guarda(cerrojo);
    Identidad identidad;
    if (!IdentidadDe(descriptor, identidad))
        return -1;
    const auto [portador, nuevo] = portadores.try_emplace(identidad, -1);
    if (nuevo) {
        // Above 2, as SQLite keeps its own: a stray write to stderr must never reach the hive.
        portador->second = fcntlDelSistema(descriptor, F_DUPFD_CLOEXEC, 3);
        if (portador->second < 0) {
            portadores.erase(portador);
            return -1;
        }
    }
    struct flock deArchivo = *bloqueo;
    deArchivo.l_pid = 0; // required for these locks
    const int resultado = fcntlDelSistema(portador->second, ordenOfd, &deArchivo);
    if (resultado != 0 && errno == EINVAL)
        return fcntlDelSistema(descriptor, orden, bloqueo); // a kernel without them
    if (orden == F_GETLK)
        *bloqueo = deArchivo;
    return resultado;
}

// SQLite closes a file's descriptor only once it holds no lock on that file, bar the ones the
// close itself is meant to drop; letting go of the file's own descriptor drops those too.
int CloseDeSqlite(int descriptor)
{
    {
        const std::lock_guard guarda(cerrojo);
        Identidad identidad;
        if (IdentidadDe(descriptor, identidad)) {
            identidades.erase(descriptor);
            if (const auto portador = portadores.find(identidad); portador != portadores.end()) {
                closeDelSistema(portador->second);
                portadores.erase(portador);
            }
        }
    }
    return closeDelSistema(descriptor);
}

} // namespace

void ProtegeBloqueosSqlite()
{
    static std::once_flag unaVez;
    std::call_once(unaVez, [] {
        sqlite3_vfs *vfs = sqlite3_vfs_find("unix");
        if (!vfs || vfs->iVersion < 3 || !vfs->xSetSystemCall || !vfs->xGetSystemCall)
            return;
        fcntlDelSistema = reinterpret_cast<LlamadaFcntl>(vfs->xGetSystemCall(vfs, "fcntl"));
        closeDelSistema = reinterpret_cast<LlamadaClose>(vfs->xGetSystemCall(vfs, "close"));
        if (!fcntlDelSistema || !closeDelSistema)
            return;
        // Both or neither: a lock moved to its own descriptor must also be let go with the file.
        if (vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&FcntlDeSqlite)) == SQLITE_OK
            && vfs->xSetSystemCall(vfs, "close", reinterpret_cast<sqlite3_syscall_ptr>(&CloseDeSqlite)) != SQLITE_OK)
            vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(fcntlDelSistema));
    });
}

} // namespace telvimar
