#pragma once
// A disk with no room left, stood for by a limit on the size of the files this
// process writes: a write past it fails as on a full disk (EFBIG, the signal
// it would raise ignored), as root or not and on any file system. Nothing
// should be printed to a file meanwhile.
#include <sys/resource.h>

#include <csignal>

namespace testsupport {

class LimiteDeArchivos {
public:
    explicit LimiteDeArchivos(rlim_t bytes) {
        senal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &antes_);
        rlimit r = antes_;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~LimiteDeArchivos() {
        setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, senal_);
    }
    LimiteDeArchivos(const LimiteDeArchivos&) = delete;
    LimiteDeArchivos& operator=(const LimiteDeArchivos&) = delete;

private:
    rlimit antes_{};
    void (*senal_)(int) = nullptr;
};

}  // namespace testsupport
