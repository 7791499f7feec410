/*
 * Runs every chosen test, then gathers the tests that were meant to run yet ended skipped, each as
 * "Suite.Test: reason". The list is printed after gtest's own output and appended to the file
 * RIVE_SKIPPED_LOG names, each line prefixed with the program's short name. Where CI is set, any
 * skip turns the exit code to 1.
 */
#include "support/run/corre_pruebas.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

namespace {

// The reason a skipped test gave: its skip's text without gtest's own "Skipped" line.
std::string motivo(const ::testing::TestResult& r) {
    std::string m;
    for (int i = 0; i < r.total_part_count(); ++i) {
        const auto& parte = r.GetTestPartResult(i);
        if (!parte.skipped()) continue;
        std::string texto = parte.message();
        // A message beginning "Skipped\n" loses those 8 characters, so "Skipped\nno server" gives
        // "no server"; a bare "Skipped" gives nothing, and two reasons join as "a; b".
        if (texto.rfind("Skipped\n", 0) == 0) texto.erase(0, 8);
        else if (texto == "Skipped") texto.clear();
        if (!m.empty() && !texto.empty()) m += "; ";
        m += texto;
    }
    return m.empty() ? "no reason given" : m;
}

// Adds the lines to the file, each whole (other programs add theirs at the same time).
void anota(const char* archivo, const std::vector<std::string>& lineas) {
    // With O_APPEND each write lands at the file's current end, and each line goes out in a single
    // write call.
    const int fd = ::open(archivo, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(archivo);
        return;
    }
    for (const auto& l : lineas) {
        const std::string linea = l + "\n";
        if (::write(fd, linea.data(), linea.size()) < 0) std::perror(archivo);
    }
    ::close(fd);
}

}  // namespace

bool enIntegracionContinua() {
    const char* ci = std::getenv("CI");
    return ci && *ci;
}

int correPruebas() {
    int estado = RUN_ALL_TESTS();
    const ::testing::UnitTest& todo = *::testing::UnitTest::GetInstance();
    std::vector<std::string> omitidas;
    for (int i = 0; i < todo.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *todo.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const ::testing::TestInfo& t = *suite.GetTestInfo(j);
            // Tests the filter left out are not listed; only the tests chosen to run that then
            // skipped are.
            if (t.should_run() && t.result()->Skipped())
                omitidas.push_back(std::string(suite.name()) + "." + t.name() + ": " + motivo(*t.result()));
        }
    }
    if (omitidas.empty()) return estado;
    const bool ci = enIntegracionContinua();
    std::printf("\n%zu test%s skipped%s:\n", omitidas.size(), omitidas.size() == 1 ? "" : "s",
                ci ? ", a failure where CI is set" : "");
    for (const auto& o : omitidas) std::printf("%s %s\n", ci ? "[  FAILED  ]" : "[  SKIPPED ]", o.c_str());
    std::fflush(stdout);
    if (const char* archivo = std::getenv("RIVE_SKIPPED_LOG"); archivo && *archivo) {
        std::vector<std::string> lineas;
        for (const auto& o : omitidas) lineas.push_back(std::string(program_invocation_short_name) + ": " + o);
        anota(archivo, lineas);
    }
    // Under CI any skip makes the exit code 1, whatever the run itself returned.
    if (ci) estado = 1;
    return estado;
}

}  // namespace testsupport
