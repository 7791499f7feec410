// The accounting entry for stock: the motive and side of each movement, the
// values per article account, both sides or none, the numbers drawn from the
// database inside each voucher's batch, the run's mark, and the stops with
// their messages.
#include "stock_fixture.h"

#include "numbering/ast_numbering.h"
#include "platform/runtime/text.h"

namespace {

using stocktest::Base;
using stocktest::f25;
using stocktest::lineaArticulo;
using stocktest::linea;

using Filas = std::vector<std::vector<std::string>>;

std::string fecha = "15/03/26";

std::string filasAsiento() {
    auto tipo = stocktest::tipo;
    auto clave = gridtest::clave;
    return clave("AsientosXStock", "SI") + clave("MotivoStockRemito", "1") + clave("MotivoStockComodato", "2") +
           clave("MotivoStockTransferencias", "4") + clave("MotivoStockRecepcionOC", "5") +
           tipo("  VS", "STOCK", "'S'", "NULL") + tipo("  IR", "STOCK", "'E'", "NULL") +
           tipo(" AJP", "STOCK", "'E'", "NULL") + tipo(" RMC", "COMPRAS", "'E'", "NULL") +
           tipo("  XE", "STOCK", "'E'", "NULL") + tipo("  XS", "STOCK", "'S'", "NULL") +
           tipo("  XN", "STOCK", "'S'", "NULL") + tipo("TKFC", "VENTAS", "'S'", "NULL") +
           "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, LETRAS, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, "
           "X_NRO_DESDE, X_NRO_HASTA) VALUES (' CMV', 1, 'Contable', 'X', 1, 1, 7, 1, 99999999)\n"
           "INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion, CuentaContable) VALUES "
           "('   1', 'Entrega a clientes', '5110101')\n"
           "INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion, CuentaContable) VALUES "
           "('   2', 'Comodato', '5110104')\n"
           "INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion, CuentaContable) VALUES "
           "('   4', 'Transferencia', '1160109')\n"
           "INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion, CuentaContable) VALUES "
           "('   5', 'Recepcion', '2110101')\n"
           "INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion, CuentaContable) VALUES "
           "('   7', 'Merma d''Ana', '5110107')\n"
           "INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion, CuentaContable) VALUES "
           "('   8', 'Sin cuenta', '  ')\n"
           "INSERT INTO V_TA_MOTIVOVTA (IdMotivoVta, Descripcion) VALUES ('   1', 'Venta')\n"
           "INSERT INTO V_TA_INPUT_VENTAS (IdMotivoVta, COSTO_MERCADERIA) VALUES ('   1', '5210101')\n"
           "INSERT INTO V_TA_MOTIVOVTA (IdMotivoVta, Descripcion) VALUES ('   2', 'Venta sin cuenta')\n"
           "INSERT INTO V_TA_INPUT_VENTAS (IdMotivoVta, COSTO_MERCADERIA) VALUES ('   2', NULL)\n"
           "INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('   V', 'Ventas')\n"
           "INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('   S', 'Stock')\n"
           "INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('  RM', '   V')\n"
           "INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('  VS', '   S')\n"
           "INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('  IR', '   S')\n"
           "INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES (' AJP', '   S')\n"
           "INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES (' RMC', '   S')\n"
           "INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('  XE', '   S')\n"
           "INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('  XS', '   S')\n"
           "INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES (' CMV', '   S')\n"
           // A1 and A2 share an account; A5 has none.
           "UPDATE V_MA_ARTICULOS SET CuentaContableC = '1160101' WHERE IdArticulo IN ('" + f25("A1") + "', '" +
           f25("A2") + "')\n"
           "UPDATE V_MA_ARTICULOS SET CuentaContableC = '1160102' WHERE IdArticulo = '" + f25("A3") + "'\n";
}

class Asiento : public Base {
public:
    Asiento() : Base(filasAsiento()) {
        ModGlobal::gPeriodo = 2026;
        ModGlobal::gUsuarioLogeado = "demo";
    }

    // Cuenta, side, amount, sequence of the stored lines, in the order written.
    Filas lineas(const std::string& donde = "1=1") {
        auto f = db.rows("SELECT Cuenta, [DEBE-HABER], CAST(Importe * 100 AS INTEGER), Secuencia FROM MV_ASIENTOS "
                         "WHERE " + donde + " ORDER BY ID");
        return f;
    }
    std::string uno(const std::string& sql) {
        auto f = db.rows(sql);
        return f.empty() || f[0].empty() ? std::string("<none>") : f[0][0];
    }
};

// Every movement type: the motive's account and side, and the amount column.
TEST(AsientoStock, MotivoYLadoPorMovimiento) {
    struct Caso {
        const char* tc;
        int16_t tipoMov;
        const char* grilla;
        const char* motivo;
        Filas esperado;
    };
    // A1: 2 x cost 100 = 200, price without VAT 10.33 -> 20.66; A3: 1 x 100.
    const Filas debeRemito = {{"5110101", "D", "30000", "1"}, {"1160101", "H", "20000", "2"}, {"1160102", "H", "10000", "3"}};
    const Caso casos[] = {
        {"RM", 1, "MSFlexGrid2", "9", debeRemito},
        {"RM", 1, "MSFlexGridDif", "1",
         {{"5110101", "H", "30000", "1"}, {"1160101", "D", "20000", "2"}, {"1160102", "D", "10000", "3"}}},
        {"RM", 2, "MSFlexGrid2", "9",
         {{"5110104", "D", "30000", "1"}, {"1160101", "H", "20000", "2"}, {"1160102", "H", "10000", "3"}}},
        {"RM", 3, "MSFlexGrid2", "9",
         {{"1160109", "D", "30000", "1"}, {"1160101", "H", "20000", "2"}, {"1160102", "H", "10000", "3"}}},
        {"IR", 4, "MSFlexGrid2", "9",
         {{"1160109", "H", "30000", "1"}, {"1160101", "D", "20000", "2"}, {"1160102", "D", "10000", "3"}}},
        {"IR", 5, "MSFlexGrid2", "9",
         {{"2110101", "H", "3099", "1"}, {"1160101", "D", "2066", "2"}, {"1160102", "D", "1033", "3"}}},
        {"RMC", 0, "MSFlexGrid2", "9",
         {{"2110101", "H", "3099", "1"}, {"1160101", "D", "2066", "2"}, {"1160102", "D", "1033", "3"}}},
        {"IR", 0, "MSFlexGrid2", "1",
         {{"5110101", "H", "30000", "1"}, {"1160101", "D", "20000", "2"}, {"1160102", "D", "10000", "3"}}},
        {"AJP", 0, "MSFlexGrid2", "1",
         {{"5110101", "H", "30000", "1"}, {"1160101", "D", "20000", "2"}, {"1160102", "D", "10000", "3"}}},
        {"VS", 0, "MSFlexGrid2", "1", debeRemito},
        {"XE", 0, "MSFlexGrid2", "1",
         {{"5110101", "H", "30000", "1"}, {"1160101", "D", "20000", "2"}, {"1160102", "D", "10000", "3"}}},
        {"XS", 0, "MSFlexGrid2", "1", debeRemito},
        {"RM", 0, "MSFlexGrid2", "1", debeRemito},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tc) + " " + std::to_string(c.tipoMov) + " " + c.grilla);
        Asiento b;
        ui::MSFlexGrid g(nullptr, c.grilla);
        g.setCols(97);
        lineaArticulo(g, 1, "A1", "2");
        lineaArticulo(g, 2, "A3", "1");
        const std::string s =
            ClsCmnCptes().GeneraAsientoStock(g, c.motivo, c.tc, "0001", "00000001", "R", fecha, false, c.tipoMov);
        ASSERT_TRUE(b.corre(s)) << s;
        EXPECT_EQ(b.lineas(), c.esperado);
    }
}

// The columns of a line as the batch writes it: type fitted, month, period,
// record type, motive, till and the run that posted it.
TEST(AsientoStock, ColumnasDeLaLinea) {
    Asiento b;
    lineaArticulo(b.g, 1, "A1", "2");
    const std::string s = ClsCmnCptes().GeneraAsientoStock(b.g, "1", "RM", "0001", "00000001", "R", fecha, true, 1, 0,
                                                            1, "VJ", "000100000001X");
    EXPECT_EQ(s.substr(0, 2), "\r\n");
    EXPECT_NE(s.find("WITH (UPDLOCK, HOLDLOCK)"), std::string::npos);
    ASSERT_TRUE(b.corre(s));
    EXPECT_EQ(b.db.rows("SELECT TC, SUCURSAL, NUMERO, LETRA, Mes_Operativo, [Numero Asiento], PERIODO, Tipo_Reg, "
                        "Detalle, CABCuenta, CABNombre, CAST(CABImporte AS INTEGER), Moneda, Unegocio, IdCajas, "
                        "TC_ORIGEN, CPTE_ORIGEN, USUARIO_LOGEADO, FechaHora_Grabacion IS NOT NULL FROM MV_ASIENTOS "
                        "ORDER BY ID"),
              Filas(2, {"  RM", "0001", "00000001", "R", "3", "1", "2026", "   V", "Entrega a clientes", "5110101",
                        "1", "200", "   1", "   1", "   1", "  VJ", "000100000001X", "demo", "1"}));
    // The landed lookup finds it by the fitted type.
    std::string ref;
    EXPECT_TRUE(ast::ExisteAsiento("RM", "0001", "00000001", "R", ref));
    EXPECT_EQ(ref, "03 - 000001");
}

// Values: rows of one article add up, two articles of one account give one
// line, an article without account is in no line and not in the total, a
// negative account goes to the motive's side, a row without cost takes the
// master's.
TEST(AsientoStock, ValoresPorCuenta) {
    Asiento b;
    lineaArticulo(b.g, 1, "A1", "2");
    lineaArticulo(b.g, 2, "A2", "1");
    lineaArticulo(b.g, 3, "A1", "1");
    lineaArticulo(b.g, 4, "A5", "7");
    lineaArticulo(b.g, 5, "A3", "-1");
    lineaArticulo(b.g, 6, "A2", "2");
    linea(b.g, 6, {{38, "0"}});  // A2's master cost is 50
    ASSERT_TRUE(b.corre(ClsCmnCptes().GeneraAsientoStock(b.g, "1", "RM", "0001", "00000001", "R", fecha, true, 1)));
    EXPECT_EQ(b.lineas(), (Filas{{"5110101", "D", "40000", "1"},
                                 {"1160101", "H", "50000", "2"},
                                 {"1160102", "D", "10000", "3"}}));
}

// Both sides or none: a total of zero or less writes nothing, also when one
// account alone is positive.
TEST(AsientoStock, TotalCeroNoEscribeNada) {
    for (const auto& [a1, a3] : {std::pair<std::string, std::string>{"0", "0"}, {"1", "-1"}, {"1", "-2"}}) {
        SCOPED_TRACE(a1 + " " + a3);
        Asiento b;
        lineaArticulo(b.g, 1, "A1", a1);
        lineaArticulo(b.g, 2, "A3", a3);
        EXPECT_EQ(ClsCmnCptes().GeneraAsientoStock(b.g, "1", "RM", "0001", "00000001", "R", fecha, true, 1), "");
    }
}

// The stops: setting off, types booked elsewhere, no motive or motive
// account, no article, an existing entry, no record type.
TEST(AsientoStock, SinAsiento) {
    struct Caso {
        const char* nombre;
        const char* tc;
        int16_t tipoMov;
        const char* motivo;
        const char* nro;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"invoice", "FC", 0, "1", "00000001", ""},
        {"credit note", "NC", 1, "1", "00000001", ""},
        {"ticket invoice", "TKFC", 0, "1", "00000001", ""},
        {"purchase invoice, cost of goods", "FCC", 99, "1", "00000001", ""},
        {"cost of goods of a delivery note", "RM", 99, "1", "00000001", ""},
        {"unknown motive", "VS", 0, "6", "00000001", ""},
        {"motive without account", "VS", 0, "8", "00000001", ""},
        {"cost of goods without account", "TKFC", 99, "2", "00000001",
         "No se puede generar el asiento de Costo de mercaderia!.. no esta configurada la cuenta"},
        {"voucher with an entry", "RM", 1, "1", "00000009", "El comprobante ya ha Sido Cargado. Asiento 02 - 000041"},
        {"type without record type", "XN", 0, "1", "00000001",
         "No se ha informado El Tipo de Registro que generará el Asiento, corrija esto desde configuración y vuelva a "
         "intentarlo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Asiento b;
        b.db.execute("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Mes_Operativo, [Numero Asiento]) VALUES "
                  "('  RM', '0001', '00000009', 'R', 2, 41)");
        lineaArticulo(b.g, 1, "A1", "2");
        if (*c.mensaje) b.op.answer(ui::vbOK);
        ClsCmnCptes cls;
        EXPECT_EQ(cls.GeneraAsientoStock(b.g, c.motivo, c.tc, "0001", c.nro, "R", fecha, true, c.tipoMov), "");
        if (*c.mensaje) {
            ASSERT_EQ(b.op.shown.size(), 1u);
            EXPECT_EQ(b.op.shown[0].prompt, c.mensaje);
        } else {
            EXPECT_TRUE(b.op.shown.empty());
        }
    }
    // The setting off, and a grid without articles.
    Base sinAjuste;
    lineaArticulo(sinAjuste.g, 1, "A1", "2");
    EXPECT_EQ(ClsCmnCptes().GeneraAsientoStock(sinAjuste.g, "1", "RM", "0001", "00000001", "R", fecha, true, 1), "");
    Asiento vacia;
    vacia.g.setRows(3);
    EXPECT_EQ(ClsCmnCptes().GeneraAsientoStock(vacia.g, "1", "RM", "0001", "00000001", "R", fecha, true, 1), "");
}

// Two vouchers posted by one object in one save take consecutive numbers from
// the database, whether their batches were built before or after one another
// ran; another month and another record type count apart.
TEST(AsientoStock, NumerosTomadosDeLaBase) {
    Asiento b;
    b.db.execute("INSERT INTO MV_ASIENTOS (TC, Mes_Operativo, [Numero Asiento], Tipo_Reg, PERIODO) VALUES "
              "('  FC', 3, 41, '   V', 2026)");
    b.db.execute("INSERT INTO MV_ASIENTOS (TC, Mes_Operativo, [Numero Asiento], Tipo_Reg, PERIODO) VALUES "
              "('  FC', 3, 90, '   C', 2026)");
    lineaArticulo(b.g, 1, "A1", "2");
    lineaArticulo(b.g, 2, "A3", "1");
    ClsCmnCptes cls;
    const std::string uno = cls.GeneraAsientoStock(b.g, "1", "RM", "0001", "00000001", "R", fecha, true, 1);
    const std::string dos = cls.GeneraAsientoStock(b.g, "1", "RM", "0001", "00000002", "R", fecha, true, 1);
    ASSERT_TRUE(b.corre(uno));
    ASSERT_TRUE(b.corre(dos));
    std::string abril = "15/04/26";
    const std::string tres = cls.GeneraAsientoStock(b.g, "1", "RM", "0001", "00000003", "R", abril, true, 1);
    ASSERT_TRUE(b.corre(tres));
    EXPECT_EQ(b.db.rows("SELECT NUMERO, Mes_Operativo, [Numero Asiento] FROM MV_ASIENTOS WHERE TC = '  RM' ORDER BY ID"),
              (Filas{{"00000001", "3", "42"}, {"00000001", "3", "42"}, {"00000001", "3", "42"},
                     {"00000002", "3", "43"}, {"00000002", "3", "43"}, {"00000002", "3", "43"},
                     {"00000003", "4", "1"}, {"00000003", "4", "1"}, {"00000003", "4", "1"}}));
    // A batch that is refused takes no number.
    Asiento c;
    lineaArticulo(c.g, 1, "A1", "2");
    ClsCmnCptes otro;
    c.op.answer(ui::vbOK);
    EXPECT_FALSE(c.corre(otro.GeneraAsientoStock(c.g, "1", "RM", "0001", "00000001", "R", fecha, true, 1) +
                         "\r\nINSERT INTO NO_EXISTE (X) VALUES (1)"));
    ASSERT_TRUE(c.corre(otro.GeneraAsientoStock(c.g, "1", "RM", "0001", "00000002", "R", fecha, true, 1)));
    EXPECT_EQ(c.uno("SELECT MIN([Numero Asiento]) FROM MV_ASIENTOS"), "1");
}

// The record type is compared in the form the subdiary catalogue stores it,
// padded or not, so a posting's batch and a posting executed row by row give
// the same entry number: the highest of the month, type and period plus one.
TEST(AsientoStock, MismoNumeroEnLoteYEnModoInmediato) {
    for (const std::string tipoReg : {"   V", "VTA"}) {
        for (const bool inmediato : {false, true}) {
            SCOPED_TRACE("[" + tipoReg + "] " + (inmediato ? "immediate" : "batch"));
            Asiento b;
            b.db.execute("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('VTA', 'Ventas sin relleno')");
            b.db.execute("UPDATE MA_SUBDIARIOSCOMPROBANTES SET Subdiario = '" + tipoReg + "' WHERE TC = '  RM'");
            b.db.execute("INSERT INTO MV_ASIENTOS (TC, Mes_Operativo, [Numero Asiento], Tipo_Reg, PERIODO) VALUES "
                         "('  FC', 3, 41, '" + tipoReg + "', 2026)");
            // The other form of the code and another subdiary count for nothing.
            b.db.execute("INSERT INTO MV_ASIENTOS (TC, Mes_Operativo, [Numero Asiento], Tipo_Reg, PERIODO) VALUES "
                         "('  FC', 3, 70, '" + std::string(tipoReg == "VTA" ? " VTA" : "V") + "', 2026)");
            b.db.execute("INSERT INTO MV_ASIENTOS (TC, Mes_Operativo, [Numero Asiento], Tipo_Reg, PERIODO) VALUES "
                         "('  FC', 3, 90, '   C', 2026)");
            lineaArticulo(b.g, 1, "A1", "2");
            lineaArticulo(b.g, 2, "A3", "1");
            auto a = Base::deLaCorrida();
            a.GeneraSentenciaSQL = !inmediato;
            ClsCmnCptes cls;
            cls.ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
            ASSERT_FALSE(a.HayError);
            if (!inmediato) {
                ASSERT_TRUE(b.corre(a.SQLTemp));
            }
            EXPECT_EQ(b.db.rows("SELECT DISTINCT [Numero Asiento], Tipo_Reg FROM MV_ASIENTOS WHERE TC = '  RM'"),
                      (Filas{{"42", tipoReg}}));
            EXPECT_EQ(b.uno("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC = '  RM'"), "3");
        }
    }
}

// The posting of a run marks its entry; the entry follows the stock rows in
// the voucher's batch.
TEST(AsientoStock, PosteoDeUnaCorrida) {
    Asiento b;
    lineaArticulo(b.g, 1, "A1", "10");
    auto a = Base::deLaCorrida();
    ClsCmnCptes cls;
    cls.ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
    ASSERT_FALSE(a.HayError);
    ASSERT_TRUE(b.corre(a.SQLTemp));
    EXPECT_EQ(b.db.rows("SELECT TC, Cuenta, [DEBE-HABER], CAST(Importe AS INTEGER), TC_ORIGEN, CPTE_ORIGEN "
                        "FROM MV_ASIENTOS ORDER BY ID"),
              (Filas{{"  RM", "5110101", "D", "1000", "  VJ", "000100000001X"},
                     {"  RM", "1160101", "H", "1000", "  VJ", "000100000001X"}}));
    EXPECT_EQ(b.uno("SELECT COUNT(*) FROM V_MV_STOCK"), "1");
    // A second posting of the same voucher finds its entry and adds none.
    auto otra = Base::deLaCorrida();
    b.op.answer(ui::vbOK);
    cls.ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, otra);
    EXPECT_EQ(otra.SQLTemp.find("MV_ASIENTOS"), std::string::npos);
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_EQ(b.op.shown[0].prompt, "El comprobante ya ha Sido Cargado. Asiento 03 - 000001");
    // The annulment's delete finds the lines by the run's mark.
    b.db.execute("DELETE FROM MV_ASIENTOS WHERE TC = '  RM' AND SUCURSAL = '0001' AND NUMERO = '00000001' AND LETRA = "
              "'R' AND TC_ORIGEN = '  VJ'");
    EXPECT_EQ(b.uno("SELECT COUNT(*) FROM MV_ASIENTOS"), "0");
}

// Cost of goods sold: a "CMV" voucher of its own that names the sale, and the
// motive's description with a quote in it.
TEST(AsientoStock, CostoDeMercaderiaYComillas) {
    Asiento b;
    lineaArticulo(b.g, 1, "A1", "2");
    ASSERT_TRUE(b.corre(ClsCmnCptes().GeneraAsientoStock(b.g, "1", "TKFC", "0002", "00000005", "B", fecha, false, 99)));
    EXPECT_EQ(b.db.rows("SELECT TC, SUCURSAL, NUMERO, LETRA, Cuenta, [DEBE-HABER], TC_ORIGEN, CPTE_ORIGEN, Tipo_Reg "
                        "FROM MV_ASIENTOS ORDER BY ID"),
              (Filas{{" CMV", "0001", "00000007", "X", "5210101", "D", "TKFC", "000200000005B", "   S"},
                     {" CMV", "0001", "00000007", "X", "1160101", "H", "TKFC", "000200000005B", "   S"}}));
    Asiento c;
    lineaArticulo(c.g, 1, "A1", "2");
    ASSERT_TRUE(c.corre(ClsCmnCptes().GeneraAsientoStock(c.g, "'7'", "VS", "0001", "00000001", "R", fecha, false, 0)));
    EXPECT_EQ(c.uno("SELECT DISTINCT Detalle FROM MV_ASIENTOS"), "Merma d'Ana");
}

// Row by row (a posting executed at once): row 1 draws a number, later rows
// add to the lines of the same account and side.
TEST(AsientoStock, FilaPorFila) {
    Asiento b;
    lineaArticulo(b.g, 1, "A1", "2");
    lineaArticulo(b.g, 2, "A2", "1");
    ClsCmnCptes cls;
    ASSERT_TRUE(b.corre(cls.GeneraAsientoStock(b.g, "1", "RM", "0001", "00000001", "R", fecha, true, 1, 1)));
    ASSERT_TRUE(b.corre(cls.GeneraAsientoStock(b.g, "1", "RM", "0001", "00000001", "R", fecha, true, 1, 2)));
    EXPECT_EQ(b.lineas(), (Filas{{"5110101", "D", "30000", "1"}, {"1160101", "H", "30000", "2"}}));
    EXPECT_EQ(ClsCmnCptesAjustes::NroAsientoStock(cls), 1);
}

}  // namespace
