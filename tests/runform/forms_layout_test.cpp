// Every window of the program as a person sees it, opened offscreen at its
// design size on the demo database: no control covers a sibling, and every
// caption, label, column header, tab and figure fits its control at the
// control's own font, and nothing is cut by the page, frame or window that
// holds it (support/layout_check.h). One checker, a table of windows, each
// opened the way the program opens it where that is a road of the run form
// (lookups, the date picker, the print options), else on its own; a window
// with tabs is checked on every tab, each brought up as the operator does.
#include <QInputDialog>
#include <QLabel>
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
#include "platform/ui/status_notice.h"
#include "runform/FrmImpresion.h"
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
    using FormaReparto::varianteNotasPedido;

    // The run form with its totals and capacity figures at the widest the
    // day may bring, a sign included: every total up to 99,999,999.99 either
    // way, each written as the form writes it, checked once per sign.
    void cifrasMasAnchas(const std::string& ventana, Problemas& p) {
        frmReparto& f = arranca({}, true);
        for (const double v : {99999999.99, -99999999.99}) {
            const std::string texto = vbrt::cstr(v);
            f.LblCpteSeleccionados.setCaption(vbrt::cstr(v < 0 ? -99999999.0 : 99999999.0));
            for (ui::Label* l : {&f.LblKilosSeleccionados, &f.LblBultosSeleccionados, &f.LblM3Seleccionados})
                l->setCaption(texto);
            f.lbltotalimporte.setCaption(ModGlobal::FmtMoneda(texto, -1));
            for (ui::Label* l : {&f.lblCapKG, &f.lblCapM3, &f.lblDifKg, &f.lblDifM3})
                l->setCaption(ModGlobal::FmtMoneda(texto, 2));
            QApplication::processEvents();
            layoutcheck::revisaFormulario(ventana + " " + f.lblDifKg.Caption(), f, p);
        }
    }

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

    // Every tab of the run form: 0, 1 and 2 as Shift+Enter brings them up in
    // turn, then the two the program selects only by code.
    void pestanas(frmReparto& f, const std::string& ventana, Problemas& p) {
        ASSERT_EQ(f.SSTab1.Tab(), 0);
        layoutcheck::revisaFormulario(ventana + " tab 0", f, p);
        for (int tab : {1, 2}) {
            QTest::keyClick(f.widget(), Qt::Key_Return, Qt::ShiftModifier);
            QApplication::processEvents();
            EXPECT_EQ(f.SSTab1.Tab(), tab);
            layoutcheck::revisaFormulario(ventana + " tab " + std::to_string(tab), f, p);
        }
        for (int tab : {3, 4}) {
            f.SSTab1.setTab(tab);
            QApplication::processEvents();
            layoutcheck::revisaFormulario(ventana + " tab " + std::to_string(tab), f, p);
        }
    }

    // The totals dialog as the calculator hands it over, checked on the tab it
    // opens at and, after Shift+Enter, on the other.
    static void totales(Disposicion& t, const std::string& ventana, Problemas& p,
                        const std::function<void(FrmMvVentasTotales&)>& prepara, std::string_view filas = {}) {
        t.arranca(filas);
        auto f = std::make_unique<FrmMvVentasTotales>();
        prepara(*f);
        f->Show();
        QApplication::processEvents();
        const int primera = f->SSTab1.Tab();
        layoutcheck::revisaFormulario(ventana + " tab " + std::to_string(primera), *f, p);
        int codigo = 13;
        f->Form_KeyDown(codigo, 1);  // Shift+Enter, as the dialog's key preview hears it
        QApplication::processEvents();
        EXPECT_NE(f->SSTab1.Tab(), primera);
        layoutcheck::revisaFormulario(ventana + " tab " + std::to_string(f->SSTab1.Tab()), *f, p);
        ui::Unload(*f);
    }

    // A header field's lookup opened from the run form and checked while shown
    // (a list lookup's column panel scrolls under HScroll1: it may reach past
    // its frame).
    void consulta(const char* campo, const std::string& ventana, Problemas& p) {
        frmReparto& f = arranca({}, true);
        f.DetalleOn(true);
        f.Campo(campo).SetFocus();
        op.modal([&](ui::Form& form) {
            layoutcheck::revisaFormulario(ventana, form, p, {"picFields"});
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
    {"RunFormAtStart", [](Disposicion& t, Problemas& p) { t.pestanas(t.arranca({}, true), "frmReparto", p); }},
    {"RunFormWithAZoneLoaded", [](Disposicion& t, Problemas& p) {
         t.pestanas(t.conZona(), "frmReparto (zone)", p);
     }},
    {"RunFormOfTheOrderNoteVariant", [](Disposicion& t, Problemas& p) {
         frmReparto& f = t.arranca(Disposicion::varianteNotasPedido(), true);
         EXPECT_TRUE(f.cboTCs.Visible());
         t.pestanas(f, "frmReparto (order notes)", p);
     }},
    {"RunFormWithTheWidestTotals", [](Disposicion& t, Problemas& p) { t.cifrasMasAnchas("frmReparto (totals)", p); }},
    {"RunFormShrunkByTheOperator", [](Disposicion& t, Problemas& p) {
         frmReparto& f = t.arranca({}, true);
         const QSize diseno = f.widget()->size();
         f.widget()->resize(800, 540);  // the operator drags the window's corner
         QApplication::processEvents();
         EXPECT_EQ(f.widget()->size(), diseno) << "the design size is the least";
         layoutcheck::revisaFormulario("frmReparto (shrunk)", f, p);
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
         f.widget()->activateWindow();
         t.op.modal([&](ui::Form& form) {
             // Opened over the run form, in its middle.
             const QPoint centro = f.widget()->frameGeometry().center();
             EXPECT_LE((form.widget()->frameGeometry().center() - centro).manhattanLength(), 4);
             auto& dlg = dynamic_cast<FrmImpresion&>(form);
             for (int tab : {0, 1}) {
                 dlg.SSTab1.widget()->findChild<QTabBar*>()->setCurrentIndex(tab);  // the operator's click
                 QApplication::processEvents();
                 EXPECT_EQ(dlg.SSTab1.Tab(), tab);
                 layoutcheck::revisaFormulario("FrmImpresion tab " + std::to_string(tab), form, p);
             }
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
    {"VoucherWithAccountsViewer",
     [](Disposicion& t, Problemas& p) { Disposicion::solo<viewers::FrmPelquinCBTEDetalle>(t, "FrmPelquinCBTEDetalle", p); }},
    {"TotalsDialogOfACashSale", [](Disposicion& t, Problemas& p) {
         Disposicion::totales(t, "FrmMvVentasTotales (cash sale)", p,
                              [](FrmMvVentasTotales& f) { f.pEsFacturaContado = true; });
     }},
    {"TotalsDialogOfAPurchase", [](Disposicion& t, Problemas& p) {
         Disposicion::totales(
             t, "FrmMvVentasTotales (purchase)", p, [](FrmMvVentasTotales& f) { f.pEsProveedores = true; },
             "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('UsaMultiplesDescuentosCompras', 'SI')\n");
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
    {"BusyDatabaseNotice", [](Disposicion&, Problemas& p) {
         ui::showStatusNotice("La base de datos RIVEDEMO está ocupada por otro programa. Esperando a que la libere...");
         QLabel* aviso = nullptr;
         for (QWidget* w : QApplication::topLevelWidgets())
             if (auto* l = qobject_cast<QLabel*>(w); l && l->isVisible()) aviso = l;
         ASSERT_NE(aviso, nullptr);
         layoutcheck::revisaVentana("busy notice", aviso, {}, p);
         ui::clearStatusNotice();
     }},
    {"InputBox", [](Disposicion&, Problemas& p) {
         ui::QtAnswerer desktop;
         QTimer::singleShot(0, [&] {
             auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
             ASSERT_NE(box, nullptr);
             layoutcheck::revisaVentana("input box", box, {}, p);
             box->reject();
         });
         desktop.inputBox("Ingrese la Cantidad del Articulo...", "Carga de Datos", "1");
     }},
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
