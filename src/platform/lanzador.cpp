#include "platform/lanzador.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <spawn.h>
#include <string_view>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace telvimar {

using Reloj = std::chrono::steady_clock;

struct Lanzador::Hijo {
    pid_t pid = 0;
    // Not collected when it ends, so that its identifier stays ours until it is closed.
    bool retenido = false;
    // Being closed: when what is left of it gets SIGKILL.
    std::optional<Reloj::time_point> plazo;
    int pidfd = -1;
    std::unique_ptr<QSocketNotifier> aviso;

    ~Hijo()
    {
        aviso.reset();
        if (pidfd >= 0)
            ::close(pidfd);
    }
};

namespace {

constexpr std::chrono::milliseconds kIntervaloSondeo{100};

// Still our child, running or ended but not collected.
bool EsHijoNuestro(pid_t pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

// Ended and waiting to be collected, or not ours at all.
bool HaTerminado(pid_t pid)
{
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return true;
    return info.si_pid != 0;
}

// Some process of the group has not ended yet.
bool GrupoConVida(pid_t grupo)
{
    std::error_code error;
    for (const auto &entrada : std::filesystem::directory_iterator("/proc", error)) {
        const std::string nombre = entrada.path().filename().string();
        if (nombre.empty() || nombre.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream archivo(entrada.path() / "stat");
        std::string stat;
        std::getline(archivo, stat);
        // pid (comm) state ppid pgrp ...; the name may hold anything, even ") ".
        const std::size_t fin = stat.rfind(')');
        if (fin == std::string::npos)
            continue;
        char estado = 0;
        long padre = 0;
        long suGrupo = 0;
        std::istringstream campos(stat.substr(fin + 1));
        if (campos >> estado >> padre >> suGrupo && suGrupo == grupo && estado != 'Z' && estado != 'X')
            return true;
    }
    return false;
}

// The program started as `pid`, or some process of its group, has not ended yet.
bool QuedaAlgo(pid_t pid)
{
    return !HaTerminado(pid) || GrupoConVida(pid);
}

int AbrePidfd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    return -1;
#endif
}

} // namespace

Lanzador::Lanzador(std::chrono::milliseconds gracia, QObject *parent) : QObject(parent), gracia_(gracia)
{
    sondeo_.setInterval(kIntervaloSondeo);
    connect(&sondeo_, &QTimer::timeout, this, &Lanzador::Revisa);
}

Lanzador::~Lanzador()
{
    sondeo_.stop();
    TerminaCierres();
    for (const auto &[pid, hijo] : hijos_)
        if (HaTerminado(pid))
            ::waitpid(pid, nullptr, WNOHANG);
}

pid_t Lanzador::Inicia(const std::string &programa, const std::vector<std::string> &argumentos, bool paraCerrar,
                       std::string &error)
{
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(programa.c_str()));
    for (const std::string &argumento : argumentos)
        argv.push_back(const_cast<char *>(argumento.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t atributos;
    posix_spawnattr_init(&atributos);
    // A session of its own, the signals as a freshly started program expects them, and none of
    // our files but the terminal's output.
    posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    sigset_t senales;
    sigemptyset(&senales);
    posix_spawnattr_setsigmask(&atributos, &senales);
    sigfillset(&senales);
    sigdelset(&senales, SIGKILL);
    sigdelset(&senales, SIGSTOP);
    posix_spawnattr_setsigdefault(&atributos, &senales);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&acciones, STDERR_FILENO + 1);

    pid_t pid = 0;
    const int fallo = ::posix_spawn(&pid, programa.c_str(), &acciones, &atributos, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    posix_spawnattr_destroy(&atributos);
    if (fallo != 0) {
        error = std::generic_category().message(fallo);
        return 0;
    }
    auto hijo = std::make_unique<Hijo>();
    hijo->pid = pid;
    hijo->retenido = paraCerrar;
    Vigila(*hijo);
    hijos_[pid] = std::move(hijo);
    return pid;
}

// The child's end is noticed as it happens where the system can tell (a pidfd), else by looking.
void Lanzador::Vigila(Hijo &hijo)
{
    hijo.pidfd = AbrePidfd(hijo.pid);
    if (hijo.pidfd < 0) {
        sondeo_.start();
        return;
    }
    hijo.aviso = std::make_unique<QSocketNotifier>(hijo.pidfd, QSocketNotifier::Read);
    connect(hijo.aviso.get(), &QSocketNotifier::activated, this, [this, aviso = hijo.aviso.get()] {
        // It stays readable from its end on.
        aviso->setEnabled(false);
        Revisa();
    });
}

void Lanzador::Cierra(pid_t pid)
{
    const auto encontrado = hijos_.find(pid);
    if (encontrado == hijos_.end())
        return;
    Hijo &hijo = *encontrado->second;
    if (!hijo.retenido || hijo.plazo)
        return;
    hijo.plazo = Reloj::now() + gracia_;
    Senala(hijo, SIGTERM);
    sondeo_.start();
}

void Lanzador::Suelta(pid_t pid)
{
    const auto encontrado = hijos_.find(pid);
    if (encontrado == hijos_.end() || encontrado->second->plazo)
        return;
    encontrado->second->retenido = false;
    Revisa();
}

bool Lanzador::Cerrando() const
{
    return std::any_of(hijos_.begin(), hijos_.end(), [](const auto &par) { return par.second->plazo.has_value(); });
}

// Only while the child is still ours, so that its identifier and its group's are not someone
// else's by now.
void Lanzador::Senala(const Hijo &hijo, int senal)
{
    if (!EsHijoNuestro(hijo.pid))
        return;
    ::kill(-hijo.pid, senal);
    // The program may have moved to a group of its own choosing.
    if (!HaTerminado(hijo.pid) && ::getpgid(hijo.pid) != hijo.pid)
        ::kill(hijo.pid, senal);
}

void Lanzador::Revisa()
{
    const Reloj::time_point ahora = Reloj::now();
    bool sondear = false;
    for (auto it = hijos_.begin(); it != hijos_.end();) {
        Hijo &hijo = *it->second;
        if (hijo.plazo) {
            const bool queda = QuedaAlgo(hijo.pid);
            if (queda && ahora >= *hijo.plazo)
                Senala(hijo, SIGKILL);
            if (!queda || ahora >= *hijo.plazo) {
                hijo.plazo.reset();
                hijo.retenido = false;
            }
        }
        if (!hijo.retenido && HaTerminado(hijo.pid)) {
            ::waitpid(hijo.pid, nullptr, WNOHANG);
            it = hijos_.erase(it);
            continue;
        }
        sondear = sondear || hijo.plazo || hijo.pidfd < 0;
        ++it;
    }
    if (!sondear)
        sondeo_.stop();
}

// At the end of the run: the programs being closed are not left half closed.
void Lanzador::TerminaCierres()
{
    for (const auto &[pid, hijo] : hijos_) {
        if (!hijo->plazo)
            continue;
        while (QuedaAlgo(pid) && Reloj::now() < *hijo->plazo)
            std::this_thread::sleep_for(std::chrono::milliseconds{20});
        if (QuedaAlgo(pid))
            Senala(*hijo, SIGKILL);
        hijo->plazo.reset();
        hijo->retenido = false;
    }
}

} // namespace telvimar
