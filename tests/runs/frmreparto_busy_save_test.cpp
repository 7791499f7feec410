// What the operator does while a save of a new run is under way (the save
// lets window events run between its vouchers): no command button, tick,
// double-click, sort, popup menu or key changes the list, its ticks or any
// run; the save links every ticked voucher and tells nothing but what it did.
// A close of the window asked meanwhile shows nothing and is taken once the
// save has ended. And the number a retried save was made under is told only
// when that save wrote the run.
#include <QApplication>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "runs/run_operator.h"
#include "startup/ModGlobal.h"
#include "startup/ModGlobal_script.h"

namespace runformtest {
namespace {

constexpr const char* kZonaEnGrabacion = "OCUPADA";
const testsupport::NotasPendientes kNotasEnGrabacion{6, 2, "0068", kZonaEnGrabacion};

class GrabacionEnCurso : public OperadorReparto {
protected:
    ~GrabacionEnCurso() override {
        ModGlobal::detalle::alEnviarLote = nullptr;
        ModGlobal::detalle::alLeerErroresDelLote = nullptr;
    }

    // A new run of the zone's notes, every one ticked, the third row selected.
    frmReparto& armado() {
        frmReparto& f = arranca(kNotasEnGrabacion.inserts("\n"), true);
        testsupport::armaRepartoDeZona(f, kZonaEnGrabacion);
        auto& filas = f.ListView1.ListItems();
        EXPECT_EQ(filas.Count(), kNotasEnGrabacion.cuantas);
        for (int i = 1; i <= filas.Count(); ++i) EXPECT_TRUE(filas(i).Checked());
        f.ListView1.setSelectedItem(&filas(3));
        QApplication::processEvents();  // the view shows the rows
        return f;
    }

    // The list as the operator sees it: each row's voucher and its tick.
    static std::string lista(frmReparto& f) {
        std::string r;
        auto& filas = f.ListView1.ListItems();
        for (int i = 1; i <= filas.Count(); ++i)
            r += filas(i).SubItems(1) + " " + filas(i).SubItems(2) + (filas(i).Checked() ? " x\n" : " -\n");
        return r;
    }

    // The zone's notes linked to the run `idViaje`.
    std::string enlazadas(const std::string& idViaje) {
        return valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + idViaje +
                      "' AND IDCOMPROBANTE_ORIGEN LIKE '" + kNotasEnGrabacion.sucursal + "%'");
    }

    // A batch of the save that takes a voucher onto the run.
    static bool esDeComprobante(const std::string& lote) { return lote.find("IdReparto=-2") != std::string::npos; }
};

struct AccionEnGrabacion {
    const char* nombre;
    std::function<void(frmReparto&)> hace;
    int sinMarcar = 0;  // the row the operator unticked before GRABAR (0: none)
};

void PrintTo(const AccionEnGrabacion& a, std::ostream* os) { *os << a.nombre; }

// The operator's actions, each done while the save is between its first and
// second voucher.
const std::vector<AccionEnGrabacion>& accionesEnGrabacion() {
    static const std::vector<AccionEnGrabacion> a = {
        {"MoverAPendiente", [](frmReparto& f) { QTest::mouseClick(f.CmdPendiente.widget(), Qt::LeftButton); }},
        {"Desmarcar", [](frmReparto& f) { QTest::mouseClick(f.CmdBorrar.widget(), Qt::LeftButton); }},
        {"Marcar", [](frmReparto& f) { QTest::mouseClick(f.CmTodos.widget(), Qt::LeftButton); }, 6},
        {"CargarComprobantes", [](frmReparto& f) { QTest::mouseClick(f.CmdCargarCptes.widget(), Qt::LeftButton); }},
        {"MoverAOtroViaje", [](frmReparto& f) { QTest::mouseClick(f.CmdMover.widget(), Qt::LeftButton); }},
        {"MoverAOtraZona", [](frmReparto& f) { QTest::mouseClick(f.CmdMoverZona.widget(), Qt::LeftButton); }},
        {"DesmarcaUnaFila",
         [](frmReparto& f) {
             auto* tw = qobject_cast<QTreeView*>(f.ListView1.widget());
             tw->model()->setData(tw->model()->index(4, 0), int(Qt::Unchecked), Qt::CheckStateRole);
         }},
        {"EspacioEnLaLista", [](frmReparto& f) { QTest::keyClick(f.ListView1.widget(), Qt::Key_Space); }},
        {"OrdenaPorColumna", [](frmReparto& f) { f.ListView1.ColumnClick(f.ListView1.ColumnHeaders()(3)); }},
        {"DobleClicEnLaZona",
         [](frmReparto& f) {
             auto& zonas = f.LstZonaPendiente.ListItems();
             if (zonas.Count() > 0) f.LstZonaPendiente.setSelectedItem(&zonas(1));
             f.LstZonaPendiente.DblClick();
         }},
        {"MenuDeLaLista", [](frmReparto& f) { f.ListView1.MouseUp(ui::RightButton, 0, 300, 300); }},
        {"CodigoLeidoEnLaBusqueda",
         [](frmReparto& f) {
             // Another pending voucher's code, scanned into the search box.
             auto& t = f.Campo("BNUMERO");
             t.setText("RM000100000001R");
             QTest::keyClick(t.widget(), Qt::Key_Return);
         }},
        {"F2", [](frmReparto& f) { QTest::keyClick(f.ListView1.widget(), Qt::Key_F2); }},
    };
    return a;
}

class DuranteLaGrabacion : public GrabacionEnCurso, public ::testing::WithParamInterface<AccionEnGrabacion> {};

TEST_P(DuranteLaGrabacion, NothingTheOperatorDoesActsOnTheRunOrItsList) {
    frmReparto& f = armado();
    const int sinMarcar = GetParam().sinMarcar;
    if (sinMarcar) marca(f.ListView1, sinMarcar, false);
    const int marcadas = kNotasEnGrabacion.cuantas - (sinMarcar ? 1 : 0);
    const std::string idViaje = f.IdReparto();
    const std::string viajes = valor("SELECT COUNT(*) FROM MV_VIAJES");
    const std::string acciones0 = valor("SELECT COUNT(*) FROM V_MV_CPTEACCIONES");
    std::string antes, despues;
    bool grabando = false;
    int lotes = 0;
    ModGlobal::detalle::alEnviarLote = [&](const std::string& lote) {
        if (!esDeComprobante(lote) || ++lotes != 2) return;
        grabando = f.mGrabando;
        antes = lista(f);
        GetParam().hace(f);
        despues = lista(f);
    };
    sinImpresion();
    std::string grabar = "GRABAR";
    f.UtilVel1_ButtonClick(grabar);
    ModGlobal::detalle::alEnviarLote = nullptr;

    EXPECT_TRUE(grabando);
    EXPECT_EQ(despues, antes) << "the list or its ticks changed under the save";
    for (const auto& m : mensajes()) ADD_FAILURE() << "told during or after the save: " << m.prompt;
    EXPECT_TRUE(op.done());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES"), std::to_string(std::stoi(viajes) + 1));
    EXPECT_EQ(enlazadas(idViaje), std::to_string(marcadas)) << "every ticked voucher on the new run, no other";
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDPALM = '" + std::string(kZonaEnGrabacion) +
                    "' AND IDREPARTO = -1"),
              std::to_string(kNotasEnGrabacion.cuantas - marcadas));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_CPTEACCIONES"), acciones0) << "no voucher was moved";
    EXPECT_FALSE(f.mGrabando);
}

INSTANTIATE_TEST_SUITE_P(Acciones, DuranteLaGrabacion, ::testing::ValuesIn(accionesEnGrabacion()),
                         [](const auto& info) { return std::string(info.param.nombre); });

// CANCELAR waits for the save and runs once after it; the close of the window
// asked meanwhile shows nothing, lets the save link every ticked voucher,
// and is taken once after it: the run saved, the window closes as CERRAR does.
TEST_F(GrabacionEnCurso, ACancelAndACloseAskedDuringTheSaveRunOnceAfterIt) {
    frmReparto& f = armado();
    const std::string idViaje = f.IdReparto();
    int lotes = 0, cierresDurante = 0;
    bool cerroDurante = false;
    ModGlobal::detalle::alEnviarLote = [&](const std::string& lote) {
        if (!esDeComprobante(lote) || ++lotes != 2) return;
        std::string cancelar = "CANCELAR";
        f.UtilVel1_ButtonClick(cancelar);
        f.widget()->close();
        f.widget()->close();
        cierresDurante = static_cast<int>(finPrograma.size());
        cerroDurante = !f.widget()->isVisible();
    };
    sinImpresion();
    std::string grabar = "GRABAR";
    f.UtilVel1_ButtonClick(grabar);
    ModGlobal::detalle::alEnviarLote = nullptr;

    EXPECT_EQ(cierresDurante, 0);
    EXPECT_FALSE(cerroDurante) << "the window closed under the save";
    EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    EXPECT_TRUE(op.done());
    EXPECT_EQ(enlazadas(idViaje), std::to_string(kNotasEnGrabacion.cuantas));
    EXPECT_EQ(finPrograma, std::vector<int>{0}) << "the close was taken once, after the save";
    EXPECT_FALSE(f.mGrabando);
}

// A retry under the next number (another station saved a run under this one)
// whose vouchers were all taken meanwhile wrote no run: no number is told.
TEST_F(GrabacionEnCurso, ARetryThatSavedNoVoucherTellsNoNumber) {
    frmReparto& f = armado();
    const std::string idViaje = f.IdReparto();
    const std::string viajes = valor("SELECT COUNT(*) FROM MV_VIAJES");
    int lotes = 0;
    ModGlobal::detalle::alEnviarLote = [&](const std::string& lote) {
        if (!esDeComprobante(lote)) return;
        ++lotes;
        if (lotes == 1) {
            // Another station's run under this number: the first batch meets it.
            db->execute("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, FECHA, ANULADO) VALUES ('VJ', '" + idViaje +
                        "', '20260101', 0)");
        } else if (lotes == 2) {
            // The retry: another station has taken every note of the list.
            db->execute("UPDATE V_MV_CPTE SET IDREPARTO = -2 WHERE IDPALM = '" + std::string(kZonaEnGrabacion) + "'");
        }
    };
    op.answer(ui::vbOK);
    std::string grabar = "GRABAR";
    f.UtilVel1_ButtonClick(grabar);
    ModGlobal::detalle::alEnviarLote = nullptr;
    EXPECT_GE(lotes, 2) << "the save was retried";
    const auto m = mensajes();
    ASSERT_EQ(m.size(), 1u) << (m.size() > 1 ? m[1].prompt : std::string());
    EXPECT_EQ(m[0].prompt.rfind("El viaje no se grabó", 0), 0u) << m[0].prompt;
    for (const auto& s : m) EXPECT_EQ(s.prompt.find("El numero asignado es"), std::string::npos) << s.prompt;
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES"), std::to_string(std::stoi(viajes) + 1))
        << "only the other station's run";
    EXPECT_TRUE(op.done());
}

}  // namespace
}  // namespace runformtest
