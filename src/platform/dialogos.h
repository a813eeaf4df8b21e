#pragma once

#include "util/titulo.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace telvimar {

enum class Icono { Ninguno, Informacion, Aviso, Error, Pregunta };
enum class Botones { Aceptar, AceptarCancelar, SiNo, SiNoCancelar, AnularReintentarOmitir, ReintentarCancelar };
enum class Boton { Aceptar, Cancelar, Si, No, Anular, Reintentar, Omitir };

struct Mensaje {
    std::string texto;
    Icono icono = Icono::Ninguno;
    Botones botones = Botones::Aceptar;
    int botonPorDefecto = 1;          // 1 to 3, counted from the left
    std::string titulo{kTitulo};  // the program's title unless a caption of its own is given
    bool modalSistema = false;
    int temaAyuda = 0;                // help topic of an Ayuda button; 0 shows none
};

// Message boxes and text prompts. The program shows real dialogs; tests script the answers.
class Dialogos {
public:
    virtual ~Dialogos() = default;
    virtual Boton Muestra(const Mensaje &mensaje) = 0;
    // An input box: true with the text typed, false when cancelled.
    virtual bool PideTexto(const std::string &pregunta, const std::string &titulo, std::string &texto) = 0;
};

// A message with only Aceptar: the text under the program's title, with that icon.
void Avisa(Dialogos &dialogos, std::string texto, Icono icono = Icono::Ninguno);

// Answers from a script, in order; with the script used up it presses the default button.
// Every message shown is kept, so a test can read exactly what the user would have seen.
class DialogosGuionados final : public Dialogos {
public:
    Boton Muestra(const Mensaje &mensaje) override;
    bool PideTexto(const std::string &pregunta, const std::string &titulo, std::string &texto) override;

    void Responde(Boton boton) { respuestas_.push_back(boton); }
    void RespondeTexto(std::string texto) { textos_.push_back(std::move(texto)); }

    const std::vector<Mensaje> &Mostrados() const { return mostrados_; }
    const std::vector<std::string> &Preguntas() const { return preguntas_; }

    static Boton BotonPorDefecto(const Mensaje &mensaje);

    // Runs while a message is "on screen", as the user would take time to read it.
    std::function<void(const Mensaje &)> AlMostrar;

private:
    std::deque<Boton> respuestas_;
    std::deque<std::string> textos_;
    std::vector<Mensaje> mostrados_;
    std::vector<std::string> preguntas_;
};

} // namespace telvimar
