#pragma once

#include <QtCore/qtestsupport_core.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace telvimar::prueba {

// tests/fixtures/programa_lanzado.sh: it stands for a program launched on connection.
inline std::string ProgramaLanzado() { return TELVIMAR_FIXTURES "/programa_lanzado.sh"; }

// What one run of it wrote down: itself, the child it left in its group, and its arguments.
struct NotaPrograma {
    pid_t pid = 0;
    pid_t hijo = 0;
    std::vector<std::string> argumentos;
};

inline std::optional<NotaPrograma> LeeNota(const std::filesystem::path &archivo)
{
    std::ifstream entrada(archivo);
    NotaPrograma nota;
    std::string linea;
    if (!std::getline(entrada, linea))
        return std::nullopt;
    nota.pid = std::stoi(linea);
    if (!std::getline(entrada, linea))
        return std::nullopt;
    nota.hijo = std::stoi(linea);
    while (std::getline(entrada, linea))
        nota.argumentos.push_back(linea);
    return nota;
}

// Waits until the program has written its note; none when it did not in ten seconds.
inline std::optional<NotaPrograma> EsperaNota(const std::filesystem::path &archivo)
{
    if (!QTest::qWaitFor([&] { return std::filesystem::exists(archivo); }, 10000))
        return std::nullopt;
    return LeeNota(archivo);
}

// The notes of every run, once there are `cuantas` of them (fewer after ten seconds).
inline std::vector<NotaPrograma> EsperaNotas(const std::filesystem::path &carpeta, std::size_t cuantas)
{
    const auto notas = [&] {
        std::vector<NotaPrograma> leidas;
        for (const auto &archivo : std::filesystem::directory_iterator(carpeta))
            if (archivo.path().extension() != ".tmp")
                if (auto nota = LeeNota(archivo.path()))
                    leidas.push_back(*nota);
        return leidas;
    };
    static_cast<void>(QTest::qWaitFor([&] { return notas().size() >= cuantas; }, 10000));
    return notas();
}

// The process exists and has not ended (one ended but not yet collected has ended).
inline bool Vivo(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string texto;
    if (!std::getline(stat, texto))
        return false;
    const std::size_t fin = texto.rfind(')');
    return fin != std::string::npos && fin + 2 < texto.size() && texto[fin + 2] != 'Z' && texto[fin + 2] != 'X';
}

// Waits until both the program and the child it left have ended.
inline bool EsperaFin(const NotaPrograma &nota)
{
    return QTest::qWaitFor([&] { return !Vivo(nota.pid) && !Vivo(nota.hijo); }, 10000);
}

} // namespace telvimar::prueba
