#pragma once

#include <string>

namespace telvimar {

struct Contexto;
class Sonido;

// Sounds of the call controller.
enum TipoSonido { SonidoInicio = 1, SonidoFin = 2, SonidoAvisoLeve = 3, SonidoDespuesDe = 4 };

// A sound setting ("active;file"): whether it plays, and which file.
struct AjusteSonido {
    bool Activo = false;
    std::string Archivo;
};
AjusteSonido LeeAjusteSonido(const std::string &ajuste);
// "1;file" or "0;file".
std::string EscribeAjusteSonido(const AjusteSonido &ajuste);

// Plays the sound of that kind when its setting ("active;file") has it active; the time
// alert's sound is always active. Any other kind plays nothing.
void TocaSonido(const Contexto &ctx, Sonido &sonido, int tipo);

// The time alert, checked once a tick while a call is metered: every AvisarDespuesDeMs of the
// call's clock it tells the user how long the call has lasted, with a sound, or in dial-up
// mode disconnects (DesconectarAhora), after asking when ConfirmarDesconectar is set.
void CompruebaAvisoTiempo(Contexto &ctx, Sonido &sonido);

} // namespace telvimar
