#include <gtest/gtest.h>

#include "platform/runtime/errors.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/variant.h"

using namespace vbrt;

namespace {
template <class F>
int errorOf(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.number;
    }
    return 0;
}
}  // namespace

TEST(Variant, HoldsEachTypeAndConvertsBack) {
    ScopedLocale comma(Locale::comma());
    EXPECT_EQ(Variant().type(), Variant::Type::Empty);
    EXPECT_TRUE(Variant::null().isNull());
    EXPECT_EQ(Variant(true).type(), Variant::Type::Boolean);
    EXPECT_EQ(Variant(int16_t{3}).type(), Variant::Type::Integer);
    EXPECT_EQ(Variant(3).type(), Variant::Type::Long);
    EXPECT_EQ(Variant(2.5).type(), Variant::Type::Double);
    EXPECT_EQ(Variant(Currency::fromTicks(15000)).type(), Variant::Type::Currency);
    EXPECT_EQ(Variant(makeDate(2013, 3, 15)).type(), Variant::Type::Date);
    EXPECT_EQ(Variant("x").type(), Variant::Type::String);
    EXPECT_EQ(cstr(Variant(2.5)), "2,5");
    EXPECT_EQ(cdbl(Variant("2,5")), 2.5);
    EXPECT_EQ(clng(Variant(2.5)), 2);
    EXPECT_EQ(errorOf([] { cstr(Variant::null()); }), err::InvalidUseOfNull);
    EXPECT_EQ(errorOf([] { cdbl(Variant("abc")); }), err::TypeMismatch);
    EXPECT_EQ(cstr(Variant(makeDate(2013, 3, 15))), "15/03/2013");
}
