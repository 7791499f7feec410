// The rest of a loaded article row: the article master's attributes, the
// coefficient, base unit and presentation, the amounts and the list's VAT,
// lots, serials and origin, the line total with its taxes, the quantity still
// to apply, and the cubic metres, packages and kilograms.
#include <gtest/gtest.h>

#include "vouchergrids/loader_fixture.h"

namespace {

using loadertest::art;
using loadertest::cabecera;
using loadertest::linea;

const std::string kId = "000100000001R";

// Builds one RM line of kId whose first columns are the article (passed through art), quantity and
// unit. Any extra columns in cols must begin with ", ", and their values follow the quantity and
// unit in vals. For example, lineaRM("A1", "", "1, '  CJ'") writes only those three columns.
std::string lineaRM(const std::string& articulo, const std::string& cols, const std::string& vals) {
    return linea("RM", kId, "IDARTICULO, CANTIDAD, IDUNIDAD" + cols, "'" + art(articulo) + "', " + vals);
}

// The fifth line names an article with no master row. Its attribute cells stay empty, column 0
// shows the code as written, column 8 still reads "1", and its unit shows without the padding.
TEST(CargaFilaArticulo, LosAtributosDelMaestroDeArticulos) {
    loadertest::Loader f(cabecera("RM", kId) + lineaRM("A1", "", "1, '  CJ'") + lineaRM("A2", "", "1, '  CJ'") +
                         lineaRM("A3", "", "1, '  UN'") + lineaRM("A5", "", "1, '  KG'") +
                         lineaRM("NOEXISTE", "", "1, '  UN'"));
    ASSERT_TRUE(f.carga("RM", kId));
    struct {
        int fila, col;
        const char* valor;
    } const celdas[] = {
        {1, 59, "Mercaderia de reventa"}, {1, 60, "Caja x 12"}, {1, 19, "0"}, {1, 20, "0"}, {1, 46, "-1"},
        {1, 61, "0"}, {1, 94, "0"}, {1, 76, "0"}, {1, 8, "1"}, {1, 30, "*"}, {1, 77, "779001"},
        {1, 39, "4110101"}, {1, 33, "21"},                        // its own rate
        {2, 20, "-1"}, {2, 33, "21"},                             // rate 0: the general rate
        {3, 19, "-1"}, {3, 33, "10,5"},
        {4, 76, "-1"}, {4, 33, "21"},                             // no rate at all: the general rate
        {5, 0, "NOEXISTE"}, {5, 19, ""}, {5, 30, ""}, {5, 33, ""}, {5, 59, ""}, {5, 8, "1"}, {5, 41, "UN"},
    };
    // Each mismatch names its row and column, so one failing cell can be told apart from the rest
    // of the table.
    for (const auto& c : celdas) EXPECT_EQ(f.A(c.fila, c.col), c.valor) << "row " << c.fila << " column " << c.col;
}

// Column 20 of the same A1 line reads "0" in the test above; here setting the global flag alone
// turns it to "-1".
TEST(CargaFilaArticulo, LaAsignacionAutomaticaDeLotesMarcaElLote) {
    loadertest::Loader f(cabecera("RM", kId) + lineaRM("A1", "", "1, '  CJ'"));
    ModGlobal::gAsignacionAutomaticaDeLoteING = true;
    ASSERT_TRUE(f.carga("RM", kId));
    EXPECT_EQ(f.A(1, 20), "-1");
}

// Row 1 has no base unit, so it gets coefficient 1 and the master's presentation. Row 2 has base
// unit UN with 12, so it gets 12 and its own presentation, trimmed. Row 3's base unit differs from
// CJ only in case and padding, so it gets 1, not 12. Row 4 has an unknown article, so column 8 is
// empty.
TEST(CargaFilaArticulo, CoeficienteUnidadBaseYPresentacionDeLaLinea) {
    loadertest::Loader f(
        cabecera("RM", kId) + lineaRM("A1", ", IDUNIDADBASE, CANTIDADUD", "1, '  CJ', NULL, NULL") +
        lineaRM("A1", ", IDUNIDADBASE, CANTIDADUD, PRESENTACION", "1, '  CJ', '  UN', 12, ' Pack '") +
        lineaRM("A1", ", IDUNIDADBASE, CANTIDADUD", "1, '  CJ', '  cj', 12") +
        lineaRM("NOEXISTE", ", IDUNIDADBASE, CANTIDADUD", "1, '  CJ', '  CJ', 12") +
        cabecera("FCC", "000100000007A", -1, "", "", "C_") +
        linea("FCC", "000100000007A", "CUENTA, IDARTICULO, CANTIDAD, IDUNIDAD, IDUNIDADBASE, EQUIV_UDBASE, CANTIDADUD",
              "'C001', '" + art("A1") + "', 1, '  CJ', '  UN', 6, 99", "C_"));
    ASSERT_TRUE(f.carga("RM", kId));
    EXPECT_EQ(f.A(1, 8), "1");
    EXPECT_EQ(f.A(1, 41), "CJ");
    EXPECT_EQ(f.A(1, 60), "Caja x 12");
    EXPECT_EQ(f.A(2, 8), "12");
    EXPECT_EQ(f.A(2, 41), "UN");
    EXPECT_EQ(f.A(2, 60), "Pack");
    EXPECT_EQ(f.A(3, 8), "1");  // same unit in another case
    EXPECT_EQ(f.A(4, 8), "");   // not found and same unit
    // The purchase load needs Compras set and a supplier equal to the line's CUENTA. Its column 8
    // follows EQUIV_UDBASE 6, not CANTIDADUD 99.
    ArgumentosCarga compras;
    compras.Compras = true;
    compras.Proveedor = "C001";
    ASSERT_TRUE(f.carga("FCC", "000100000007A", &compras));
    EXPECT_EQ(f.A(1, 8), "6");
}

// Three sales lists, with VAT, without it, and with CONIVA NULL, each pricing A1. The line's list
// therefore only decides whether the amounts are grossed up and what column 26 shows.
const std::string kListas =
    "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, DESCRIPCION, CONIVA) VALUES ('   1', 'V', 'Con IVA', 1)\n"
    "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, DESCRIPCION, CONIVA) VALUES ('   2', 'V', 'Sin IVA', 0)\n"
    "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, DESCRIPCION, CONIVA) VALUES ('   3', 'V', 'Nula', NULL)\n"
    "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO) VALUES ('   1', 'V', '" +
    art("A1") + "', 1)\n" + "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO) VALUES ('   2', 'V', '" +
    art("A1") + "', 1)\n" + "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO) VALUES ('   3', 'V', '" +
    art("A1") + "', 1)\n";

// One case of line amounts. The first seven fields are written to the line, and c14, c15 and c26
// are the expected text of grid columns 14, 15 and 26.
struct CasoImportes {
    const char* nombre;
    const char* lista;       // IDLISTA
    const char* importe;     // IMPORTE, IMPORTE_S_IVA, TOTAL, TOTALFINAL, CANTIDAD
    const char* sinIva;
    const char* total;
    const char* totalFinal;
    const char* cantidad;
    const char* c14;
    const char* c15;
    const char* c26;
};

TEST(CargaFilaArticulo, ImportesYElIvaDeLaLista) {
    // Worked first case: list 1 carries VAT, and the final total 121 differs from the total 100.
    // So column 15 takes 121 and column 14 takes 121 / 2 units = 60,50. When the final total
    // equals the total, or the stored amount already differs from the amount without VAT, or there
    // is no quantity, the stored figures stay.
    const CasoImportes casos[] = {
        {"neto en lista con IVA", "1", "50", "50", "100", "121", "2", "60,50", "121", "-1"},
        {"final igual al total", "1", "50", "50", "100", "100", "2", "50", "100", "-1"},
        {"credito", "1", "50", "50", "-100", "-121", "2", "-60,50", "-121", "-1"},
        {"importe con IVA", "1", "60,5", "50", "100", "121", "2", "60,5", "100", "-1"},
        {"sin cantidad conserva el precio", "1", "50", "50", "100", "121", "0", "50", "100", "-1"},
        {"lista sin IVA", "2", "50", "50", "100", "121", "2", "50", "100", "0"},
        {"lista con IVA nulo", "3", "50", "50", "100", "121", "2", "50", "100", "0"},
        {"sin lista", "NULL", "50", "50", "100", "121", "2", "50", "100", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The line's list id is written unpadded ('1'), while kListas stores '   1'. The cases
        // expect the two to match.
        const std::string lista = std::string(c.lista) == "NULL" ? "NULL" : std::string("'") + c.lista + "'";
        // Only the stored amount has a decimal. Expected values use a decimal comma, as the grid
        // shows them, so it is turned to a point for the SQL.
        auto num = [](std::string s) {
            for (auto& ch : s)
                if (ch == ',') ch = '.';
            return s;
        };
        loadertest::Loader f(cabecera("RM", kId) + kListas +
                             lineaRM("A1", ", IDLISTA, IMPORTE, IMPORTE_S_IVA, TOTAL, TOTALFINAL, COSTO, IMPUESTOS, ITC",
                                     std::string(c.cantidad) + ", '  CJ', " + lista + ", " + num(c.importe) + ", " +
                                         c.sinIva + ", " + c.total + ", " + c.totalFinal + ", 30, 1, 0.5"));
        ASSERT_TRUE(f.carga("RM", kId));
        EXPECT_EQ(f.A(1, 14), c.c14);
        EXPECT_EQ(f.A(1, 15), c.c15);
        EXPECT_EQ(f.A(1, 26), c.c26);
        EXPECT_EQ(f.A(1, 17), c.sinIva);
        // Cost, taxes and the ITC column land in columns 38, 40 and 93 unchanged, whatever the
        // list.
        EXPECT_EQ(f.A(1, 38), "30");
        EXPECT_EQ(f.A(1, 40), "1");
        EXPECT_EQ(f.A(1, 93), "0,5");
    }
}

// With a rate of 2 and conversion asked for, each figure is doubled: cost 30 to 60, taxes 1 to 2,
// ITC 0.5 to 1, the amount without VAT 50 to 100, total 100 to 200. The VAT list's grossing up is
// not applied, since column 15 is 200 rather than 242, and column 26 stays empty.
TEST(CargaFilaArticulo, ImportesConvertidosSinIvaDeLista) {
    loadertest::Loader f(cabecera("RM", kId, -1, ", COTIZACION", ", 2") + kListas +
                         lineaRM("A1", ", IDLISTA, IMPORTE, IMPORTE_S_IVA, TOTAL, TOTALFINAL, COSTO, IMPUESTOS, ITC",
                                 "2, '  CJ', '1', 50, 50, 100, 121, 30, 1, 0.5"));
    ArgumentosCarga op;
    op.ConvertirMoneda = true;
    ASSERT_TRUE(f.carga("RM", kId, &op));
    struct {
        int col;
        const char* valor;
    } const celdas[] = {{38, "60"}, {17, "100"}, {40, "2"}, {93, "1"}, {15, "200"}, {26, ""}, {14, "100"}};
    for (const auto& c : celdas) EXPECT_EQ(f.A(1, c.col), c.valor) << "column " << c.col;
}

// Row 1: lots, serials, controller and origin lose their surrounding spaces. Its explicit rate
// 10.5 is shown, column 23 repeats the quantity 4, and column 69 takes the voucher's own id. The
// supplier code and list price columns 75 and 79 stay empty on this sales load. Row 3 has EXENTO
// NULL, which shows as "0".
TEST(CargaFilaArticulo, LotesSeriesOrigenYTotales) {
    const std::string lotes = "|L9\xC3\xBFS1|L9\xC3\xBFS2|";  // pairs lot and serial joined by U+00FF
    loadertest::Loader f(cabecera("RM", kId) +
                         lineaRM("A2", ", NRO_LOTE, NRO_SERIE, CONTROLADOPOR, IDORIGEN, EXENTO, ALICIVA, TOTAL, "
                                       "IMPUESTOS, ITC, CODIGOARTPROVEEDOR, PRECIO_LISTA",
                                 "4, '  CJ', '  |A100|B200| ', ' |3|2|', ' ADU ', ' 1 ', 0, 10.5, 100, 2, 0.5, 'X9', 7") +
                         lineaRM("A3", ", NRO_LOTE, NRO_SERIE, EXENTO, ALICIVA", "2, '  UN', '" + lotes + "', '|1|1|', 1, 0") +
                         lineaRM("A3", ", EXENTO", "2, '  UN', NULL"));
    ASSERT_TRUE(f.carga("RM", kId));
    struct {
        int fila, col;
        std::string valor;
    } const celdas[] = {
        {1, 21, "|A100|B200|"}, {1, 22, "|3|2|"}, {1, 37, "ADU"}, {1, 36, "1"}, {1, 16, "0"}, {1, 33, "10,5"},
        {1, 18, "110"}, {1, 23, "4"}, {1, 69, kId}, {1, 75, ""}, {1, 79, ""},
        {2, 21, lotes}, {2, 22, "|1|1|"}, {2, 16, "-1"}, {2, 33, "10,5"},  // rate 0: the article's
        {3, 16, "0"},
    };
    for (const auto& c : celdas) EXPECT_EQ(f.A(c.fila, c.col), c.valor) << "row " << c.fila << " column " << c.col;
    EXPECT_EQ(f.g.MSFlexGrid2.Row(), 3);  // the last loaded line is the current row
}

TEST(CargaFilaArticulo, UnPedidoNoLlevaLotesNiOrigen) {
    // The order type, given as stored and as a padded lower-case " np ", leaves the lots, serials,
    // origin and controller columns empty even though its line has them.
    for (const std::string tc : {"NP", " np "}) {
        loadertest::Loader f(cabecera("NP", "000100000004X") +
                             linea("NP", "000100000004X", "IDARTICULO, CANTIDAD, NRO_LOTE, NRO_SERIE, CONTROLADOPOR, IDORIGEN",
                                   "'" + art("A2") + "', 1, '|L1|', '|1|', 'X', '1'"));
        ASSERT_TRUE(f.carga(tc, "000100000004X"));
        for (int col : {21, 22, 36, 37}) EXPECT_EQ(f.A(1, col), "") << col;
    }
}

TEST(CargaFilaArticulo, CompraPrecioDeListaConvertidoYCodigoDelProveedor) {
    loadertest::Loader f(cabecera("FCC", "000100000007A", -1, ", COTIZACION", ", 3", "C_") +
                         linea("FCC", "000100000007A", "CUENTA, IDARTICULO, CANTIDAD, PRECIO_LISTA, CODIGOARTPROVEEDOR, ALICIVA",
                               "'C001', '" + art("A1") + "', 1, 50, ' P-1 ', 27", "C_"));
    ArgumentosCarga op;
    op.Compras = true;
    op.Proveedor = "C001";
    op.ConvertirMoneda = true;
    ASSERT_TRUE(f.carga("FCC", "000100000007A", &op));
    // List price 50 times the header rate 3 gives 150. The supplier code keeps its spaces, and the
    // line's rate 27 is not shown.
    EXPECT_EQ(f.A(1, 79), "150");
    EXPECT_EQ(f.A(1, 75), " P-1 ");
    EXPECT_EQ(f.A(1, 33), "21");  // the purchase side keeps the article's rate
}

TEST(CargaFilaArticulo, MetrosCubicosBultosYKilos) {
    struct {
        vbrt::Locale locale;
        const char* m3;
    } const locales[] = {{vbrt::Locale::comma(), "0,21"}, {vbrt::Locale::point(), "0.21"}};
    // Only the cubic metres depend on the locale's decimal separator. 10 boxes of A1 give 142 kg,
    // 14.2 each, while A7 with 3 units and no equivalence gives 0 in both columns.
    for (const auto& l : locales) {
        vbrt::ScopedLocale sl(l.locale);
        loadertest::Loader f(cabecera("RM", kId) +
                             lineaRM("A1", ", IDUNIDADBASE, CANTIDADUD", "10, '  CJ', '  CJ', 10") +
                             lineaRM("A7", "", "3, '  UN'"));
        ASSERT_TRUE(f.carga("RM", kId));
        EXPECT_EQ(f.A(1, 63), "10");   // column 9 holds the packages unit: column 10 as it is
        EXPECT_EQ(f.A(1, 62), l.m3);
        EXPECT_EQ(f.A(1, 64), "142");
        EXPECT_EQ(f.A(2, 62), "0");    // no equivalence
        EXPECT_EQ(f.A(2, 64), "0");
    }
}

}  // namespace
