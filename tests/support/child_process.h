#pragma once
// Test programs that start themselves again as a child process (a save killed
// outright, two dispatchers saving at once): the child runs one test of the
// same program, chosen by its filter, in the parent's data folder, with the
// variables the parent gives; and the check that the database file the
// children wrote is sound.
#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// Starts this program with --gtest_filter=`filtro` and the parent's
// environment, less any variable named in `variables` and the parent's test
// selection, plus `variables` ("NAME=value") and the data folder as its own.
// The child's process id, or -1 when it could not be started.
pid_t lanzaHijo(const std::string& filtro, const std::vector<std::string>& variables);

// Waits for the child; its wait status (-1 when it cannot be waited for).
int esperaHijo(pid_t pid);

// PRAGMA integrity_check of an embedded database file opened on its own:
// "ok", the engine's first complaint, or "<no abre>".
std::string integridad(const std::string& archivo);

}  // namespace testsupport
