// The three payment dialogs drawn offscreen: every control inside the window,
// and a picture of each in the data folder for a look.
#include <QImage>
#include <QWidget>

#include "medios_fixture.h"
#include "payments/FrmCotiz.h"
#include "payments/FrmCuotas.h"
#include "payments/FrmDatosTarjeta.h"
#include "platform/runtime/process.h"
#include "platform/ui/system.h"

namespace {

using namespace mediostest;

// Shows the form and runs pending events so its widgets are laid out, checks that each visible
// control lies inside the window, saves a grab of the window to the data folder under the given
// name, then unloads the form.
void dibuja(ui::Form& f, const char* archivo) {
    f.Show();
    ui::doEvents();
    QWidget* window = f.widget();
    ASSERT_NE(window, nullptr);
    const QRect inside = window->rect();
    for (ui::Control* c : f.Controls()) {
        QWidget* w = c->existingWidget();
        // Controls with no widget yet or hidden ones draw nothing, so they are left out of the
        // check.
        if (!w || !c->Visible()) continue;
        // Maps the control's origin into window coordinates so it compares with the window's own
        // rect.
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        EXPECT_TRUE(inside.contains(r)) << archivo << ": " << c->Name() << " leaves the window";
    }
    const QImage picture = window->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QString::fromStdString(vbrt::dataDir() + "/" + archivo)));
    ui::Unload(f);
}

// The forms are drawn one after another, each unloaded before the next is shown.
TEST(DialogosPago, DrawnInsideTheirWindows) {
    Medios d;
    FrmCuotas q;
    q.pCuenta = "1130";
    q.pTotalTjt = C(1089);
    dibuja(q, "frm_cuotas.png");
    FrmDatosTarjeta t;
    t.pCodigoCta = "1130";
    t.pDescripcionCta = "Tarjeta";
    dibuja(t, "frm_datos_tarjeta.png");
    FrmCotiz c;
    dibuja(c, "frm_cotiz.png");
}

}  // namespace
