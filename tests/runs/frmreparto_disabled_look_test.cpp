// What the operator sees of the controls a saved or finished run switches
// off: each draws as the desktop draws a disabled control (its text greyed),
// beside the enabled ones in their own colours, so he can tell what he may use.
#include <QImage>

#include "runs/changes_fixture.h"
#include "support/layout_check.h"

namespace runformtest {
namespace {

using AspectoApagado = CambiosReparto;

QImage dibujo(ui::Control& c) { return c.widget()->grab().toImage(); }

// Each control named draws as the desktop's disabled control of its kind, its
// text clearly lighter than the enabled control's beside it.
void comoApagados(std::initializer_list<ui::Control*> apagados, ui::Control& encendido) {
    QApplication::processEvents();
    ASSERT_TRUE(encendido.Enabled() && encendido.widget()->isVisible()) << encendido.Name();
    const int tintaEncendido = layoutcheck::tinta(dibujo(encendido));
    EXPECT_LT(tintaEncendido, 60) << encendido.Name() << " draws its text dark";
    for (ui::Control* c : apagados) {
        SCOPED_TRACE(c->Name() + "(" + std::to_string(c->Index()) + ")");
        ASSERT_FALSE(c->Enabled());
        ASSERT_TRUE(c->widget()->isVisible());
        const QImage apagado = dibujo(*c);
        EXPECT_EQ(apagado, layoutcheck::dibujoDeshabilitado(c->widget()));
        EXPECT_GT(layoutcheck::tinta(apagado), tintaEncendido + 60) << "its text greyed";
    }
}

// A saved run shown again: the header is switched off; its remark and vehicle
// boxes draw as disabled boxes beside the run number, which stays on.
TEST_F(AspectoApagado, ASavedRunShowsItsHeaderSwitchedOff) {
    frmReparto& f = arranca({}, true);
    teclea(f, "NUMERO", "1");
    ASSERT_TRUE(f.mModif);
    auto& observaciones = f.Campo("OBSERVACIONES");
    EXPECT_EQ(observaciones.Text(), "CENTRO");
    comoApagados({&observaciones, &f.Campo("VEHICULO")}, f.Campo("NUMERO"));
}

// The order-note variant: a run finished with "Finalizar Viaje" and shown
// again. Loading, moving back to pending and inserting are switched off and
// look it beside "Ver", which stays on.
TEST_F(AspectoApagado, AFinishedRunShowsItsButtonsSwitchedOff) {
    frmReparto& f = arranca(varianteNotasPedido() + corridaConStock("00000050", {{"FC", "000100000101A"}}), true);
    teclea(f, "NUMERO", "50");
    op.answer(ui::vbYes).answer(ui::vbOK);
    f.cmdFinalizar.Click();
    op.answer(ui::vbOK);
    teclea(f, "NUMERO", "50");
    EXPECT_TRUE(op.done());
    ASSERT_EQ(op.shown.back().prompt,
              "El reparto informado se encuentra finalizado, no podrá realizar modificaciones sobre él.");
    EXPECT_EQ(f.CmTodos.Caption(), "Insertar");
    comoApagados({&f.CmdCargarCptes, &f.CmdPendiente, &f.CmTodos}, f.CmdVer);
    // A run still open shows them on, in their own colours again.
    std::string nuevo = "NUEVO";
    f.UtilVel1_ButtonClick(nuevo);
    QApplication::processEvents();
    for (ui::CommandButton* b : {&f.CmdCargarCptes, &f.CmTodos}) {
        SCOPED_TRACE(b->Name());
        ASSERT_TRUE(b->Enabled());
        EXPECT_LT(layoutcheck::tinta(dibujo(*b)), 60);
    }
}

}  // namespace
}  // namespace runformtest
