// The two listing pages: their conditions, their statements on the embedded
// engine and their rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "viewers/clsConsCptesVtas.h"
#include "viewers/listados.h"
#include "viewers_fixture.h"

namespace {

using viewers::FiltroAsientos;
using viewers::FiltroComprobantes;

// The clause that leaves out the payment types PG, OPG and PGFP, with the two leading spaces the
// condition builder writes; the comparison is exact, so spacing matters.
const std::string kSinPagos = "  V_MV_CPTE.tc<>'PG' AND V_MV_CPTE.tc<>'OPG' AND V_MV_CPTE.tc<>'PGFP'";

struct CasoCondicion {
    const char* nombre;
    FiltroComprobantes filtro;
    std::string condicion;
};

TEST(ListadoComprobantes, ConditionText) {
    // Builds a filter by applying the given change to a default one.
    auto f = [](auto cambia) {
        FiltroComprobantes x;
        cambia(x);
        return x;
    };
    // PG as the origin type gives the same text as no filter, while any other type replaces the
    // payment clause with an equality. In names, a * becomes %, a % stays, and a name with neither
    // uses =. Dates and names come before the payment clause, and branch, number, user and seller
    // come after it. The branch is padded to four digits (3 becomes 0003) and the number to eight
    // (123 becomes 00000123), read at positions 1, 5 and 13 of IDCOMPROBANTE. The seller " 1 "
    // becomes "   1", four characters wide, and a quote is doubled.
    const std::vector<CasoCondicion> casos = {
        {"no filter", {}, " WHERE " + kSinPagos},
        {"PG", f([](auto& x) { x.Tc_Origen = "PG"; }), " WHERE " + kSinPagos},
        {"FC", f([](auto& x) { x.Tc_Origen = "FC"; }), " WHERE   V_MV_CPTE.tc='FC'"},
        {"dates", f([](auto& x) { x.Fecha_Desde = "01/03/2026"; x.Fecha_Hasta = "31/03/2026"; }),
         " WHERE  FECHA>='01/03/2026' AND   FECHA<='31/03/2026' AND " + kSinPagos},
        {"Gar*", f([](auto& x) { x.NombreLike = "Gar*"; }), " WHERE   nombre like 'Gar%' AND " + kSinPagos},
        {"Garcia", f([](auto& x) { x.NombreLike = "Garcia"; }), " WHERE   nombre = 'Garcia' AND " + kSinPagos},
        {"Gar%", f([](auto& x) { x.NombreLike = "Gar%"; }), " WHERE   nombre like 'Gar%' AND " + kSinPagos},
        {"branch and number", f([](auto& x) { x.Suc_Origen = "3"; x.Numero_Origen = "123"; x.Letra_Origen = "A"; }),
         " WHERE " + kSinPagos + " AND   substring(V_MV_CPTE.IDCOMPROBANTE,1,4)='0003' AND  "
                                 "substring(V_MV_CPTE.IDCOMPROBANTE,5,8)='00000123' AND   "
                                 "substring(V_MV_CPTE.IDCOMPROBANTE,13,1)='A'"},
        {"user and seller", f([](auto& x) { x.Usuario = "an*"; x.Vendedor = " 1 "; }),
         " WHERE " + kSinPagos + " AND   USUARIO like 'an%' AND   idvendedor = '   1'"},
        {"a quote", f([](auto& x) { x.NombreLike = "O'Neil"; }), " WHERE   nombre = 'O''Neil' AND " + kSinPagos},
    };
    for (const auto& c : casos) EXPECT_EQ(viewers::CondicionComprobantes(c.filtro), c.condicion) << c.nombre;
}

// agregado is only the text that each filter appends to the fixed base condition.
struct CasoAsiento {
    const char* nombre;
    FiltroAsientos filtro;
    std::string agregado;
};

TEST(ListadoAsientos, ConditionText) {
    // Every entry condition keeps NCPE entries, their first sequence line and only unreconciled
    // ones, whatever the filter.
    const std::string base = " where mv_asientos.tc='NCPE' AND mv_asientos.SECUENCIA=1 and (conciliado = 0)";
    auto f = [](auto cambia) {
        FiltroAsientos x;
        cambia(x);
        return x;
    };
    // A lone lower account bound runs up to 999999999999999 and is tested against both the header
    // account and the line account. A lone upper bound adds nothing. Unlike the voucher listing,
    // origin pieces are not padded (3 stays 3). States are joined with OR, and a state that is not
    // a number turns the whole state clause into 1=0, so no row matches.
    const std::vector<CasoAsiento> casos = {
        {"no filter", {}, ""},
        {"account from", f([](auto& x) { x.Cuenta_Desde = "1101"; }),
         " AND ((mv_asientos.cabCUENTA>='1101' AND mv_asientos.cabCUENTA<='999999999999999') OR "
         "(mv_asientos.CUENTA>='1101' AND mv_asientos.CUENTA<='999999999999999'))"},
        {"account to alone", f([](auto& x) { x.Cuenta_Hasta = "1101"; }), ""},
        {"Gar*", f([](auto& x) { x.NombreLike = "Gar*"; }), " AND mv_asientos.cabnombre like 'Gar%'"},
        {"Garcia", f([](auto& x) { x.NombreLike = "Garcia"; }), " AND mv_asientos.cabnombre = 'Garcia'"},
        {"origin", f([](auto& x) { x.Tc_Origen = "FC"; x.Suc_Origen = "3"; x.Numero_Origen = "123"; x.Letra_Origen = "A"; }),
         " AND  mv_asientos.tc_origen='FC' AND  substring(mv_asientos.cpte_origen,1,4)='3' AND  "
         "substring(mv_asientos.cpte_origen,5,8)='123' AND  substring(mv_asientos.cpte_origen,13,1)='A'"},
        {"states 0 and 2", f([](auto& x) { x.Estados = {"0", "2"}; }),
         " AND ( mv_asientos.estado=0 OR  mv_asientos.estado=2)"},
        {"state 1", f([](auto& x) { x.Estados = {"1"}; }), " AND ( mv_asientos.estado=1)"},
        {"a state that is no number", f([](auto& x) { x.Estados = {"1) OR (1=1"}; }), " AND (1=0)"},
        {"a quote", f([](auto& x) { x.NombreLike = "D'Amico"; }), " AND mv_asientos.cabnombre = 'D''Amico'"},
    };
    for (const auto& c : casos) EXPECT_EQ(viewers::CondicionAsientos(c.filtro), base + c.agregado) << c.nombre;
}

// Adds to the fixture: NC 1 for 40, an annulled FC 6, a PG payment, and one line for each voucher.
// It also adds NCPE entry 10 with two sequence lines and a NULL state, entry 11 with state 2, and
// entry 12, which is reconciled.
class Listados : public viewtest::Base {
public:
    Listados()
        : viewtest::Base(R"(
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, IDVENDEDOR, IMPORTE, MONEDA, USUARIO, ANULADA) VALUES ('NC', '000100000001A', 0, '06/03/2026', '000108', 'Lopez', '   1', 40, '1', 'ana', 0)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, IDVENDEDOR, IMPORTE, MONEDA, USUARIO, ANULADA) VALUES ('FC', '000100000006A', 0, '07/03/2026', '000108', 'Lopez', '   1', 70, '1', 'ana', 1)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, IMPORTE, ANULADA) VALUES ('PG', '000100000003X', 0, '07/03/2026', '000108', 'Pago', 5, 0)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IDUNIDAD, CANTIDAD, IMPORTE, TOTAL, ALICIVA) VALUES ('NC', '000100000001A', 0, 'A001', 'Agua', 'UN', 2, 20, 40, 21)
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IDUNIDAD, CANTIDAD, IMPORTE, TOTAL, ALICIVA) VALUES ('FC', '000100000006A', 0, 'A001', 'Agua', 'UN', 1, 70, 70, 21)
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Secuencia, Fecha, Cuenta, CABCuenta, CABNombre, Importe, TC_ORIGEN, CPTE_ORIGEN, Estado, conciliado) VALUES ('NCPE', '0001', '00000010', 'X', 1, '05/03/2026', '1101', '000108', 'Lopez & Cia', 100, 'FC', '000100000004A', NULL, 0)
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Secuencia, Fecha, Cuenta, CABCuenta, CABNombre, Importe, TC_ORIGEN, CPTE_ORIGEN, Estado, conciliado) VALUES ('NCPE', '0001', '00000010', 'X', 2, '05/03/2026', '2101', '000108', 'Lopez & Cia', 100, 'FC', '000100000004A', NULL, 0)
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Secuencia, Fecha, Cuenta, CABCuenta, CABNombre, Importe, TC_ORIGEN, CPTE_ORIGEN, Estado, conciliado) VALUES ('NCPE', '0001', '00000011', 'X', 1, '08/03/2026', '1101', '000109', 'Otro', 50, 'FC', '000100000005A', 2, 0)
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Secuencia, Fecha, Cuenta, CABCuenta, CABNombre, Importe, Estado, conciliado) VALUES ('NCPE', '0001', '00000012', 'X', 1, '09/03/2026', '1101', '000109', 'Conciliado', 50, 0, 1)
)") {}
};

// Each row is the line right after a "<TR>" line. The header row opens with "<TR> " (with a
// trailing space), so it is never counted. The i + 1 bound keeps the read inside the vector, and
// an empty vector gives no rows.
std::vector<std::string> filas(const std::vector<std::string>& l) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 1 < l.size(); ++i)
        if (l[i] == "<TR>") out.push_back(l[i + 1]);
    return out;
}

TEST_F(Listados, VoucherListingRowsSignsAndGreyAnnulledRows) {
    FiltroComprobantes f;
    f.Cuenta_Desde = "000108";
    f.Cuenta_Hasta = "000108";
    // The title goes through HTML escaping, so <marzo> is written as &lt;marzo&gt;.
    const auto l = viewtest::lineas(viewers::EscribeListadoComprobantes("", "Ventas <marzo>", f));
    EXPECT_EQ(l[1], "<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td ALIGN=center "
                    ">Ventas &lt;marzo&gt;</td><TD ALIGN=right ></td></TR></TABLE>&nbsp");
    EXPECT_EQ(l[3], "<TR> ");
    EXPECT_EQ(l[14], "</TR>");
    const auto r = filas(l);
    ASSERT_EQ(r.size(), 3u) << "FC 4, NC 1 and the annulled FC 6; no payment";
    // The NC amount of 40 is shown as -40, the seller "   1" gains a leading space, and currency 1
    // is written as Pesos. The row has ten cells.
    EXPECT_EQ(r[1],
              "<TD CLASS=TableRow3>06/03/2026</TD><TD CLASS=TableRow3><B><A "
              "HREF=_TCorigen_NC_CpteOrigen_000100000001A>NC</TD></B><TD CLASS=TableRow3><B><A "
              "HREF=_TCorigen_NC_CpteOrigen_000100000001A>000100000001A</TD></B><TD CLASS=TableRow3>000108</TD><TD "
              "CLASS=TableRow3>Lopez</TD><TD CLASS=TableRow3 align=right> -40</TD><TD CLASS=TableRow3>    1</TD><TD "
              "CLASS=TableRow3> ana</TD><TD CLASS=TableRow3> 0</TD><TD CLASS=TableRow3> Pesos</TD></TR>");
    // The annulled row has nine cells, one fewer than the NC row. It uses TableRow2 instead of
    // TableRow3 throughout and ends with a " 1" cell.
    std::size_t celdas = 0;
    for (std::size_t p = r[2].find("<TD"); p != std::string::npos; p = r[2].find("<TD", p + 1)) ++celdas;
    EXPECT_EQ(celdas, 9u) << r[2];
    EXPECT_EQ(r[2].find("TableRow3"), std::string::npos) << "annulled: grey row";
    EXPECT_NE(r[2].find("<TD CLASS=TableRow2> 1</TD></TR>"), std::string::npos) << r[2];
    EXPECT_EQ(l[l.size() - 2], "</TABLE>");
    EXPECT_EQ(l.back(), "<BR>Se resaltan los comprobantes anulado<BR></body></html>");
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(Listados, VoucherListingWithLines) {
    FiltroComprobantes f;
    f.Tc_Origen = "NC";
    f.ConDetalle = true;
    const auto l = viewtest::lineas(viewers::EscribeListadoComprobantes("", "T", f));
    EXPECT_EQ(l[21], "</TR>") << "seventeen captions";
    const auto r = filas(l);
    ASSERT_EQ(r.size(), 1u);
    // Line cells follow the currency cell after a space, in TableRow2. For a credit note the
    // quantity, price and total are negated (2, 20 and 40 become -2, -20 and -40), while the rate
    // 21 is not.
    EXPECT_NE(r[0].find("<TD CLASS=TableRow3> Pesos</TD> <TD CLASS=TableRow2>A001</TD><TD CLASS=TableRow2>Agua</TD><TD "
                        "CLASS=TableRow2>UN</TD><TD CLASS=TableRow2>-2</TD><TD CLASS=TableRow2>-20</TD><TD "
                        "CLASS=TableRow2>-40</TD><TD CLASS=TableRow2>21</TD></TR>"),
              std::string::npos)
        << r[0];
    EXPECT_NE(r[0].find("align=right> -40</TD>"), std::string::npos) << "the voucher's amount comes first";
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(Listados, WithLinesAnAnnulledVoucherHasNoLineCellsAndOneWithoutLinesHasEmptyOnes) {
    // Removes the lines of FC 4 so that it becomes a voucher without lines.
    db.execute("DELETE FROM V_MV_CPTEINSUMOS WHERE TC = 'FC' AND IDCOMPROBANTE = '000100000004A'");
    FiltroComprobantes f;
    f.Tc_Origen = "FC";
    f.ConDetalle = true;
    const auto r = filas(viewtest::lineas(viewers::EscribeListadoComprobantes("", "T", f)));
    ASSERT_EQ(r.size(), 2u);
    // A voucher without lines still gets seven empty line cells. The annulled FC 6 gets none even
    // though it has a line, and its row ends with the " 1" cell.
    EXPECT_NE(r[0].find("Pesos</TD> <TD CLASS=TableRow2></TD><TD CLASS=TableRow2></TD><TD CLASS=TableRow2></TD><TD "
                        "CLASS=TableRow2></TD><TD CLASS=TableRow2></TD><TD CLASS=TableRow2></TD><TD "
                        "CLASS=TableRow2></TD></TR>"),
              std::string::npos)
        << r[0];
    EXPECT_NE(r[1].find("<TD CLASS=TableRow2> 1</TD></TR>"), std::string::npos) << r[1];
}

TEST_F(Listados, AnEmptyListingHasNoTableEnd) {
    FiltroComprobantes f;
    f.NombreLike = "Nadie*";
    const auto l = viewtest::lineas(viewers::EscribeListadoComprobantes("", "T", f));
    // When no voucher matches, the page stops after the header without closing the table.
    EXPECT_EQ(l.size(), 16u);
    EXPECT_EQ(std::count(l.begin(), l.end(), "</TABLE>"), 0);
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(Listados, EntryListingNewestFirstWithItsLinks) {
    const auto l = viewtest::lineas(viewers::EscribeListadoAsientos("", "Asientos", {}));
    EXPECT_EQ(l[15], "</TR>") << "eleven captions";
    const auto r = filas(l);
    // Entry 11 (08/03) comes before entry 10 (05/03). The two sequence lines of entry 10 give a
    // single row, and the reconciled entry 12 is absent.
    ASSERT_EQ(r.size(), 2u) << "one row per entry, reconciled ones left out";
    EXPECT_NE(r[0].find(">Otro</TD>"), std::string::npos);
    // The name is HTML-escaped in its cell but percent-encoded in the state-change and modify
    // links. The NULL state is shown as " 0" and appears as _0_ in both links.
    EXPECT_EQ(r[1],
              "<TD CLASS=TableRow>05/03/2026</TD><TD CLASS=TableRow>FC</TD><TD CLASS=TableRow><A "
              "HREF=_TCorigen_FC_CpteOrigen_000100000004A_Cuenta_000108>000100000004A</TD><TD "
              "CLASS=TableRow>000108</TD><TD CLASS=TableRow>Lopez &amp; Cia</TD><TD CLASS=TableRow align=right> "
              "100</TD><TD CLASS=TableRow>NCPE</TD><TD CLASS=TableRow><A "
              "HREF=_VER_ASIENTOTC_NCPE_SUCURSAL_0001_NUMERO_00000010_LETRA_X_Cuenta_000108>0001-00000010 X</TD><TD "
              "CLASS=TableRow> 0</TD><TD CLASS=TableRow><A "
              "HREF=_CambioEstado_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000010_LETRA_X_TIPOORIGEN_FC_CPTE-ORIGEN_"
              "000100000004A_Cabcuenta_000108_CabNombre_Lopez%20%26%20Cia><font "
              "color=white><U><B>Cambiar Estado</B></U></font></TD><TD CLASS=TableRow><A "
              "HREF=_Modificar_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000010_LETRA_X_TIPOORIGEN_FC_CPTE-ORIGEN_"
              "000100000004A_Cabcuenta_000108_CabNombre_Lopez%20%26%20Cia><font "
              "color=white><U><B>Modificar</B></U></font></TD></TR>");
    // Only entry 11 has state 2.
    FiltroAsientos solo2;
    solo2.Estados = {"2"};
    EXPECT_EQ(filas(viewtest::lineas(viewers::EscribeListadoAsientos("", "A", solo2))).size(), 1u);
    FiltroAsientos cuenta;
    // 000109 matches the header account of entries 11 and 12, and only 11 remains because 12 is
    // reconciled.
    cuenta.Cuenta_Desde = "000109";
    cuenta.Cuenta_Hasta = "000109";
    EXPECT_EQ(filas(viewtest::lineas(viewers::EscribeListadoAsientos("", "A", cuenta))).size(), 1u)
        << "the header account in range";
    // The line account 1101 of entries 10 and 11 is within the open-ended range, so both rows
    // return.
    cuenta.Cuenta_Desde = "1101";
    cuenta.Cuenta_Hasta.clear();
    EXPECT_EQ(filas(viewtest::lineas(viewers::EscribeListadoAsientos("", "A", cuenta))).size(), 2u)
        << "the line account in range, up to the highest account";
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(Listados, TheKitsWriteThePageFiles) {
    // The temporary folder holds the two page files that the kits write.
    testsupport::TempDataDir dir;
    const std::string a = (dir.path() / "a.htm").string(), b = (dir.path() / "b.htm").string();
    viewers::clsConsCptesVtas().writeHTML(a, "T", "S", "", "", "", "", "", "FC", "", "", "", {"9"});
    viewers::clsPelq_HTM().writeHTML(b, "T", "S", "", "", "", "", "", "", "", "", "", {});
    // The voucher kit's page ends with the footnote about highlighted annulled vouchers, while the
    // clsPelq_HTM page ends with just the closing tags.
    EXPECT_EQ(viewtest::lineas(viewtest::bytes(a)).back(), "<BR>Se resaltan los comprobantes anulado<BR></body></html>");
    EXPECT_EQ(viewtest::lineas(viewtest::bytes(b)).back(), "</body></html>");
}

}  // namespace
