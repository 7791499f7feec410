// The two lot pickers drawn offscreen: every control inside the window, and
// a picture of each in the data folder for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "pickers_fixture.h"
#include "platform/runtime/process.h"
#include "platform/ui/system.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

// doEvents runs first so the widgets have been laid out before their geometry is read. Each
// visible control's rectangle is mapped into window coordinates and must lie inside the window.
// Then the window is grabbed and saved as a PNG in the data folder.
void mira(ui::Form& f, const char* archivo) {
    ui::doEvents();
    QWidget* window = f.widget();
    const QRect inside = window->rect();
    for (ui::Control* c : f.Controls()) {
        QWidget* w = c->existingWidget();
        // Controls that have no widget, or whose widget is hidden, are skipped.
        if (!w || !w->isVisible()) continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        EXPECT_TRUE(inside.contains(r)) << c->Name() << " leaves the window";
    }
    const QImage picture = window->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QString::fromStdString(vbrt::dataDir() + "/" + archivo)));
}

TEST(AspectoSelectoresLotes, ControlsFitTheWindowAndThePicturesAreSaved) {
    pickerstest::Base t;
    ClsCmnCptes cptes;
    // The handler is registered before the call that opens the modal form. It cancels the form so
    // the call can return.
    t.op.modal([&](ui::Form& form) {
        mira(form, "FrmCargaLotesySeries.png");
        static_cast<FrmCargaLotesySeries&>(form).CmdCancelar_Click();
    });
    double cantidad = 6;
    std::string deposito, pares, cants;
    // The third argument, 6, is the requested quantity. The last three booleans and the deposit
    // pointer are passed straight through to the picker.
    cptes.PideSerieLote_Salidas(nullptr, "A100", "Tornillo", cantidad, "", "", pares, cants, true, false, false,
                                &deposito);
    t.op.modal([&](ui::Form& form) {
        mira(form, "FrmLoteyPosicion.png");
        static_cast<FrmLoteyPosicion&>(form).CmdCancelar_Click();
    });
    std::string pos, lot;
    // The position picker is opened for 10 units of P300 in deposit "1", with both position and
    // lot turned on.
    cptes.PidePosicionLote("P300", "UN", 10, "1", "", "", pos, lot, true, true);
    EXPECT_TRUE(t.op.done());
}

}  // namespace
