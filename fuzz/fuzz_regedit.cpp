// The REGEDIT4 importer against any text. Whatever it takes must export to a text that,
// imported into an empty hive, exports the same again; whatever it refuses must say why.
#include "apoyo_fuzz.h"
#include "config/regedit.h"

using namespace telvimar;
using namespace telvimar::fuzz;

namespace {

void VaciaHive(Registro &registro)
{
    // A key that cannot be deleted stays, and imports over itself unchanged.
    for (const auto &clave : registro.EnumerarSubclaves(HKEY_CURRENT_USER))
        registro.BorrarClave(HKEY_CURRENT_USER, clave);
    for (const auto &valor : registro.EnumerarValores(HKEY_CURRENT_USER))
        registro.BorrarValor(HKEY_CURRENT_USER, valor.first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t largo)
{
    Registro &registro = RegistroDeLaPasada();
    // Never confirmed: every input starts from the same hive.
    Transaccion deshace(registro);
    std::string error;
    if (!ImportaRegedit(registro, Texto(datos, largo), error)) {
        Exige(!error.empty(), "un texto rechazado dice por qué");
        return 0;
    }
    const std::string exportado = ExportaRegedit(registro);
    VaciaHive(registro);
    if (!ImportaRegedit(registro, exportado, error))
        std::fprintf(stderr, "%s\n", error.c_str());
    Exige(error.empty(), "lo exportado se importa");
    Exige(ExportaRegedit(registro) == exportado, "lo exportado se importa sin cambios");
    return 0;
}
