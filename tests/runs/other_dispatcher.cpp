// The other dispatcher's process (see other_dispatcher.h): the child's part is
// a disabled test, so a plain run of the program leaves it out.
#include "runs/other_dispatcher.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include "data/DB_Dll.h"
#include "platform/runtime/process.h"
#include "platform/ui/scripted_answerer.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"
#include "support/child_process.h"
#include "support/db_fixture.h"
#include "support/marker_files.h"
#include "support/pending_run_notes.h"

namespace runformtest {

namespace {

// An unset variable and an empty one both give "", so every check below treats them alike.
std::string variable(const char* nombre) {
    const char* v = std::getenv(nombre);
    return v ? v : "";
}

// The rows to leave ticked, as they go to the child ("3,4") and back.
std::string filasEnTexto(const std::vector<int>& filas) {
    // Puts commas only between numbers: {3, 4} gives "3,4", and an empty vector gives "", which
    // the child reads as every row.
    std::string r;
    for (int i : filas) r += (r.empty() ? "" : ",") + std::to_string(i);
    return r;
}

// Skips empty pieces, so "" gives an empty set (every row ticked) and "3,4" gives {3, 4}.
std::set<int> filasDeTexto(const std::string& texto) {
    std::set<int> r;
    std::stringstream s(texto);
    for (std::string fila; std::getline(s, fila, ',');)
        if (!fila.empty()) r.insert(std::stoi(fila));
    return r;
}

// The saved run `numero` typed in the header, and Enter: the run is shown.
void muestra(frmReparto& f, const std::string& numero) {
    // The field gets the focus before its text and Enter, so the form's Enter handling for that
    // field runs; processEvents lets that work finish before mModif is read.
    auto& campo = f.Campo("NUMERO");
    campo.SetFocus();
    campo.setText(numero);
    QTest::keyClick(campo.widget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(f.mModif) << "the run " << numero << " was not shown as saved";
}

}  // namespace

// Reads its job from the environment that empieza builds, so it only runs when lanzaHijo names it.
// An ASSERT stops a run started by hand without those variables before any form is opened.
TEST(OtroDespachanteHijo, DISABLED_Actua) {
    const std::string accion = variable("RIVE_OTRO_ACCION"), quien = variable("RIVE_OTRO_QUIEN");
    ASSERT_FALSE(accion.empty() || quien.empty()) << "the part of a child started by another dispatcher's test";
    ui::ScriptedAnswerer op;
    op.Unanswered = [](const std::string&) {};
    vbrt::setCommandLine(std::string("@Server=(embedded);@DbName=") + testsupport::EmbeddedDb::kName +
                         ";@Usuario=DESPACHO;@Caja=2;");
    frmReparto& f = FrmReparto();
    f.FinPrograma = [](int) {};
    f.Show();
    if (accion == "BORRAR") {
        muestra(f, variable("RIVE_OTRO_NUMERO"));
        // The answer is queued before the click, so the confirmation the click raises finds it.
        op.answer(ui::vbYes);
        std::string tecla = accion;
        f.UtilVel1_ButtonClick(tecla);
    } else if (accion == "FINALIZAR") {
        muestra(f, variable("RIVE_OTRO_NUMERO"));
        op.answer(ui::vbYes).answer(ui::vbOK);
        f.cmdFinalizar.Click();
    } else if (accion == "PENDIENTE") {
        muestra(f, variable("RIVE_OTRO_NUMERO"));
        const std::string comprobante = variable("RIVE_OTRO_CPTE");
        bool visto = false;
        // Every row's selection is set, which clears any earlier one, so only rows whose sub-item
        // 2 matches are moved back to pending.
        for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) {
            auto& fila = f.ListView1.ListItems()(i);
            fila.setSelected(fila.SubItems(2) == comprobante);
            visto = visto || fila.SubItems(2) == comprobante;
        }
        EXPECT_TRUE(visto) << comprobante << " is not on the run";
        f.CmdPendiente.Click();
    } else if (accion == "GRABAR") {
        testsupport::armaRepartoDeZona(f, variable("RIVE_OTRO_ZONA"));
        const std::set<int> marcadas = filasDeTexto(variable("RIVE_OTRO_FILAS"));
        auto& filas = f.ListView1.ListItems();
        for (int i = 1; i <= filas.Count(); ++i) {
            // With {3, 4}, row 3 ends up ticked and row 1 unticked. A row already in the wanted
            // state is left alone, so ItemCheck fires only for real changes.
            const bool marcada = marcadas.empty() || marcadas.count(i) > 0;
            if (marcada == filas(i).Checked()) continue;
            // As the list does when its box is clicked.
            filas(i).setChecked(marcada);
            f.ListView1.ItemCheck(filas(i));
        }
        // The number is written before any wait, so the parent can read it while this child is
        // still held.
        testsupport::escribeArchivo(archivoDelOtro("armado", quien), f.IdReparto());
        // "1" means wait for "adelante"; an empty value means press GRABAR at once.
        if (!variable("RIVE_OTRO_ESPERA").empty()) {
            ASSERT_TRUE(testsupport::esperaArchivo(archivoDelOtro("adelante")));
        }
        // An unanswered modal form is closed: the print options declined.
        std::string tecla = "GRABAR";
        f.UtilVel1_ButtonClick(tecla);
    } else {
        ADD_FAILURE() << "unknown action " << accion;
    }
    // Only message boxes go to "dicho", in the order they were shown; modal forms are left out.
    std::vector<std::string> dicho;
    for (const auto& s : op.shown)
        if (s.kind == ui::ScriptedAnswerer::Kind::Message) dicho.push_back(s.prompt);
    testsupport::escribeMensajes(archivoDelOtro("dicho", quien), dicho);
    QApplication::processEvents();
    // Same teardown as otroCaso: the form, then its session and both database connections.
    ui::Unload(f);
    LiberaFrmReparto();
    LiberaGDB();
    LiberaGDBEstadisticas();
}

std::string archivoDelOtro(const std::string& que, const std::string& quien) {
    // ("dicho", "B") gives <dataDir>/dicho-B, and ("adelante") gives <dataDir>/adelante, the file
    // every child shares.
    return vbrt::dataDir() + "/" + que + (quien.empty() ? std::string() : "-" + quien);
}

LoQueVio otroDespachante(const std::string& accion, const std::string& numero, const std::string& comprobante) {
    Encargo e;
    e.accion = accion;
    e.numero = numero;
    e.comprobante = comprobante;
    OtrosDespachantes otros;
    // hasta waits for the child, so this local object is already empty when it is destroyed.
    return otros.hasta("otro", e);
}

OtrosDespachantes::~OtrosDespachantes() {
    // Every child was already collected by termina.
    if (hijos_.empty()) return;
    // "adelante" is written before waiting, so a child blocked on it ends instead of holding the
    // wait forever.
    adelante();
    for (pid_t pid : hijos_) testsupport::esperaHijo(pid);
}

pid_t OtrosDespachantes::empieza(const std::string& quien, const Encargo& e) {
    // What an earlier one of the same name left is not taken for his.
    for (const char* que : {"armado", "dicho"}) std::remove(archivoDelOtro(que, quien).c_str());
    std::vector<std::string> variables = {"RIVE_OTRO_ACCION=" + e.accion, "RIVE_OTRO_QUIEN=" + quien,
                                          "RIVE_OTRO_NUMERO=" + e.numero, "RIVE_OTRO_CPTE=" + e.comprobante,
                                          "RIVE_OTRO_ZONA=" + e.zona, "RIVE_OTRO_FILAS=" + filasEnTexto(e.filas),
                                          std::string("RIVE_OTRO_ESPERA=") + (e.esperaAdelante ? "1" : "")};
    const pid_t pid = testsupport::lanzaHijo("OtroDespachanteHijo.DISABLED_Actua", variables);
    // A failed start (pid -1) is not recorded, so the destructor never waits on it.
    if (pid > 0) hijos_.push_back(pid);
    return pid;
}

void OtrosDespachantes::adelante() { testsupport::escribeArchivo(archivoDelOtro("adelante"), ""); }

LoQueVio OtrosDespachantes::termina(pid_t pid, const std::string& quien) {
    // Removed before waiting, so the destructor cannot wait on this pid a second time.
    hijos_.erase(std::remove(hijos_.begin(), hijos_.end(), pid), hijos_.end());
    LoQueVio r;
    r.estado = testsupport::esperaHijo(pid);
    // Only a normal exit with status 0 counts as finished; a failed wait (-1), a signal, or a
    // failing test's nonzero exit do not.
    r.termino = r.estado != -1 && WIFEXITED(r.estado) && WEXITSTATUS(r.estado) == 0;
    r.mensajes = testsupport::leeMensajes(archivoDelOtro("dicho", quien));
    return r;
}

}  // namespace runformtest
