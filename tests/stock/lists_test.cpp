// The list texts of lots, serials and positions, each operation as a table of
// the edge cases of its rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/scripted_answerer.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

// Checks the list helpers of ClsCmnCptes against tables of inputs and expected results: splitting
// a bar-separated list, counting, extracting and searching items, joining them, counting series
// and lots, splitting position*quantity lists and appending the pair mark. Each table row is one
// edge case, traced by the failure message that carries the input list. The tables show that the
// different helpers do not read the same text the same way. For example, "L1" splits into one
// item, while "P1*5" splits into no positions. The last test feeds scripted answers to the message
// a position without a quantity raises.
const std::string Y = "\xC3\xBF";  // U+00FF, the pair mark

// Uses a fresh ClsCmnCptes and a fresh vector on each call, so every table row is split from an
// empty result.
std::vector<std::string> items(const std::string& lista) {
    std::vector<std::string> a;
    ClsCmnCptes().DescomponeSerieLote(lista, a);
    return a;
}

using V = std::vector<std::string>;

// The expected vectors always end with one empty element. Before that come the trimmed texts found
// between bars. "|A|B" yields only A, because B has no closing bar. "|A||B|" keeps the empty
// middle item. Blanks around the whole list and around each item are dropped, and a lot/serial
// pair stays whole as one item.
TEST(Listas, DescomponeSerieLote) {
    struct {
        std::string lista;
        V esperado;
    } casos[] = {
        {"", {""}},
        {"|", {""}},
        {"L1", {"L1", ""}},
        {"|A|B", {"A", ""}},
        {"A|B|", {"A", "B", ""}},
        {"  |A|B|  ", {"A", "B", ""}},
        {"||", {"", ""}},
        {"| A |B|", {"A", "B", ""}},
        {"|A||B|", {"A", "", "B", ""}},
        {"|L9" + Y + "S1|L9" + Y + "S2|", {"L9" + Y + "S1", "L9" + Y + "S2", ""}},
    };
    for (const auto& c : casos) EXPECT_EQ(items(c.lista), c.esperado) << c.lista;
}

// Items are numbered from 1. Cantidad_Series_Lotes agrees with the split above, for example 1 for
// "|A|B" and 2 for "A|B|". ExtraeSerieLote, unlike the split, keeps the item's blanks (" A ").
// Busca_Lotes_Series ignores case ("b" finds B at 2). StrSerieLote prefixes each item with a blank
// and drops case-insensitive repeats: "|a|A|b|" gives " a b".
TEST(Listas, CantidadExtraeBuscaYStr) {
    ClsCmnCptes cls;
    struct {
        std::string lista;
        int32_t cantidad;
        std::string item1, item2;
        std::string buscado;
        int32_t posicion;
        std::string str;
    } casos[] = {
        {"", 0, "", "", "", 0, ""},
        {"|", 0, "", "", "", 0, ""},
        {"L1", 1, "L1", "", "L1", 0, ""},
        {"|A|B", 1, "A", "", "B", 2, " A"},
        {"A|B|", 2, "A", "B", "b", 2, " A B"},
        {"||", 1, "", "", "", 1, ""},
        {"| A |B|", 2, " A ", "B", "A", 1, " A B"},
        {"|a|A|b|", 3, "a", "A", "B", 3, " a b"},
        {"|a|A|b|", 3, "a", "A", "c", 4, " a b"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(cls.Cantidad_Series_Lotes(c.lista), c.cantidad) << c.lista;
        EXPECT_EQ(cls.ExtraeSerieLote(c.lista, 1), c.item1) << c.lista;
        EXPECT_EQ(cls.ExtraeSerieLote(c.lista, 2), c.item2) << c.lista;
        // Index 0 is outside the 1-based numbering and gives an empty text for every list.
        EXPECT_EQ(cls.ExtraeSerieLote(c.lista, 0), "") << c.lista;
        EXPECT_EQ(cls.Busca_Lotes_Series(c.lista, c.buscado), c.posicion) << c.lista << " " << c.buscado;
        EXPECT_EQ(cls.StrSerieLote(c.lista), c.str) << c.lista;
    }
}

// The third argument, true, counts every item, while the default counts distinct ones. Case is
// ignored, so s1 and S1 count once. A series list that is not empty decides the count even when
// lots are given: "|5|5|" with two lots gives 1 and 2. A blank series text gives 0 in both modes.
TEST(Listas, CuentaSeriesLotes) {
    ClsCmnCptes cls;
    struct {
        std::string series, lotes;
        int32_t consolidado, sinConsolidar;
    } casos[] = {
        {"|S1|S2|S1|", "", 2, 3},
        {"", "|L1|L1|L2|", 2, 3},
        {"|5|5|", "|L1|L2|", 1, 2},
        {" ", "|L1|L2|", 0, 0},
        {"||", "", 0, 1},
        {"", "", 0, 0},
        {"|s1|S1|", "", 1, 2},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(cls.Cuenta_Series_Lotes(c.series, c.lotes), c.consolidado) << c.series << " / " << c.lotes;
        EXPECT_EQ(cls.Cuenta_Series_Lotes(c.series, c.lotes, true), c.sinConsolidar) << c.series << " / " << c.lotes;
    }
}

TEST(Listas, Posiciones) {
    ClsCmnCptes cls;
    V pos, cant, lotes;
    // Each item is split at its first star into position and quantity, so "*3" gives an empty
    // position with quantity 3. The lot list is split as in DescomponeSerieLote, and each of the
    // three vectors ends with an empty element.
    cls.DescomponePosicionCantidadLote("|P1*5|*3|", "|L1|", pos, cant, lotes);
    EXPECT_EQ(pos, (V{"P1", "", ""}));
    EXPECT_EQ(cant, (V{"5", "3", ""}));
    EXPECT_EQ(lotes, (V{"L1", ""}));

    // Without a leading bar the position list yields no items, so all three vectors hold only the
    // empty element.
    cls.DescomponePosicionCantidadLote("P1*5", "", pos, cant, lotes);
    EXPECT_EQ(pos, (V{""}));
    EXPECT_EQ(cant, (V{""}));
    EXPECT_EQ(lotes, (V{""}));

    // Only the first star separates, so the remainder "2*5" stays whole as the quantity.
    cls.DescomponePosicionCantidadLote("|P1*2*5|", "", pos, cant, lotes);
    EXPECT_EQ(cant, (V{"2*5", ""}));
}

// P1 has no star, so the splitting reports it once through a message and then follows the scripted
// answer.
TEST(Listas, PosicionSinCantidadSeInforma) {
    ui::ScriptedAnswerer op;
    op.answer(ui::vbIgnore);
    ClsCmnCptes cls;
    V pos, cant, lotes;
    cls.DescomponePosicionCantidadLote("|P1|P2*4|", "|L1|", pos, cant, lotes);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_NE(op.shown[0].title.find("Cuenta_Series_Y_Lotes"), std::string::npos) << op.shown[0].title;
    // After Ignore, the position and quantity vectors stay aligned: P2 and its 4 sit at index 1,
    // and the lots are still split.
    EXPECT_EQ(pos.size(), cant.size());
    EXPECT_EQ(pos[1], "P2");
    EXPECT_EQ(cant[1], "4");
    EXPECT_EQ(lotes, (V{"L1", ""}));

    // With Abort the call returns before the lot list is split, which leaves lotes holding only
    // its empty element. op.done() confirms that both queued answers were consumed.
    op.answer(ui::vbAbort);
    cls.DescomponePosicionCantidadLote("|P1|P2*4|", "|L1|", pos, cant, lotes);
    EXPECT_EQ(lotes, (V{""}));  // left before the lots
    EXPECT_TRUE(op.done());
}

// The pair mark is added before each closing bar. The result always starts with a bar, and an
// empty input gives just "|".
TEST(Listas, InsertaCHR255) {
    ClsCmnCptes cls;
    EXPECT_EQ(cls.InsertaCHR255("|L1|L2|"), "|L1" + Y + "|L2" + Y + "|");
    // Without a leading bar the first character is dropped and a bar takes its place: "L1|L2|"
    // turns into "|1" and so on.
    EXPECT_EQ(cls.InsertaCHR255("L1|L2|"), "|1" + Y + "|L2" + Y + "|");
    EXPECT_EQ(cls.InsertaCHR255(""), "|");
    // The first character is dropped whole, even when it is not one byte.
    EXPECT_EQ(cls.InsertaCHR255(Y + "A|"), "|A" + Y + "|");
}

}  // namespace
