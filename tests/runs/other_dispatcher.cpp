// The other dispatcher's process (see other_dispatcher.h): the child's part is
// a disabled test, so a plain run of the program leaves it out.
#include "runs/other_dispatcher.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "data/DB_Dll.h"
#include "platform/runtime/process.h"
#include "platform/ui/scripted_answerer.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"
#include "support/child_process.h"
#include "support/db_fixture.h"

namespace runformtest {

namespace {

constexpr const char* kFinMensaje = "\n<fin>\n";

std::string variable(const char* nombre) {
    const char* v = std::getenv(nombre);
    return v ? v : "";
}

}  // namespace

TEST(OtroDespachanteHijo, DISABLED_Actua) {
    const std::string accion = variable("RIVE_OTRO_ACCION"), numero = variable("RIVE_OTRO_NUMERO"),
                      comprobante = variable("RIVE_OTRO_CPTE"), dicho = variable("RIVE_OTRO_DICHO");
    ASSERT_FALSE(accion.empty() || numero.empty() || dicho.empty()) << "the part of a child started by otroDespachante";
    ui::ScriptedAnswerer op;
    op.Unanswered = [](const std::string&) {};
    vbrt::setCommandLine(std::string("@Server=(embedded);@DbName=") + testsupport::EmbeddedDb::kName +
                         ";@Usuario=DESPACHO;@Caja=2;");
    frmReparto& f = FrmReparto();
    f.FinPrograma = [](int) {};
    f.Show();
    // The run's number typed in the header and Enter: the run is shown.
    auto& campo = f.Campo("NUMERO");
    campo.SetFocus();
    campo.setText(numero);
    QTest::keyClick(campo.widget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(f.mModif) << "the run " << numero << " was not shown as saved";
    if (accion == "BORRAR") {
        op.answer(ui::vbYes);
        std::string tecla = accion;
        f.UtilVel1_ButtonClick(tecla);
    } else if (accion == "FINALIZAR") {
        op.answer(ui::vbYes).answer(ui::vbOK);
        f.cmdFinalizar.Click();
    } else if (accion == "PENDIENTE") {
        bool visto = false;
        for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) {
            auto& fila = f.ListView1.ListItems()(i);
            fila.setSelected(fila.SubItems(2) == comprobante);
            visto = visto || fila.SubItems(2) == comprobante;
        }
        EXPECT_TRUE(visto) << comprobante << " is not on the run";
        f.CmdPendiente.Click();
    } else {
        ADD_FAILURE() << "unknown action " << accion;
    }
    std::string texto;
    for (const auto& s : op.shown)
        if (s.kind == ui::ScriptedAnswerer::Kind::Message) texto += s.prompt + kFinMensaje;
    std::ofstream(dicho) << texto;
    QApplication::processEvents();
    ui::Unload(f);
    LiberaFrmReparto();
    LiberaGDB();
    LiberaGDBEstadisticas();
}

LoQueVio otroDespachante(const std::string& accion, const std::string& numero, const std::string& comprobante) {
    const std::string dicho = vbrt::dataDir() + "/otro-despachante-dijo.txt";
    std::remove(dicho.c_str());
    const int estado = testsupport::esperaHijo(testsupport::lanzaHijo(
        "OtroDespachanteHijo.DISABLED_Actua", {"RIVE_OTRO_ACCION=" + accion, "RIVE_OTRO_NUMERO=" + numero,
                                               "RIVE_OTRO_CPTE=" + comprobante, "RIVE_OTRO_DICHO=" + dicho}));
    LoQueVio r;
    r.termino = WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    std::ifstream in(dicho);
    std::stringstream s;
    s << in.rdbuf();
    std::string todo = s.str();
    const std::string fin = kFinMensaje;
    for (size_t p = todo.find(fin); p != std::string::npos; p = todo.find(fin)) {
        r.mensajes.push_back(todo.substr(0, p));
        todo.erase(0, p + fin.size());
    }
    return r;
}

}  // namespace runformtest
