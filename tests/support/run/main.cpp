// Test main for the programs that need no widgets.
#include <gtest/gtest.h>

#include "support/run/corre_pruebas.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return testsupport::correPruebas();
}
