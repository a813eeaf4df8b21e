#pragma once

#include <csignal>
#include <sys/resource.h>

namespace telvimar::prueba {

// While it lives, no file of the process may grow past `bytes`: a write beyond fails (EFBIG),
// as on a full disk, instead of raising SIGXFSZ.
class LimiteTamanoArchivo {
public:
    explicit LimiteTamanoArchivo(rlim_t bytes) : senal_(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &antes_);
        rlimit limite = antes_;
        limite.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteTamanoArchivo()
    {
        ::setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, senal_);
    }
    LimiteTamanoArchivo(const LimiteTamanoArchivo &) = delete;
    LimiteTamanoArchivo &operator=(const LimiteTamanoArchivo &) = delete;

private:
    rlimit antes_ {};
    void (*senal_)(int);
};

} // namespace telvimar::prueba
