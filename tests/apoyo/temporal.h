/*
 * Gives each test its own uniquely named directory under the system temp path, created on
 * construction and deleted recursively on destruction.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace telvimar::prueba {

// A fresh directory for one test, removed with everything in it when the test ends.
class DirectorioTemporal {
public:
    DirectorioTemporal()
    {
        std::string plantilla = (std::filesystem::temp_directory_path() / "telvimar-XXXXXX").string();
        // mkdtemp replaces the six X's in place, hence the writable buffer; failure throws.
        if (!::mkdtemp(plantilla.data()))
            throw std::runtime_error("mkdtemp");
        ruta_ = plantilla;
    }
    ~DirectorioTemporal()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(ruta_, ec);
    }
    DirectorioTemporal(const DirectorioTemporal &) = delete;
    DirectorioTemporal &operator=(const DirectorioTemporal &) = delete;

    const std::filesystem::path &Ruta() const { return ruta_; }
    std::filesystem::path operator/(const std::filesystem::path &nombre) const { return ruta_ / nombre; }

private:
    std::filesystem::path ruta_;
};

} // namespace telvimar::prueba
