#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace telvimar {

// The polite requests to end the program (SIGTERM, SIGINT, SIGHUP: `kill`, Ctrl+C, the end of
// the session) delivered through the event loop, so that the program can end as when the user
// quits instead of being cut short. One at a time; while none exists the signals act as usual.
class SenalesFin {
public:
    // `alRecibir` runs in the event loop with the signal's number each time one arrives.
    explicit SenalesFin(std::function<void(int)> alRecibir);
    ~SenalesFin();
    SenalesFin(const SenalesFin &) = delete;
    SenalesFin &operator=(const SenalesFin &) = delete;

    // Ends the process as the signal alone would have.
    [[noreturn]] static void TerminaComoSenal(int senal);

private:
    // The pipe's end the handler writes to: a signal handler can reach nothing else.
    static int &ExtremoEscritura();
    static void Manejador(int senal);
    void Lee();

    std::function<void(int)> alRecibir_;
    int tubo_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> aviso_;
};

} // namespace telvimar
