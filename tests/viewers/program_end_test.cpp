// The program's end: no viewer window outlives the application. A form left
// for the statics' destruction goes after the toolkit, and its window's
// destruction there brings the program down on its way out. A child run of
// this program opens the detail viewer, follows its links to an invoice's
// window and to the accounting-entry window, and lets the event loop end
// normally; the application then goes as the program's main lets it go. A
// check run at the process's exit (after the application, before the
// statics made by the case) finds no form alive, and the child ends with 0.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>

#include "linked_fixture.h"
#include "support/program_end.h"
#include "support/db_fixture.h"
#include "viewers/FrmConsCpteVtasDetalle.h"
#include "viewers/despacho.h"
#include "viewers/visores_vinculados.h"

namespace {

class FinDelPrograma : public viewtest::Vinculados {
protected:
    // Follows the link a page wrote that begins with the given text.
    template <class F>
    static void clic(F& f, const std::string& inicio) {
        const std::string p = viewtest::bytes(f.RutaPagina());
        const auto i = p.find("HREF=" + inicio);
        ASSERT_NE(i, std::string::npos) << inicio;
        f.wbExplorer.Navigate(f.Carpeta() + p.substr(i + 5, p.find('>', i) - i - 5));
    }
};

// Not a test on its own (so a plain run leaves it out): the child's part.
TEST_F(FinDelPrograma, DISABLED_OpensTheLinkedWindowsAndLetsTheLoopEnd) {
    auto& detalle = FrmConsCpteVtasDetalleForm();
    ui::Load(detalle);
    detalle.Mostrar("FC", "0001", "00000004", "A", true);
    detalle.Show();
    clic(detalle, "_VER_ASIENTOTC_");
    ASSERT_NE(viewers::FrmPelquinCBTECTABLEAbierta(), nullptr);
    clic(detalle, "_TC_CB_");
    ASSERT_EQ(viewers::VentanasVinculadas().size(), 1u);
    // After every static the case made, so before their destruction.
    std::atexit(testsupport::ningunaFormaViva);
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QApplication::exec();
}

TEST(FinDelProgramaConVisores, NoFormOutlivesTheApplication) {
    testsupport::esperaFinLimpio("FinDelPrograma.DISABLED_OpensTheLinkedWindowsAndLetsTheLoopEnd", {"QGuiApplication"});
}

}  // namespace
