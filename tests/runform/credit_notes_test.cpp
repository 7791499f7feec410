// Credit notes on the run form: the list shows a credit note's amount with
// its minus sign and "Importe" takes it off the others', as the load guide
// of the saved run prints and sums it; the screen and the guide agree.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/reports/DLL_Print.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "runform/reports/reportes_reparto.h"
#include "runform/runform_fixture.h"
#include "support/pending_run_notes.h"

namespace runformtest {
namespace {

class NotasDeCredito : public FormaReparto {
protected:
    static double numero(const std::string& texto) {
        return Zentrax2::gUtil().TextoAMoneda(vbrt::trim(texto)).toDouble();
    }
};

TEST_F(NotasDeCredito, TheListAndImporteTakeACreditNoteOffAsTheLoadGuideDoes) {
    frmReparto& f = arranca({}, true);
    // The dispatcher assembles a run of zone NORTE: every voucher ticked.
    testsupport::armaRepartoDeZona(f, "NORTE");
    auto& filas = f.ListView1.ListItems();
    ASSERT_GT(filas.Count(), 1);
    const std::string idViaje = f.IdReparto();
    const int listadas = filas.Count();

    // What the database holds of the listed vouchers.
    double ventas = 0, creditos = 0;
    std::set<std::string> notas;
    for (int i = 1; i <= filas.Count(); ++i) {
        const std::string tc = vbrt::trim(filas(i).SubItems(1)), id = filas(i).SubItems(2);
        const auto r = db->rows("SELECT IMPORTE FROM V_MV_CPTE WHERE TC = '" + tc + "' AND IDCOMPROBANTE = '" + id + "'");
        ASSERT_EQ(r.size(), 1u) << tc << " " << id;
        const double importe = vbrt::cdbl(r[0][0]);
        const bool nota = tc == "NC" || tc == "NCFP";
        (nota ? creditos : ventas) += std::abs(importe);
        if (nota) {
            notas.insert(id);
            EXPECT_EQ(numero(filas(i).SubItems(14)), -std::abs(importe)) << "TOTAL of " << tc << " " << id;
            EXPECT_EQ(filas(i).SubItems(14).substr(0, 1), "-");
        } else {
            EXPECT_EQ(numero(filas(i).SubItems(14)), importe) << "TOTAL of " << tc << " " << id;
        }
    }
    ASSERT_TRUE(notas.count("000100000001A")) << "the demo's credit note of zone NORTE is listed";
    const double enPantalla = numero(f.lbltotalimporte.Caption());
    EXPECT_NEAR(enPantalla, ventas - creditos, 0.005) << f.lbltotalimporte.Caption();

    // Saved, its load guide sums the same amount.
    testsupport::declinaImpresion(op);
    std::string tecla = "GRABAR";
    f.UtilVel1_ButtonClick(tecla);
    EXPECT_TRUE(op.done());
    ASSERT_EQ(db->rows("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + idViaje + "'")[0][0],
              std::to_string(listadas));
    reportesreparto::Registra();
    DLL_Print& rep = gReportes();
    rep.Inicializa(0);
    const auto guia = rep.Construye("V_MV_Viaje", "{mv_viajes.Idcomprobante} ='" + idViaje + "'", {});
    const auto total = std::find_if(guia.lineas.begin(), guia.lineas.end(),
                                    [](const reportes::Linea& l) { return !l.celdas.empty() && l.celdas[0] == "Total viaje"; });
    ASSERT_NE(total, guia.lineas.end());
    EXPECT_NEAR(numero(total->celdas.back()), enPantalla, 0.005) << "the guide prints " << total->celdas.back();
}

}  // namespace
}  // namespace runformtest
