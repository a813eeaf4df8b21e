// The band and holiday strings of a tariff, as a hand-edited hive may hold them: every text
// reads as something, and what the program writes back reads back the same.
#include "apoyo_fuzz.h"
#include "metering/tarifas.h"

#include <algorithm>
#include <functional>

using namespace telvimar;
using namespace telvimar::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t largo)
{
    const std::string_view texto = Texto(datos, largo);

    const Tramo tramo = strATramo(texto);
    Exige(strATramo(TramoAStr(tramo)) == tramo, "una franja escrita se lee igual");

    ConjuntoFestivos festivos;
    festivos.LeeFestivos(texto);
    const auto &dias = festivos.Dias();
    Exige(std::adjacent_find(dias.begin(), dias.end(), std::greater_equal<>()) == dias.end(),
          "los festivos quedan en orden y sin repetir");
    const std::string escritos = festivos.EscribeFestivos();
    ConjuntoFestivos releidos;
    releidos.LeeFestivos(escritos);
    Exige(releidos.EscribeFestivos() == escritos, "los festivos escritos se leen igual");
    festivos.FusionaFestivos(texto);
    return 0;
}
