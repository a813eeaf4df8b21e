// The readers of numbers, dates, times and durations typed by the user or found in a file.
// The first byte picks the locale; the rest is the text. Every text reads as a value or as
// nothing, and what the program writes from a value reads back as that value.
#include "apoyo_fuzz.h"
#include "records/archivo_llamadas.h"
#include "util/formato.h"
#include "util/telefono.h"

#include <array>
#include <cmath>

using namespace telvimar;
using namespace telvimar::fuzz;

namespace {

// Locales whose separators and designators differ the most: multi-byte grouping, "'" grouping,
// month first, 12-hour clocks.
const Regional &RegionalDe(std::uint8_t elegido)
{
    static const std::array<Regional, 5> regionales = {
        Regional::Referencia(),
        Regional::DeNombres("en_US.UTF-8", "en_US.UTF-8"),
        Regional::DeNombres("fr_FR.UTF-8", "fr_FR.UTF-8"),
        Regional::DeNombres("de_CH.UTF-8", "de_CH.UTF-8"),
        Regional::DeNombres("ja_JP.UTF-8", "ko_KR.UTF-8"),
    };
    return regionales[elegido % regionales.size()];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t largo)
{
    if (largo == 0)
        return 0;
    const Regional &regional = RegionalDe(datos[0]);
    const std::string_view texto = Texto(datos + 1, largo - 1);

    if (const auto numero = LeeNumero(texto, regional))
        Exige(std::isfinite(*numero), "un número leído es finito");
    if (const auto numero = NumeroInicial(texto))
        Exige(std::isfinite(*numero), "un número inicial leído es finito");
    if (const auto numero = LeeRealAlmacenado(texto, regional))
        Exige(std::isfinite(*numero), "un real almacenado leído es finito");

    if (const auto momento = LeeFechaHora(texto, regional))
        Exige(LeeFechaHora(FechaHoraGeneral(*momento, regional), regional) == momento,
              "una fecha y hora escrita se lee igual");
    (void)LeeFecha(texto, regional);

    if (const std::int32_t segundos = SegundosDeDuracion(texto); segundos >= 0)
        Exige(SegundosDeDuracion(FormatoDuracion(segundos)) == segundos, "una duración escrita se lee igual");
    (void)SegundosDeHHMM(texto);
    // The duration column of a call file drops the seconds of a call of 100 hours or more.
    if (const std::int32_t segundos = SegundosDuracionLlamada(texto); segundos >= 0 && segundos < 100 * 3600)
        Exige(SegundosDuracionLlamada(TextoDuracionLlamada(segundos * 1000)) == segundos,
              "la columna de duración escrita se lee igual");
    return 0;
}
