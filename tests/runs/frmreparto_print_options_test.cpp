// The print options on their two roads: F7 (a reprint of the run shown) opens
// them as last accepted but with the customer-account sheet unticked; the
// print step that follows a save opens them exactly as last accepted. With
// another program holding the database, the choices the dialog could not
// keep are told naming it by its title.
#include <QApplication>
#include <functional>
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "platform/components/dialogo_formularios.h"
#include "platform/db/schema_loader.h"
#include "platform/reports/reporte_salidas.h"
#include "runs/run_operator.h"
#include "support/other_program_lock.h"

namespace runformtest {
namespace {

class OpcionesDeImpresion : public OperadorReparto {
protected:
    ~OpcionesDeImpresion() override { reportes::CierraVistasPrevias(); }

    // The report kinds ticked when the dialog opens; then the operator's own
    // hands on it.
    void alAbrir(std::vector<int>& vistos, std::function<void(FrmImpresion&)> luego) {
        op.modal([&vistos, luego](ui::Form& form) {
            auto& d = dynamic_cast<FrmImpresion&>(form);
            for (int i = 0; i < 3; ++i) vistos.push_back(d.ChkTipo(i).Value());
            luego(d);
        });
    }
    static void f7(frmReparto& f) {
        tecla(f.Campo("NUMERO"), Qt::Key_F7);
        QApplication::processEvents();
    }
};

TEST_F(OpcionesDeImpresion, TheAccountSheetIsUntickedOnF7AndKeptAfterASave) {
    frmReparto& f = arranca({}, true);
    const std::string nuevo = f.Campo("NUMERO").Text();
    const std::string viajes = valor("SELECT COUNT(*) FROM MV_VIAJES");

    // F7 on the demo's saved run: the account sheet ticked and accepted (the
    // printer dialog cancelled: the screen).
    teclea(f, "NUMERO", "1");
    std::vector<int> primera;
    alAbrir(primera, [](FrmImpresion& d) {
        d.ChkTipo(0).setValue(ui::vbUnchecked);
        d.ChkTipo(1).setValue(ui::vbUnchecked);
        d.ChkTipo(2).setValue(ui::vbChecked);
        d.CmdAceptar.setValue(true);
    });
    op.modal([](ui::Form& form) { dynamic_cast<Zentrax2::FrmImpresora&>(form).CmdCancelar.setValue(true); });
    f7(f);
    ASSERT_TRUE(op.done());
    EXPECT_EQ(primera[2], ui::vbUnchecked);

    // A new run saved: its print step opens the options as accepted, the
    // account sheet ticked; the operator declines them.
    teclea(f, "NUMERO", nuevo);
    ASSERT_TRUE(f.mAlta);
    ASSERT_GT(f.ListView1.ListItems().Count(), 0);
    teclea(f, "VEHICULO", "AE321JK");
    teclea(f, "CHOFER", "1");
    for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) marca(f.ListView1, i, i == 1);
    std::vector<int> trasGrabar;
    alAbrir(trasGrabar, [](FrmImpresion& d) {
        d.Aceptar = false;
        d.Hide();
    });
    f.UtilVel1.pressButton("GRABAR");
    QApplication::processEvents();
    ASSERT_TRUE(op.done());
    ASSERT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES"), std::to_string(std::stoi(viajes) + 1)) << "the run was saved";
    EXPECT_EQ(trasGrabar, (std::vector<int>{ui::vbUnchecked, ui::vbUnchecked, ui::vbChecked}))
        << "after a save the options are as last accepted";

    // F7 again: unticked whatever was kept.
    teclea(f, "NUMERO", "1");
    std::vector<int> otraVez;
    alAbrir(otraVez, [](FrmImpresion& d) { d.CmdCancelar.setValue(true); });
    f7(f);
    ASSERT_TRUE(op.done());
    EXPECT_EQ(otraVez, (std::vector<int>{ui::vbUnchecked, ui::vbUnchecked, ui::vbUnchecked}));
}

// Another program holds the database past the wait while the operator leaves
// the options (Esc, or the window's close: Alt+F4): the choices are not kept,
// and the box names the window by the title the operator sees on it, never
// by its class name.
TEST_F(OpcionesDeImpresion, ChoicesNotKeptAreToldUnderTheWindowsTitle) {
    frmReparto& f = arranca({}, true);
    teclea(f, "NUMERO", "1");
    testsupport::OtroPrograma otro(ado::embeddedDatabasePath(testsupport::EmbeddedDb::kName).string());
    gDB().gCnn->CommandTimeout = 1;
    const struct {
        const char* como;
        std::function<void(FrmImpresion&)> sale;
    } salidas[] = {
        {"Esc", [](FrmImpresion& d) { tecla(d.CmdAceptar, Qt::Key_Escape); }},
        {"Alt+F4", [](FrmImpresion& d) { d.widget()->close(); }},
    };
    for (const auto& s : salidas) {
        SCOPED_TRACE(s.como);
        op.shown.clear();
        bool tomada = false;
        std::string titulo;
        op.modal([&](ui::Form& form) {
            auto& d = dynamic_cast<FrmImpresion&>(form);
            titulo = d.Caption();
            d.ChkTipo(2).setValue(d.ChkTipo(2).Value() == ui::vbChecked ? ui::vbUnchecked : ui::vbChecked);
            tomada = otro.toma();
            s.sale(d);
            otro.suelta();
        });
        op.answer(ui::vbOK);
        f7(f);
        EXPECT_TRUE(tomada);
        EXPECT_TRUE(op.done());
        EXPECT_EQ(titulo, "Opciones de Impresion");
        const auto m = mensajes();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_NE(m[0].prompt.find("\r\rLa configuración de la ventana Opciones de Impresion no se modificó."),
                  std::string::npos)
            << m[0].prompt;
        EXPECT_EQ(m[0].prompt.find("FrmImpresion"), std::string::npos) << m[0].prompt;
    }
}

}  // namespace
}  // namespace runformtest
