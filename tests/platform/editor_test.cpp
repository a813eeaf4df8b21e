#include "platform/editor.h"

#include "apoyo/entorno.h"
#include "apoyo/temporal.h"

#include <gtest/gtest.h>

namespace {

using telvimar::AbreEnEditor;

// Every editing of a file, call file or pppd peer alike, falls back on the desktop's opener
// when the Editor setting is empty, and names it when it is missing.
TEST(AbreEnEditor, SinEditorUsaElAbridorDelEscritorio)
{
    const telvimar::prueba::DirectorioTemporal carpeta;
    const telvimar::prueba::VariableEntorno path("PATH", (carpeta / "sinnada").c_str());
    EXPECT_EQ(AbreEnEditor("", (carpeta / "isp").string()), "El Editor\nxdg-open\nno existe");
}

} // namespace
