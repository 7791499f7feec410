// The loader's article lines: the quantity already delivered per state and
// voucher type, and the first cells of a row (code, quantity, price, VAT
// price, discount, list, loan flag and depot), under both decimal separators.
#include <gtest/gtest.h>

#include "numbering/ast_lookups.h"
#include "platform/runtime/process.h"
#include "vouchergrids/loader_fixture.h"

namespace {

using loadertest::art;
using loadertest::cabecera;
using loadertest::linea;

// Builds one stored line of article A1 for the given type and voucher, with a space-padded
// description and unit '  CJ'. extraCols and extraVals each start with a comma and are appended to
// the column and value lists, so they must hold the same number of items. For example ",
// CANTIDADPREPARADA, CANTIDADAFACTURAR" goes with ", 6, 5".
std::string lineaA1(const std::string& tc, const std::string& id, const std::string& cantidad,
                    const std::string& extraCols = "", const std::string& extraVals = "") {
    return linea(tc, id, "IDARTICULO, DESCRIPCION, CANTIDAD, IDUNIDAD" + extraCols,
                 "'" + art("A1") + "', ' Articulo uno ', " + cantidad + ", '  CJ'" + extraVals);
}

// Stock rows the voucher already moved (its own rows count as delivered).
std::string stock(const std::string& tc, const std::string& id, const std::string& cantidad) {
    // Cases pass a negative quantity. A stock row of -6 against a line of 10 leaves 4 still to
    // deliver in column 7. The row is always sequence 1, complement 0 and depot '   1'.
    return "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDAD, IDDEPOSITO, "
           "IDUNIDAD) VALUES ('" + tc + "', '" + id + "', 0, 1, '" + art("A1") + "', " + cantidad + ", '   1', '  CJ')\n";
}

// A later voucher's line that took over part of this one.
std::string aplicado(const std::string& tcOrigen, const std::string& id, const std::string& cantidad) {
    // The line always sits on invoice FC 000100000099A and points back to the given type and
    // voucher through TCO_ORIGEN and IDCOMPROBANTEORIGEN. No header row is inserted for that
    // invoice.
    return linea("FC", "000100000099A", "IDARTICULO, CANTIDAD, TCO_ORIGEN, IDCOMPROBANTEORIGEN",
                 "'" + art("A1") + "', " + cantidad + ", '" + tcOrigen + "', '" + id + "'");
}

// One row of the delivered-quantity table. filas is the whole SQL script for the case, and compras
// selects the purchase tables and arguments. cantidad and resto are the expected texts of row 1 in
// the article grid.
struct CasoEntregado {
    const char* nombre;
    std::string filas;
    const char* tc;
    bool compras;
    const char* cantidad;  // column 7
    const char* resto;     // column 23
};

// Traced cases: a pending note of 10 with -6 moved gives 4. A header with reparto -2 ignores stock
// and subtracts the applied 3, giving 7. A ready order (reparto 0) under DescargaStockRemitos
// takes CANTIDADAFACTURAR 5 when it is non-zero, otherwise 10 minus the 6 prepared, giving 4.
// Without that setting it takes 10 minus the applied 2, giving 8.
TEST(CargaArticulos, LaCantidadYaEntregadaDependeDelEstadoYDelTipo) {
    const std::string rm = "000100000001R", np = "000100000004X";
    const std::string remitos = "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('DescargaStockRemitos', 'SI')\n";
    const std::string sinParcial = "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('EntregaParcialRemito', 'No')\n";
    const CasoEntregado casos[] = {
        {"remito pendiente, quedan 4", cabecera("RM", rm) + lineaA1("RM", rm, "10") + stock("RM", rm, "-6"), "RM",
         false, "4", "4"},
        {"remito pendiente, nada entregado", cabecera("RM", rm) + lineaA1("RM", rm, "10"), "RM", false, "10", "10"},
        {"remito en un viaje: menos lo aplicado", cabecera("RM", rm, -2) + lineaA1("RM", rm, "10") + aplicado("RM", rm, "3"),
         "RM", false, "7", "7"},
        {"remito en un viaje sin aplicado", cabecera("RM", rm, -2) + lineaA1("RM", rm, "10"), "RM", false, "10", "10"},
        {"sin entrega parcial: grupo general", sinParcial + cabecera("RM", rm) + lineaA1("RM", rm, "10") +
                                                    stock("RM", rm, "-6"),
         "RM", false, "4", "4"},
        {"pedido preparado liberado, a facturar 5",
         remitos + cabecera("NP", np, 0) + lineaA1("NP", np, "10", ", CANTIDADPREPARADA, CANTIDADAFACTURAR", ", 6, 5"),
         "NP", false, "5", "5"},
        {"pedido preparado liberado, nada a facturar",
         remitos + cabecera("NP", np, 0) + lineaA1("NP", np, "10", ", CANTIDADPREPARADA, CANTIDADAFACTURAR", ", 6, 0"),
         "NP", false, "4", "4"},
        {"el mismo pedido con la configuracion de fabrica",
         cabecera("NP", np, 0) + lineaA1("NP", np, "10", ", CANTIDADPREPARADA, CANTIDADAFACTURAR", ", 6, 0") +
             aplicado("NP", np, "2"),
         "NP", false, "8", "8"},
        {"factura pendiente", cabecera("FC", "000100000002A") + lineaA1("FC", "000100000002A", "3") +
                                  stock("FC", "000100000002A", "-1"),
         "FC", false, "2", "2"},
        {"factura entregada", cabecera("FC", "000100000002A", 0) + lineaA1("FC", "000100000002A", "3"), "FC", false,
         "3", "3"},
        {"compra: cantidad completa",
         cabecera("FCC", "000100000007A", -1, "", "", "C_") +
             linea("FCC", "000100000007A", "CUENTA, IDARTICULO, CANTIDAD", "'C001', '" + art("A1") + "', 9", "C_"),
         "FCC", true, "9", "9"},
    };
    // Each case builds its own database from its own script, so no rows leak from one case into
    // the next.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        loadertest::Loader f(c.filas);
        ArgumentosCarga op;
        op.Compras = c.compras;
        op.Proveedor = "C001";
        // The voucher id is picked from the script: the purchase id when compras is set, then the
        // order id, then the invoice id, then the delivery note. The order of the tests matters,
        // because only the first match is used.
        ASSERT_TRUE(f.carga(c.tc, c.compras ? "000100000007A" : c.filas.find(np) != std::string::npos ? np
                                 : c.filas.find("000100000002A") != std::string::npos ? "000100000002A"
                                                                                      : rm,
                            &op));
        EXPECT_EQ(f.A(1, 7), c.cantidad);
        EXPECT_EQ(f.A(1, 23), c.resto);
    }
}

// reparto is copied into IdRepartoRM before the load. An empty stockMovido means no stock row is
// inserted.
struct CasoCantidad {
    const char* nombre;
    const char* tc;
    const char* cantidad;   // stored
    const char* destino;
    int16_t reparto;        // IdRepartoRM on entry
    const char* stockMovido;
    const char* esperado;   // column 7
};

// Traced cases: 10 with -6 moved gives 4. With -12 moved the result is clamped to 0, never -2. A
// credit-note destination negates the 4 to -4. A reparto of -98 negates the stored 5. A stored -3
// keeps its sign on RM but gives 0 on FC. A stored 2.5 is written with the comma that the loader's
// default locale uses here.
TEST(CargaArticulos, LaCantidadACargarConSuSignoYLasDevoluciones) {
    const CasoCantidad casos[] = {
        {"10 con 6 entregados", "RM", "10", "", -1, "-6", "4"},
        {"12 entregados de 10", "RM", "10", "", -1, "-12", "0"},
        {"remito a nota de credito", "RM", "10", "NC", -1, "-6", "-4"},
        {"se piden cantidades negadas", "RM", "5", "", -98, "", "-5"},
        {"remito devuelto conserva el signo", "RM", "-3", "", -1, "", "-3"},
        {"otro tipo no", "FC", "-3", "", -1, "", "0"},
        {"fraccion", "RM", "2.5", "", -1, "", "2,5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string id = "000100000001R";
        // The first character is tested, so only a non-empty stockMovido adds a stock row.
        loadertest::Loader f(cabecera(c.tc, id) + lineaA1(c.tc, id, c.cantidad) +
                             (*c.stockMovido ? stock(c.tc, id, c.stockMovido) : ""));
        ArgumentosCarga op;
        op.CpteDestino = c.destino;
        op.IdRepartoRM = c.reparto;
        ASSERT_TRUE(f.carga(c.tc, id, &op));
        EXPECT_EQ(f.A(1, 7), c.esperado);
    }
}

// The header carries COTIZACION 3 and ENCOMODATO 1. With ConvertirMoneda on, IMPORTE 1.5 times 3
// gives the price 4.5 in column 14. Padded codes, units and the description are trimmed. Column 27
// stays empty because the header condition is 1. Column 6 stays empty because PideDepositoEnCptes
// is not set.
TEST(CargaArticulos, LasPrimerasCeldasDeLaFilaEnAmbosSeparadores) {
    const std::string id = "000100000001R";
    const std::string filas =
        cabecera("RM", id, -1, ", COTIZACION, ENCOMODATO", ", 3, 1") +
        linea("RM", id,
              "IDARTICULO, DESCRIPCION, CANTIDAD, IDUNIDAD, SECUENCIA, IDUNIDADBASE, CANTIDADUD, IMPORTE, PORCDTO, "
              "IDLISTA, IDDEPOSITO, EXENTO",
              "'" + art("A1") + "', ' Uno ', 2.5, '  CJ', 7, '  KG', 35.5, 1.5, 5, '   1', '   2', 0");
    // Each locale is paired with the text it must produce for the quantity, the converted price
    // and the unit quantity.
    struct {
        vbrt::Locale locale;
        const char* cantidad;
        const char* precio;
        const char* cantidadUd;
    } const locales[] = {{vbrt::Locale::comma(), "2,5", "4,5", "35,5"}, {vbrt::Locale::point(), "2.5", "4.5", "35.5"}};
    for (const auto& l : locales) {
        vbrt::ScopedLocale sl(l.locale);
        SCOPED_TRACE(l.cantidad);
        // The loader is built after the locale is set, so every cell is formatted under it.
        loadertest::Loader f(filas);
        ArgumentosCarga op;
        op.ConvertirMoneda = true;
        ASSERT_TRUE(f.carga("RM", id, &op));
        struct {
            int col;
            std::string valor;
        } const celdas[] = {{0, "A1"},  {1, "Uno"},        {5, "CJ"},     {67, "CJ"}, {95, "7"}, {7, l.cantidad},
                            {9, "KG"},  {10, l.cantidadUd}, {14, l.precio}, {27, ""},  {11, "5"}, {2, "1"},
                            {88, "1"}, {6, ""}};
        for (const auto& c : celdas) EXPECT_EQ(f.A(1, c.col), c.valor) << "column " << c.col;
    }
}

// Only condition 3 with EXENTO 0 writes the price with VAT, 100, in column 27. An EXENTO of 1 or
// NULL, or condition 1, leaves that column empty.
TEST(CargaArticulos, ElPrecioConIvaSoloParaLetraBYLineaNoExenta) {
    const std::string id = "000100000001R";
    struct {
        int condicion;
        const char* exento;
        const char* esperado;
    } const casos[] = {{3, "0", "100"}, {3, "1", ""}, {3, "NULL", ""}, {1, "0", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.condicion) + " " + c.exento);
        // The UPDATE has no WHERE clause, but the script holds only this one header.
        loadertest::Loader f(cabecera("RM", id) + "UPDATE V_MV_CPTE SET CONDICIONIVA = " + std::to_string(c.condicion) +
                             "\n" + lineaA1("RM", id, "1", ", IMPORTE, EXENTO", std::string(", 100, ") + c.exento));
        ASSERT_TRUE(f.carga("RM", id));
        EXPECT_EQ(f.A(1, 27), c.esperado);
    }
}

// The depot ' 2 ' is shown trimmed as "2" because PideDepositoEnCptes is 'si'. Column 88 is "0"
// because this header has no ENCOMODATO. The purchase load leaves columns 2, 6, 11 and 88 empty
// even though the line has a depot, discount and list.
TEST(CargaArticulos, ElDepositoPorLineaYElComodatoSoloDelLadoVentas) {
    const std::string id = "000100000001R";
    loadertest::Loader f(cabecera("RM", id) + lineaA1("RM", id, "1", ", IDDEPOSITO, PORCDTO, IDLISTA", ", ' 2 ', 5, '1'") +
                         "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('PideDepositoEnCptes', 'si')\n" +
                         cabecera("FCC", "000100000007A", -1, "", "", "C_") +
                         linea("FCC", "000100000007A", "CUENTA, IDARTICULO, CANTIDAD, IDDEPOSITO, PORCDTO, IDLISTA",
                               "'C001', '" + art("A1") + "', 9, '   2', 5, '1'", "C_"));
    ASSERT_TRUE(f.carga("RM", id));
    EXPECT_EQ(f.A(1, 6), "2");
    EXPECT_EQ(f.A(1, 88), "0");
    ArgumentosCarga compras;
    compras.Compras = true;
    compras.Proveedor = "C001";
    ASSERT_TRUE(f.carga("FCC", "000100000007A", &compras));
    for (int col : {2, 6, 11, 88}) EXPECT_EQ(f.A(1, col), "") << col;
}

TEST(CargaArticulos, LasLineasConRecepcionMarcadaSeSaltanMientrasHayPedidoPorHojas) {
    const std::string np = "000100000004X";
    std::string filas = cabecera("NP", np) + "INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CantLineas) VALUES ('FC', 'A', 1)\n";
    filas += lineaA1("NP", np, "1", ", RECEPCION", ", -999");
    filas += lineaA1("NP", np, "2");
    filas += lineaA1("NP", np, "3");
    loadertest::Loader f(filas);
    ArgumentosCarga op;
    op.CpteDestino = "FC";
    op.LetraDestino = "A";
    f.op.answer(ui::vbOK);
    ASSERT_TRUE(f.carga("NP", np, &op));
    EXPECT_EQ(f.A(1, 7), "2");  // the marked line is left out, the next takes its row
    EXPECT_EQ(f.A(2, 0), "");
}

}  // namespace

namespace {

// An article of another business unit in a sales program: the lookup answers 2.
struct OtraUnidad {
    // The program name is set to "Ventas" and a fresh rule set with RazonSocialPorUneg is created.
    // Both are undone in the destructor, so later tests start without them.
    OtraUnidad() {
        vbrt::setAppExeName("Ventas");
        ast::gReglasArticulo.emplace().RazonSocialPorUneg = true;
    }
    ~OtraUnidad() {
        ast::gReglasArticulo.reset();
        vbrt::setAppExeName("");
    }
};

// AU has type '   2', so the lookup treats it as belonging to another unit. The FP and NCFP
// destinations keep it. Otherwise it is left out: in the middle, A7 moves up into its row. At the
// end, rows 2 and 3 stay empty, and Rows is 4 in both cases.
TEST(CargaArticulos, UnaLineaDeOtraUnidadDeNegocioSeDejaYSuFilaSeReusa) {
    const std::string id = "000100000001R";
    const std::string ajeno =
        "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, idTipo) VALUES ('" + art("AU") +
        "', 'Ajeno', '  UN', '   2')\n";
    struct {
        const char* nombre;
        std::vector<const char*> articulos;
        const char* destino;
        std::vector<const char*> filas;  // column 0 of rows 1..Rows-1
    } const casos[] = {
        {"en medio", {"A2", "AU", "A7"}, "", {"A2", "A7", ""}},
        {"al final", {"A2", "AU"}, "", {"A2", "", ""}},
        {"hacia una factura de proforma", {"A2", "AU", "A7"}, "FP", {"A2", "AU", "A7", ""}},
        {"hacia un credito de proforma", {"AU"}, "NCFP", {"AU", ""}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::string filas = cabecera("RM", id) + ajeno;
        for (const char* a : c.articulos)
            filas += linea("RM", id, "IDARTICULO, CANTIDAD", std::string("'") + art(a) + "', 1");
        loadertest::Loader f(filas);
        // This is constructed after the loader and dies before it, so the rules apply only around
        // this load.
        OtraUnidad ventas;
        ArgumentosCarga op;
        op.CpteDestino = c.destino;
        ASSERT_TRUE(f.carga("RM", id, &op));
        // Row 0 is the grid header, hence one more row than the expected entries.
        ASSERT_EQ(f.g.MSFlexGrid2.Rows(), int(c.filas.size()) + 1);
        for (size_t r = 0; r < c.filas.size(); ++r) EXPECT_EQ(f.A(int(r) + 1, 0), c.filas[r]) << "row " << r + 1;
        EXPECT_TRUE(f.op.shown.empty());
    }
}

}  // namespace
