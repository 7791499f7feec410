// The grid checks: lines against the printed sheet, items, repeated codes,
// fractions and painting, each rule as a table of its edge cases.
#include "grids_fixture.h"

namespace {

using gridtest::Base;

// Fills column 0 of the data rows with the given codes ("" and blanks are rows not in use).
void llena(ui::MSFlexGrid& g, std::vector<std::string> codigos, std::vector<std::string> cantidades = {}) {
    // Row 0 is the header, so data rows run from 1 to codigos.size(). An empty list leaves only
    // the header row.
    g.setRows(int32_t(codigos.size()) + 1);
    for (size_t i = 0; i < codigos.size(); ++i) {
        g.setTextMatrix(int32_t(i) + 1, 0, codigos[i]);
        // Quantities go in column 7, and only for as many rows as values were given. Later rows
        // keep column 7 empty.
        if (i < cantidades.size()) g.setTextMatrix(int32_t(i) + 1, 7, cantidades[i]);
    }
}

// Builds n codes "C0", "C1", ... followed by blank rows that alternate between three spaces and
// the empty string. For example, codigos(2, 2) gives C0, C1, "   ", "".
std::vector<std::string> codigos(int n, int blancos = 0) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back("C" + std::to_string(i));
    for (int i = 0; i < blancos; ++i) v.push_back(i % 2 ? "" : "   ");
    return v;
}

TEST(ValidaCantidadLineasCpte, EdgeCases) {
    // FC/A has two layout rows, and the cases expect the 20 from the first inserted one, not the
    // 10. RM/R sets 0 lines, which means no limit.
    Base b(R"(
        INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CantLineas) VALUES ('FC', 'A', 20)
        INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CantLineas) VALUES ('FC', 'A', 10)
        INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CantLineas) VALUES ('RM', 'R', 0)
        INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CantLineas) VALUES ('RM', 'X', 100)
    )");
    struct Caso {
        const char* nombre;
        const char* TC;
        const char* letra;
        int tareas, articulos, otros;  // rows in use per grid (each grid also has two blank rows)
        // The two inputs are copied into locals and passed by pointer, so the method can overwrite
        // them. agregar is the number of lines about to be added.
        int32_t cantLineasEntrada, usadasEntrada, agregar, anteriores;
        bool esperado;
        int32_t cantLineas, usadas;
    } casos[] = {
        {"no layout row", "FC", "B", 3, 3, 3, 0, 7, 0, 0, true, 0, 7},
        {"a quote in the type is only a type", "F'C", "A", 3, 3, 3, 0, 7, 0, 0, true, 0, 7},
        {"a row with 0 lines", "RM", "R", 30, 0, 0, 0, 7, 0, 0, true, 0, 7},
        {"19 of 20, one more fits (lowest ID wins)", "FC", "A", 5, 10, 4, 0, 0, 1, 0, true, 20, 19},
        {"19 of 20, two more do not", "FC", "A", 5, 10, 4, 0, 0, 2, 0, false, 20, 19},
        {"21 of 20", "FC", "A", 7, 10, 4, 0, 0, 0, 0, false, 20, 21},
        {"limit known: no query", "RM", "X", 2, 2, 2, 5, 0, 0, -1, false, 5, 6},
        {"limit known and 0: no limit", "RM", "X", 2, 2, 2, 0, 3, 0, -1, true, 0, 3},
    };
    // When no limit applies, usadas is expected back as it was passed in, not recounted. In the
    // first case 3+3+3 = 9 rows are in use, yet 7 goes in and 7 comes out.
    for (const auto& c : casos) {
        gridtest::Grillas g;
        llena(g.MSFlexGrid1, codigos(c.tareas, 2));
        llena(g.MSFlexGrid2, codigos(c.articulos, 2));
        llena(g.MSFlexGrid3, codigos(c.otros, 2));
        // A worked case: 5+10+4 = 19 used of 20. Adding 1 reaches 20 and fits, while adding 2
        // reaches 21 and is refused. The "limit known" case passes 5 in, so the 100 on RM/X is
        // never read, and its 6 used rows exceed it.
        int32_t cant = c.cantLineasEntrada, usadas = c.usadasEntrada;
        EXPECT_EQ(ClsCmnCptes().ValidaCantidadLineasCpte(c.TC, c.letra, &g.MSFlexGrid1, &g.MSFlexGrid2,
                                                         &g.MSFlexGrid3, &cant, &usadas, c.agregar, c.anteriores),
                  c.esperado)
            << c.nombre;
        EXPECT_EQ(cant, c.cantLineas) << c.nombre;
        EXPECT_EQ(usadas, c.usadas) << c.nombre;
    }
    // Absent grids count nothing.
    gridtest::Grillas g;
    llena(g.MSFlexGrid2, codigos(20));
    int32_t usadas = 0;
    EXPECT_TRUE(ClsCmnCptes().ValidaCantidadLineasCpte("FC", "A", nullptr, &g.MSFlexGrid2, nullptr, nullptr, &usadas));
    EXPECT_EQ(usadas, 20);
    // The single Base spans every call above, so this check also covers the quoted type: no
    // message was ever shown.
    EXPECT_TRUE(b.op.shown.empty());
}

TEST(ValidaCantidadLineasCpte, AFailingStepIsReportedAndAnswered) {
    // A sheet size beyond any amount cannot be read as one.
    Base b("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CantLineas) VALUES ('FC', 'A', 1e30)");
    gridtest::Grillas g;
    llena(g.MSFlexGrid2, codigos(3));
    int32_t usadas = 9;
    // Abort makes the call answer false, leaves usadas at its incoming 9, and shows one message
    // whose title names the method.
    b.op.answer(ui::vbAbort);
    EXPECT_FALSE(ClsCmnCptes().ValidaCantidadLineasCpte("FC", "A", nullptr, &g.MSFlexGrid2, nullptr, nullptr, &usadas));
    EXPECT_EQ(usadas, 9);
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_NE(b.op.shown[0].title.find("ValidaCantidadLineasCpte"), std::string::npos) << b.op.shown[0].title;
    b.op.answer(ui::vbIgnore);  // the size is passed over: no limit known
    // The same failure answered with Ignore behaves as if no limit were set, and the call
    // succeeds.
    EXPECT_TRUE(ClsCmnCptes().ValidaCantidadLineasCpte("FC", "A", nullptr, &g.MSFlexGrid2, nullptr));
}

TEST(CuentaItems, EdgeCases) {
    struct Caso {
        const char* nombre;
        std::vector<std::string> tareas, articulos, cantidades, otros;
        bool sinOtros;
        // total counts the rows in use across the three grids. unidades sums the article
        // quantities, each rounded before it is added: 1.5 and 1.5 give 2 + 2 = 4, not 3.
        int32_t total, cantTareas, cantArticulos, cantOtros, unidades;
    } casos[] = {
        {"one and a half twice rounds on the way", {"T1"}, {"A", "B"}, {"1.5", "1.5"}, {"x"}, false, 4, 1, 2, 1, 4},
        {"comma decimals, blanks around", {}, {"A", "B"}, {" 1,5 ", "2"}, {}, false, 2, 0, 2, 0, 4},
        {"blank rows count for nothing", {"T1", "  ", ""}, {"A", "   ", "B"}, {"3", "50", "2"}, {"", "x"}, false, 4, 1, 2,
         1, 5},
        {"absent other-concepts grid", {"T1", "T2"}, {"A"}, {"7"}, {"x", "y"}, true, 3, 2, 1, 0, 7},
        {"negative and empty quantities", {}, {"A", "B", "C"}, {"-2", "", "abc"}, {}, false, 3, 0, 3, 0, -2},
    };
    for (const auto& c : casos) {
        gridtest::Grillas g;
        llena(g.MSFlexGrid1, c.tareas);
        llena(g.MSFlexGrid2, c.articulos, c.cantidades);
        llena(g.MSFlexGrid3, c.otros);
        // The outputs are preset to -1, so each one must be written by the call, even where the
        // expected count is 0.
        int32_t t = -1, a = -1, o = -1, u = -1;
        EXPECT_EQ(ClsCmnCptes().CuentaItems(&g.MSFlexGrid1, &g.MSFlexGrid2, c.sinOtros ? nullptr : &g.MSFlexGrid3, &t,
                                            &a, &o, &u),
                  c.total)
            << c.nombre;
        EXPECT_EQ(t, c.cantTareas) << c.nombre;
        EXPECT_EQ(a, c.cantArticulos) << c.nombre;
        EXPECT_EQ(o, c.cantOtros) << c.nombre;
        EXPECT_EQ(u, c.unidades) << c.nombre;
    }
}

// Article rows are 1 "  100", 2 "ABC ", 3 "" and 4 "abc". Matching trims both sides and ignores
// case. An ignored row is skipped, so the search goes on to the next match.
TEST(Repetidos, EdgeCases) {
    gridtest::Grillas g;
    llena(g.MSFlexGrid1, {"T1", "", "T2"});
    llena(g.MSFlexGrid2, {"  100", "ABC ", "", "abc"});
    llena(g.MSFlexGrid3, {"Flete", "Seguro"});
    ClsCmnCptes c;
    struct Caso {
        const char* nombre;
        int grilla;  // 1, 2 or 3
        const char* valor;
        int32_t ignorar;
        bool esperado;
        int32_t fila;  // FilaEncontrada after the call; it comes in as 99
    } casos[] = {
        {"small letters and blanks find capitals", 2, " abc ", -1, true, 2},
        {"the ignored row is skipped", 2, "abc", 2, true, 4},
        {"no other equal row", 2, "100", 1, false, 99},
        {"an empty value finds the first empty row", 2, "", -1, true, 3},
        {"not there", 2, "200", -1, false, 99},
        {"task", 1, "t2", -1, true, 3},
        {"task, empty", 1, "  ", -1, true, 2},
        {"other concept", 3, "SEGURO", -1, true, 2},
        {"other concept, ignored", 3, "flete", 1, false, 99},
    };
    for (const auto& k : casos) {
        // fila is reset to 99 for each case, so a search that finds nothing is seen to leave it
        // untouched.
        int32_t fila = 99;
        bool r = k.grilla == 1   ? c.TareaRepetida(g.MSFlexGrid1, k.valor, k.ignorar, &fila)
                 : k.grilla == 2 ? c.ArticuloRepetido(g.MSFlexGrid2, k.valor, k.ignorar, &fila)
                                 : c.OtrosConceptosRepetidos(g.MSFlexGrid3, k.valor, k.ignorar, &fila);
        EXPECT_EQ(r, k.esperado) << k.nombre;
        EXPECT_EQ(fila, k.fila) << k.nombre;
    }
    // The row to ignore and the out-argument can both be left off.
    EXPECT_TRUE(c.ArticuloRepetido(g.MSFlexGrid2, "abc"));  // without the out-argument
}

// A value counts as a fraction only if it is numeric with a nonzero fractional part, including
// "2,5" read with a comma. "3.00", "abc", 70000.0 and an empty Variant are not fractions.
TEST(NumeroEsFraccion, EdgeCases) {
    ClsCmnCptes c;
    struct {
        vbrt::Variant n;
        bool esperado;
    } casos[] = {{int32_t(3), false},    {std::string("3.00"), false}, {2.5, true},
                 {-0.5, true},          {std::string("2,5"), true},   {std::string("abc"), false},
                 {40000.5, true},       {70000.0, false},            {vbrt::Variant(), false}};
    // cstr turns each Variant into text, so a failure names the value that broke it.
    for (const auto& k : casos) EXPECT_EQ(c.NumeroEsFraccion(k.n), k.esperado) << vbrt::cstr(k.n);
}

TEST(Pintar, RowAndColumn) {
    ui::MSFlexGrid g;
    g.setRows(6);
    g.setCols(5);
    g.setRow(2);
    g.setCol(1);
    ClsCmnCptes c;
    // Without a colour, PintarFila uses 65535. Every column of row 3 gets it, and the neighbouring
    // row 2 stays unpainted.
    c.PintarFila(3, g);
    for (int col = 0; col < 5; ++col) {
        g.setRow(3);
        g.setCol(col);
        EXPECT_EQ(g.CellBackColor(), 65535u) << col;
        g.setRow(2);
        EXPECT_NE(g.CellBackColor(), 65535u) << col;
    }

    ui::MSFlexGrid h;
    h.setRows(4);
    h.setCols(3);
    h.setRow(2);
    h.setCol(0);
    c.PintarFila(1, h, 0x0000FF);
    EXPECT_EQ(h.Row(), 1);  // the row stays on the painted one
    EXPECT_EQ(h.Col(), 0);  // the column comes back

    ui::MSFlexGrid k;
    k.setRows(4);
    k.setCols(3);
    k.setRow(2);
    // Painting column 2 without a range covers every row, header included. The grid ends on row 2,
    // which it started on, and on column 2, the painted column.
    c.PintarColuma(2, k);
    EXPECT_EQ(k.Row(), 2);
    EXPECT_EQ(k.Col(), 2);
    for (int f = 0; f < 4; ++f) {
        k.setRow(f);
        k.setCol(2);
        EXPECT_EQ(k.CellBackColor(), 65535u) << f;  // the header row too
        k.setCol(1);
        EXPECT_NE(k.CellBackColor(), 65535u) << f;
    }

    ui::MSFlexGrid m;
    m.setRows(4);
    m.setCols(3);
    m.setRow(3);
    // A range from row 2 down to row 1 is empty, so nothing is painted and the current row stays
    // at 3.
    c.PintarColuma(1, m, 2, 1, 0xFF);  // nothing to paint
    EXPECT_EQ(m.Row(), 3);
    for (int f = 0; f < 4; ++f) {
        m.setRow(f);
        m.setCol(1);
        EXPECT_NE(m.CellBackColor(), 0xFFu) << f;
    }
    // The range 1 to 9 on a 4-row grid paints rows 1 to 3 and skips the rest without error.
    c.PintarColuma(1, m, 1, 9, 0xFF);  // rows beyond the grid are passed over
    m.setRow(2);
    EXPECT_EQ(m.CellBackColor(), 0xFFu);
    // PintarFila does not guard its row, so row 9 raises vbrt::Error.
    EXPECT_THROW(c.PintarFila(9, m), vbrt::Error);  // a row outside the grid is the caller's error
}

}  // namespace
