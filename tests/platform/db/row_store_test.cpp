// The compact rows of a result: every value comes back as it went in (type
// and value), across the blocks rows are kept in, and copies share rows only
// until one of them changes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/row_store.h"

namespace {

using vbrt::Variant;

std::vector<Variant> everyKind() {
    return {Variant(),
            Variant::null(),
            Variant(true),
            Variant(false),
            Variant(static_cast<uint8_t>(200)),
            Variant(static_cast<int16_t>(-12345)),
            Variant(static_cast<int32_t>(-2147483647 - 1)),
            Variant(static_cast<int64_t>(9007199254740993LL)),
            Variant(1.25f),
            Variant(-0.1),
            Variant(vbrt::Currency::fromTicks(-123456789)),
            Variant(vbrt::DateTime{45000.75}),
            Variant(std::string()),
            Variant("1234567"),           // the longest text kept in its cell
            Variant("12345678"),          // the shortest kept apart
            Variant(std::string("a\0b", 3)),
            Variant(std::string(300, 'x')),   // a long text in its own block
            Variant(std::string(70000, 'y'))};
}

TEST(RowStore, EveryValueComesBackWithItsTypeAcrossBlocks) {
    const auto kinds = everyKind();
    ado::RowStore rows;
    const size_t n = 9000;  // past the growing blocks into the fixed ones
    for (size_t r = 0; r < n; ++r) {
        std::vector<Variant> row;
        for (size_t c = 0; c < kinds.size(); ++c) row.push_back(kinds[(r + c) % kinds.size()]);
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), n);
    ASSERT_EQ(rows.width(), kinds.size());
    for (size_t r = 0; r < n; ++r)
        for (size_t c = 0; c < kinds.size(); ++c) {
            const Variant v = rows[r][c];
            ASSERT_EQ(v, kinds[(r + c) % kinds.size()]) << "row " << r << " column " << c;
            ASSERT_EQ(v.type(), kinds[(r + c) % kinds.size()].type());
        }
    EXPECT_EQ(rows.row(n - 1).size(), kinds.size());
}

TEST(RowStore, RepeatedAndDistinctTextsOfALongResultReadBackAsWritten) {
    ado::RowStore rows;
    auto cliente = [](size_t r) { return "cliente numero " + std::to_string(r % 37); };
    auto numero = [](size_t r) { return "comprobante " + std::to_string(r); };
    for (size_t r = 0; r < 20000; ++r)
        rows.push_back({Variant(cliente(r)), Variant(numero(r)), Variant(r % 3 ? cliente(r + 1) : numero(r))});
    for (size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r][0], Variant(cliente(r)));
        ASSERT_EQ(rows[r][1], Variant(numero(r)));
        ASSERT_EQ(rows[r][2], Variant(r % 3 ? cliente(r + 1) : numero(r)));
    }
}

TEST(RowStore, CopiesShareUntilOneChanges) {
    ado::RowStore a = std::vector<std::vector<Variant>>{{Variant(1L), Variant("uno largo de verdad")},
                                                        {Variant(2L), Variant("dos")}};
    ado::RowStore b = a;
    a.setRow(0, {Variant(10L), Variant("diez, tambien largo")});
    a.push_back({Variant(3L), Variant("tres largo, en otro bloque")});
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0][0], Variant(1L));
    EXPECT_EQ(b[0][1], Variant("uno largo de verdad"));
    EXPECT_EQ(a[0][1], Variant("diez, tambien largo"));
    // The copy may grow too; neither overwrites the other's texts.
    b.push_back({Variant(4L), Variant("cuatro, largo y del segundo")});
    EXPECT_EQ(a[2][1], Variant("tres largo, en otro bloque"));
    EXPECT_EQ(b[2][1], Variant("cuatro, largo y del segundo"));
    // A copy outlives the rows it came from.
    ado::RowStore c = b;
    b = ado::RowStore();
    EXPECT_EQ(c[1][1], Variant("dos"));
    EXPECT_EQ(c[2][1], Variant("cuatro, largo y del segundo"));
}

TEST(RowStore, RowsOfAnotherWidthAreRefused) {
    ado::RowStore rows;
    rows.push_back({Variant(1L), Variant(2L)});
    EXPECT_THROW(rows.push_back({Variant(1L)}), std::invalid_argument);
    EXPECT_THROW(rows.setRow(0, {Variant(1L), Variant(2L), Variant(3L)}), std::invalid_argument);
    EXPECT_EQ(rows.size(), 1u);
}

}  // namespace
