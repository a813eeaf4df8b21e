#pragma once

#include <QProcess>

#include <csignal>

namespace telvimar::prueba {

// A process that never started has id 0, and kill(0, …) would signal the whole test run.
inline void EnviaSenal(const QProcess &proceso, int senal)
{
    if (const auto pid = static_cast<pid_t>(proceso.processId()); pid > 0)
        ::kill(pid, senal);
}

} // namespace telvimar::prueba
