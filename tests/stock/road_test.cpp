// A run's save through its vouchers, as the save drives the voucher services:
// each stored voucher is loaded into the hidden grids, its stock is posted into
// its own batch (rows with lots, the inputs voucher, the stock entry) and the
// batch runs as one transaction. Then the rows written are read back, and the
// save's "has stock yet" question is asked of them.
#include "stock_fixture.h"

#include "numbering/ast_numbering.h"
#include "vouchergrids/loader_fixture.h"

namespace {

using loadertest::art;
using loadertest::cabecera;
using stocktest::f25;

using Filas = std::vector<std::vector<std::string>>;

// The run's id, passed to every posting as ComprobanteOrigen with origin type "VJ"; the same text
// is the id of the AJP adjustments below and the id expected for the one "PE" inputs voucher.
const std::string kViaje = "000100000001X";

// Builds one voucher line for the loader: the article right-aligned to 25, unit and base unit CJ,
// CANTIDADUD equal to the quantity and cost 100. Extra columns and values are appended as given,
// so each must start with a comma. As the expected stock rows show, lots '|L100|L200|' with
// '|3|2|' split the quantity 5 into 3 of L100 and 2 of L200.
std::string lineaDe(const std::string& tc, const std::string& id, const std::string& articulo,
                    const std::string& cantidad, const std::string& cols = "", const std::string& vals = "") {
    return loadertest::linea(tc, id, "IDARTICULO, CANTIDAD, IDUNIDAD, IDUNIDADBASE, CANTIDADUD, COSTO" + cols,
                             "'" + art(articulo) + "', " + cantidad + ", '  CJ', '  CJ', " + cantidad + ", 100" + vals);
}

// The expected results are derived from these rows. The RM lines cost 100 × (10 + 5 + 4) = 1900,
// the entry's amount. A4 takes 2 of I1 and one label per unit, so its 4 units need 8 of I1,
// covered by lot L1 (5) and lot L2 (3), with L3 untouched. The stored FC entry 17 of period 2026
// leaves 18 as the next entry number, and the "PE" type starts at last number 1.
std::string datosCorrida() {
    auto clave = gridtest::clave;
    // Prefix of the AJP adjustments that give I1 its lot balances; each use appends the sequence,
    // depot, article, lot and quantity.
    const std::string ajuste = "INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, IdDeposito, IdArticulo, NroLote, "
                               "Cantidad) VALUES ('AJP', '000100000001X', ";
    return clave("AsientosXStock", "SI") + clave("MotivoStockRemito", "1") + clave("DepositoDefault", "1") +
           clave("MotivoStockDefault", "1") + clave("LenDescripcion", "100") +
           "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, LETRAS, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, "
           "X_NRO_DESDE, X_NRO_HASTA, ES) VALUES ('  PE', 1, 'STOCK', 'X', 1, 1, 1, 1, 99999999, 'S')\n"
           "INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion, CuentaContable) VALUES "
           "('   1', 'Entrega a clientes', '5110101')\n"
           "INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('   V', 'Ventas')\n"
           "INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('  RM', '   V')\n"
           "INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('  NC', '   V')\n"
           "INSERT INTO MV_ASIENTOS (TC, Mes_Operativo, [Numero Asiento], Tipo_Reg, PERIODO) VALUES "
           "('  FC', 3, 17, '   V', 2026)\n"
           "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, idTipo, TasaIVA) VALUES ('" + art("A4") +
           "', 'Con insumos', '  CJ', '   1', 21)\n"
           "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, idTipo, TasaIVA, UsaLote, Costo) VALUES ('" +
           art("I1") + "', 'Insumo', '  CJ', '   1', 21, 1, 7)\n"
           "UPDATE V_MA_ARTICULOS SET CuentaContableC = '1160101' WHERE IdArticulo IN ('" + art("A1") + "', '" +
           art("A2") + "', '" + art("A4") + "')\n"
           "INSERT INTO V_MA_INSUMOS (IdArticulo, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES ('" + art("A4") +
           "', '" + art("I1") + "', '  CJ', 2)\n"
           "INSERT INTO V_MA_INSUMOS (IdArticulo, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES ('" + art("A4") +
           "', '*Etiqueta', NULL, 1)\n" +
           ajuste + "1, '   1', '" + art("I1") + "', '" + f25("L1") + "', 5)\n" + ajuste + "2, '   1', '" +
           art("I1") + "', '" + f25("L2") + "', 3)\n" + ajuste + "3, '   1', '" + art("I1") + "', '" + f25("L3") +
           "', 10)\n" +
           // The delivery note, the invoice and the credit note of the run.
           cabecera("RM", "000100000001R") + lineaDe("RM", "000100000001R", "A1", "10") +
           lineaDe("RM", "000100000001R", "A2", "5", ", NRO_LOTE, NRO_SERIE", ", '|L100|L200|', '|3|2|'") +
           lineaDe("RM", "000100000001R", "A4", "4") + cabecera("FC", "000100000002A") +
           lineaDe("FC", "000100000002A", "A1", "3") + cabecera("NC", "000100000001A") +
           lineaDe("NC", "000100000001A", "A2", "2", ", NRO_LOTE, NRO_SERIE", ", '|L100|L300|', '|1|1|'");
}

// Loader over the run's data, with one posting per stored voucher, the way the run's save goes
// through them.
class Corrida : public loadertest::Loader {
public:
    Corrida() : loadertest::Loader(datosCorrida()) {
        // These globals are set once, before any voucher is loaded or posted; the period matches
        // the 2026 entry already stored.
        ModGlobal::gUNegocio = "   1";
        ModGlobal::gCaja = "1";
        ModGlobal::gPeriodo = 2026;
        ModGlobal::gUsuarioLogeado = "demo";
    }
    // One voucher of the save: loaded, posted into its own batch, the batch run.
    void guarda(const std::string& tc, const std::string& id) {
        // Labels every failure inside this call with the voucher being saved.
        SCOPED_TRACE(tc + " " + id);
        // ASSERT_* in a void helper only leaves guarda, so a failed load still lets the test go on
        // to the next call.
        ASSERT_TRUE(carga(tc, id));
        // A fresh set of arguments per voucher, so SQLTemp holds only this voucher's statements.
        auto a = stocktest::Base::deLaCorrida(kViaje);
        std::string fecha = "15/03/26";
        // The statements come back in a.SQLTemp, the batch that is run below; HayError is checked
        // first.
        cls->ActualizaStock(g.MSFlexGrid2, tc, id, "0", fecha, a);
        ASSERT_FALSE(a.HayError);
        // A one-element script holding the whole batch, run as one transaction, the same way
        // Base::corre runs it.
        ModGlobal::ScriptSQL s;
        s.redim(0, 0);
        s[0] = a.SQLTemp;
        bool error = false;
        int32_t nro = 0;
        std::string ejecutado, mensaje;
        ModGlobal::GActualizarDatoScript(s, error, nro, false, false, ejecutado, mensaje, true);
        // On failure the batch itself is printed, to see which statement broke.
        ASSERT_FALSE(error) << a.SQLTemp;
    }
    // Reads rows as text. A value made only of digits, minus signs and commas has its first comma
    // turned into a dot, so "-4,5" becomes "-4.5" whatever the locale.
    Filas filas(const std::string& sql) {
        auto f = db.rows(sql);
        for (auto& r : f)
            for (auto& v : r)
                if (v.find(',') != std::string::npos && v.find_first_not_of("-0123456789,") == std::string::npos)
                    v[v.find(',')] = '.';
        return f;
    }
};

TEST(RepartoStock, GuardarUnaCorridaDejaStockInsumosYAsiento) {
    Corrida c;
    // The delivery note goes first; it is the only voucher here that yields inputs and an entry.
    c.guarda("RM", "000100000001R");
    // Step 3: the article grid as loaded.
    EXPECT_EQ(c.A(2, 21), "|L100|L200|");
    c.guarda("FC", "000100000002A");
    c.guarda("NC", "000100000001A");

    // Stock rows of the lines, marked with the run.
    EXPECT_EQ(c.filas("SELECT TC, IdComprobante, Secuencia, TRIM(IdArticulo), IFNULL(TRIM(NroLote), '-'), "
                      "IFNULL(NroSerie, '-'), CAST(Cantidad AS TEXT), Tc_Origen, IdComprobante_Origen FROM V_MV_STOCK "
                      "WHERE TC IN ('RM', 'FC', 'NC') ORDER BY ID"),
              (Filas{{"RM", "000100000001R", "1", "A1", "-", "-", "-10", "VJ", kViaje},
                     {"RM", "000100000001R", "2", "A2", "L100", "-", "-3", "VJ", kViaje},
                     {"RM", "000100000001R", "3", "A2", "L200", "-", "-2", "VJ", kViaje},
                     {"RM", "000100000001R", "4", "A4", "-", "-", "-4", "VJ", kViaje},
                     {"FC", "000100000002A", "1", "A1", "-", "-", "-3", "VJ", kViaje},
                     {"NC", "000100000001A", "1", "A2", "L100", "-", "1", "VJ", kViaje},
                     {"NC", "000100000001A", "2", "A2", "L300", "-", "1", "VJ", kViaje}}));

    // The inputs of A4 (8 over lots L1 and L2, the label) under one "PE" voucher.
    EXPECT_EQ(c.filas("SELECT IdComprobante, Secuencia, TRIM(IdArticulo), IFNULL(TRIM(NroLote), '-'), "
                      "CAST(Cantidad AS TEXT), Descripcion, Tc_Origen, IdComprobante_Origen FROM V_MV_STOCK "
                      "WHERE TC = 'PE' ORDER BY ID"),
              (Filas{{"000100000001X", "1", "I1", "L1", "-5", "Insumo", "RM", "000100000001R"},
                     {"000100000001X", "2", "I1", "L2", "-3", "Insumo", "RM", "000100000001R"},
                     {"000100000001X", "3", "*", "-", "-4", "Etiqueta", "RM", "000100000001R"}}));
    // One "PE" voucher was numbered, so its last number moves from 1 to 2.
    EXPECT_EQ(c.filas("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  PE'"), Filas{{"2"}});

    // The stock entry of the delivery note only (invoices and credit notes book theirs elsewhere).
    EXPECT_EQ(c.filas("SELECT TC, NUMERO, Cuenta, [DEBE-HABER], CAST(Importe AS INTEGER), [Numero Asiento], Tipo_Reg, "
                      "TC_ORIGEN, CPTE_ORIGEN FROM MV_ASIENTOS WHERE TC <> '  FC' ORDER BY ID"),
              (Filas{{"  RM", "00000001", "5110101", "D", "1900", "18", "   V", "  VJ", kViaje},
                     {"  RM", "00000001", "1160101", "H", "1900", "18", "   V", "  VJ", kViaje}}));
    std::string ref;
    // The delivery note's id "000100000001R" splits into point of sale "0001", number "00000001"
    // and letter "R".
    EXPECT_TRUE(ast::ExisteAsiento("RM", "0001", "00000001", "R", ref));

    // The save's "has stock yet" question finds each posted voucher.
    for (const auto& [tc, id] : {std::pair<std::string, std::string>{"RM", "000100000001R"},
                                 {"FC", "000100000002A"},
                                 {"NC", "000100000001A"}}) {
        // MAX over no rows is NULL, so "0" shows that rows with complement 0 exist for the
        // voucher.
        EXPECT_EQ(c.filas("Select max(idcomplemento) as Ultimo from v_mv_stock where tc = '" + tc +
                          "' and idcomprobante = '" + id + "'"),
                  Filas{{"0"}})
            << tc;
    }
}

}  // namespace
