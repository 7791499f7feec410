/*
 * Both sides of a one-byte handshake over two named pipes. The child blocks opening "ready" until
 * the test has it open, writes one byte, then blocks reading "go". TubosDelHijo makes both pipes
 * before the child starts and removes them at its end. The test calls esperaListo first and
 * dejaSeguir after it has done its part. That is where the child is reaped and its id cleared.
 */
#include "support/child_pipes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "support/child_process.h"

namespace testsupport {

bool avisaListo(const std::string& listo) {
    // Opening for writing only blocks until the test's side has the pipe open for reading.
    const int out = ::open(listo.c_str(), O_WRONLY);
    const char b = 1;
    const bool went = out >= 0 && ::write(out, &b, 1) == 1;
    if (out >= 0) ::close(out);
    return went;
}

bool esperaSigue(const std::string& sigue) {
    // Opening for reading only blocks until the test's side has the pipe open for writing.
    const int in = ::open(sigue.c_str(), O_RDONLY);
    char b = 0;
    const bool got = in >= 0 && ::read(in, &b, 1) == 1;
    if (in >= 0) ::close(in);
    return got;
}

TubosDelHijo::TubosDelHijo(const std::filesystem::path& carpeta)
    : listo_(carpeta / "ready.fifo"), sigue_(carpeta / "go.fifo") {
    // mkfifo will not replace an existing name, so leftovers from an earlier run are removed
    // first.
    std::filesystem::remove(listo_);
    std::filesystem::remove(sigue_);
    ::mkfifo(listo_.c_str(), 0600);
    ::mkfifo(sigue_.c_str(), 0600);
}

TubosDelHijo::~TubosDelHijo() {
    // This uses the error_code overloads so that the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove(listo_, ignored);
    std::filesystem::remove(sigue_, ignored);
}

namespace {

// How a child ended, from its wait status.
std::string finDelHijo(int estado) {
    if (WIFEXITED(estado)) return "it exited with status " + std::to_string(WEXITSTATUS(estado));
    if (WIFSIGNALED(estado)) {
        const char* nombre = ::strsignal(WTERMSIG(estado));
        return "it was killed by signal " + std::to_string(WTERMSIG(estado)) +
               (nombre ? std::string(" (") + nombre + ")" : "");
    }
    return "wait status " + std::to_string(estado);
}

}  // namespace

bool TubosDelHijo::esperaListo(pid_t& hijo, const std::filesystem::path& salida) const {
    if (hijo <= 0) {
        ADD_FAILURE() << "the child that was to say it is ready through " << listo_ << " was never started";
        return false;
    }
    // Opening for both reading and writing never blocks, even when no child ever opens the other
    // end.
    const int in = ::open(listo_.c_str(), O_RDWR);
    if (in < 0) {
        ADD_FAILURE() << "the pipe " << listo_ << " could not be opened: " << std::strerror(errno);
        return false;
    }
    bool got = false;
    int estado = 0;
    while (!got) {
        pollfd p{in, POLLIN, 0};
        // The test waits at most 100 ms for the byte, then checks without blocking whether the
        // child has ended.
        if (::poll(&p, 1, 100) == 1) {
            char b = 0;
            got = ::read(in, &b, 1) == 1;
            continue;
        }
        // The wait ends when the child has been reaped, or when waitpid fails, for example when
        // the id is not a child of this process. `hijo` becomes -1 so that nobody waits for it
        // again.
        if (const pid_t ended = ::waitpid(hijo, &estado, WNOHANG); ended == hijo || ended < 0) {
            const pid_t era = hijo;
            hijo = -1;
            std::string output;
            if (!salida.empty()) {
                std::ifstream f(salida);
                output = "\n" + std::string(std::istreambuf_iterator<char>(f), {});
            }
            ADD_FAILURE() << "the child (pid " << era << ") ended before it said it was ready through " << listo_
                          << ": " << (ended < 0 ? std::string("it could not be waited for") : finDelHijo(estado))
                          << output;
            break;
        }
    }
    ::close(in);
    return got;
}

int TubosDelHijo::dejaSeguir(pid_t& hijo) const {
    // Opening for both reading and writing never blocks. The byte stays in the pipe's buffer until
    // the child reads it. If the open fails, the write fails and the expectation reports it.
    const int out = ::open(sigue_.c_str(), O_RDWR);
    const char b = 1;
    EXPECT_EQ(::write(out, &b, 1), 1) << "the byte through " << sigue_;
    // The write end is closed only after the child has ended, so a child that opens its end late
    // still finds the byte.
    const int status = esperaHijo(hijo);
    hijo = -1;
    if (out >= 0) ::close(out);
    return status;
}

}  // namespace testsupport
