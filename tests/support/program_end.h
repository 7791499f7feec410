#pragma once
// The program's end seen from a child run of a test program: the child's part
// (a disabled test, so that a plain run leaves it out) ends the way the case
// wants, and the parent reads how the process ended and what it said.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "platform/ui/form.h"
#include "support/child_process.h"
#include "support/db_fixture.h"

namespace testsupport {

// Registered with atexit after the statics a child's case made: the forms
// still alive then (after the application) are named and the process fails.
inline void ningunaFormaViva() {
    std::string vivas;
    for (const std::string& n : ui::liveForms()) vivas += " " + n;
    if (vivas.empty()) return;
    std::fprintf(stderr, "forms alive after the application:%s\n", vivas.c_str());
    std::fflush(stderr);
    std::_Exit(3);
}

// Runs the child's part `filtro` and checks that it ended with 0, its one
// test passed, and its output holds none of `ausentes` (nor the sanitizers'
// reports, nor a form alive after the application).
inline void esperaFinLimpio(const std::string& filtro, std::initializer_list<const char*> ausentes = {}) {
    TempDataDir carpeta;
    const std::string salida = (carpeta.path() / "salida.txt").string();
    const int estado = esperaHijo(lanzaHijo(filtro, {}, salida));
    std::ifstream in(salida);
    const std::string dicho((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "status " << estado << "\n" << dicho;
    EXPECT_NE(dicho.find("[  PASSED  ] 1 test"), std::string::npos) << dicho;
    for (const char* nunca : {"forms alive after the application", "Sanitizer", "runtime error"})
        EXPECT_EQ(dicho.find(nunca), std::string::npos) << dicho;
    for (const char* nunca : ausentes) EXPECT_EQ(dicho.find(nunca), std::string::npos) << dicho;
}

}  // namespace testsupport
