// A program whose event loop ends normally with the accounting-entry window
// still open (a page's link opened it): the window goes with the application,
// and the program ends cleanly rather than aborting on a window left past it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>

#include "support/child_process.h"
#include "viewers/visores_vinculados.h"
#include "linked_fixture.h"

namespace {

// The child: follows a page's link to the entry window and leaves it open,
// as the program's end finds it.
class ApplicationEndChild : public viewtest::Vinculados {};

TEST_F(ApplicationEndChild, DISABLED_LeavesTheEntryWindowOpen) {
    viewers::FrmPelquinCBTEDetalle cbte;
    cbte.Mostrar("FC", "0001", "00000004", "A", true);
    bool cancel = false;
    cbte.wbExplorer.BeforeNavigate2(
        ui::WebBrowser::handlerAddress("_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00000004_LETRA_A",
                                       "file://" + cbte.RutaPagina()),
        cancel);
    ASSERT_NE(viewers::FrmPelquinCBTECTABLEAbierta(), nullptr);
    EXPECT_TRUE(viewers::FrmPelquinCBTECTABLEAbierta()->Visible());
    ui::Unload(cbte);
}

TEST(ApplicationEnd, AWindowLeftOpenGoesWithTheApplication) {
    const pid_t child = testsupport::lanzaHijo("ApplicationEndChild.DISABLED_LeavesTheEntryWindowOpen", {});
    ASSERT_GT(child, 0);
    const int status = testsupport::esperaHijo(child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

}  // namespace
