#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class QSocketNotifier;

namespace telvimar {

// Starts programs of the user's choosing and, when asked, ends them again. Each one starts
// straight from its path and arguments (no shell reads them) in a session and process group of
// its own, so that it outlives neither more nor less than the user expects and can be ended
// whole. A program kept for closing stays our child until it has been closed or let go: its
// process identifier, and so its group's, can then never belong to anyone else, and no
// signal of ours can reach a process this did not start.
class Lanzador final : public QObject {
    Q_OBJECT
public:
    // `gracia`: how long a program asked to end has before it is ended by force.
    explicit Lanzador(std::chrono::milliseconds gracia = std::chrono::seconds{5}, QObject *parent = nullptr);
    // Programs being closed get what is left of their grace, then the end; the others run on.
    ~Lanzador() override;
    Lanzador(const Lanzador &) = delete;
    Lanzador &operator=(const Lanzador &) = delete;

    // The new process's identifier, or 0 with `error` saying why it could not start.
    // `paraCerrar`: it may be closed later with Cierra.
    pid_t Inicia(const std::string &programa, const std::vector<std::string> &argumentos, bool paraCerrar,
                 std::string &error);
    // Asks a program started for closing, and every process of its group, to end (SIGTERM);
    // what is still there when the grace is over is ended (SIGKILL). Anything else: nothing.
    void Cierra(pid_t pid);
    // The program will not be closed after all; it runs on as long as it likes.
    void Suelta(pid_t pid);
    // Some program is still being closed.
    bool Cerrando() const;

private:
    struct Hijo;

    void Vigila(Hijo &hijo);
    // Looks at every child: finishes the closings that are done or due, and forgets the
    // children that ended and are not kept.
    void Revisa();
    void Senala(const Hijo &hijo, int senal);
    void TerminaCierres();

    std::chrono::milliseconds gracia_;
    std::map<pid_t, std::unique_ptr<Hijo>> hijos_;
    // While something is closing, or a child cannot be watched otherwise.
    QTimer sondeo_;
};

} // namespace telvimar
