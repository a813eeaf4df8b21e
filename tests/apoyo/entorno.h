#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace telvimar::prueba {

// Sets an environment variable for as long as it lives; null unsets it.
class VariableEntorno {
public:
    VariableEntorno(const char *nombre, const char *valor) : nombre_(nombre)
    {
        if (const char *antes = std::getenv(nombre))
            antes_ = antes;
        valor ? ::setenv(nombre, valor, 1) : ::unsetenv(nombre);
    }
    ~VariableEntorno() { antes_ ? ::setenv(nombre_, antes_->c_str(), 1) : ::unsetenv(nombre_); }
    VariableEntorno(const VariableEntorno &) = delete;
    VariableEntorno &operator=(const VariableEntorno &) = delete;

private:
    const char *nombre_;
    std::optional<std::string> antes_;
};

} // namespace telvimar::prueba
