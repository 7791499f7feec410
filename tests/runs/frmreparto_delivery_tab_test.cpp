// The delivery date of a new run's vouchers is the first tab's alone: GRABAR
// with the pending vouchers on show stamps the workstation's date and time on
// every voucher it puts on the run; with another tab on show (reached with
// Shift+Enter, as the operator does) the run is saved all the same and its
// vouchers keep the delivery date they had.
#include <QApplication>
#include <string>
#include <vector>

#include "platform/runtime/text.h"
#include "runs/run_operator.h"

namespace runformtest {
namespace {

struct Caso {
    int pestana;           // the tab on show at GRABAR
    bool conFechaEntrega;  // the run's vouchers carry a delivery date afterwards
};

class EntregaPorPestana : public OperadorReparto, public ::testing::WithParamInterface<Caso> {
protected:
    // A new run under the proposed number, vehicle and driver chosen, the
    // zone CENTRO loaded (all its vouchers ticked).
    frmReparto& armaReparto() {
        frmReparto& f = arranca({}, true);
        teclea(f, "NUMERO", f.Campo("NUMERO").Text());
        EXPECT_TRUE(f.mAlta);
        teclea(f, "VEHICULO", "AE321JK");
        teclea(f, "CHOFER", "1");
        EXPECT_TRUE(cargaZona(f, "CENTRO"));
        return f;
    }

    static void shiftEnter(frmReparto& f) {
        tecla(f.ActiveControl() ? *f.ActiveControl() : f.Campo("NUMERO"), Qt::Key_Return, Qt::ShiftModifier);
        QApplication::processEvents();
    }
};

TEST_P(EntregaPorPestana, OnlyTheFirstTabStampsTheDeliveryDate) {
    const Caso& c = GetParam();
    frmReparto& f = armaReparto();
    db->execute("UPDATE V_MV_CPTE SET fechaentcpte = NULL");
    const std::string viaje = f.IdReparto();
    const int filas = f.ListView1.ListItems().Count();
    ASSERT_GE(filas, 2);
    std::vector<std::string> ids;
    for (int i = 1; i <= filas; ++i) ids.push_back(f.ListView1.ListItems()(i).SubItems(2));
    for (int k = 0; k < c.pestana; ++k) shiftEnter(f);
    ASSERT_EQ(f.SSTab1.Tab(), c.pestana);
    sinImpresion();
    f2(f);

    EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    EXPECT_TRUE(op.done()) << "the print options were offered";
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + viaje + "'"), "1");
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '" + id + "'"), "-2");
        const std::string fecha =
            valor("SELECT COALESCE(fechaentcpte, 'NULL') FROM V_MV_CPTE WHERE IDCOMPROBANTE = '" + id + "'");
        if (c.conFechaEntrega) {
            EXPECT_NE(fecha, "NULL");
        } else {
            EXPECT_EQ(fecha, "NULL");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pestanas, EntregaPorPestana,
                         ::testing::Values(Caso{0, true}, Caso{1, false}, Caso{2, false}),
                         [](const ::testing::TestParamInfo<Caso>& i) { return "Tab" + std::to_string(i.param.pestana); });

}  // namespace
}  // namespace runformtest
