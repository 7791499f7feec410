#include "support/child_pipes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/child_process.h"

namespace testsupport {

bool avisaListo(const std::string& listo) {
    const int out = ::open(listo.c_str(), O_WRONLY);
    const char b = 1;
    const bool went = out >= 0 && ::write(out, &b, 1) == 1;
    if (out >= 0) ::close(out);
    return went;
}

bool esperaSigue(const std::string& sigue) {
    const int in = ::open(sigue.c_str(), O_RDONLY);
    char b = 0;
    const bool got = in >= 0 && ::read(in, &b, 1) == 1;
    if (in >= 0) ::close(in);
    return got;
}

TubosDelHijo::TubosDelHijo(const std::filesystem::path& carpeta)
    : listo_(carpeta / "ready.fifo"), sigue_(carpeta / "go.fifo") {
    std::filesystem::remove(listo_);
    std::filesystem::remove(sigue_);
    ::mkfifo(listo_.c_str(), 0600);
    ::mkfifo(sigue_.c_str(), 0600);
}

TubosDelHijo::~TubosDelHijo() {
    std::error_code ignored;
    std::filesystem::remove(listo_, ignored);
    std::filesystem::remove(sigue_, ignored);
}

bool TubosDelHijo::esperaListo(pid_t* hijo) const {
    const int in = ::open(listo_.c_str(), O_RDWR);
    bool got = false;
    if (!hijo) {
        char b = 0;
        got = in >= 0 && ::read(in, &b, 1) == 1;
    }
    while (hijo && in >= 0 && !got) {
        pollfd p{in, POLLIN, 0};
        if (::poll(&p, 1, 100) == 1) {
            char b = 0;
            got = ::read(in, &b, 1) == 1;
            continue;
        }
        int status = 0;
        if (::waitpid(*hijo, &status, WNOHANG) == *hijo) {
            *hijo = -1;
            break;
        }
    }
    if (in >= 0) ::close(in);
    return got;
}

int TubosDelHijo::dejaSeguir(pid_t& hijo) const {
    const int out = ::open(sigue_.c_str(), O_RDWR);
    const char b = 1;
    EXPECT_EQ(::write(out, &b, 1), 1) << "the byte through " << sigue_;
    const int status = esperaHijo(hijo);
    hijo = -1;
    if (out >= 0) ::close(out);
    return status;
}

}  // namespace testsupport
