#pragma once
// The two named pipes a test and the child process it started (lanzaHijo)
// order each other by: the child says through "listo" that it is where the
// test wants it (holding a file, a lock, a commit half made) and waits there
// for a byte through "sigue"; the test waits for the first, does its part,
// and sends the second. The child's side is two calls; the test's side is the
// pipes themselves, made before the child is started and removed on every
// road out of the test.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace testsupport {

// ---- The child's side ------------------------------------------------------

// One byte through `listo`: the child is ready. Opened for writing only, so the
// open waits for the test's end. Whether the byte went.
bool avisaListo(const std::string& listo);

// Waits for the test's byte through `sigue`; whether it came.
bool esperaSigue(const std::string& sigue);

// ---- The test's side -------------------------------------------------------

// The two pipes, "ready.fifo" and "go.fifo" in `carpeta` (anything left under
// those names removed first), removed when this ends. As a member of the class
// that starts the child and ends it in its destructor, the child is ended
// before its pipes go.
class TubosDelHijo {
public:
    explicit TubosDelHijo(const std::filesystem::path& carpeta);
    ~TubosDelHijo();
    TubosDelHijo(const TubosDelHijo&) = delete;
    TubosDelHijo& operator=(const TubosDelHijo&) = delete;

    const std::filesystem::path& listo() const { return listo_; }
    const std::filesystem::path& sigue() const { return sigue_; }

    // Waits for the byte of the child `hijo` through listo(); whether it came.
    // The pipe is opened for reading and writing, so that a child that died
    // never blocks the open, and the child is waited for by its id meanwhile:
    // a child that ends without a word (or one never started, -1) ends the
    // wait at once as a failure of the test that names the child and how it
    // ended, with its output when it went to the file `salida` (lanzaHijo);
    // `hijo` is then -1 (it was waited for).
    bool esperaListo(pid_t& hijo, const std::filesystem::path& salida = {}) const;

    // Sends the byte through sigue() (a failed write is a failure of the test)
    // and waits for the child's end: its wait status, `hijo` then -1. The
    // test's end is opened for reading and writing and kept open until the
    // child ended: the open never waits for a child that died, and a child
    // that opens its end late still finds the byte.
    int dejaSeguir(pid_t& hijo) const;

private:
    std::filesystem::path listo_, sigue_;
};

}  // namespace testsupport
