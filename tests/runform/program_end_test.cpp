// The program's end with the run form still loaded when the event loop ends
// (the loop ended some other way than through the form's own Unload, which
// leaves the process at once): the form goes with the application, never
// after it. A child run of this program shows the form on the demo database
// and lets the loop end; a check run at the process's exit (after the
// application, before the statics the case made) finds no form alive, and the
// child ends with 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/runtime/process.h"
#include "platform/ui/form.h"
#include "runform/frmReparto.h"
#include "support/child_process.h"
#include "support/db_fixture.h"

namespace {

// Run at the process's exit: the forms still alive then are named and the
// process fails.
void ningunaFormaViva() {
    std::string vivas;
    for (const std::string& n : ui::liveForms()) vivas += " " + n;
    if (vivas.empty()) return;
    std::fprintf(stderr, "forms alive after the application:%s\n", vivas.c_str());
    std::fflush(stderr);
    std::_Exit(3);
}

// Not a test on its own (so a plain run leaves it out): the child's part.
TEST(FinDelProgramaConElReparto, DISABLED_ShowsTheRunFormAndLetsTheLoopEnd) {
    testsupport::EmbeddedDb db(testsupport::EmbeddedDb::Contents::DemoData);
    vbrt::setCommandLine("@Server=(embedded);@DbName=RIVETEST;@Usuario=DESPACHO;@Caja=2;");
    frmReparto& f = FrmReparto();
    f.FinPrograma = [](int) {};
    f.Show();
    ASSERT_FALSE(ui::liveForms().empty());
    // After every static the case made, so before their destruction.
    std::atexit(ningunaFormaViva);
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QApplication::exec();
}

TEST(FinDelProgramaConElReparto, TheRunFormDoesNotOutliveTheApplication) {
    testsupport::TempDataDir carpeta;
    const std::string salida = (carpeta.path() / "salida.txt").string();
    const int estado = testsupport::esperaHijo(
        testsupport::lanzaHijo("FinDelProgramaConElReparto.DISABLED_ShowsTheRunFormAndLetsTheLoopEnd", {}, salida));
    std::ifstream in(salida);
    const std::string dicho((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "status " << estado << "\n" << dicho;
    EXPECT_NE(dicho.find("[  PASSED  ] 1 test"), std::string::npos) << dicho;
    EXPECT_EQ(dicho.find("forms alive after the application"), std::string::npos) << dicho;
    EXPECT_EQ(dicho.find("Sanitizer"), std::string::npos) << dicho;
}

}  // namespace
