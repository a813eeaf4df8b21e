/*
 * Scripted message boxes for tests. Every message and prompt is recorded, and answers come in
 * order from the queues that Responde and RespondeTexto fill. Once a queue is empty, Muestra
 * returns the message's default button and PideTexto returns false, as if cancelled.
 */
#include "platform/dialogos.h"

namespace telvimar {

Boton DialogosGuionados::BotonPorDefecto(const Mensaje &mensaje)
{
    auto elige = [&](std::initializer_list<Boton> botones) {
        // botonPorDefecto counts from 1, and a value out of range falls back to the first button:
        // SiNoCancelar with 2 gives No, and with 5 gives Si.
        const int i = mensaje.botonPorDefecto - 1;
        return (i >= 0 && i < static_cast<int>(botones.size())) ? botones.begin()[i] : *botones.begin();
    };
    switch (mensaje.botones) {
    case Botones::Aceptar: return Boton::Aceptar;
    case Botones::AceptarCancelar: return elige({Boton::Aceptar, Boton::Cancelar});
    case Botones::SiNo: return elige({Boton::Si, Boton::No});
    case Botones::SiNoCancelar: return elige({Boton::Si, Boton::No, Boton::Cancelar});
    case Botones::AnularReintentarOmitir: return elige({Boton::Anular, Boton::Reintentar, Boton::Omitir});
    case Botones::ReintentarCancelar: return elige({Boton::Reintentar, Boton::Cancelar});
    }
    return Boton::Aceptar;
}

void Avisa(Dialogos &dialogos, std::string texto, Icono icono)
{
    Mensaje m;
    m.texto = std::move(texto);
    m.icono = icono;
    dialogos.Muestra(m);
}

Boton DialogosGuionados::Muestra(const Mensaje &mensaje)
{
    mostrados_.push_back(mensaje);
    // The hook runs before an answer is taken from the queue, so a test can queue the answer from
    // inside it.
    if (AlMostrar)
        AlMostrar(mensaje);
    if (respuestas_.empty())
        return BotonPorDefecto(mensaje);
    const Boton b = respuestas_.front();
    respuestas_.pop_front();
    return b;
}

bool DialogosGuionados::PideTexto(const std::string &pregunta, const std::string &, std::string &texto)
{
    preguntas_.push_back(pregunta);
    if (textos_.empty())
        return false;
    texto = textos_.front();
    textos_.pop_front();
    return true;
}

} // namespace telvimar
