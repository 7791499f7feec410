// Test main for tests that need widgets: one headless application for the whole
// run, the program's own (events reach handlers as they do in the program).
// Whatever a test leaves open is closed when it ends (support/qt/cierra_lo_abierto.h).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/application.h"
#include "platform/ui/scripted_answerer.h"
#include "support/qt/cierra_lo_abierto.h"
#include "support/run/corre_pruebas.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ui::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A scripted answer left unused means the question the test expected never came.
    ui::ScriptedAnswerer::Unused = [](const std::string& what) { ADD_FAILURE() << what; };
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::CierraLoAbierto);
    return testsupport::correPruebas();
}
