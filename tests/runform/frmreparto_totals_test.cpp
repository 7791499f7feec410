// The load of the ticked vouchers against the vehicle's capacity, refreshed
// on every tick of the operator.
#include <set>

#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "runform/runform_fixture.h"

namespace runformtest {
namespace {

// Three vouchers of known loads; the third account has no MA_CUENTASADIC row.
const char* kCarga = R"(
DELETE FROM V_MV_CPTE
INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T1', 'CENTRO')
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDPALM, IDREPARTO, ANULADA, KG, BL, M3, IMPORTE) VALUES ('RM', '000100000101R', 0, 'T1', 'CENTRO', -1, 0, 600, 10, 1.5, 1000.25)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDPALM, IDREPARTO, ANULADA, KG, BL, M3, IMPORTE) VALUES ('FC', '000100000102A', 0, 'T1', 'CENTRO', -1, 0, 600.5, 4, 2, 500)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDPALM, IDREPARTO, ANULADA, KG, BL, M3, IMPORTE) VALUES ('RM', '000100000103R', 0, 'SINZONA', 'CENTRO', -1, 0, 50, 1, 0.1, 10)
)";

// Fixture for the load totals: every test starts from the same three vouchers, and the capacity is
// set after they are listed, so each difference can be worked out by hand.
class Totales : public FormaReparto {
protected:
    // Loads kCarga plus `extra` SQL, lists the three vouchers unticked as rows 1 to 3, then sets a
    // capacity of 1000 kg and 3 m3.
    frmReparto& conCarga(const std::string& extra = {}, bool mostrar = true) {
        frmReparto& f = arranca(std::string(kCarga) + extra, mostrar);
        for (auto [tc, id] : {std::pair{"RM", "000100000101R"}, {"FC", "000100000102A"}, {"RM", "000100000103R"}})
            f.CargarList1(comprobante(tc, id), false);
        f.lblCapKG.setCaption("1000.00");
        f.lblCapM3.setCaption("3.00");
        return f;
    }
    // The shown figures in a fixed order: count, kilos, packages, m3, amount, kilo difference, m3
    // difference.
    static std::vector<std::string> cifras(frmReparto& f) {
        return {f.LblCpteSeleccionados.Caption(), f.LblKilosSeleccionados.Caption(),
                f.LblBultosSeleccionados.Caption(), f.LblM3Seleccionados.Caption(), f.lbltotalimporte.Caption(),
                f.lblDifKg.Caption(), f.lblDifM3.Caption()};
    }
};

// Row 1 alone gives 1000 - 600 = 400.00 kg and 3 - 1.5 = 1.50 m3 left. Adding row 2 gives 600 +
// 600.5 = 1200.5 kg, so -200.50, and 1.5 + 2 = 3.5 m3, so -0.50. Unticking row 1 leaves 1000 -
// 600.5 = 399.50.
TEST_F(Totales, TwoThenOneThenNoTickedVoucher) {
    frmReparto& f = conCarga();
    marca(f.ListView1, 1);
    EXPECT_EQ(cifras(f), (std::vector<std::string>{num("1"), num("600"), num("10"), num("1.5"), num("1000.25"), num("400.00"), num("1.50")}));
    marca(f.ListView1, 2);
    EXPECT_EQ(cifras(f), (std::vector<std::string>{num("2"), num("1200.5"), num("14"), num("3.5"), num("1500.25"), num("-200.50"), num("-0.50")}));
    // A negative difference turns the label's background to 255, which the message calls red.
    EXPECT_EQ(f.lblDifKg.BackColor(), 255u) << "over the capacity: red";
    EXPECT_EQ(f.lblDifM3.BackColor(), 255u);
    EXPECT_EQ(f.lblDifKg.ForeColor(), 0x00FF00u) << "the digits stay green";
    marca(f.ListView1, 1, false);
    EXPECT_EQ(cifras(f), (std::vector<std::string>{num("1"), num("600.5"), num("4"), num("2"), num("500.00"), num("399.50"), num("1.00")}));
    // Once the difference is back to zero or above, the background returns to 0.
    EXPECT_EQ(f.lblDifKg.BackColor(), 0u);
    marca(f.ListView1, 2, false);
    EXPECT_EQ(cifras(f), (std::vector<std::string>{num("0"), num("0"), num("0"), num("0"), num("0.00"), num("1000.00"), num("3.00")}));
}

// Row 3's account SINZONA has no MA_CUENTASADIC row, so ticking it leaves the count at 0 until row
// 1 is ticked.
TEST_F(Totales, AVoucherWithoutAccountDataIsNotCounted) {
    frmReparto& f = conCarga();
    marca(f.ListView1, 3);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "0");
    marca(f.ListView1, 1);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "1");
}

// A capacity of 600 against 600 kg gives 0.00, which is not below zero, so the background stays 0.
TEST_F(Totales, ALoadOfExactlyTheCapacityShowsZeroOnBlack) {
    frmReparto& f = conCarga();
    f.lblCapKG.setCaption("600.00");
    marca(f.ListView1, 1);
    EXPECT_EQ(f.lblDifKg.Caption(), num("0.00"));
    EXPECT_EQ(f.lblDifKg.BackColor(), 0u);
}

// With the package-unit key emptied, packages sum to 0 while the kilos still sum.
TEST_F(Totales, PackagesAreZeroWhenThePackageUnitKeyIsEmpty) {
    frmReparto& f = conCarga("UPDATE TA_CONFIGURACION SET Valor = '' WHERE Clave = 'UNIDADDEMEDIDA_BL'");
    marca(f.ListView1, 1);
    EXPECT_EQ(f.LblBultosSeleccionados.Caption(), "0");
    EXPECT_EQ(f.LblKilosSeleccionados.Caption(), "600");
}

// setChecked from code raises no recount. Switching to tab 3 and back to tab 0 does.
TEST_F(Totales, TicksByCodeRaiseNoRecount) {
    frmReparto& f = conCarga();
    f.ListView1.ListItems()(1).setChecked(true);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "") << "the reset left it empty; code ticks run no query";
    f.SSTab1.setTab(3);
    f.SSTab1.setTab(0);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "1") << "the tab change recounts";
}


// Pending invoices of known loads beside the demo day's; the last one's
// account has no delivery data, so no count takes it.
std::string manana() {
    // Tomorrow in dd/mm/yy, written as each voucher's FECHAESTINICIO.
    return vbrt::format(vbrt::dateAdd(vbrt::Interval::Day, 1, vbrt::today()), "dd/mm/yy");
}
// Five invoices and a credit note for zone ORDEN. T7 has account data; SINDATOS has none, so the
// join in compara drops it.
std::string orden() {
    // Builds one V_MV_CPTE insert. `cifras` holds KG, BL, M3 and IMPORTE, in that order.
    auto cpte = [](const char* tc, const char* id, const char* cuenta, const char* cifras) {
        return std::string("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDPALM, IDREPARTO, "
                           "ANULADA, FECHAESTINICIO, IDVENDEDOR, IDDEPOSITO, UNEGOCIO, KG, BL, M3, IMPORTE) VALUES ('") +
               tc + "', '" + id + "', 0, '" + cuenta + "', 'ORDEN', -1, 0, '" + manana() + "', '   1', '   1', '   1', " +
               cifras + ")\n";
    };
    return "INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T7', 'ORDEN')\n" +
           cpte("FC", "007700000001A", "T7", "120.125, 3, 0.25, 1500.5") +
           cpte("FC", "007700000002A", "T7", "0.875, 1, 0.0125, 99.99") +
           cpte("FC", "007700000003A", "T7", "2500, 40, 3.5, 250000") +
           cpte("NC", "007700000004A", "T7", "10.5, 2, 0.1, -300.25") +
           cpte("FC", "007700000005A", "SINDATOS", "77, 7, 0.7, 777");
}

// The operator lists every pending voucher for a new run, then ticks and
// unticks in several orders; after each step the labels must show what a sum
// over the same vouchers, computed apart in SQL, gives.
class TotalesEnOrden : public FormaReparto {
protected:
    // Presses NUEVO and Return in NUMERO to list the pending vouchers, then sets a capacity of
    // 2000 kg and 3 m3.
    frmReparto& listados() {
        frmReparto& f = arranca(orden(), true);
        f.UtilVel1.pressButton("NUEVO");
        f.Campo("NUMERO").SetFocus();
        tecla(f.Campo("NUMERO"), Qt::Key_Return);
        f.lblCapKG.setCaption("2000.00");
        f.lblCapM3.setCaption("3.00");
        // Rows listed otherwise, as the voucher search adds them: the voucher
        // without delivery data, and a second row of the third voucher.
        f.CargarList1(comprobante("FC", "007700000005A"), false);
        // Voucher 3 now appears on two rows; both share one type and id.
        f.CargarList1(comprobante("FC", "007700000003A"), false);
        f.CmdBorrar_Click();  // every row unticked
        return f;
    }
    // The row of a voucher: its first, or with `ultima` its last.
    static int fila(frmReparto& f, const std::string& id, bool ultima = false) {
        // Without `ultima`, the !hallada test keeps the first match. With it, each later match
        // overwrites the earlier one.
        int hallada = 0;
        for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i)
            if (f.ListView1.ListItems()(i).SubItems(2) == id && (!hallada || ultima)) hallada = i;
        if (!hallada) ADD_FAILURE() << id << " is not listed";
        // Falls back to row 1 so the test can go on, with the failure already recorded.
        return hallada ? hallada : 1;
    }
    // Reads a label's caption as Currency, using the system's decimal sign.
    static vbrt::Currency moneda(const std::string& t) { return Zentrax2::gUtil().TextoAMoneda(t); }
    // SUM over no rows comes back as "NULL", which counts as 0.
    static vbrt::Currency cifra(const std::string& sql) { return moneda(sql == "NULL" ? "0" : sql); }

    // The labels against the sum in SQL of the vouchers `marcados` (type and
    // id), a credit note's amount taken off.
    void compara(frmReparto& f, const std::set<std::pair<std::string, std::string>>& marcados,
                 const std::string& paso) {
        // The leading '' keeps the IN list valid when nothing is ticked. Each voucher is keyed as
        // TC|IDCOMPROBANTE.
        std::string cond = "C.TC + '|' + C.IDCOMPROBANTE IN (''";
        for (const auto& [tc, id] : marcados) cond += ", '" + tc + "|" + id + "'";
        cond += ")";
        // The inner join leaves out vouchers without account data. The CASE subtracts NC and NCFP
        // amounts whatever their sign.
        const auto r = db->rows(
            "SELECT COUNT(*), SUM(C.KG), SUM(C.BL), SUM(C.M3), SUM(CASE WHEN LTRIM(RTRIM(C.TC)) IN ('NC', 'NCFP') "
            "THEN -ABS(C.IMPORTE) ELSE C.IMPORTE END) FROM V_MV_CPTE C INNER JOIN "
            "MA_CUENTASADIC A ON C.CUENTA = A.Codigo WHERE " + cond);
        ASSERT_EQ(r.size(), 1u);
        SCOPED_TRACE(paso);
        EXPECT_EQ(f.LblCpteSeleccionados.Caption(), r[0][0]);
        const vbrt::Currency kilos = cifra(r[0][1]), m3 = cifra(r[0][3]);
        EXPECT_EQ(moneda(f.LblKilosSeleccionados.Caption()), kilos);
        EXPECT_EQ(moneda(f.LblBultosSeleccionados.Caption()), cifra(r[0][2]));
        EXPECT_EQ(moneda(f.LblM3Seleccionados.Caption()), m3);
        EXPECT_EQ(moneda(f.lbltotalimporte.Caption()), cifra(r[0][4]));
        // The differences are compared rounded to two places, as the labels show them.
        EXPECT_EQ(moneda(f.lblDifKg.Caption()), (moneda("2000") - kilos).round(2));
        EXPECT_EQ(moneda(f.lblDifM3.Caption()), (moneda("3") - m3).round(2));
        // Red (255) only below zero. Voucher 3 alone, at 2500 kg and 3.5 m3, turns both labels
        // red.
        EXPECT_EQ(f.lblDifKg.BackColor(), moneda("2000") - kilos < vbrt::Currency() ? 255u : 0u);
        EXPECT_EQ(f.lblDifM3.BackColor(), moneda("3") - m3 < vbrt::Currency() ? 255u : 0u);
    }
};

TEST_F(TotalesEnOrden, TicksAndUnticksInAnyOrderMatchTheSumApart) {
    // +n ticks row n, -n unticks it: rows 1-4 the listed vouchers 1-4, row 5
    // the voucher without delivery data, row 6 the second row of voucher 3.
    const std::vector<std::vector<int>> ordenes = {
        {+1, +2, +3, +4, -2, -1, -4, -3},
        {+4, +3, +2, +1, -1, -2, -3, -4},
        {+3, +5, +1, -3, +2, -5, +4, -1, -2, -4},
        {+5, -5, +5, +2, -2, +2, -5, -2},
        {+6, +3, -6, +1, -3, +6, -1, -6},
    };
    frmReparto& f = listados();
    // Row 6 is the second row of voucher 3; only row 4 is an NC.
    auto cpte = [](int n) {
        if (n == 6) n = 3;
        return std::pair<std::string, std::string>(n == 4 ? "NC" : "FC", "00770000000" + std::to_string(n) + "A");
    };
    for (size_t o = 0; o < ordenes.size(); ++o) {
        // Holds row numbers, not vouchers. Rows 3 and 6 both map to voucher 3, and the set in
        // marcados counts it once while either stays ticked.
        std::multiset<int> filas;  // ticked rows
        auto marcados = [&] {
            std::set<std::pair<std::string, std::string>> r;
            for (int n : filas) r.insert(cpte(n));
            return r;
        };
        // The form carries over between orders. Each order unticks everything it ticked, so every
        // start must show zero.
        compara(f, marcados(), "order " + std::to_string(o) + " start");
        for (int paso : ordenes[o]) {
            const int n = std::abs(paso);
            // For row 6, `ultima` picks voucher 3's second row.
            marca(f.ListView1, fila(f, cpte(n).second, n == 6), paso > 0);
            if (paso > 0)
                filas.insert(n);
            else
                filas.erase(n);
            compara(f, marcados(), "order " + std::to_string(o) + " step " + std::to_string(paso));
        }
    }
}

TEST_F(TotalesEnOrden, TickAllAndUntickAllMatchTheSumApart) {
    frmReparto& f = listados();
    f.CmTodos_Click();
    std::set<std::pair<std::string, std::string>> todos;
    // Rows 3 and 6 give one entry. More than five entries means the demo day's vouchers are listed
    // alongside these.
    for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i)
        todos.emplace(f.ListView1.ListItems()(i).SubItems(1), f.ListView1.ListItems()(i).SubItems(2));
    ASSERT_GT(todos.size(), 5u);
    compara(f, todos, "every row ticked");
    marca(f.ListView1, fila(f, "007700000001A"), false);
    todos.erase({"FC", "007700000001A"});
    compara(f, todos, "one unticked");
    // The second row of voucher 3 is still ticked, so the expected set stays the same.
    marca(f.ListView1, fila(f, "007700000003A"), false);
    compara(f, todos, "a voucher listed twice stays ticked on its other row");
    // Unticks every row, so the expected sums are those of the empty set.
    f.CmdBorrar_Click();
    compara(f, {}, "every row unticked");
}

}  // namespace
}  // namespace runformtest
