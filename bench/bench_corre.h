#pragma once
// The end of every benchmark program: runs the benchmarks the command line
// selects and gives the program's exit code. A benchmark that failed its own
// check (SkipWithError) or a check of the program itself (`falla`: an
// unexpected prompt, a wrong row count) makes the exit code 1, so the brief
// runs with the tests fail with it. A ratio that misses its aim is no failure:
// figures vary by machine.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/runtime/process.h"

namespace benchsupport {

// The program's own process set-up, made before a benchmark's main as the
// program makes it first thing in its main.
inline const bool kProcesoPreparado = (vbrt::keepFreedMemory(), true);

inline bool& huboFallo() {
    static bool fallo = false;
    return fallo;
}

// A check outside the benchmarks failed: told on the error output.
inline void falla(const std::string& porque) {
    std::fprintf(stderr, "check failed: %s\n", porque.c_str());
    huboFallo() = true;
}

// The console report, noting every run that ended with an error.
class ReporteVigilado : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: a file or a pipe gets plain lines, so that
    // each RATIO line starts its line.
    ReporteVigilado() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& corridas) override {
        for (const Run& r : corridas)
            if (r.error_occurred) huboFallo() = true;
        ConsoleReporter::ReportRuns(corridas);
    }
};

// Initialise the library with the command line; false for an argument it
// does not know (already told). A program whose set-up takes long asks this
// first, then runs with correInicializado().
inline bool inicializa(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        huboFallo() = true;
        return false;
    }
    return true;
}

// Runs the benchmarks selected and shuts the library down.
inline void correInicializado() {
    ReporteVigilado reporte;
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
}

// Initialise, run and shut down the library; false for an argument it does
// not know (already told).
inline bool corre(int argc, char** argv) {
    if (!inicializa(argc, argv)) return false;
    correInicializado();
    return true;
}

// The exit code: 1 when any check failed.
inline int salida() { return huboFallo() ? 1 : 0; }

}  // namespace benchsupport
