// The stock posting: the statements it appends for each kind of line, the
// rows they write once the batch runs, the prepared arguments, the checks at
// entry and the failure flag.
#include "stock_fixture.h"

#include <algorithm>

#include "data/dialect.h"
#include "platform/components/cartel.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/recordset.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/numbers.h"
#include "stock/stock_detail.h"

namespace {

using stocktest::Base;
using stocktest::f25;
using stocktest::linea;
using stocktest::lineaArticulo;
using stocktest::sentencias;
using stocktest::Y;

using Filas = std::vector<std::vector<std::string>>;

// Posts scripted grids with ClsCmnCptes::ActualizaStock and checks what it produces. Every call
// shares this voucher date. In the default batch mode the posting appends statements to SQLTemp,
// b.corre runs them, and b.stock reads the resulting V_MV_STOCK rows back. With GeneraSentenciaSQL
// false, the rows are written at once instead. Failures set HayError and consult the scripted
// answerer, whose shown messages are counted. The last tests compare the stock::detalle number and
// text forms with the general Util conversions under several regional settings, and they count the
// article lookups of a posting through a query observer.
std::string fecha = "15/03/26";

TEST(Posteo, SentenciaDeUnaLineaSimple) {
    Base b;
    lineaArticulo(b.g, 1, "A1", "10");
    auto a = Base::deLaCorrida();
    // The statement is appended after the text SQLTemp already holds. Each statement is preceded
    // by a \r and closed with another one, so earlier content survives.
    a.SQLTemp = "X";
    // An RM removes stock, so the line's 10 is written as -10 in both Cantidad and CantidadUD.
    // Codes appear right-aligned to their column width, for example the article as 25 characters.
    ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
    EXPECT_FALSE(a.HayError);
    EXPECT_EQ(a.SQLTemp,
              "X\rINSERT INTO V_MV_STOCK(TC,IdComprobante,IdComplemento,Secuencia,Fecha,IdCaja,IdDeposito,IdArticulo,"
              "Descripcion,NroLote,ControladoPor,NroSerie,IdUnidad,Cantidad,CantidadUD,IdUnidadBase,CuentaProveedor,"
              "IdMotivoStock,PrecioVenta,Importe_S_Iva,Costo,Impuestos,DtoItem,Tc_Origen,IdComprobante_Origen,"
              "Id_Origen,IVARI,IVARNI,EQUIV_UDBASE,IDINSERT,IDCOMPULSA,Oferta,IdVendedor,Importe_Ud,Ud_Pr,UNEGOCIO,"
              "ARTMONEDA,ARTCOTIZACION,EnComodato) VALUES ('RM','000100000001R',0,1,'15/03/26','   1','   1',"
              "'                       A1','Articulo A1',NULL,'',NULL,'  CJ',-10,-10,'  CJ','C0001','   1',12.5,"
              "10.33,100,0,0,'VJ','000100000001X',0,21,0,1,0,0,0,'1',0,'    ','   1','   1',1,0)\r");
    // The caller reads the prepared arguments back.
    EXPECT_EQ(a.IdDeposito, "'   1'");
    // The arguments are rewritten into the forms the statement uses: depot and origin voucher as
    // quoted literals, reason and origin type without quotes.
    EXPECT_EQ(a.IdMotivoStock, "   1");
    EXPECT_EQ(a.TcOrigen, "VJ");
    EXPECT_EQ(a.ComprobanteOrigen, "'000100000001X'");
    // A clean posting shows no message, and the same check closes every case of the table below.
    EXPECT_TRUE(b.op.shown.empty());
}

// One line of each kind, posted in batch mode; the batch is run and the rows
// read back: sequence, lot, serial, quantity, base quantity and base unit.
TEST(Posteo, FilasPorClaseDeLinea) {
    // grilla fills the grid for one case, loteFijo goes into LoteFijo, and esperado lists the rows
    // as sequence, lot, serial, quantity, base quantity and base unit.
    struct Caso {
        const char* nombre;
        const char* tc;
        std::function<void(ui::MSFlexGrid&)> grilla;
        std::string loteFijo;
        Filas esperado;
    };
    const std::string L = "|L100|L200|";
    Caso casos[] = {
        {"exit of two lots", "RM",
         [&](ui::MSFlexGrid& g) {
             lineaArticulo(g, 1, "A2", "5");
             linea(g, 1, {{20, "-1"}, {21, L}, {22, "|3|2|"}});
         },
         "",
         {{"1", f25("L100"), "NULL", "-3", "-3", "  CJ"}, {"2", f25("L200"), "NULL", "-2", "-2", "  CJ"}}},
        {"exit of lot/serial pairs", "RM",
         [&](ui::MSFlexGrid& g) {
             lineaArticulo(g, 1, "A3", "2");
             // Each pair is split at the mark into lot and serial, so both rows carry lot L9 with
             // serials S1 and S2, each at -1.
             linea(g, 1, {{19, "-1"}, {21, "|L9" + Y + "S1|L9" + Y + "S2|"}, {22, "|1|1|"}});
         },
         "",
         {{"1", f25("L9"), f25("S1"), "-1", "-1", "  CJ"}, {"2", f25("L9"), f25("S2"), "-1", "-1", "  CJ"}}},
        {"entry of a line of 1 over lots of 0.5", "NC",
         [&](ui::MSFlexGrid& g) {
             lineaArticulo(g, 1, "A2", "1");
             // Decimal lot quantities are kept as they are, and an NC enters them with a positive
             // sign.
             linea(g, 1, {{20, "-1"}, {21, "|A|B|"}, {22, "|0.5|0.5|"}});
         },
         "",
         {{"1", f25("A"), "NULL", "0.5", "0.5", "  CJ"}, {"2", f25("B"), "NULL", "0.5", "0.5", "  CJ"}}},
        {"entry of lots, one of 0: no gap in the sequence", "NC",
         [&](ui::MSFlexGrid& g) {
             lineaArticulo(g, 1, "A2", "2");
             // The lot with quantity 0 writes no row, and B takes sequence 1 rather than 2.
             linea(g, 1, {{20, "-1"}, {21, "|A|B|"}, {22, "|0|2|"}});
         },
         "",
         {{"1", f25("B"), "NULL", "2", "2", "  CJ"}}},
        {"entry of serials", "NC",
         [&](ui::MSFlexGrid& g) {
             lineaArticulo(g, 1, "A3", "3");
             // With column 19 at -1 and no lot list, column 22 holds serials. Each one becomes a
             // row of quantity 1 with a null lot.
             linea(g, 1, {{19, "-1"}, {22, "|S1|S2|S3|"}});
         },
         "",
         {{"1", "NULL", f25("S1"), "1", "1", "  CJ"},
          {"2", "NULL", f25("S2"), "1", "1", "  CJ"},
          {"3", "NULL", f25("S3"), "1", "1", "  CJ"}}},
        {"entry of serials with a fixed lot", "NC",
         [&](ui::MSFlexGrid& g) {
             lineaArticulo(g, 1, "A3", "2");
             // LoteFijo fills the lot of every serial row.
             linea(g, 1, {{19, "-1"}, {22, "|S1|S2|"}});
         },
         "L9",
         {{"1", f25("L9"), f25("S1"), "1", "1", "  CJ"}, {"2", f25("L9"), f25("S2"), "1", "1", "  CJ"}}},
        {"entry of sizes", "NC",
         [&](ui::MSFlexGrid& g) {
             lineaArticulo(g, 1, "A2", "10");
             // With column 61 at -1, only the part of each pair before the mark is written, as the
             // lot. The serial stays null and column 22 gives each lot's quantity.
             linea(g, 1, {{61, "-1"}, {21, "|L1" + Y + "T1|L2" + Y + "T2|"}, {22, "|4|6|"}});
         },
         "",
         {{"1", f25("L1"), "NULL", "4", "4", "  CJ"}, {"2", f25("L2"), "NULL", "6", "6", "  CJ"}}},
        {"exit of sizes", "RM",
         [&](ui::MSFlexGrid& g) {
             lineaArticulo(g, 1, "A2", "10");
             // An empty part after the mark gives the same rows, here with the exit sign.
             linea(g, 1, {{61, "-1"}, {21, "|L1" + Y + "|L2" + Y + "|"}, {22, "|4|6|"}});
         },
         "",
         {{"1", f25("L1"), "NULL", "-4", "-4", "  CJ"}, {"2", f25("L2"), "NULL", "-6", "-6", "  CJ"}}},
        {"plain entry with a fixed lot", "NC", [&](ui::MSFlexGrid& g) { lineaArticulo(g, 1, "A1", "4"); }, "L9",
         {{"1", f25("L9"), "NULL", "4", "4", "  CJ"}}},
        {"plain entry: base quantity from quantity x factor", "NC",
         [&](ui::MSFlexGrid& g) {
             lineaArticulo(g, 1, "A1", "4");
             // Unit UN with factor 0.5 (column 8) makes the base quantity 4 × 0.5 = 2.
             linea(g, 1, {{5, "UN"}, {8, "0.5"}});
         },
         "",
         {{"1", "NULL", "NULL", "4", "2", "  CJ"}}},
        {"plain entry: base quantity as loaded", "NC",
         [&](ui::MSFlexGrid& g) {
             lineaArticulo(g, 1, "A1", "4");
             // A base quantity loaded in column 10 (3) takes the place of the computed 4 × 0.5.
             linea(g, 1, {{5, "UN"}, {8, "0.5"}, {10, "3"}});
         },
         "",
         {{"1", "NULL", "NULL", "4", "3", "  CJ"}}},
        {"exit of two lots in another unit than the base one", "RM",
         [&](ui::MSFlexGrid& g) {
             lineaArticulo(g, 1, "A2", "6");
             // Each lot's base quantity is its own quantity times the factor: 2 gives 1 and 4
             // gives 2, both with the exit sign.
             linea(g, 1, {{5, "UN"}, {8, "0.5"}, {20, "-1"}, {21, L}, {22, "|2|4|"}});
         },
         "",
         {{"1", f25("L100"), "NULL", "-2", "-1", "  CJ"}, {"2", f25("L200"), "NULL", "-4", "-2", "  CJ"}}},
        {"exit of one lot in another unit: the line quantity", "RM",
         [&](ui::MSFlexGrid& g) {
             lineaArticulo(g, 1, "A2", "6");
             // A single lot takes the line's quantity of 6. Its base quantity also comes out as -6
             // rather than 6 × 0.5.
             linea(g, 1, {{5, "UN"}, {8, "0.5"}, {20, "-1"}, {21, "|L100|"}, {22, "|6|"}});
         },
         "",
         {{"1", f25("L100"), "NULL", "-6", "-6", "  CJ"}}},
        {"perishable entry whose list holds one lot", "NC",
         [&](ui::MSFlexGrid& g) {
             lineaArticulo(g, 1, "A5", "3");
             // A line with column 46 at -1 and a one-lot list with no quantities gives one row
             // holding lot P1 and the line's 3.
             linea(g, 1, {{46, "-1"}, {21, "|P1|"}});
         },
         "",
         {{"1", f25("P1"), "NULL", "3", "3", "  CJ"}}},
        {"weighed article", "RM",
         [&](ui::MSFlexGrid& g) {
             lineaArticulo(g, 1, "A5", "2");
             // With column 76 at -1, the base quantity comes from column 74 (12.5, exit sign) and
             // the base unit from column 41, padded to "  KG".
             linea(g, 1, {{76, "-1"}, {41, "KG"}, {74, "12.5"}});
         },
         "",
         {{"1", "NULL", "NULL", "-2", "-12.5", "  KG"}}},
        {"weighed article without base unit", "RM",
         [&](ui::MSFlexGrid& g) {
             lineaArticulo(g, 1, "A5", "2");
             // An empty base unit leaves both the base quantity and the base unit null.
             linea(g, 1, {{76, "-1"}, {41, ""}});
         },
         "",
         {{"1", "NULL", "NULL", "-2", "NULL", "NULL"}}},
        {"lines without article or quantity post nothing", "RM",
         [&](ui::MSFlexGrid& g) {
             // A quantity of 0 and a line without an article both write nothing, so the batch runs
             // with no rows.
             lineaArticulo(g, 1, "A1", "0");
             lineaArticulo(g, 2, "", "3");
         },
         "",
         {}},
    };
    // Each case gets its own Base, so no case reads rows written by another.
    for (auto& c : casos) {
        Base b;
        c.grilla(b.g);
        auto a = Base::deLaCorrida();
        a.LoteFijo = c.loteFijo;
        ClsCmnCptes().ActualizaStock(b.g, c.tc, "000100000001R", "0", fecha, a);
        EXPECT_FALSE(a.HayError) << c.nombre;
        // The rows exist only after the appended batch runs, which is why this is an ASSERT before
        // the read.
        ASSERT_TRUE(b.corre(a.SQLTemp)) << c.nombre;
        EXPECT_EQ(b.stock("Secuencia, NroLote, NroSerie, Cantidad, CantidadUD, IdUnidadBase"), c.esperado)
            << c.nombre;
        EXPECT_TRUE(b.op.shown.empty()) << c.nombre;
    }
}

TEST(Posteo, UnidadesEquivalentes) {
    // With ConfirmaUDEquiv set to SI, the unit in column 9 and the quantity in column 10 become
    // the row's base unit and base quantity (-142 in KG).
    Base b(gridtest::clave("ConfirmaUDEquiv", "SI"));
    lineaArticulo(b.g, 1, "A1", "10");
    linea(b.g, 1, {{9, "KG"}, {10, "142"}});
    auto a = Base::deLaCorrida();
    a.MuestraCartel = true;
    ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
    // The notice MuestraCartel asks for is no longer showing once the posting returns.
    EXPECT_FALSE(Zentrax2::gCartel().Visible());
    // The grid cell itself is rewritten with the padded unit code.
    EXPECT_EQ(b.g.TextMatrix(1, 9), "  KG");
    ASSERT_TRUE(b.corre(a.SQLTemp));
    EXPECT_EQ(b.stock("Cantidad, CantidadUD, IdUnidadBase"), (Filas{{"-10", "-142", "  KG"}}));
}

TEST(Posteo, ColumnaDeLaSalidaSeMarca) {
    Base b;
    lineaArticulo(b.g, 1, "A1", "3");
    // Empty cells in columns 61, 8 and 76 get 0, 1 and 0. Column 74 receives the line quantity, 3.
    linea(b.g, 1, {{61, ""}, {8, ""}, {76, ""}});
    auto a = Base::deLaCorrida();
    ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
    EXPECT_EQ(b.g.TextMatrix(1, 61), "0");
    EXPECT_EQ(b.g.TextMatrix(1, 8), "1");
    EXPECT_EQ(b.g.TextMatrix(1, 76), "0");
    EXPECT_EQ(b.g.TextMatrix(1, 74), "3");
}

TEST(Posteo, Transferencia) {
    Base b;
    lineaArticulo(b.g, 1, "A1", "5");
    auto a = Base::deLaCorrida();
    a.EsTransferencia = true;
    a.IdDepositoDestino = "2";
    // A transfer of 5 gives two rows: -5 from depot 1 toward depot 2 with sequence 1, then +5 into
    // depot 2 from depot 1 with sequence 2.
    ClsCmnCptes().ActualizaStock(b.g, "TR", "000100000001X", "0", fecha, a);
    ASSERT_TRUE(b.corre(a.SQLTemp));
    EXPECT_EQ(b.stock("TC, Secuencia, IdDeposito, IDDEPOSITO_DESTINO, Cantidad"),
              (Filas{{"TR", "1", "   1", "   2", "-5"}, {"TR", "2", "   2", "   1", "5"}}));
}

TEST(Posteo, OrdenDeProduccion) {
    auto grilla = [](ui::MSFlexGrid& g) {
        lineaArticulo(g, 1, "A1", "2");
        // In an OP, the line with column 28 at -1 enters (+2), while the other line leaves (-3).
        linea(g, 1, {{28, "-1"}});
        lineaArticulo(g, 2, "A2", "3");
    };
    {
        Base b;
        grilla(b.g);
        auto a = Base::deLaCorrida();
        ClsCmnCptes().ActualizaStock(b.g, "OP", "000100000001X", "0", fecha, a);
        ASSERT_TRUE(b.corre(a.SQLTemp));
        EXPECT_EQ(b.stock("Secuencia, IdArticulo, IdDeposito, Cantidad"),
                  (Filas{{"1", f25("A1"), "   1", "2"}, {"2", f25("A2"), "   1", "-3"}}));
    }
    {
        // With an "spnl" voucher only the entries are posted, numbered after
        // the stored rows (largest 5: the first new one is 7).
        Base b(
            "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Secuencia) VALUES ('OP', '000100000001X', 'Z', 5)\n"
            "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Tc_Origen, IdComprobante_Origen) "
            "VALUES ('spnl', '000100000002X', 'Z', 'OP', '000100000001X')\n");
        grilla(b.g);
        auto a = Base::deLaCorrida();
        ClsCmnCptes().ActualizaStock(b.g, "OP", "000100000001X", "0", fecha, a);
        ASSERT_TRUE(b.corre(a.SQLTemp));
        // The filter leaves out the seeded Z rows, so only the newly posted row is compared.
        EXPECT_EQ(b.stock("Secuencia, IdArticulo, Cantidad", "IdArticulo <> 'Z'"), (Filas{{"7", f25("A1"), "2"}}));
    }
}

TEST(Posteo, SecuenciaFijaSignoRemotaYLoteAutomatico) {
    {
        Base b;
        lineaArticulo(b.g, 1, "A1", "1");
        lineaArticulo(b.g, 2, "A2", "1");
        auto a = Base::deLaCorrida();
        // Sequences continue after SecuenciaFija, so the two lines take 11 and 12.
        a.SecuenciaFija = 10;
        ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
        ASSERT_TRUE(b.corre(a.SQLTemp));
        EXPECT_EQ(b.stock("Secuencia"), (Filas{{"11"}, {"12"}}));
    }
    {
        Base b(gridtest::clave("AsignacionAutomaticaDeLoteING", "SI"));
        lineaArticulo(b.g, 1, "A1", "4");
        auto a = Base::deLaCorrida();
        // SignoRemota -1 turns the NC entry of 4 into -4. No automatic lot is assigned, and
        // LoteFijo stays empty.
        a.SignoRemota = -1;
        ClsCmnCptes().ActualizaStock(b.g, "NC", "000100000001A", "0", fecha, a);
        ASSERT_TRUE(b.corre(a.SQLTemp));
        EXPECT_EQ(a.LoteFijo, "");
        EXPECT_EQ(b.stock("NroLote, Cantidad"), (Filas{{"NULL", "-4"}}));

        auto a2 = Base::deLaCorrida();
        // Without SignoRemota, automatic lot assignment fills LoteFijo, and the row carries that
        // same lot.
        ClsCmnCptes().ActualizaStock(b.g, "NC", "000100000002A", "0", fecha, a2);
        EXPECT_EQ(a2.LoteFijo, "1");
        ASSERT_TRUE(b.corre(a2.SQLTemp));
        EXPECT_EQ(b.stock("NroLote, Cantidad", "IdComprobante = '000100000002A'"), (Filas{{f25("1"), "4"}}));
    }
}

TEST(Posteo, ValoresDeLaGrillaYFormasDeLosArgumentos) {
    Base b;
    lineaArticulo(b.g, 1, "A1", "1");
    // Grid values win over the arguments: depot 3 from column 6 and reason 2 from column 86. The
    // origin in column 34 is split into the type FC, trimmed, and the voucher that follows it.
    linea(b.g, 1, {{6, "3"}, {86, "2"}, {34, "  FC000100000005A"}});
    auto a = Base::deLaCorrida();
    a.IdDeposito = "ELDELGRID";
    a.IdMotivoStock = "ELDELGRID";
    a.TcOrigen = "ELDELGRID";
    a.ComprobanteOrigen = "ELDELGRID";
    ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
    ASSERT_TRUE(b.corre(a.SQLTemp));
    EXPECT_EQ(b.stock("IdDeposito, IdMotivoStock, Tc_Origen, IdComprobante_Origen"),
              (Filas{{"   3", "   2", "FC", "000100000005A"}}));

    // A line without a depot of its own takes the default depot.
    {
        Base b3;
        lineaArticulo(b3.g, 1, "A1", "1");
        auto a3 = Base::deLaCorrida();
        a3.IdDeposito = "ELDELGRID";
        ClsCmnCptes().ActualizaStock(b3.g, "RM", "000100000001R", "0", fecha, a3);
        ASSERT_TRUE(b3.corre(a3.SQLTemp));
        EXPECT_EQ(b3.stock("IdDeposito"), (Filas{{"   1"}}));
    }

    // An empty reason gives the default 1, a blank reason writes null, and a quoted '7' loses its
    // quotes and is padded.
    struct {
        const char* motivo;
        const char* esperado;
    } motivos[] = {{"", "   1"}, {"   ", "NULL"}, {"'7'", "   7"}};
    for (const auto& m : motivos) {
        Base b2;
        lineaArticulo(b2.g, 1, "A1", "1");
        auto a2 = Base::deLaCorrida();
        a2.IdMotivoStock = m.motivo;
        a2.TcOrigen = "";
        a2.ComprobanteOrigen = "";
        a2.Cuenta = "PorDefault";
        ClsCmnCptes().ActualizaStock(b2.g, "RM", "000100000001R", "0", fecha, a2);
        ASSERT_TRUE(b2.corre(a2.SQLTemp)) << m.motivo;
        // No origin: both origin columns are null; the account is the article's.
        EXPECT_EQ(b2.stock("IdMotivoStock, Tc_Origen, IdComprobante_Origen, CuentaProveedor"),
                  (Filas{{m.esperado, "NULL", "NULL", "2110101"}}))
            << m.motivo;
    }
}

TEST(Posteo, ComillasYDescripcionLarga) {
    Base b;
    lineaArticulo(b.g, 1, "A2", "1");
    const std::string larga = std::string(98, 'x') + "'ab'" + std::string(48, 'y');
    // The quotes in the lot, in column 87 and in the seller come back as written, so the statement
    // must quote them for the batch to run at all.
    linea(b.g, 1, {{1, larga}, {20, "-1"}, {21, "|L'1|"}, {22, "|1|"}, {87, "Ana's"}});
    auto a = Base::deLaCorrida();
    a.IdVendedor = "O'N";
    ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
    ASSERT_TRUE(b.corre(a.SQLTemp));
    EXPECT_EQ(b.stock("Descripcion, NroLote, ControladoPor, IdVendedor"),
              (Filas{{std::string(98, 'x') + "a", f25("L'1"), "Ana's", "O'N"}}));
}

TEST(Posteo, CompraConOrdenDeCompra) {
    Base b("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA) VALUES ('OC', '000100000007X', 'P1')\n");
    lineaArticulo(b.g, 1, "A1", "2");
    auto a = Base::deLaCorrida();
    a.TcOrigen = "OC";
    a.ComprobanteOrigen = "000100000007X";
    ClsCmnCptes().ActualizaStock(b.g, "FCC", "000100000001A", "0", fecha, a);
    const auto s = sentencias(a.SQLTemp);
    ASSERT_GE(s.size(), 3u);
    // The second piece stamps the reception date on the purchase order. Because of the "is null"
    // condition, an order already stamped keeps its date.
    EXPECT_EQ(s[1],
              "UPDATE c_mv_cpte set FechaRecepcion='15/03/26' where TC='OC' and IDCOMPROBANTE='000100000007X' and "
              "fecharecepcion is null");
    // Nothing is stamped before the batch runs.
    EXPECT_EQ(b.db.rows("SELECT FechaRecepcion FROM C_MV_CPTE"), (Filas{{"NULL"}}));
    ASSERT_TRUE(b.corre(a.SQLTemp));
    // Running the batch stamps the order.
    EXPECT_NE(b.db.rows("SELECT FechaRecepcion FROM C_MV_CPTE")[0][0], "NULL");
    // The purchase side writes no complement (the column takes its default).
    EXPECT_EQ(b.stock("TC, Cantidad, Tc_Origen"), (Filas{{"FCC", "2", "OC"}}));
    // The insert that follows has no IdComplemento column, unlike the sale-side statement above.
    EXPECT_EQ(s[2].find("IdComplemento"), std::string::npos);
}

TEST(Posteo, SalidasTempranasMarcanElError) {
    {
        Base b;
        // A blank business unit stops the posting before anything is appended. Only the
        // "Atencion!" message is shown.
        ModGlobal::gUNegocio = "  ";
        lineaArticulo(b.g, 1, "A1", "1");
        auto a = Base::deLaCorrida();
        a.SQLTemp = "X";
        b.op.answer(ui::vbOK);
        ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
        EXPECT_TRUE(a.HayError);
        EXPECT_EQ(a.SQLTemp, "X");
        ASSERT_EQ(b.op.shown.size(), 1u);
        EXPECT_EQ(b.op.shown[0].title, "Atencion!");
        // Restores the global so the following blocks and tests post normally.
        ModGlobal::gUNegocio = "   1";
    }
    {
        // A type the catalogue does not know: one message, nothing posted.
        Base b;
        lineaArticulo(b.g, 1, "A1", "1");
        auto a = Base::deLaCorrida();
        a.SQLTemp = "X";
        b.op.answer(ui::vbOK);
        ClsCmnCptes().ActualizaStock(b.g, "ZZ", "000100000001R", "0", fecha, a);
        EXPECT_TRUE(a.HayError);
        EXPECT_EQ(a.SQLTemp, "X");
        EXPECT_EQ(b.op.shown.size(), 1u);
    }
    {
        // An error in a line: retry takes back what the line had appended,
        // abort leaves with the failure flag set.
        Base b;
        lineaArticulo(b.g, 1, "A1", "1");
        lineaArticulo(b.g, 2, "A1", "1");
        linea(b.g, 2, {{14, "99999999999999999999"}});
        auto a = Base::deLaCorrida();
        // Two answers are queued: Retry, which fails again, then Abort. done() confirms both were
        // used.
        b.op.answer(ui::vbRetry).answer(ui::vbAbort);
        ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
        EXPECT_TRUE(a.HayError);
        EXPECT_EQ(sentencias(a.SQLTemp).size(), 2u);  // the first line only, no entry
        EXPECT_TRUE(b.op.done());
        ASSERT_EQ(b.op.shown.size(), 2u);
        EXPECT_NE(b.op.shown[0].title.find("ActualizaStock"), std::string::npos) << b.op.shown[0].title;
    }
    {
        // Ignored in batch mode: the posting goes on but counts as failed.
        Base b;
        lineaArticulo(b.g, 1, "A1", "1");
        linea(b.g, 1, {{14, "99999999999999999999"}});
        lineaArticulo(b.g, 2, "A2", "1");
        auto a = Base::deLaCorrida();
        b.op.answer(ui::vbIgnore);
        ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
        EXPECT_TRUE(a.HayError);
        const auto s = sentencias(a.SQLTemp);
        ASSERT_EQ(s.size(), 3u);
        EXPECT_NE(s[1].find(f25("A2")), std::string::npos);
    }
}

TEST(Posteo, ModoInmediato) {
    Base b;
    lineaArticulo(b.g, 1, "A1", "2");
    lineaArticulo(b.g, 2, "A2", "3");
    auto a = Base::deLaCorrida();
    // Immediate mode writes each row at once and leaves SQLTemp empty.
    a.GeneraSentenciaSQL = false;
    ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
    EXPECT_FALSE(a.HayError);
    EXPECT_EQ(a.SQLTemp, "");
    EXPECT_EQ(b.stock("IdArticulo, Cantidad"), (Filas{{f25("A1"), "-2"}, {f25("A2"), "-3"}}));

    // A row the database refuses: the rows before it stay, the flag is set.
    Base c;
    lineaArticulo(c.g, 1, "A1", "2");
    // A 30-character article is refused by the database. The third line is not written either, so
    // the posting stops at the refused row, after the two messages queued below.
    lineaArticulo(c.g, 2, std::string(30, 'B'), "3");
    lineaArticulo(c.g, 3, "A2", "3");
    auto a2 = Base::deLaCorrida();
    a2.GeneraSentenciaSQL = false;
    for (int i = 0; i < 2; ++i) c.op.answer(ui::vbOK);
    ClsCmnCptes().ActualizaStock(c.g, "RM", "000100000001R", "0", fecha, a2);
    EXPECT_TRUE(a2.HayError);
    EXPECT_EQ(c.stock("IdArticulo"), (Filas{{f25("A1")}}));
    ASSERT_EQ(c.op.shown.size(), 2u);
    EXPECT_EQ(c.op.shown.back().title, "Aviso al operador");
}

// The rows of a run's save: type unpadded, marked with the run, found by the
// save's "has stock yet" lookup, told apart from the voucher's earlier rows.
TEST(Posteo, FilasDeLaCorrida) {
    // A row of another voucher with no origin, kept apart from the run's rows by the last filter.
    Base b(
        "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, IdArticulo, Cantidad) "
        "VALUES ('RM', '000100000003R', 0, 'A1', -1)\n");
    const std::string tieneStock =
        "Select max(idcomplemento) as Ultimo from v_mv_stock where tc = 'RM' and idcomprobante = '000100000001R'";
    EXPECT_EQ(b.db.rows(tieneStock), (Filas{{"NULL"}}));

    lineaArticulo(b.g, 1, "A1", "10");
    lineaArticulo(b.g, 2, "A2", "5");
    linea(b.g, 2, {{20, "-1"}, {21, "|L100|L200|"}, {22, "|3|2|"}});
    // The argument becomes IdComprobante_Origen, and the rows carry Tc_Origen VJ.
    auto a = Base::deLaCorrida("000100000001X");
    ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
    ASSERT_TRUE(b.corre(a.SQLTemp));
    // The lookup gives null before the posting and 0 after it, so the run writes IdComplemento 0.
    EXPECT_EQ(b.db.rows(tieneStock), (Filas{{"0"}}));
    EXPECT_EQ(b.stock("TC, IdComprobante, Tc_Origen, IdComprobante_Origen, NroLote, Cantidad",
                      "IDCOMPLEMENTO = 0 AND TC_ORIGEN = 'VJ'"),
              (Filas{{"RM", "000100000001R", "VJ", "000100000001X", "NULL", "-10"},
                     {"RM", "000100000001R", "VJ", "000100000001X", f25("L100"), "-3"},
                     {"RM", "000100000001R", "VJ", "000100000001X", f25("L200"), "-2"}}));
    EXPECT_EQ(b.stock("IdComprobante", "TC_ORIGEN IS NULL"), (Filas{{"000100000003R"}}));
}

}  // namespace

namespace {

// The numbers of the statements: the amount as the data access reads the
// cell (or the value) back, written with a decimal point, whatever the
// regional settings.
TEST(Posteo, NumerosDeLasSentencias) {
    // Besides plain figures, the cells include separators of both kinds, blanks, signs, exponents,
    // junk and long digit runs. These are the inputs most likely to differ between the two
    // readings.
    const std::vector<std::string> celdas = {"",         "0",        "-0",    "12.5", "10,33", "1.234,5",
                                             "1,234.5",  "007",      "0.00005", "0.00015", "-3.14159", "  8 ",
                                             "1e3",      "abc",      "-0,5",  "2.50", "99999999999.9999",
                                             "12.",      "-",        "+5",    ".5",   "1.2.3",   "12.34567",
                                             "12345678901234", "123456789012345", "-98765432109876.5432",
                                             "0000000000000000012", "5 ", "-12.0000"};
    const std::vector<double> valores = {0, -0.0, 1, -1, 0.5, 0.00005, 0.00015, 21, 1234.56789, -98765.4321, 1e11};
    vbrt::Locale dos = vbrt::Locale::comma();
    dos.decimalSep = U'\u066B';  // a separator the amounts do not read back
    for (const vbrt::Locale& l : {vbrt::Locale::comma(), vbrt::Locale::point(), dos}) {
        vbrt::ScopedLocale regional(l);
        // The expected form is the general amount reading, printed under the current settings with
        // every comma turned into a point.
        auto comoAntes = [](const std::string& celda) {
            std::string t = vbrt::cstr(Zentrax2::gUtil().TextoAMoneda(celda));
            std::replace(t.begin(), t.end(), ',', '.');
            return t;
        };
        for (const auto& c : celdas) {
            SCOPED_TRACE("[" + c + "]");
            EXPECT_EQ(stock::detalle::numero(c), comoAntes(c));
        }
        for (double v : valores) {
            SCOPED_TRACE(v);
            // Doubles are expected to print like the Currency they convert to.
            EXPECT_EQ(stock::detalle::numero(v), comoAntes(vbrt::cstr(vbrt::Currency::fromDouble(v))));
        }
    }
    vbrt::ScopedLocale coma(vbrt::Locale::comma());
    // The cell reads 1.234,5 under comma settings and is written as 1234.5.
    EXPECT_EQ(stock::detalle::numero(std::string("1.234,5")), "1234.5");
    EXPECT_EQ(stock::detalle::numero(-21.5), "-21.5");
}

// The value forms written onto a statement are the forms themselves, for
// plain figures and for everything the general reading handles.
TEST(Posteo, FormasEscritasEnLaSentencia) {
    using namespace stock::detalle;
    const auto& util = Zentrax2::gUtil();
    const std::vector<std::string> celdas = {"",     "0",   "-0",  "7",        "-7",     "12.5",  "10,33", "  8 ",
                                             "12.",  "-",   ".5",  "1.234,5",  "2.50",   "0.0001", "0.00005",
                                             "2147483647",  "2147483648",      "-2147483648", "-2147483649",
                                             "12345678901234", "123456789012345", "3.5",  "-2.5",  "abc",
                                             "10.33", "0.1",  "-0.3", "9007199254740.9931", "9999999999999.9999",
                                             "1234567890123.4567"};
    for (const vbrt::Locale& l : {vbrt::Locale::comma(), vbrt::Locale::point()}) {
        vbrt::ScopedLocale regional(l);
        for (const auto& c : celdas) {
            SCOPED_TRACE("[" + c + "]");
            // The leading "x" shows that agregaNumero appends to the text rather than replacing
            // it.
            std::string escrito = "x";
            agregaNumero(escrito, c);
            EXPECT_EQ(escrito, "x" + numero(c));
            EXPECT_EQ(importeCelda(c), util.TextoAMoneda(c));
            EXPECT_EQ(monto(c), util.TextoAMoneda(c).toDouble());
            EXPECT_EQ(doble(c), util.TextoADoble(c));
            // TextoAEntero throws for cells outside int32, such as 2147483648. entero must throw
            // in exactly those cases and match it everywhere else.
            int32_t esperado = 0;
            bool desborda = false;
            try {
                esperado = util.TextoAEntero(c);
            } catch (const vbrt::Error&) {
                desborda = true;
            }
            if (desborda)
                EXPECT_THROW(entero(c), vbrt::Error);
            else
                EXPECT_EQ(entero(c), esperado);
        }
    }
    // Codes: as long as the width or longer, shorter with blanks, quotes, and
    // characters of more than one byte.
    const std::vector<std::string> codigos = {"",    "1",  " 1 ", "1234", "12345", "  12  ", "O'Ne",
                                              "ñu",  "ñ'",  "    ", "'",    "a b",   "\xC3\xBF" "1"};
    for (const auto& c : codigos) {
        for (int ancho : {4, 25}) {
            SCOPED_TRACE("[" + c + "] " + std::to_string(ancho));
            std::string escrito = "x";
            // Codes are written as the quoted literal of FormateaCodigo at each width: 4, which
            // some codes exceed, and 25.
            agregaCodigo(escrito, c, ancho);
            EXPECT_EQ(escrito, "x" + data::literalTexto(util.FormateaCodigo(c, ancho)));
        }
        std::string escrito;
        agregaTexto(escrito, c);
        EXPECT_EQ(escrito, data::literalTexto(c));
        EXPECT_EQ(texto(c), data::literalTexto(c));
        // recorta must trim exactly like vbrt::trim, multibyte characters included.
        EXPECT_EQ(std::string(recorta(c)), vbrt::trim(c));
    }
}

// An article's cost and supplier account are read once per posting, however
// many rows its lines give; a later posting reads them again.
TEST(Posteo, CostoYCuentaDelArticuloUnaVezPorPosteo) {
    Base b;
    // A1 with four lots and again on its own, A2 once; none carries its cost.
    lineaArticulo(b.g, 1, "A1", "8");
    linea(b.g, 1, {{38, "0"}, {20, "-1"}, {21, "|L1|L2|L3|L4|"}, {22, "|2|2|2|2|"}});
    lineaArticulo(b.g, 2, "A2", "3");
    linea(b.g, 2, {{38, "0"}});
    lineaArticulo(b.g, 3, "A1", "1");
    linea(b.g, 3, {{38, ""}});
    int lecturas = 0;
    // Counts every query that touches V_MA_ARTICULOS during the postings.
    ado::setQueryObserver([&](const std::string& q) {
        if (q.find("V_MA_ARTICULOS") != std::string::npos) ++lecturas;
    });
    auto postea = [&] {
        auto a = Base::deLaCorrida();
        a.Cuenta = "PorDefault";
        ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
        EXPECT_FALSE(a.HayError);
        // The rows are cleared before the batch runs, so each posting is compared alone.
        b.db.execute("DELETE FROM V_MV_STOCK");
        EXPECT_TRUE(b.corre(a.SQLTemp));
    };
    postea();
    EXPECT_EQ(lecturas, 4);  // cost and account of A1 and of A2
    using Fila = std::vector<std::string>;
    // A2 has no supplier account, so its rows write null.
    const Fila a1 = {f25("A1"), "100", "2110101"}, a2 = {f25("A2"), "50", "NULL"};
    EXPECT_EQ(b.stock("IdArticulo, Costo, CuentaProveedor"), (Filas{a1, a1, a1, a1, a2, a1}));

    // The new cost and account show up in the second posting, so nothing read in the first posting
    // is reused.
    b.db.execute("UPDATE V_MA_ARTICULOS SET Costo = 120, CUENTAPROVEEDOR = '2110102' WHERE IdArticulo = '" +
                 f25("A1") + "'");
    lecturas = 0;
    postea();
    // The observer is removed before the checks, so later tests are not counted.
    ado::setQueryObserver(nullptr);
    EXPECT_EQ(lecturas, 4);
    const Fila b1 = {f25("A1"), "120", "2110102"};
    EXPECT_EQ(b.stock("IdArticulo, Costo, CuentaProveedor"), (Filas{b1, b1, b1, b1, a2, b1}));
}

}  // namespace
