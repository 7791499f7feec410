// The demo's saved run as the run form meets it: the delivery note annulled
// after the run was saved is never pending, every voucher the run display
// lists for the run opens in the detail viewer (the annulled one marked so),
// and the run's saved totals are those of the vouchers listed.
#include <algorithm>

#include "runform/runform_fixture.h"

namespace runformtest {
namespace {

using RepartoDemo = FormaReparto;

// The run display's statement for the saved run 0001 00000001 X.
const char* kComprobantesDelReparto =
    "SELECT  stk.idcomplemento, cpte.tc, cpte.idcomprobante, cpte.fecha, cpte.cuenta, cpte.nombre, "
    " cpte.domicilio, cpte.localidad, cpte.FechaEstInicio, cpte.kg, sum(abs(stk.cantidad)) as Cantidad, cpte.m3, "
    "cpte.importe, cpte.idvendedor, cpte.iddeposito, cpte.idpalm as Zona "
    " FROM MV_APLICACION  aplic INNER JOIN  v_mv_stock stk ON "
    "APLIC.SUCURSAL_ORIGEN+APLIC.NUMERO_ORIGEN+APLIC.LETRA_ORIGEN = stk.IdComprobante "
    " and APLIC.tco_origen = stk.TC "
    " inner join v_mv_cpte cpte on stk.tc = cpte.tc and stk.IdComprobante = cpte.IdComprobante inner join "
    "MA_CUENTASADIC on MA_CUENTASADIC.Codigo = cpte.Cuenta "
    " WHERE APLIC.TC='VJ' AND APLIC.SUCURSAL='0001' AND APLIC.NUMERO ='00000001' AND APLIC.LETRA='X'"
    " group by stk.idcomplemento, cpte.tc, cpte.idcomprobante, cpte.fecha, cpte.cuenta, cpte.nombre,"
    " cpte.domicilio, cpte.localidad, cpte.FechaEstInicio,cpte.kg, cpte.m3, cpte.importe, cpte.idvendedor, "
    "cpte.iddeposito, cpte.idpalm";

TEST_F(RepartoDemo, TheNoteAnnulledOnTheRunIsNeverPending) {
    frmReparto& f = arranca();
    EXPECT_EQ(db->rows("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000011R' AND "
                       "ANULADA = 1"),
              (Filas{{"-2"}}));
    EXPECT_EQ(f.LstZonaPendiente.ListItems().Count(), 12);
    const std::string centro =
        db->rows("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDPALM = 'CENTRO' AND IDREPARTO = -1 AND ANULADA = 0 AND TC IN "
                 "('RM', 'FC', 'ND', 'FP', 'TK', 'TKFC', 'NC', 'NCFP')")[0][0];
    bool hallada = false;
    for (int i = 1; i <= f.LstZonaPendiente.ListItems().Count(); ++i)
        hallada = hallada || f.LstZonaPendiente.ListItems()(i).Text() == "CENTRO  (" + centro + ")";
    EXPECT_TRUE(hallada) << "the run's zone counts only its pending vouchers";
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(RepartoDemo, EveryVoucherOfTheSavedRunOpensInTheViewer) {
    frmReparto& f = arranca({}, true);
    const Filas filas = db->rows(kComprobantesDelReparto);
    ASSERT_EQ(filas.size(), 3u);
    for (const auto& r : filas) {
        SCOPED_TRACE(r[2]);
        f.ListView1.ListItems().Clear();
        auto& fila = f.ListView1.ListItems().Add();
        fila.setSubItems(1, r[1]);
        fila.setSubItems(2, r[2]);
        fila.setSelected(true);
        f.ListView1.setSelectedItem(&fila);
        f.CmdVer_Click();
        auto& visor = FrmConsCpteVtasDetalleForm();
        EXPECT_EQ(visor.Caption(), "Detalle del Comprobante " + r[1] + " " + r[2]);
        EXPECT_TRUE(visor.Visible());
        const std::string texto = visor.wbExplorer.documentText();
        EXPECT_NE(texto.find(r[5]), std::string::npos) << "the customer's name";
        EXPECT_NE(texto.find("COMPROBANTES QUE APLICAN A RM " + r[2].substr(0, 12) + " R"), std::string::npos);
        EXPECT_EQ(texto.find("Comprobante ANULADO") != std::string::npos, r[2] == "000100000011R");
    }
    EXPECT_TRUE(op.shown.empty());
}

// A stored number as the rows give it, whatever the decimal sign.
double numero(std::string s) {
    std::replace(s.begin(), s.end(), ',', '.');
    return std::stod(s);
}

TEST_F(RepartoDemo, TheSavedTotalsAreThoseOfTheVouchersShown) {
    arranca();
    double kilos = 0, bultos = 0;
    for (const auto& r : db->rows(kComprobantesDelReparto)) {
        kilos += numero(r[9]);
        bultos += numero(r[10]);
    }
    const Filas total = db->rows("SELECT Total_kilos, Total_bultos FROM MV_VIAJES WHERE TC = 'VJ' AND IDCOMPROBANTE = "
                                 "'000100000001X'");
    ASSERT_EQ(total.size(), 1u);
    EXPECT_NEAR(numero(total[0][0]), kilos, 0.001);
    EXPECT_NEAR(numero(total[0][1]), bultos, 0.001);
}

}  // namespace
}  // namespace runformtest
