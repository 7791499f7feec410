#pragma once
// Test programs that start themselves again as a child process (a save killed
// outright, two dispatchers saving at once): the child runs one test of the
// same program, chosen by its filter, in the parent's data folder, with the
// variables the parent gives. And the embedded database file opened on its
// own: the check that what the children wrote is sound, and the engine's own
// SQL for what the program's dialect cannot say (a trigger a test plants).
#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// Starts this program with --gtest_filter=`filtro` (disabled tests included:
// a child's part is one, so that a plain run leaves it out) and the parent's
// environment, less any variable named in `variables` and the parent's test
// selection, plus `variables` ("NAME=value") and the data folder as its own.
// The child's process id, or -1 when it could not be started. With `salida`
// the child's output (standard and error) goes to that file instead of the
// parent's: a child whose tests fail on purpose then leaves no failure lines in
// the parent's log.
pid_t lanzaHijo(const std::string& filtro, const std::vector<std::string>& variables,
                const std::string& salida = {});

// Waits for the child; its wait status (-1 when it cannot be waited for).
int esperaHijo(pid_t pid);

// PRAGMA integrity_check of an embedded database file opened on its own:
// "ok", the engine's first complaint, or "<no abre>".
std::string integridad(const std::string& archivo);

// Runs the engine's own SQL on the file; empty when it ran, else the engine's complaint.
std::string ejecutaEnArchivo(const std::string& archivo, const std::string& sql);

}  // namespace testsupport
