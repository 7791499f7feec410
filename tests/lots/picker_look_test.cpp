// The voucher picker drawn offscreen: every control inside the window, and a
// picture of it in the data folder for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "lots_fixture.h"
#include "platform/runtime/process.h"
#include "platform/ui/system.h"
#include "platform/ui/units.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

// Registers a modal handler and then opens the pending delivery-note picker through
// ConsultaComprobante. The handler checks that each shown control lies within the window and saves
// a capture of the window. Cancelling inside the handler is what lets the launch call return.
TEST(AspectoSelector, ControlsFitTheWindowAndThePictureIsSaved) {
    lotstest::Base t(lotstest::comprobantes());
    t.op.modal([&](ui::Form& form) {
        auto& f = static_cast<FrmConsComprobantes&>(form);
        ui::doEvents();
        QWidget* window = f.widget();
        const QRect inside = window->rect();
        for (ui::Control* c : f.Controls()) {
            QWidget* w = c->existingWidget();
            // Controls with no widget, or with a hidden one, take no room in the window, so there
            // is nothing to measure.
            if (!w || !w->isVisible()) continue;
            // mapTo puts the top-left corner of a nested control into the window's coordinates, so
            // every rectangle is compared against the same rectangle.
            const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
            EXPECT_TRUE(inside.contains(r)) << c->Name() << " leaves the window";
        }
        const QImage picture = window->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(QString::fromStdString(vbrt::dataDir() + "/FrmConsComprobantes.png")));
        f.CmdCancelar_Click();
    });
    std::string nro;
    ClsCmnCptes().ConsultaComprobante("RM/PENDIENTES", nro);
    EXPECT_TRUE(t.op.done());
}

}  // namespace
