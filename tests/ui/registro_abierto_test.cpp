// The running program's hold on its open hive against whatever else in the process opens and
// closes the file, and telvimar-cli running beside it.
#include "apoyo/ejecuta_programa.h"
#include "apoyo/temporal.h"
#include "config/claves.h"
#include "config/registro.h"
#include "ui/dialogos_comunes.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMimeDatabase>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace telvimar {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// The kernel's list of locks on the file, any process's: one line each.
std::vector<std::string> Bloqueos(const fs::path &archivo)
{
    struct stat estado {};
    if (::stat(archivo.c_str(), &estado) != 0)
        return {};
    // /proc/locks names a file as MAJOR:MINOR:INODE, the device numbers in hex.
    char nombre[64];
    std::snprintf(nombre, sizeof nombre, " %02x:%02x:%llu ", ::major(estado.st_dev), ::minor(estado.st_dev),
                  static_cast<unsigned long long>(estado.st_ino));
    std::vector<std::string> bloqueos;
    std::ifstream lista("/proc/locks");
    for (std::string linea; std::getline(lista, linea);)
        if (linea.find(nombre) != std::string::npos)
            bloqueos.push_back(linea);
    return bloqueos;
}

// The files this process still writes to although their name has gone from the folder.
std::vector<std::string> AbiertosYBorrados()
{
    std::vector<std::string> borrados;
    for (const auto &entrada : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const std::string destino = fs::read_symlink(entrada.path(), ec).string();
        if (destino.ends_with(" (deleted)"))
            borrados.push_back(destino);
    }
    return borrados;
}

// The program's file chooser, as the wizard's "..." shows it for a call file in that folder,
// closed after it has had a while to list the folder and draw it.
void MuestraElSelectorDeArchivos(const fs::path &carpeta)
{
    DialogosComunesQt dialogos;
    QTimer cierre;
    int vueltas = 0;
    QObject::connect(&cierre, &QTimer::timeout, [&] {
        if (auto *dialogo = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); dialogo && ++vueltas == 10)
            dialogo->reject();
    });
    cierre.start(50);
    ElegirArchivo(dialogos, nullptr, (carpeta / "Internet.log").string(), kArchivoLog);
}

class RegistroAbierto : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        registro = Registro::Abre(archivo, error);
        ASSERT_TRUE(registro) << error;
        ASSERT_TRUE(Guarda("Primero"));
        ASSERT_THAT(Bloqueos(archivo), Not(::testing::IsEmpty()));
        ASSERT_THAT(Bloqueos(Memoria()), Not(::testing::IsEmpty()));
    }

    fs::path Memoria() const { return archivo.string() + "-shm"; }

    // One save of the program: a value under General, in a transaction of its own.
    bool Guarda(const std::string &nombre)
    {
        Transaccion transaccion(*registro);
        const ClaveAbierta general(*registro, HKEY_CURRENT_USER, std::string(kRutaRaiz) + "\\General");
        return general && registro->EscribirTexto(general.clave(), nombre, "guardado") && transaccion.Confirma();
    }

    // What `telvimar-cli registro exportar` reads from the hive, run beside this process.
    std::string ExportaConLaCli()
    {
        const prueba::Salida cli = prueba::EjecutaPrograma(
            prueba::kTelvimarCli, {"registro", "exportar", "--registro", QString::fromStdString(archivo.string())});
        EXPECT_EQ(cli.codigo, 0) << cli.errores;
        return cli.normal;
    }

    prueba::DirectorioTemporal dir;
    fs::path archivo = dir / "registro.sqlite";
    std::unique_ptr<Registro> registro;
};

TEST_F(RegistroAbierto, LosBloqueosAguantanQueOtraCosaDelProcesoAbraYCierreElArchivo)
{
    const struct {
        const char *caso;
        std::function<void()> toca;
    } casos[] = {
        {"el selector de archivos en su carpeta", [&] { MuestraElSelectorDeArchivos(dir.Ruta()); }},
        {"el tipo mirado por el contenido",
         [&] {
             for (const fs::path &ruta : {archivo, Memoria()})
                 QMimeDatabase().mimeTypeForFile(QString::fromStdString(ruta.string()), QMimeDatabase::MatchContent);
         }},
        {"abrir y cerrar cada archivo",
         [&] {
             for (const fs::path &ruta : {archivo, Memoria(), fs::path(archivo.string() + "-wal")}) {
                 QFile otro(QString::fromStdString(ruta.string()));
                 ASSERT_TRUE(otro.open(QIODevice::ReadOnly));
             }
         }},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        caso.toca();
        EXPECT_THAT(Bloqueos(archivo), Not(::testing::IsEmpty()));
        EXPECT_THAT(Bloqueos(Memoria()), Not(::testing::IsEmpty()));
        ASSERT_TRUE(Guarda(caso.caso));
    }
}

TEST_F(RegistroAbierto, TelvimarCliAlLadoTrasElSelectorDeArchivosNoHacePerderNingunGuardado)
{
    if (!fs::exists(prueba::kTelvimarCli))
        GTEST_SKIP() << "telvimar-cli is not built";
    MuestraElSelectorDeArchivos(dir.Ruta());
    EXPECT_THAT(ExportaConLaCli(), HasSubstr("\"Primero\"=\"guardado\""));

    // The program's journal is still the hive's: a save now reaches the file other processes
    // read, and survives this process.
    EXPECT_THAT(AbiertosYBorrados(), Not(::testing::Contains(HasSubstr("registro.sqlite"))));
    ASSERT_TRUE(Guarda("Segundo"));
    EXPECT_THAT(ExportaConLaCli(), HasSubstr("\"Segundo\"=\"guardado\""));
}

} // namespace
} // namespace telvimar
