/*
 * Checks that appVersion reports major version 1 and minor version 0.
 */
#include <gtest/gtest.h>

#include "platform/runtime/version.h"

TEST(Version, IsOneZeroZero) {
    auto v = vbrt::appVersion();
    EXPECT_EQ(v.major, 1);
    EXPECT_EQ(v.minor, 0);
}
