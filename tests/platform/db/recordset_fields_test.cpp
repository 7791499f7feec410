// Fields by name (the names' hashes that speed the search must answer exactly
// as the plain comparison does) and copies of a recordset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/provider.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"

namespace {

// Builds a recordset with no connection from bare column names and the given rows, which are moved
// in; each Column keeps its defaults apart from its name.
ado::RecordsetPtr filas(const std::vector<std::string>& nombres, std::vector<std::vector<vbrt::Variant>> datos) {
    ado::RowSet r;
    for (const auto& n : nombres) {
        ado::Column c;
        c.name = n;
        r.columns.push_back(c);
    }
    r.rows = std::move(datos);
    return ado::Recordset::fromRows(nullptr, std::move(r));
}

// Returns the number of the vbrt::Error that f throws, or 0 when f returns normally; other
// exception types pass through.
int32_t errorDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const vbrt::Error& e) {
        return e.number;
    }
    return 0;
}

TEST(RecordsetFields, LookupsByNameAnswerTheSameBeforeAndAfterTheIndex) {
    // The first and third names differ only in case, and "Año" holds a letter outside ASCII, so
    // the lookups must ignore case for that letter too while "Ano" still misses.
    auto rs = filas({"IdArticulo", "Descripcion", "idarticulo", "Año", "KG"},
                    {{vbrt::Variant("A1"), vbrt::Variant("Cajon"), vbrt::Variant("otro"), vbrt::Variant(2026L),
                      vbrt::Variant(1.5)}});
    struct Caso {
        const char* nombre;
        const char* esperado;  // the field's own name, or nullptr when none matches
    };
    const Caso casos[] = {
        {"IDARTICULO", "IdArticulo"},  // the first of equal names wins
        {"idArticulo", "IdArticulo"}, {"descripcion", "Descripcion"}, {"AÑO", "Año"},  {"año", "Año"},
        {"Kg", "KG"},                  {"KG ", nullptr},              {"Ano", nullptr}, {"", nullptr},
        {"Descripció", nullptr},
    };
    // Each name is looked up twice, so the second pass checks that any index built during the
    // first answers exactly as the first pass did.
    for (int pasada = 0; pasada < 2; ++pasada)
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + " pass " + std::to_string(pasada));
            if (c.esperado) {
                EXPECT_EQ(rs->Fields(c.nombre).Name(), c.esperado);
            } else {
                EXPECT_EQ(errorDe([&] { rs->Fields(c.nombre); }), ado::err::ItemNotFound);
            }
        }
    // "idarticulo" finds the first column, not the third one of the same name, so the value is
    // "A1".
    EXPECT_EQ(vbrt::cstr(rs->Fields("idarticulo").Value()), "A1");
}

TEST(RecordsetFields, ReopenedRowsAreLookedUpByTheirOwnNames) {
    auto rs = filas({"A", "B"}, {{vbrt::Variant(1L), vbrt::Variant(2L)}});
    for (int i = 0; i < 6; ++i) EXPECT_EQ(vbrt::cstr(rs->Fields("b").Value()), "2");
    rs->Close();
    EXPECT_EQ(errorDe([&] { rs->Fields("b"); }), ado::err::ObjectClosed);
}

TEST(RecordsetFields, CloneCopiesTheRowsFromTheFirstAndStandsAlone) {
    auto rs = filas({"N"}, {{vbrt::Variant(1L)}, {vbrt::Variant(2L)}});
    rs->MoveNext();
    // The source stands on row two, yet the copy starts at row one and reads "1".
    auto copia = rs->Clone();
    EXPECT_EQ(vbrt::cstr(copia->Fields("N").Value()), "1");
    copia->MoveNext();
    EXPECT_EQ(vbrt::cstr(copia->Fields("N").Value()), "2");
    copia->Close();
    EXPECT_EQ(vbrt::cstr(rs->Fields("N").Value()), "2");  // the original keeps its rows and place
    rs->Close();
    // Cloning a closed recordset fails with ObjectClosed.
    EXPECT_EQ(errorDe([&] { rs->Clone(); }), ado::err::ObjectClosed);
}

}  // namespace
