/*
 * Implements the system clock: a wrapping millisecond tick taken from the monotonic clock, the
 * local and wall time, and the boot identifier the kernel publishes.
 */
#include "platform/reloj.h"

#include <ctime>
#include <fstream>

namespace telvimar {

std::uint32_t RelojSistema::Tick() const
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const auto ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    // Truncating to 32 bits keeps only the low bits, so the tick wraps about every 49.7 days;
    // MsEntre still gives correct differences across the wrap.
    return static_cast<std::uint32_t>(ms);
}

FechaHora RelojSistema::Ahora() const
{
    // The local time as the system sees it now, time-zone changes included.
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    using namespace std::chrono;
    const local_days dia = local_days{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
    return dia + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

InstanteMs RelojSistema::AhoraMs() const
{
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::string RelojSistema::Arranque() const
{
    std::ifstream archivo("/proc/sys/kernel/random/boot_id");
    std::string id;
    // Empty when the file is missing or cannot be read.
    std::getline(archivo, id);
    return id;
}

} // namespace telvimar
