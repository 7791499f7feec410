// Saving a run from the button bar: the dispatcher's road on the demo day
// (number, vehicle, driver, a zone's vouchers ticked, F2) and what the
// database then holds; the duplicate-number retry; a refused later voucher;
// a voucher that does not load; a second save of stock already issued.
#include <QApplication>

#include "runs/run_operator.h"
#include "startup/ModGlobal.h"

namespace runformtest {
namespace {

class Grabacion : public OperadorReparto {
protected:
    // A new run under the proposed number, vehicle and driver chosen, the
    // zone CENTRO loaded (all its vouchers ticked).
    frmReparto& armaReparto(std::string_view filas = {}) {
        frmReparto& f = arranca(filas, true);
        propuesto = f.Campo("NUMERO").Text();
        teclea(f, "NUMERO", propuesto);
        EXPECT_TRUE(f.mAlta);
        teclea(f, "VEHICULO", "AE321JK");
        teclea(f, "CHOFER", "1");
        ui::ListItem* centro = nullptr;
        for (int i = 1; i <= f.LstZonaPendiente.ListItems().Count(); ++i)
            if (vbrt::left(f.LstZonaPendiente.ListItems()(i).Text(), 8) == "CENTRO  ")
                centro = &f.LstZonaPendiente.ListItems()(i);
        EXPECT_NE(centro, nullptr);
        f.LstZonaPendiente.setSelectedItem(centro);
        f.LstZonaPendiente.DblClick();
        idViaje = f.IdReparto();
        return f;
    }

    static std::vector<std::string> marcados(ui::ListView& lv, bool marcado = true) {
        std::vector<std::string> r;
        for (int i = 1; i <= lv.ListItems().Count(); ++i)
            if (lv.ListItems()(i).Checked() == marcado)
                r.push_back(lv.ListItems()(i).SubItems(1) + "|" + lv.ListItems()(i).SubItems(2));
        return r;
    }
    static std::string tc(const std::string& c) { return c.substr(0, c.find('|')); }
    static std::string id(const std::string& c) { return c.substr(c.find('|') + 1); }
    std::string donde(const std::string& c) { return " WHERE TC = '" + tc(c) + "' AND IDCOMPROBANTE = '" + id(c) + "'"; }

    void grabar(frmReparto& f) {
        tecla(f.Campo("NUMERO"), Qt::Key_F2);
        QApplication::processEvents();
    }

    std::string propuesto;
    std::string idViaje;
};

TEST_F(Grabacion, TheOperatorsRoadSavesTheTickedVouchersAndOnlyThem) {
    frmReparto& f = armaReparto();
    const int filasCargadas = f.ListView1.ListItems().Count();
    ASSERT_GE(filasCargadas, 2);
    marca(f.ListView1, filasCargadas, false);  // the last one stays behind
    const auto si = marcados(f.ListView1), no = marcados(f.ListView1, false);
    ASSERT_EQ(no.size(), 1u);
    const std::string kilos = f.LblKilosSeleccionados.Caption();
    const std::string reservasNo = valor("SELECT COUNT(*) FROM V_MV_RESERVAS" + donde(no[0]));
    const std::string usados = valor("SELECT COUNT(*) FROM MV_VIAJES");

    grabar(f);

    EXPECT_TRUE(op.shown.empty()) << op.shown[0].prompt;
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES"), std::to_string(std::stoi(usados) + 1));
    EXPECT_EQ(db->rows("SELECT TC, vehiculo, chofer FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + idViaje + "'"),
              (Filas{{"VJ", "AE321JK", "   1"}}));
    EXPECT_GT(vbrt::cdbl(kilos), 0);
    EXPECT_NEAR(vbrt::cdbl(valor("SELECT Total_kilos FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + idViaje + "'")),
                vbrt::cdbl(kilos), 0.001);
    for (const auto& c : si) {
        SCOPED_TRACE(c);
        EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE" + donde(c)), "-2");
        EXPECT_NE(valor("SELECT FECHAENTREGA FROM V_MV_CPTE" + donde(c)), "<none>");
        EXPECT_NE(valor("SELECT fechaentcpte FROM V_MV_CPTE" + donde(c)), "<none>");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + idViaje +
                        "' AND TCO_ORIGEN = '" + tc(c) + "' AND IDCOMPROBANTE_ORIGEN = '" + id(c) + "'"),
                  "1");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_RESERVAS" + donde(c)), "0");
        EXPECT_NE(valor("SELECT COUNT(*) FROM V_MV_STOCK" + donde(c)), "0");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK" + donde(c) +
                        " AND (Tc_Origen <> 'VJ' OR IdComprobante_Origen <> '" + idViaje + "')"),
                  "0");
    }
    // The stock entry of the delivery notes, marked with the run.
    EXPECT_NE(valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC_ORIGEN = '  VJ' AND CPTE_ORIGEN = '" + idViaje + "'"),
              "0");
    // The voucher left unticked is untouched.
    EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE" + donde(no[0])), "-1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '" + id(no[0]) +
                    "' AND TCO_ORIGEN = '" + tc(no[0]) + "'"),
              "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK" + donde(no[0])), "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_RESERVAS" + donde(no[0])), reservasNo);
    // The form is ready for the next run, under the next number.
    EXPECT_FALSE(f.mGrabando);
    EXPECT_EQ(std::stoi(f.Campo("NUMERO").Text()), std::stoi(propuesto) + 1);
}

}  // namespace
}  // namespace runformtest
