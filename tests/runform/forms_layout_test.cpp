// Every window of the program as a person sees it, opened offscreen at its
// design size on the demo database: no control covers a sibling, and every
// caption, label, column header, tab and figure fits its control at the
// control's own font (support/layout_check.h). One checker, a table of
// windows, each opened the way the program opens it where that is a road of
// the run form (lookups, the date picker, the print options), else on its own.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "calendar/Form1.h"
#include "data/frmAcceso.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "lots/FrmCargaLotesySeries.h"
#include "lots/FrmConsComprobantes.h"
#include "lots/FrmLoteyPosicion.h"
#include "payments/FrmCotiz.h"
#include "payments/FrmCuotas.h"
#include "payments/FrmDatosTarjeta.h"
#include "platform/components/dialogo_formularios.h"
#include "platform/components/fecha_dialogo.h"
#include "platform/ui/answerer.h"
#include "runform/FrmMenus.h"
#include "runform/runform_fixture.h"
#include "support/layout_check.h"
#include "totals/FrmMvVentasTotales.h"
#include "viewers/visores_vinculados.h"

namespace runformtest {
namespace {

using layoutcheck::Problemas;

class Disposicion : public FormaReparto {
public:
    using FormaReparto::arranca;
    using FormaReparto::op;

    // The run form after a double-click on the demo's first pending zone:
    // rows, totals and the capacity figures filled.
    frmReparto& conZona() {
        frmReparto& f = arranca({}, true);
        f.Campo("VEHICULO").setText("1");
        f.LstZonaPendiente.setSelectedItem(&f.LstZonaPendiente.ListItems()(1));
        f.LstZonaPendiente.DblClick();  // what the double-click raises
        QApplication::processEvents();
        return f;
    }

    // The run form after Enter on the proposed run number: every pending
    // voucher listed and ticked, the totals at their largest and, with no
    // vehicle yet, the differences far below zero.
    frmReparto& conTodos() {
        frmReparto& f = arranca({}, true);
        f.Campo("NUMERO").SetFocus();
        tecla(f.Campo("NUMERO"), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_GT(f.ListView1.ListItems().Count(), 100);
        EXPECT_EQ(f.lblDifKg.Caption().substr(0, 1), "-") << f.lblDifKg.Caption();
        return f;
    }

    // A header field's lookup opened from the run form and checked while shown.
    void consulta(const char* campo, const std::string& ventana, Problemas& p) {
        frmReparto& f = arranca({}, true);
        f.DetalleOn(true);
        f.Campo(campo).SetFocus();
        op.modal([&](ui::Form& form) {
            layoutcheck::revisaFormulario(ventana, form, p);
            if (auto* lista = dynamic_cast<Lib_FrmCons3*>(&form)) lista->CmdCancelar_Click();
            else form.Hide();
        });
        f.ConsultarCampo();
        EXPECT_TRUE(op.done()) << ventana << " was not opened";
    }

    // A form of its own, loaded once the program has started (the database
    // open, the operator logged in) and checked.
    template <class F>
    static void solo(Disposicion& t, const std::string& ventana, Problemas& p) {
        t.arranca();
        auto f = std::make_unique<F>();
        layoutcheck::revisaFormulario(ventana, *f, p);
        ui::Unload(*f);
    }

    // A box of the desktop's answerer, checked while it waits.
    static void caja(const std::string& prompt, int botones, Problemas& p) {
        ui::QtAnswerer desktop;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            layoutcheck::revisaVentana("box \"" + prompt.substr(0, 20) + "\"", box, {}, p);
            if (auto* m = qobject_cast<QMessageBox*>(box)) m->buttons().front()->click();
        });
        desktop.msgBox(prompt, botones, "Rive ro Zudov");
    }
};

struct Caso {
    const char* nombre;
    void (*abre)(Disposicion&, Problemas&);
    // Problems known and left for later, each a part of its line: the test
    // fails when one of them is gone too, so the list shrinks as they are fixed.
    std::vector<std::string> pendientes = {};
};

class Ventanas : public Disposicion, public ::testing::WithParamInterface<Caso> {};

const Caso kVentanas[] = {
    {"RunFormAtStart", [](Disposicion& t, Problemas& p) {
         layoutcheck::revisaFormulario("frmReparto", t.arranca({}, true), p);
     }},
    {"RunFormWithAZoneLoaded", [](Disposicion& t, Problemas& p) {
         layoutcheck::revisaFormulario("frmReparto (zone)", t.conZona(), p);
     }},
    {"RunFormWithEveryPendingVoucher", [](Disposicion& t, Problemas& p) {
         layoutcheck::revisaFormulario("frmReparto (all)", t.conTodos(), p);
     }},
    {"VehicleLookup", [](Disposicion& t, Problemas& p) { t.consulta("VEHICULO", "Lib_FrmCons3 (vehicles)", p); }},
    {"DriverLookup", [](Disposicion& t, Problemas& p) { t.consulta("CHOFER", "Lib_FrmCons3 (drivers)", p); }},
    {"DatePicker", [](Disposicion& t, Problemas& p) { t.consulta("Fecha", "FrmFecha", p); }},
    {"PrintOptions", [](Disposicion& t, Problemas& p) {
         frmReparto& f = t.arranca({}, true);
         f.Campo("sucursal").setText("1");
         f.Campo("numero").setText("1");
         f.Campo("letra").setText("X");
         t.op.modal([&](ui::Form& form) {
             layoutcheck::revisaFormulario("FrmImpresion", form, p);
             form.Hide();
         });
         f.OpcionesImpresion();
         EXPECT_TRUE(t.op.done());
     }},
    {"TreeLookup", [](Disposicion& t, Problemas& p) { Disposicion::solo<Lib_FrmCons3Tree>(t, "Lib_FrmCons3Tree", p); }},
    {"Menus", [](Disposicion& t, Problemas& p) { Disposicion::solo<FrmMenus>(t, "FrmMenus", p); }},
    {"StockViewer",
     [](Disposicion& t, Problemas& p) { Disposicion::solo<viewers::FrmPelquinTCSTOCK>(t, "FrmPelquinTCSTOCK", p); }},
    {"VoucherViewer",
     [](Disposicion& t, Problemas& p) { Disposicion::solo<FrmConsCpteVtasDetalle>(t, "FrmConsCpteVtasDetalle", p); }},
    {"ReceiptViewer",
     [](Disposicion& t, Problemas& p) { Disposicion::solo<viewers::FrmPelquinRECIBODetalle>(t, "FrmPelquinRECIBODetalle", p); }},
    {"EntryViewer",
     [](Disposicion& t, Problemas& p) { Disposicion::solo<viewers::FrmPelquinCBTECTABLE>(t, "FrmPelquinCBTECTABLE", p); }},
    {"TotalsDialog", [](Disposicion& t, Problemas& p) { Disposicion::solo<FrmMvVentasTotales>(t, "FrmMvVentasTotales", p); }},
    {"TotalsDialogPaymentTab", [](Disposicion& t, Problemas& p) {
         t.arranca();
         auto f = std::make_unique<FrmMvVentasTotales>();
         f->SSTab1.setTab(1);
         layoutcheck::revisaFormulario("FrmMvVentasTotales (payments)", *f, p);
         ui::Unload(*f);
     }},
    {"CardData", [](Disposicion& t, Problemas& p) { Disposicion::solo<FrmDatosTarjeta>(t, "FrmDatosTarjeta", p); }},
    {"ExchangeRate", [](Disposicion& t, Problemas& p) { Disposicion::solo<FrmCotiz>(t, "FrmCotiz", p); }},
    {"Instalments", [](Disposicion& t, Problemas& p) { Disposicion::solo<FrmCuotas>(t, "FrmCuotas", p); }},
    {"VoucherPicker",
     [](Disposicion& t, Problemas& p) { Disposicion::solo<FrmConsComprobantes>(t, "FrmConsComprobantes", p); }},
    {"LotAndSerialPicker",
     [](Disposicion& t, Problemas& p) { Disposicion::solo<FrmCargaLotesySeries>(t, "FrmCargaLotesySeries", p); }},
    {"LotAndPositionPicker",
     [](Disposicion& t, Problemas& p) { Disposicion::solo<FrmLoteyPosicion>(t, "FrmLoteyPosicion", p); }},
    {"Calendar", [](Disposicion& t, Problemas& p) { Disposicion::solo<Form1>(t, "Form1", p); }},
    {"Login", [](Disposicion& t, Problemas& p) { Disposicion::solo<frmAcceso>(t, "frmAcceso", p); }},
    {"FileChooser", [](Disposicion& t, Problemas& p) { Disposicion::solo<Zentrax2::FrmAbrirArchivo>(t, "FrmAbrirArchivo", p); }},
    {"PrinterChooser", [](Disposicion& t, Problemas& p) { Disposicion::solo<Zentrax2::FrmImpresora>(t, "FrmImpresora", p); }},
    {"MessageBoxes", [](Disposicion&, Problemas& p) {
         Disposicion::caja("¿Confirma la anulación del reparto?", ui::vbYesNo + ui::vbQuestion, p);
         Disposicion::caja("No se pudo grabar el reparto.\nEl número ya existe.", ui::vbAbortRetryIgnore + ui::vbCritical, p);
     }},
};

TEST_P(Ventanas, ShowsItsControlsWholeAndUncovered) {
    Problemas p;
    GetParam().abre(*this, p);
    std::string todos;
    for (const auto& s : p.lista) {
        bool conocido = false;
        for (const auto& k : GetParam().pendientes) conocido = conocido || s.find(k) != std::string::npos;
        if (!conocido) todos += "\n  " + s;
    }
    EXPECT_TRUE(todos.empty()) << todos;
    for (const auto& k : GetParam().pendientes) {
        bool sigue = false;
        for (const auto& s : p.lista) sigue = sigue || s.find(k) != std::string::npos;
        EXPECT_TRUE(sigue) << "fixed, take it off the list: " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(DelPrograma, Ventanas, ::testing::ValuesIn(kVentanas),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

}  // namespace
}  // namespace runformtest
