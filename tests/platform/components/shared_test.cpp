// The shared objects: one each, made on first use, made afresh after release.
#include <gtest/gtest.h>

#include "platform/components/zentrax2.h"

namespace {

TEST(SharedObjects, OneEachUntilReleased) {
    using namespace Zentrax2;
    EXPECT_EQ(&gUtil(), &gUtil());
    EXPECT_EQ(&gIni(), &gIni());
    EXPECT_EQ(&gSistema(), &gSistema());
    gCartel().Muestra("Espere...");
    EXPECT_TRUE(gCartel().Visible());
    LiberaCompartidos();
    EXPECT_FALSE(gCartel().Visible());  // a fresh notice shows nothing
    EXPECT_EQ(gUtil().FormateaCodigo("1", 4), "   1");
    gCartel().Muestra("left shown at the program's end");
}

}  // namespace
