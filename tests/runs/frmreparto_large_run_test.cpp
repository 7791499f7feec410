// A new run on a business's day of 20,000 pending vouchers: NUEVO, the
// proposed number, a vehicle, a driver and a zone, as the operator enters
// them, with no box shown and the totals of every listed voucher.
#include <sqlite3.h>

#include <QApplication>

#include "platform/db/schema_loader.h"
#include "platform/db/sqlite_functions.h"
#include "runs/run_operator.h"

namespace runformtest {
namespace {

constexpr int kMasivos = 20000;

class RepartoGrande : public OperadorReparto {
protected:
    // The demo day plus kMasivos copies of one pending demo delivery note,
    // written straight into the file (the engine would take minutes here),
    // over 60 zones "MASIVA 0" ... "MASIVA 59".
    frmReparto& arrancaGrande() {
        db.reset();
        db = std::make_unique<testsupport::EmbeddedDb>(testsupport::EmbeddedDb::Contents::DemoData);
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open(ado::embeddedDatabasePath(testsupport::EmbeddedDb::kName).c_str(), &raw), SQLITE_OK);
        ado::tsql::installFunctions(raw, false);
        char* error = nullptr;
        const int rc = sqlite3_exec(
            raw,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
            "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, "
            "DOMICILIO, LOCALIDAD, IDVENDEDOR, IDDEPOSITO, UNEGOCIO, IDPALM, IDREPARTO, FECHAESTINICIO, KG, BL, M3, "
            "IMPORTE, ANULADA) "
            "SELECT 'RM', '0900' || printf('%08d', i) || 'R', 0, '0900', printf('%08d', i), 'R', d.FECHA, d.CUENTA, "
            "'CLIENTE ' || i, d.DOMICILIO, d.LOCALIDAD, d.IDVENDEDOR, d.IDDEPOSITO, d.UNEGOCIO, 'MASIVA ' || (i % 60), "
            "-1, d.FECHAESTINICIO, d.KG, d.BL, d.M3, d.IMPORTE, 0 FROM n, "
            "(SELECT * FROM V_MV_CPTE WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000001R') d",
            nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(raw);
        vbrt::setCommandLine("@Server=(embedded);@DbName=RIVETEST;@Usuario=DESPACHO;@Caja=2;");
        frmReparto& f = FrmReparto();
        f.FinPrograma = [this](int codigo) { finPrograma.push_back(codigo); };
        f.Show();
        return f;
    }
};

TEST_F(RepartoGrande, ANewRunOverTwentyThousandPendingVouchersShowsNoBox) {
    frmReparto& f = arrancaGrande();
    ASSERT_EQ(valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDPALM LIKE 'MASIVA %'"), std::to_string(kMasivos));
    const int pendientes = std::stoi(
        valor("SELECT COUNT(*) FROM V_MV_CPTE CPTE INNER JOIN MA_CUENTASADIC ON CPTE.Cuenta = MA_CUENTASADIC.Codigo "
              "WHERE CPTE.IDREPARTO = -1 AND CPTE.ANULADA = 0 AND CPTE.TC IN ('RM','FC','ND','FP','TK','TKFC','NC',"
              "'NCFP')"));

    f.UtilVel1.pressButton("NUEVO");
    QApplication::processEvents();
    teclea(f, "NUMERO", f.Campo("NUMERO").Text());
    EXPECT_TRUE(f.mAlta);
    EXPECT_EQ(f.ListView1.ListItems().Count(), pendientes) << "every pending voucher listed";
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), std::to_string(pendientes)) << "and counted, ticked";
    teclea(f, "VEHICULO", "AE321JK");
    EXPECT_FALSE(f.mError);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), std::to_string(pendientes));
    teclea(f, "CHOFER", "1");
    EXPECT_FALSE(f.mError);

    // The zone: a double-click on it in the zones list lists its vouchers only.
    ui::ListItem* zona = nullptr;
    for (int i = 1; i <= f.LstZonaPendiente.ListItems().Count(); ++i)
        if (f.LstZonaPendiente.ListItems()(i).Text() == "MASIVA 30  (" + std::to_string(kMasivos / 60) + ")")
            zona = &f.LstZonaPendiente.ListItems()(i);
    ASSERT_NE(zona, nullptr) << "the zones list counts the zone's vouchers";
    f.LstZonaPendiente.setSelectedItem(zona);
    f.LstZonaPendiente.DblClick();
    QApplication::processEvents();
    EXPECT_EQ(f.ListView1.ListItems().Count(), kMasivos / 60);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), std::to_string(kMasivos / 60));

    EXPECT_TRUE(mensajes().empty()) << mensajes().front().prompt;
}

}  // namespace
}  // namespace runformtest
