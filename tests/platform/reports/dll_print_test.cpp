/*
 * gReportes() gives one shared object keeping its system folder until LiberaGReportes(), after
 * which the folder reads empty.
 */
#include <gtest/gtest.h>

#include "platform/reports/DLL_Print.h"

TEST(ReportComponent, SharedObjectKeepsTheSystemFolderUntilReleased) {
    gReportes().setPPathSistema("/opt/rive/");
    EXPECT_EQ(&gReportes(), &gReportes());
    EXPECT_EQ(gReportes().pPathSistema(), "/opt/rive/");
    LiberaGReportes();
    EXPECT_EQ(gReportes().pPathSistema(), "");
    LiberaGReportes();
}
