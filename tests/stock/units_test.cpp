// The unit services: the equivalence lookup, conversions both ways, the
// balance of a unit and the cubic metres, packages and kilograms of a row.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "data/memo_lecturas.h"
#include "platform/runtime/locale.h"
#include "platform/ui/grid.h"
#include "stock/Stock.h"
#include "stock/saldos_fixture.h"

namespace {

using saldostest::art;

// The article master gives X the unit U1, SINUD no unit and A1 the unit CJ. The equivalence rows
// give X one U1 = 12 U2 and a row to U3 with a coefficient of 0, and give A1 one CJ = 14.2 KG and
// one CJ = 0.021 M3. Units are stored with two leading spaces, and the tests ask with unpadded
// names.
const std::string kArticulos =
    "INSERT INTO V_MA_ARTICULOS (IdArticulo, IdUnidad) VALUES ('" + art("X") + "', '  U1')\n"
    "INSERT INTO V_MA_ARTICULOS (IdArticulo, IdUnidad) VALUES ('" + art("SINUD") + "', NULL)\n"
    "INSERT INTO V_MA_ARTICULOS (IdArticulo, IdUnidad) VALUES ('" + art("A1") + "', '  CJ')\n"
    "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('" + art("X") + "', '  U1', '  U2', 12)\n"
    "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('" + art("X") + "', '  U1', '  U3', 0)\n"
    "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('" + art("A1") + "', '  CJ', '  KG', 14.2)\n"
    "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('" + art("A1") + "', '  CJ', '  M3', 0.021)\n";

TEST(UnidadesStock, ConversionesEnAmbosSentidos) {
    saldostest::Base f(kArticulos);
    // Each case gives two results. The first is what `cantidad` of `unidad` becomes in
    // `equivalente`. The second is what `cantidad` of `equivalente` becomes in `unidad`. For
    // U2->U1 the row is used backwards: 36 U2 give 3 U1, and 36 U1 give 36 × 12 = 432 U2. For
    // U1->U2, 3 U2 give 3 / 12 = 0.25 U1. With no usable equivalence, the conversion to the
    // equivalent gives 0 and the conversion back returns the quantity unchanged.
    struct {
        const char* unidad;
        double cantidad;
        const char* equivalente;
        double aEquivalente, aUnidad;
    } const casos[] = {
        {"U1", 3, "U2", 36, 0.25},   // direct row: 1 U1 = 12 U2
        {"U2", 36, "U1", 3, 432},    // reverse row
        {"U1", 0, "U2", 0, 0},       // nothing to convert
        {"u2", 7, "U2", 7, 7},       // the same unit, in another case
        {"U1", 5, "U9", 0, 5},       // no equivalence
        {"U1", 5, "U3", 0, 5},       // a coefficient of 0 is no equivalence
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.unidad) + "->" + c.equivalente);
        std::string u = c.unidad;
        EXPECT_DOUBLE_EQ(Stock::ConvierteUnidadAEquivalente("X", u, c.cantidad, c.equivalente), c.aEquivalente);
        // The unit is set again because it is passed by non-const reference, and the lookup can
        // write the article's own unit back into it.
        u = c.unidad;
        EXPECT_DOUBLE_EQ(Stock::ConvierteEquivalenteAUnidad("X", u, c.cantidad, c.equivalente), c.aUnidad);
    }
    std::string u1 = "U1", u2 = "U2";
    // The same two directions, each with its own variable: 36 U2 back to U1 is 36 / 12 = 3, and 3
    // U1 back to U2 is 3 × 12 = 36.
    EXPECT_DOUBLE_EQ(Stock::ConvierteEquivalenteAUnidad("X", u1, 36, "U2"), 3);
    EXPECT_DOUBLE_EQ(Stock::ConvierteEquivalenteAUnidad("X", u2, 3, "U1"), 36);
    // No conversion here may put a message in front of the operator.
    EXPECT_TRUE(f.op.shown.empty());
}

TEST(UnidadesStock, LaUnidadVaciaTomaLaDelArticulo) {
    saldostest::Base f(kArticulos);
    std::string op, unidad;
    double coef = 1;
    bool sinUnidad = true;
    // With an empty unit, the article's unit is read from the master and written back trimmed. The
    // U1-to-U2 row then answers with the operator "/" and the coefficient 12.
    EXPECT_TRUE(Stock::IdArticuloTieneEquivalencias("X", "U2", op, unidad, coef, sinUnidad));
    EXPECT_EQ(unidad, "U1");
    EXPECT_EQ(op, "/");
    EXPECT_DOUBLE_EQ(coef, 12);
    EXPECT_FALSE(sinUnidad);

    unidad.clear();
    op = "?";
    // SINUD's master row has a NULL unit. The lookup reports no equivalence, sets the flag, zeroes
    // the coefficient and leaves the operator as it was.
    EXPECT_FALSE(Stock::IdArticuloTieneEquivalencias("SINUD", "U2", op, unidad, coef, sinUnidad));
    EXPECT_TRUE(sinUnidad);
    EXPECT_EQ(coef, 0);
    EXPECT_EQ(op, "?");
    EXPECT_EQ(Stock::ObtieneUnidadArticulo("X"), "U1");
}

TEST(UnidadesStock, UnArticuloSinMaestroSeInformaYQuedaSinUnidad) {
    saldostest::Base f(kArticulos);
    // One answer is queued for the message shown when the article has no master row.
    f.op.answer(ui::vbIgnore);
    std::string op, unidad;
    double coef = 1;
    bool sinUnidad = false;
    EXPECT_FALSE(Stock::IdArticuloTieneEquivalencias("NOEXISTE", "U2", op, unidad, coef, sinUnidad));
    EXPECT_TRUE(sinUnidad);
    ASSERT_EQ(f.op.shown.size(), 1u);
    // The message's title names the lookup that raised it.
    EXPECT_NE(f.op.shown[0].title.find("IdArticuloTieneEquivalencias"), std::string::npos);
}

// While an operation keeps its reads, an answer asked again is the one asked
// first (the unit written back included), and a lookup whose read failed is
// not kept: it is reported each time it is asked.
TEST(UnidadesStock, LasRespuestasGuardadasEnUnaOperacionSonLasMismas) {
    saldostest::Base f(kArticulos);
    // Three answers are queued: one for NOEXISTE asked before the memo, and one for each of the
    // two passes inside it.
    f.op.answer(ui::vbIgnore).answer(ui::vbIgnore).answer(ui::vbIgnore);
    struct Respuesta {
        bool hay;
        std::string op, unidad;
        double coef;
        bool sinUnidad;
    };
    const auto pregunta = [](const char* articulo, const char* unidad, const char* equivalente) {
        // These are sentinels. An operator still "?" or a coefficient still -1 shows that the
        // lookup never touched that field.
        Respuesta r{false, "?", unidad, -1, false};
        r.hay = Stock::IdArticuloTieneEquivalencias(articulo, equivalente, r.op, r.unidad, r.coef, r.sinUnidad);
        return r;
    };
    struct {
        const char *articulo, *unidad, *equivalente;
    } const casos[] = {{"X", "U1", "U2"}, {"X", "U2", "U1"}, {"X", "", "U2"},     {"X", "U1", "U3"},
                       {"X", "U1", "U9"}, {"SINUD", "", "U2"}, {"NOEXISTE", "", "U2"}};
    std::vector<Respuesta> fuera;
    for (const auto& c : casos) fuera.push_back(pregunta(c.articulo, c.unidad, c.equivalente));
    const size_t avisosFuera = f.op.shown.size();
    EXPECT_EQ(avisosFuera, 1u);  // the article without a master row
    {
        // While `memo` lives, reads are kept. Two passes check that a kept answer comes back
        // unchanged, both on the first asking and on the repeat.
        data::MemoLecturas memo;
        for (int vez = 0; vez < 2; ++vez)
            for (size_t i = 0; i < std::size(casos); ++i) {
                SCOPED_TRACE(std::string(casos[i].articulo) + " " + casos[i].unidad + "->" + casos[i].equivalente +
                             " vez " + std::to_string(vez));
                const Respuesta r = pregunta(casos[i].articulo, casos[i].unidad, casos[i].equivalente);
                EXPECT_EQ(r.hay, fuera[i].hay);
                EXPECT_EQ(r.op, fuera[i].op);
                EXPECT_EQ(r.unidad, fuera[i].unidad);
                EXPECT_DOUBLE_EQ(r.coef, fuera[i].coef);
                EXPECT_EQ(r.sinUnidad, fuera[i].sinUnidad);
            }
    }
    // NOEXISTE's failed read is not kept, so each of the two passes shows its message again,
    // giving 1 + 2 = 3 messages in all.
    EXPECT_EQ(f.op.shown.size(), avisosFuera + 2);  // reported again on each asking
}

TEST(UnidadesStock, SaldoDeUnaUnidad) {
    // Warehouse "   1" holds 10 CJ and 7 UN of A1, and warehouse "   2" holds 5 CJ.
    saldostest::Base f(kArticulos + saldostest::movimiento("A1", "   1", "  CJ", "10") +
                      saldostest::movimiento("A1", "   2", "  CJ", "5") +
                      saldostest::movimiento("A1", "   1", "  UN", "7"));
    EXPECT_DOUBLE_EQ(Stock::ControlStock("   1", "A1", "CJ"), 10);
    // An unpadded warehouse matches the padded one. An empty warehouse sums all of them: 10 + 5 =
    // 15. An unknown warehouse or a blank article gives 0.
    EXPECT_DOUBLE_EQ(Stock::ControlStock("1", "A1", "CJ"), 10);
    EXPECT_DOUBLE_EQ(Stock::ControlStock("", "A1", "CJ"), 15);
    EXPECT_DOUBLE_EQ(Stock::ControlStock("9", "A1", "CJ"), 0);
    EXPECT_DOUBLE_EQ(Stock::ControlStock("1", " ", "CJ"), 0);
    // With this flag set, the whole balance of warehouse 1 counts: 10 CJ + 7 UN = 17.
    ModGlobal::gUsaStkStockUdKg = true;
    EXPECT_DOUBLE_EQ(Stock::ControlStock("1", "A1", "XX"), 17);  // the unit plays no part
}

TEST(UnidadesStock, EquivalenciasDeLaFilaDelGrid) {
    saldostest::Base f(kArticulos);
    // The test runs under both decimal separators, because the grid holds its numbers as locale
    // text.
    for (const auto& l : {vbrt::Locale::comma(), vbrt::Locale::point()}) {
        vbrt::ScopedLocale sl(l);
        ui::MSFlexGrid g(nullptr, "MSFlexGrid2");
        g.setCols(97);
        g.setRows(3);
        // Fills one row: the article in column 0, the unit in 5, the quantity in 7, the packages
        // unit in 9 and a quantity in 10.
        const auto fila = [&](int r, const char* articulo, const char* unidad, const char* cantidad,
                              const char* udEquiv, const char* cantEquiv) {
            g.setTextMatrix(r, 0, articulo);
            g.setTextMatrix(r, 5, unidad);
            g.setTextMatrix(r, 7, cantidad);
            g.setTextMatrix(r, 9, udEquiv);
            g.setTextMatrix(r, 10, cantEquiv);
        };
        fila(1, "A1", " CJ ", "10", "cj", "7");
        fila(2, "X", "U1", "3", "U1", "3");
        // CalculaEquivalenciasFila works on the grid's current row, so the row is chosen first.
        g.setRow(1);
        Stock::CalculaEquivalenciasFila(g);
        EXPECT_EQ(g.TextMatrix(1, 63), "7");  // column 9 holds the packages unit
        // The unit " CJ " still finds A1's CJ rows. Cubic metres are 10 × 0.021 = 0.21, written
        // with the locale's separator. Kilograms are 10 × 14.2 = 142. The packages are the 7 of
        // column 10.
        EXPECT_EQ(g.TextMatrix(1, 62), l.decimalSep == U',' ? "0,21" : "0.21");
        EXPECT_EQ(g.TextMatrix(1, 64), "142");
        g.setRow(2);
        Stock::CalculaEquivalenciasFila(g);
        // X has no KG or M3 row, so all three result columns come out "0", the packages included.
        for (int col : {62, 63, 64}) EXPECT_EQ(g.TextMatrix(2, col), "0") << col;
    }
}

}  // namespace
