// Line totals of the three grids and the letter conversions, each rule as a
// table of its cases; cells are texts in the operator's format (decimal comma).
#include "totales_fixture.h"

namespace {

using totaltest::Base;
using totaltest::C;
using totaltest::clave;
using totaltest::Grillas;

// Task 1 is taxed and task 2 exempt; their ids are stored space-padded to four characters while
// the tests pass "1" and "2".
std::string tareas() {
    return totaltest::ajustesBase() +
           "INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, Exento) VALUES ('   1', 'Mano de obra', 0)\n"
           "INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, Exento) VALUES ('   2', 'Capacitación', 1)\n";
}

TEST(TotalizaLineaTareas, PriceAndDuration) {
    Base b(tareas());
    struct Caso {
        const char* letra;
        const char* tarea;
        const char* duracion;
        bool totalFinal;
        const char* col3, *col4, *col5;
    } casos[] = {
        {"A", "1", "1:30", false, "100,00", "150,00", "0"},
        {"A", "1", "2", false, "100,00", "200,00", "0"},
        {"A", "1", "0:45", false, "100,00", "75,00", "0"},
        {"A", "1", "1.5", false, "100,00", "150,00", "0"},
        {"A", "1", "", false, "100,00", "0,00", "0"},
        {"B", "1", "1:30", false, "121,00", "181,50", "0"},
        {" b ", "1", "1:00", false, "121,00", "121,00", "0"},
        {"B", "2", "1:00", false, "100,00", "100,00", "1"},
        // The final total follows column 3 as it stands; nothing else is touched.
        {"B", "1", "1:30", true, "200,00", "300,00", "x"},
    };
    // Column 6 is the hourly price 100, column 2 the duration: 1:30 and 1.5 both count 1.5 hours,
    // giving 150; 0:45 gives 75; an empty duration gives 0. Letter B raises the price to 121 (1:30
    // gives 181,50), " b " is read as B, and exempt task 2 keeps 100 and gets "1" in column 5.
    // With totalFinal, column 3's 200 is kept and 200 × 1.5 = 300.
    for (const auto& c : casos) {
        Grillas g;
        const int32_t f = g.tarea({{0, c.tarea}, {2, c.duracion}, {3, "200,00"}, {5, "x"}, {6, "100"}, {23, "0"}});
        clsTotales t;
        t.TotalizaLineaTareas(g.MSFlexGrid1, f, c.letra, c.tarea, c.totalFinal);
        EXPECT_EQ(g.MSFlexGrid1.TextMatrix(f, 3), c.col3) << c.letra << " " << c.duracion;
        EXPECT_EQ(g.MSFlexGrid1.TextMatrix(f, 4), c.col4) << c.letra << " " << c.duracion;
        EXPECT_EQ(g.MSFlexGrid1.TextMatrix(f, 5), c.col5) << c.letra << " " << c.duracion;
        // None of these cases may raise a message box.
        EXPECT_TRUE(b.op.shown.empty());
    }
}

TEST(TotalizaLineaTareas, UnknownTaskIsReportedAndIgnored) {
    Base b(tareas());
    Grillas g;
    const int32_t f = g.tarea({{0, "9"}, {2, "1:00"}, {3, "50"}, {6, "100"}});
    // The message the unknown task raises is answered Ignore, so the method carries on to the line
    // total.
    b.op.answer(ui::vbIgnore);
    clsTotales t;
    // The id holds a quote and a statement; the row count check below shows the lookup left the
    // table as it was.
    t.TotalizaLineaTareas(g.MSFlexGrid1, f, "A", "9'; DROP TABLE V_TA_TAREAS --");
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_NE(b.op.shown[0].title.find("TotalizaLineaTareas"), std::string::npos) << b.op.shown[0].title;
    // Column 4 is column 3's 50 times one hour.
    EXPECT_EQ(g.MSFlexGrid1.TextMatrix(f, 4), "50,00");  // the next step still ran
    EXPECT_EQ(b.db.rows("SELECT COUNT(*) FROM V_TA_TAREAS")[0][0], "2");
}

// The first seven fields feed the line (name, letter, columns 17, 11, 26, 27, 40, 93); the last
// five are the expected columns 14, 15, 18, 27 and 29.
struct CasoArticulo {
    const char* nombre;
    const char* letra;
    const char* precio;  // column 17
    const char* dto;     // column 11
    const char* col26;
    const char* col27;
    const char* col40;
    const char* col93;
    const char* col14, *col15, *col18, *col27Esperado, *col29;
};

TEST(TotalizaLineaArticulos, LetterRules) {
    Base b;
    CasoArticulo casos[] = {
        {"A with discount", "A", "100", "10", "", "", "", "", "100,00", "180", "180,00", "108,9", "20"},
        {"B with discount", "B", "100", "10", "", "", "", "", "121,00", "217,8", "217,80", "", "24,2"},
        {"B without discount", "B", "100", "", "", "", "", "", "121,00", "242", "242,00", "", "0"},
        {"B with a VAT-inclusive list", "B", "100", "", "-1", "130", "", "", "130,00", "260", "260,00", "130", "0"},
        {"A with taxes", "A", "100", "", "", "", "5", "1", "100,00", "200", "212,00", "121", "0"},
    };
    for (const auto& c : casos) {
        Grillas g;
        const int32_t f = g.articulo({{0, "A1"}, {7, "2"}, {11, c.dto}, {17, c.precio}, {26, c.col26},
                                      {27, c.col27}, {33, "21"}, {40, c.col40}, {93, c.col93}});
        clsTotales t;
        std::string letra = c.letra;
        t.TotalizaLineaArticulos(g.MSFlexGrid2, f, letra, "A1");
        const auto& m = g.MSFlexGrid2;
        EXPECT_EQ(m.TextMatrix(f, 14), c.col14) << c.nombre;
        EXPECT_EQ(m.TextMatrix(f, 15), c.col15) << c.nombre;
        EXPECT_EQ(m.TextMatrix(f, 18), c.col18) << c.nombre;
        EXPECT_EQ(m.TextMatrix(f, 27), c.col27Esperado) << c.nombre;
        EXPECT_EQ(m.TextMatrix(f, 29), c.col29) << c.nombre;
        // Without the final-prices setting the caller's letter is left alone.
        EXPECT_EQ(letra, c.letra) << c.nombre;
    }
}

TEST(TotalizaLineaArticulos, FinalPricesAddTheTaxesOnce) {
    Base b(totaltest::ajustesBase() + clave("PreciosFinales", "SI"));
    Grillas g;
    // Under final prices the unit becomes 100 × 1.21 + 5 (column 40) + 1 (column 93) = 127.
    const int32_t f = g.articulo({{0, "A1"}, {7, "1"}, {17, "100"}, {33, "21"}, {40, "5"}, {93, "1"}});
    clsTotales t;
    std::string letra = "A";
    t.TotalizaLineaArticulos(g.MSFlexGrid2, f, letra, "A1");
    EXPECT_EQ(letra, "B");  // the caller's letter changes too
    EXPECT_EQ(g.MSFlexGrid2.TextMatrix(f, 14), "127,00");
    // A second pass over the same row must give 127 again, not add the taxes on top.
    t.TotalizaLineaArticulos(g.MSFlexGrid2, f, letra, "A1");
    EXPECT_EQ(g.MSFlexGrid2.TextMatrix(f, 14), "127,00");
    // The final-total mode rebuilds the price from the net price: no growth either.
    t.TotalizaLineaArticulos(g.MSFlexGrid2, f, letra, "A1", true);
    t.TotalizaLineaArticulos(g.MSFlexGrid2, f, letra, "A1", true);
    EXPECT_EQ(g.MSFlexGrid2.TextMatrix(f, 14), "127,00");
    EXPECT_EQ(g.MSFlexGrid2.TextMatrix(f, 18), "127,00");
}

TEST(TotalizaLineaArticulos, FinalTotalKeepsThePriceAndUsesTheCells) {
    Base b;
    Grillas g;
    const int32_t f = g.articulo({{0, "A1"}, {7, "2"}, {11, "10"}, {14, "150,00"}, {17, "100"}, {33, "21"}});
    clsTotales t;
    std::string letra = "A";
    t.TotalizaLineaArticulos(g.MSFlexGrid2, f, letra, "A1", true);
    EXPECT_EQ(g.MSFlexGrid2.TextMatrix(f, 14), "150,00");
    EXPECT_EQ(g.MSFlexGrid2.TextMatrix(f, 15), "280");  // 150 x 2 less 10 % of 100 x 2
    EXPECT_EQ(g.MSFlexGrid2.TextMatrix(f, 29), "20");
}

TEST(TotalizaLineaArticulos, RoundingAndTimberTrade) {
    struct Caso {
        const char* nombre;
        bool redondear, maderera;
        const char* col14, *col17, *col18;
    } casos[] = {
        {"rounded", true, false, "100,12", "100,12", "200,24"},
        {"not rounded", false, false, "100,1235", "100,123456", "200,247"},
        {"timber trade", true, true, "100,1235", "100,123456", "200,25"},
    };
    for (const auto& c : casos) {
        Base b;
        ModGlobal::gMaderera = c.maderera;
        Grillas g;
        // Quantity 2 at 100,123456: rounding gives 100,12 and 2 × 100,12 = 200,24; without it
        // column 14 keeps four decimals and column 18 is 2 × 100,1235 = 200,247; timber trade
        // keeps four decimals in column 14 but rounds column 18 to 200,25.
        const int32_t f = g.articulo({{0, "A1"}, {7, "2"}, {17, "100,123456"}, {33, "21"}});
        clsTotales t;
        std::string letra = "A";
        t.TotalizaLineaArticulos(g.MSFlexGrid2, f, letra, "A1", false, false, false, c.redondear);
        EXPECT_EQ(g.MSFlexGrid2.TextMatrix(f, 14), c.col14) << c.nombre;
        EXPECT_EQ(g.MSFlexGrid2.TextMatrix(f, 17), c.col17) << c.nombre;
        EXPECT_EQ(g.MSFlexGrid2.TextMatrix(f, 18), c.col18) << c.nombre;
        // The trade flag is global; clearing it keeps the next case and the other tests off it.
        ModGlobal::gMaderera = false;
    }
}

TEST(TotalizaLineaOtrosConceptos, VatForEveryLetter) {
    Base b;
    struct Caso {
        const char* letra;
        const char* col6;
        bool exento, totalFinal;
        const char* col1, *col2;
    } casos[] = {
        {"A", "", false, false, "100,00", "121,00"}, {"B", "10,5", false, false, "100,00", "121,00"},
        {"A", "-1", false, false, "100,00", "100,00"}, {"A", "", true, false, "100,00", "100,00"},
        {"A", "", false, true, "100", "x"},
    };
    for (const auto& c : casos) {
        Grillas g;
        // Column 1 holds 100. Letter A adds 21 % (121,00), and so does B with 10,5 in column 6;
        // column 6 -1 and the exempt flag leave 100,00; the final-total mode leaves column 1
        // unformatted and column 2 untouched.
        const int32_t f = g.otro({{0, "Flete"}, {1, "100"}, {2, "x"}, {6, c.col6}});
        clsTotales t;
        t.TotalizaLineaOtrosConceptos(g.MSFlexGrid3, f, c.letra, c.totalFinal, false, c.exento);
        EXPECT_EQ(g.MSFlexGrid3.TextMatrix(f, 1), c.col1) << c.letra << c.col6;
        EXPECT_EQ(g.MSFlexGrid3.TextMatrix(f, 2), c.col2) << c.letra << c.col6;
    }
}

TEST(ImporteSegunLetra, NetAndGross) {
    Base b;
    clsTotales t;
    struct Caso {
        const char* letra;
        bool exento, cliente;
        double sin, con;
    } casos[] = {
        {"B", false, false, 100, 121 * 121 / 100.0}, {"A", false, false, 121, 121}, {"b", false, false, 100, 146.41},
        {"B", false, true, 121, 121}, {"B", true, false, 121, 121}, {" B", false, false, 121, 121},
    };
    // Letter B takes 21 % out of 121 (100) or puts it in (146,41); lowercase b counts as B, while
    // " B" with a leading space, A, exempt and customer cases give 121 back in both directions.
    for (const auto& c : casos) {
        std::string letra = c.letra;
        EXPECT_EQ(t.ImporteSinIvaSegunLetra(C(121), letra, c.exento, c.cliente), C(c.sin)) << c.letra;
        EXPECT_EQ(t.ImporteConIvaSegunLetra(C(121), c.letra, c.exento, c.cliente), C(c.con)) << c.letra;
    }
    EXPECT_EQ(t.ImporteConIvaSegunLetra(C(100), "B"), C(121));
    // The letter parameter is a non-const reference, hence the named temporary; with rate 10.5
    // given, 110.5 / 1.105 = 100.
    EXPECT_EQ(t.ImporteSinIvaSegunLetra(C(110.5), *std::make_unique<std::string>("B"), false, false, 10.5), C(100));
}

TEST(ImporteSegunLetra, FinalPricesCountAsLetterB) {
    Base b(totaltest::ajustesBase() + clave("PreciosFinales", "SI"));
    clsTotales t;
    std::string letra = "A";
    // Final prices rewrite the caller's letter A to B, so 121 loses its 21 % to 100.
    EXPECT_EQ(t.ImporteSinIvaSegunLetra(C(121), letra, false, true), C(100));
    EXPECT_EQ(letra, "B");
    EXPECT_EQ(t.ImporteConIvaSegunLetra(C(100), "A"), C(100));  // no part here
}

}  // namespace

namespace {

// Cells are read with either separator and written with the operator's own.
TEST(SeparadorDecimal, FollowsTheLocale) {
    struct Caso {
        vbrt::Locale locale;
        const char* col4, *col15;
    } casos[] = {{vbrt::Locale::comma(), "150,00", "180,5"}, {vbrt::Locale::point(), "150.00", "180.5"}};
    for (const auto& c : casos) {
        totaltest::Base b(tareas());
        vbrt::ScopedLocale locale(c.locale);
        totaltest::Grillas g;
        // Column 6 is written with a comma and column 17 with a point under both locales; the
        // outputs follow the active locale: 1.5 × 100 = 150 and 2 × 90.25 = 180.5.
        const int32_t ft = g.tarea({{0, "1"}, {2, "1:30"}, {6, "100,00"}});
        const int32_t fa = g.articulo({{0, "A1"}, {7, "2"}, {17, "90.25"}, {33, "21"}});
        clsTotales t;
        t.TotalizaLineaTareas(g.MSFlexGrid1, ft, "A", "1");
        std::string letra = "A";
        t.TotalizaLineaArticulos(g.MSFlexGrid2, fa, letra, "A1");
        EXPECT_EQ(g.MSFlexGrid1.TextMatrix(ft, 4), c.col4);
        EXPECT_EQ(g.MSFlexGrid2.TextMatrix(fa, 15), c.col15);
        // The sum 150 + 180.5 = 330.5 with 21 % is 399.905.
        EXPECT_EQ(t.ObtieneImporte(&g.MSFlexGrid1, &g.MSFlexGrid2, nullptr, "1", "A"), C(399.9));  // 399.905 to two decimals, halves to even
    }
}

}  // namespace
