#pragma once

#include "apoyo/modem_simulado.h"
#include "apoyo/temporal.h"
#include "line/marcador.h"
#include "line/pausa.h"
#include "platform/reloj.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace telvimar::prueba {

// A pseudo-terminal standing in for the modem (it answers its reset), and a manual clock that each pause moves on in
// steps of 100 ms, noting what the modem has received by then and when.
class ModemPrueba : public ::testing::Test {
protected:
    ModemPrueba()
    {
        // Held open as the carrier detection holds the port, so nothing written is lost when the
        // program closes it.
        esclavo_ = ::open(pty.Esclavo().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    }
    ~ModemPrueba() override { ::close(esclavo_); }

    // Notes what arrived since the last look, at the clock's tick.
    void Mira()
    {
        if (std::string llegado = pty.Recibido(); !llegado.empty())
            llegadas.emplace_back(reloj.Tick(), std::move(llegado));
    }

    // The lock file of the modem's device, and what it holds.
    std::filesystem::path Bloqueo() const
    {
        return bloqueos / ("LCK.." + std::filesystem::path(pty.Esclavo()).filename().string());
    }
    std::string ContenidoBloqueo() const
    {
        std::ifstream f(Bloqueo(), std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    // The lock this process writes: its pid in ten characters and a newline.
    static std::string BloqueoPropio()
    {
        char texto[16];
        std::snprintf(texto, sizeof texto, "%10d\n", ::getpid());
        return texto;
    }

    // Everything the modem received, in order.
    std::string Todo()
    {
        Mira();
        std::string todo;
        for (const auto &l : llegadas)
            todo += l.second;
        return todo;
    }

    ModemSimulado pty;
    RelojManual reloj{FechaHora{std::chrono::seconds{1'700'000'000}}, 0xFFFFF000u};
    std::vector<std::pair<std::uint32_t, std::string>> llegadas;
    Pausa pausa{reloj, [this] {
                    Mira();
                    ++pausas;
                    reloj.Avanza(std::chrono::milliseconds{100});
                }};
    int pausas = 0;
    DirectorioTemporal bloqueos;

private:
    int esclavo_ = -1;
};

} // namespace telvimar::prueba
