/*
 * Tests VbArray, whose bounds are set by redim, kept across redimPreserve and removed by erase;
 * indexing or asking bounds while undimensioned or out of range raises error 9, which errorOf
 * reports.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/arrays.h"
#include "helpers.h"

using vbrt::VbArray;

TEST(VbArray, NeverDimensionedOrErasedHasNoBounds) {
    VbArray<std::string> a;
    EXPECT_FALSE(a.isDimensioned());
    EXPECT_EQ(errorOf([&] { a.ubound(); }), 9);
    EXPECT_EQ(errorOf([&] { a.lbound(); }), 9);
    EXPECT_EQ(errorOf([&] { a[0]; }), 9);
    // Bounds 0 to 0 give one element, so the array now has bounds.
    a.redim(0, 0);
    EXPECT_EQ(a.ubound(), 0);
    // Erasing makes it undimensioned again, with a count of zero.
    a.erase();
    EXPECT_EQ(errorOf([&] { a.ubound(); }), 9);
    EXPECT_EQ(a.count(), 0u);
}

TEST(VbArray, BoundsAndIndexes) {
    VbArray<int> a(1, 5);
    EXPECT_EQ(a.lbound(), 1);
    EXPECT_EQ(a.ubound(), 5);
    a[1] = 10;
    a[5] = 50;
    EXPECT_EQ(errorOf([&] { a[0]; }), 9);
    EXPECT_EQ(errorOf([&] { a[6]; }), 9);
    // redimPreserve keeps the lower bound 1, moves only the upper bound and keeps the old values;
    // new slots hold the default value.
    a.redimPreserve(6);
    EXPECT_EQ(a[1], 10);
    EXPECT_EQ(a[5], 50);
    EXPECT_EQ(a[6], 0);
    // Shrinking to 2 drops elements 3 to 5.
    a.redimPreserve(2);
    EXPECT_EQ(a.ubound(), 2);
    EXPECT_EQ(errorOf([&] { a[5]; }), 9);
    a.redim(0, 1);
    EXPECT_EQ(a[0], 0);  // redim clears
    EXPECT_EQ(errorOf([&] { a.redim(3, 1); }), 9);
}

TEST(VbArray, GrowingOneElementAtATime) {
    VbArray<std::string> a;
    a.redimPreserve(0);  // one empty element, as a list of statements starts
    EXPECT_EQ(a.ubound(), 0);
    a.append("x");
    EXPECT_EQ(a.ubound(), 1);
    EXPECT_EQ(a[1], "x");
    VbArray<std::string> empty;
    // Bounds 0 to -1 give a dimensioned array with no elements.
    empty.redim(0, -1);
    EXPECT_TRUE(empty.isDimensioned());
    EXPECT_EQ(empty.ubound(), -1);
    // Values listed after lower bound 1 fill indexes 1 to 3.
    VbArray<int> listed(1, {7, 8, 9});
    EXPECT_EQ(listed.ubound(), 3);
    EXPECT_EQ(listed[3], 9);
}
