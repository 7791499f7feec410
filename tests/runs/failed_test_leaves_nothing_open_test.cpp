// One failing test shows as one failure: a test that fails with a form and a
// box still shown leaves neither to the next test of the program. A child run
// of this program runs two cases in order: the first fails on purpose, its
// save stopped at the print options its script has no answer for (the form
// stays shown) with a desktop box left open beside it; the second finds no
// window shown and saves a run, declining the print options, as any save test
// does. The first case fails; the second passes, and the program ends
// without a crash.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QXmlStreamReader>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "runs/run_operator.h"
#include "support/child_process.h"
#include "support/db_fixture.h"
#include "support/pending_run_notes.h"

namespace runformtest {
namespace {

constexpr const char* kZonaAbierta = "ABIERTA";
const testsupport::NotasPendientes kNotasAbiertas{2, 2, "0044", kZonaAbierta};

// The windows shown now, by class name.
std::string ventanasVisibles() {
    std::string r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) r += std::string(r.empty() ? "" : ", ") + w->metaObject()->className();
    return r;
}

// Not tests on their own (so a plain run leaves them out): the child's cases.
class DejaAbierto : public OperadorReparto {
protected:
    frmReparto& arma() {
        frmReparto& f = arranca(kNotasAbiertas.inserts("\n"));
        testsupport::armaRepartoDeZona(f, kZonaAbierta);
        return f;
    }
    static void grabar(frmReparto& f) {
        std::string tecla = "GRABAR";
        f.UtilVel1_ButtonClick(tecla);
    }
};

TEST_F(DejaAbierto, DISABLED_A_FailsWithThePrintOptionsAndABoxShown) {
    frmReparto& f = arma();
    auto* caja = new QMessageBox(QMessageBox::Information, "Aviso", "Una caja que la prueba no cerró");
    caja->setAttribute(Qt::WA_DeleteOnClose);
    caja->show();
    // The print options that follow the save have no scripted answer: the
    // answerer fails the test there, with the form shown.
    grabar(f);
    ADD_FAILURE() << "the save went on past the print options";
}

TEST_F(DejaAbierto, DISABLED_B_SavesARunAsAnyTestDoes) {
    EXPECT_EQ(ventanasVisibles(), "") << "left shown by the case before";
    frmReparto& f = arma();
    const std::string viaje = f.IdReparto();
    sinImpresion();
    grabar(f);
    EXPECT_TRUE(op.done()) << "the print options were offered";
    EXPECT_TRUE(mensajes().empty()) << mensajes().front().prompt;
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + viaje + "'"), "2");
}

// Each case of the child's report: "passed", "failed", or "skipped".
std::map<std::string, std::string> resultados(const std::string& archivo) {
    std::map<std::string, std::string> r;
    QFile f(QString::fromStdString(archivo));
    if (!f.open(QIODevice::ReadOnly)) return r;
    QXmlStreamReader xml(&f);
    std::string caso;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("testcase")) {
            caso = xml.attributes().value("name").toString().toStdString();
            r[caso] = xml.attributes().value("result").toString() == QStringLiteral("skipped") ? "skipped" : "passed";
        } else if (xml.isStartElement() && xml.name() == QStringLiteral("failure") && !caso.empty()) {
            r[caso] = "failed";
        }
    }
    return r;
}

TEST(UnaPruebaQueFalla, LeavesNothingOpenForTheNextTest) {
    testsupport::TempDataDir carpeta;
    const std::string informe = (carpeta.path() / "casos.xml").string();
    const std::string salida = (carpeta.path() / "salida.txt").string();
    // Its output apart: the failure on purpose is no failure of this program.
    const int estado = testsupport::esperaHijo(
        testsupport::lanzaHijo("DejaAbierto.DISABLED_*", {"GTEST_OUTPUT=xml:" + informe}, salida));
    std::ifstream in(salida);
    const std::string dicho((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) != 0) << "status " << estado << "\n" << dicho;
    // A form left shown used to bring the program down on its way out.
    EXPECT_EQ(dicho.find("AddressSanitizer"), std::string::npos) << dicho;
    const std::map<std::string, std::string> esperado = {{"DISABLED_A_FailsWithThePrintOptionsAndABoxShown", "failed"},
                                                         {"DISABLED_B_SavesARunAsAnyTestDoes", "passed"}};
    EXPECT_EQ(resultados(informe), esperado) << dicho;
}

}  // namespace
}  // namespace runformtest
