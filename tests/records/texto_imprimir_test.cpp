#include "records/texto_imprimir.h"

#include "apoyo/bytes.h"
#include "apoyo/temporal.h"

#include <gtest/gtest.h>

using namespace telvimar;
using telvimar::prueba::DirectorioTemporal;
using telvimar::prueba::EscribeBytes;

// A text larger, or of more lines, than can be printed in reasonable time and memory is refused
// before any page is composed; up to the limits it is read whole.
TEST(LeerTextoImprimir, UnTextoPasadoDeLosLimitesSeRechaza)
{
    const DirectorioTemporal carpeta;
    EscribeBytes(carpeta / "cinco.txt", "uno\r\ndos\ntres\n\tcuatro\ncinco");
    const struct {
        std::int64_t maxBytes;
        std::int64_t maxLineas;
        std::error_code error;
    } casos[] = {
        {1000, 5, {}},
        {1000, 4, ErrorArchivoLlamadas::DemasiadasLineas},
        {27, 5, {}},
        {26, 5, ErrorArchivoLlamadas::DemasiadoGrande},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.maxBytes) + " " + std::to_string(c.maxLineas));
        std::vector<std::string> lineas{"antes"};
        std::error_code error;
        EXPECT_EQ(LeerTextoImprimir(carpeta / "cinco.txt", lineas, error, c.maxBytes, c.maxLineas), !c.error);
        EXPECT_EQ(error, c.error);
        if (c.error)
            EXPECT_TRUE(lineas.empty());
        else
            EXPECT_EQ(lineas, (std::vector<std::string>{"uno", "dos", "tres", "        cuatro", "cinco"}));
    }
}
