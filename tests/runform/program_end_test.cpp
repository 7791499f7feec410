// The program's end with the run form still loaded when the event loop ends
// (the loop ended some other way than through the form's own Unload, which
// leaves the process at once): the form goes with the application, never
// after it. A child run of this program shows the form on the demo database
// and lets the loop end; a check run at the process's exit (after the
// application, before the statics the case made) finds no form alive, and the
// child ends with 0.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>

#include "platform/runtime/process.h"
#include "runform/frmReparto.h"
#include "support/program_end.h"

namespace {

// Not a test on its own (so a plain run leaves it out): the child's part.
TEST(FinDelProgramaConElReparto, DISABLED_ShowsTheRunFormAndLetsTheLoopEnd) {
    testsupport::EmbeddedDb db(testsupport::EmbeddedDb::Contents::DemoData);
    vbrt::setCommandLine("@Server=(embedded);@DbName=RIVETEST;@Usuario=DESPACHO;@Caja=2;");
    frmReparto& f = FrmReparto();
    f.FinPrograma = [](int) {};
    f.Show();
    ASSERT_FALSE(ui::liveForms().empty());
    // After every static the case made, so before their destruction.
    std::atexit(testsupport::ningunaFormaViva);
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QApplication::exec();
}

TEST(FinDelProgramaConElReparto, TheRunFormDoesNotOutliveTheApplication) {
    testsupport::esperaFinLimpio("FinDelProgramaConElReparto.DISABLED_ShowsTheRunFormAndLetsTheLoopEnd");
}

}  // namespace
