#pragma once

namespace telvimar {

struct Contexto;
struct TamanoPantalla;

// Fills the settings from the hive and runs the start-up sequence that depends on them (the
// holidays, the current connection and its band, the totals records, a first run's wizard, the
// help folder's check). False when start-up must end: no root key (text 5002 shown), or the
// user chose to end the program.
bool CargarOpciones(Contexto &ctx, const TamanoPantalla &pantalla);
// Writes every setting, the holidays, the connection to select next time and the password
// choice in one hive transaction; keys that cannot be opened are skipped.
bool GuardarOpciones(Contexto &ctx);

} // namespace telvimar
