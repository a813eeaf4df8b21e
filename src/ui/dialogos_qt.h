#pragma once

#include "platform/dialogos.h"

class QDialog;
class QWidget;

namespace telvimar {

class Modales;

// The program's message boxes and input boxes, with the program's Spanish buttons. With the
// program's modal-window convention they are shown as every modal window is (see Modales);
// without it, over the active window.
class DialogosQt final : public Dialogos {
public:
    explicit DialogosQt(Modales *modales = nullptr) : modales_(modales) {}

    Boton Muestra(const Mensaje &mensaje) override;
    bool PideTexto(const std::string &pregunta, const std::string &titulo, std::string &texto) override;

private:
    QWidget *Dueno() const;
    int Ejecuta(QDialog &dialogo, QWidget *dueno);

    Modales *modales_;
};

} // namespace telvimar
