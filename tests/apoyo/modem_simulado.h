#pragma once

#include "apoyo/pty.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace telvimar::prueba {

// A modem on a pseudo-terminal. Reading what it received also answers each whole command (ended
// by a carriage return) with the reply of the first entry whose command it begins with, as a
// modem with its echo off would; a command with no entry gets no reply.
class ModemSimulado : public Pty {
public:
    std::string Recibido()
    {
        std::string datos = Pty::Recibido();
        pendiente_ += datos;
        for (std::size_t fin; (fin = pendiente_.find('\r')) != std::string::npos;) {
            const std::string orden = pendiente_.substr(0, fin);
            pendiente_.erase(0, fin + 1);
            for (const auto &[comienzo, respuesta] : respuestas)
                if (orden.starts_with(comienzo)) {
                    Envia("\r\n" + respuesta + "\r\n");
                    break;
                }
        }
        return datos;
    }

    // A modem dialing for data says nothing to the dial until the call is answered or fails.
    std::vector<std::pair<std::string, std::string>> respuestas{{"ATZ", "OK"}, {"ATH", "OK"}};

private:
    std::string pendiente_;
};

} // namespace telvimar::prueba
