// The voucher services' balances: of a unit, of a lot, by lot, serial and
// position, and in an equivalent unit; and the quantity still to deliver.
#include <gtest/gtest.h>

#include "stock/saldos_fixture.h"

namespace {

using saldostest::art;
using saldostest::movimiento;

// Rows shared by the balance tests: depot 1 holds 5 of L in lot L1, 3 in L2, 2 with no lot given,
// 4 with an empty lot and 100 in L1 with serial Z; depot 2 holds 10 of L1 at position P1.
const std::string kFilas =
    "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('DepositoDefault', '1')\n"
    "INSERT INTO V_MA_ARTICULOS (IdArticulo, IdUnidad, UsaLote, UsaSerie) VALUES ('" + art("L") + "', '  CJ', 1, 0)\n"
    "INSERT INTO V_MA_ARTICULOS (IdArticulo, IdUnidad, UsaLote, UsaSerie) VALUES ('" + art("S") + "', '  UN', 0, 1)\n"
    "INSERT INTO V_MA_ARTICULOS (IdArticulo, IdUnidad, UsaLote, UsaSerie) VALUES ('" + art("N") + "', '  UN', NULL, 1)\n"
    "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('" + art("L") + "', '  CJ', '  KG', 10)\n" +
    movimiento("L", "   1", "  CJ", "5", "'" + art("L1") + "'") + movimiento("L", "   1", "  CJ", "3", "'" + art("L2") + "'") +
    movimiento("L", "   2", "  CJ", "10", "'" + art("L1") + "'", "NULL", "'             P1'") +
    movimiento("L", "   1", "  CJ", "2") + movimiento("L", "   1", "  CJ", "4", "''") +
    movimiento("L", "   1", "  CJ", "100", "'" + art("L1") + "'", "'" + art("Z") + "'") +
    movimiento("S", "   1", "  UN", "1", "NULL", "'" + art("S1") + "'") +
    movimiento("S", "   1", "  UN", "1", "'" + art("LX") + "'", "'" + art("S2") + "'") +
    movimiento("N", "   1", "  UN", "1", "NULL", "'" + art("S1") + "'") +
    movimiento("N", "   1", "  UN", "1", "'" + art("LX") + "'", "'" + art("S2") + "'");

// Each balance is computed in the array and checked in the loop. The 114 is depot 1's 5+3+2+4+100.
// The L1 total (5+10) and the empty-lot total (14) both leave out the 100 row that carries serial
// Z.
TEST(SaldosStock, SaldoPorLoteSerieYPosicion) {
    saldostest::Base f(kFilas);
    ClsCmnCptes c;
    struct {
        const char* nombre;
        double saldo, esperado;
    } const casos[] = {
        {"solo el articulo: deposito por defecto y su unidad", c.ObtieneStock("L"), 114},
        {"unidad ajena", c.ObtieneStock("L", "Ignorar", "Ignorar", "Ignorar", "Ignorar", "UN"), 0},
        {"un lote en todos los depositos", c.ObtieneStock("L", "Ignorar", "L1"), 5 + 10},
        {"un lote en un deposito", c.ObtieneStock("L", "   2", "L1"), 10},
        {"una posicion", c.ObtieneStock("L", "ignorar", "L1", "Ignorar", "P1"), 10},
        {"lote vacio: sin condicion de lote", c.ObtieneStock("L", "   1", ""), 5 + 3 + 2 + 4},
        {"por serie y no por lote: sin lote", c.ObtieneStock("S", "Ignorar", "", ""), 1},
        {"marca nula: sin condiciones", c.ObtieneStock("N", "Ignorar", "", ""), 2},
    };
    for (const auto& k : casos) EXPECT_DOUBLE_EQ(k.saldo, k.esperado) << k.nombre;
}

TEST(SaldosStock, SaldoDeUnLote) {
    saldostest::Base f(kFilas);
    ClsCmnCptes c;
    // Unlike ObtieneStock above, the lot balance keeps the serial row: 5 + 100 = 105.
    EXPECT_DOUBLE_EQ(c.ObtieneStockLOTE("L", "   1", "L1"), 105);
    EXPECT_DOUBLE_EQ(c.ObtieneStockLOTE("L", "   1", ""), 6);  // empty or Null lot
    // Blanks are looked up as a lot; the server compares texts without their
    // trailing blanks, so it meets the empty lot.
    EXPECT_DOUBLE_EQ(c.ObtieneStockLOTE("L", "   1", "  "), 4);
    // A depot with no movements gives 0.
    EXPECT_DOUBLE_EQ(c.ObtieneStockLOTE("L", "   3", "L1"), 0);
}

TEST(SaldosStock, SaldoEnUnaUnidadEquivalente) {
    saldostest::Base f(kFilas);
    ClsCmnCptes c;
    // equiv starts at -1 so that both the 100 and the later 0 show the call wrote it.
    double base = 0, equiv = -1;
    c.ObtieneStockxEquiv("   2", "L", "CJ", "KG", base, equiv);
    EXPECT_DOUBLE_EQ(base, 10);
    // 10 boxes in depot 2 times the CJ-to-KG coefficient 10.
    EXPECT_DOUBLE_EQ(equiv, 100);
    // With an empty target unit the equivalent comes back as 0.
    c.ObtieneStockxEquiv("   2", "L", "CJ", "", base, equiv);
    EXPECT_DOUBLE_EQ(equiv, 0);
}

TEST(SaldosStock, CantidadPendienteDeEntregar) {
    const std::string id = "000100000001R";
    const auto lineaRM = [&](const std::string& articulo, const std::string& cantidad) {
        return "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, CANTIDAD) VALUES ('RM', '" + id + "', '" +
               art(articulo) + "', " + cantidad + ")\n";
    };
    // A orders 10 and moves -4 against the voucher, B orders 3 and moves -5, C has lines of 6 and
    // 2 and no movement.
    saldostest::Base f(lineaRM("A", "10") + movimiento("A", "   1", "  CJ", "-4", "NULL", "NULL", "NULL", "RM", id) +
                      lineaRM("B", "3") + movimiento("B", "   1", "  CJ", "-5", "NULL", "NULL", "NULL", "RM", id) +
                      lineaRM("C", "6") + lineaRM("C", "2"));
    ClsCmnCptes c;
    // Pending is the ordered quantity less what was moved: 10 - 4 = 6.
    EXPECT_DOUBLE_EQ(c.CantRepartoPend("RM", id, "A"), 6);
    // Blanks around the voucher and article do not change the match.
    EXPECT_DOUBLE_EQ(c.CantRepartoPend("RM", " " + id + " ", "  A  "), 6);
    // Moving more than ordered (3 - 5) gives 0, not a negative.
    EXPECT_DOUBLE_EQ(c.CantRepartoPend("RM", id, "B"), 0);
    // Lines of one article add up: 6 + 2.
    EXPECT_DOUBLE_EQ(c.CantRepartoPend("RM", id, "C"), 8);
    EXPECT_DOUBLE_EQ(c.CantRepartoPend("RM", id, "D"), 0);
    // The same id under type FC finds nothing.
    EXPECT_DOUBLE_EQ(c.CantRepartoPend("FC", id, "A"), 0);
}

}  // namespace
