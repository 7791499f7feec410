// The program's end: no viewer window outlives the application. A form left
// for the statics' destruction goes after the toolkit, and its window's
// destruction there brings the program down on its way out. A child run of
// this program opens the detail viewer, follows its links to an invoice's
// window and to the accounting-entry window, and lets the event loop end
// normally; the application then goes as the program's main lets it go. A
// check run at the process's exit (after the application, before the
// statics made by the case) finds no form alive, and the child ends with 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "linked_fixture.h"
#include "platform/ui/form.h"
#include "support/child_process.h"
#include "support/db_fixture.h"
#include "viewers/FrmConsCpteVtasDetalle.h"
#include "viewers/despacho.h"
#include "viewers/visores_vinculados.h"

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
    std::atexit(ningunaFormaViva);
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QApplication::exec();
}

TEST(FinDelProgramaConVisores, NoFormOutlivesTheApplication) {
    testsupport::TempDataDir carpeta;
    const std::string salida = (carpeta.path() / "salida.txt").string();
    const int estado = testsupport::esperaHijo(
        testsupport::lanzaHijo("FinDelPrograma.DISABLED_OpensTheLinkedWindowsAndLetsTheLoopEnd", {}, salida));
    std::ifstream in(salida);
    const std::string dicho((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "status " << estado << "\n" << dicho;
    EXPECT_NE(dicho.find("[  PASSED  ] 1 test"), std::string::npos) << dicho;
    EXPECT_EQ(dicho.find("forms alive after the application"), std::string::npos) << dicho;
    EXPECT_EQ(dicho.find("QGuiApplication"), std::string::npos) << dicho;
}

}  // namespace
