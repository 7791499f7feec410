// "Ver" asked again while the voucher viewer is open, as the operator sees it
// on a real X server under a window manager: the viewer, reloaded with the
// other voucher, comes in front of the run form and is the active window, as
// it is when it opens the first time. The program is a child process of this
// test on that display; the test presses Alt+V and activates the run form
// with the X tools, and reads the active window and the stacking order the
// window manager keeps.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/DB_Dll.h"
#include "platform/runtime/process.h"
#include "platform/ui/scripted_answerer.h"
#include "runform/frmReparto.h"
#include "support/child_process.h"
#include "support/db_fixture.h"
#include "support/marker_files.h"
#include "support/pending_run_notes.h"
#include "support/virtual_display.h"
#include "viewers/FrmConsCpteVtasDetalle.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

constexpr const char* kZona = "VISOR";
const testsupport::NotasPendientes kNotas{2, 1, "0068", kZona};

// The files the test and its child tell each other by, in the data folder.
std::string archivo(const std::string& que) { return vbrt::dataDir() + "/visor-" + que; }

std::string titulo(int nota) { return "Detalle del Comprobante RM " + kNotas.id(nota); }

// The program's part (a child on the X server): the run form with the zone's
// two notes listed, the first one selected; the test told the run form's
// window. When asked, the second row is selected. Then the program goes on
// with its loop until the test is done.
TEST(VisorAdelantePrograma, DISABLED_Ver) {
    ui::ScriptedAnswerer op;
    op.Unanswered = [](const std::string&) {};
    vbrt::setCommandLine(std::string("@Server=(embedded);@DbName=") + testsupport::EmbeddedDb::kName +
                         ";@Usuario=DESPACHO;@Caja=2;");
    frmReparto& f = FrmReparto();
    f.FinPrograma = [](int) {};
    f.Show();
    f.Campo("Zona_Desde").setText(kZona);
    f.CargarCPTE();
    ASSERT_EQ(f.ListView1.ListItems().Count(), 2);
    // The list in the order of the notes' numbers.
    auto fila = [&](int nota) -> ui::ListItem* {
        for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i)
            if (f.ListView1.ListItems()(i).SubItems(2) == kNotas.id(nota)) return &f.ListView1.ListItems()(i);
        return nullptr;
    };
    ASSERT_TRUE(fila(1) && fila(2));
    f.ListView1.setSelectedItem(fila(1));
    f.ListView1.SetFocus();
    testsupport::escribeArchivo(archivo("listo"), std::to_string(f.widget()->winId()));
    bool segunda = false;
    for (int i = 0; i < 6000 && !fs::exists(archivo("fin")); ++i) {
        QApplication::processEvents();
        if (!segunda && fs::exists(archivo("fila2"))) {
            segunda = true;
            f.ListView1.setSelectedItem(fila(2));
            f.ListView1.SetFocus();
            testsupport::escribeArchivo(archivo("fila2-lista"), "");
        }
        std::this_thread::sleep_for(milliseconds(20));
    }
    ui::Unload(f);
    LiberaFrmConsCpteVtasDetalle();
    LiberaFrmReparto();
    LiberaGDB();
    LiberaGDBEstadisticas();
}

// The child: the test's end ends it when still running.
class Hijo {
public:
    explicit Hijo(const std::vector<std::string>& variables)
        : pid_(testsupport::lanzaHijo("VisorAdelantePrograma.DISABLED_Ver", variables)) {}
    ~Hijo() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        testsupport::esperaHijo(pid_);
    }
    Hijo(const Hijo&) = delete;
    Hijo& operator=(const Hijo&) = delete;
    pid_t pid() const { return pid_; }
    // Whether it ended well.
    bool espera() {
        const int estado = testsupport::esperaHijo(pid_);
        pid_ = -1;
        return estado != -1 && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    }

private:
    pid_t pid_;
};

std::string sinFinDeLinea(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// The windows as the window manager stacks them, the lowest first.
std::vector<unsigned long> apilados(const testsupport::PantallaVirtual& pantalla) {
    const std::string texto = pantalla.salida("xprop -root _NET_CLIENT_LIST_STACKING");
    std::vector<unsigned long> r;
    const size_t numeral = texto.find('#');
    if (numeral == std::string::npos) return r;
    std::istringstream in(texto.substr(numeral + 1));
    for (std::string id; std::getline(in, id, ',');) r.push_back(std::stoul(id, nullptr, 16));
    return r;
}

// Where a window lies in the stacking order (-1 when it is not there).
int altura(const std::vector<unsigned long>& pila, unsigned long ventana) {
    for (size_t i = 0; i < pila.size(); ++i)
        if (pila[i] == ventana) return int(i);
    return -1;
}

TEST(ViewerOnScreen, VerAskedAgainBringsTheViewerToTheFront) {
    testsupport::PantallaVirtual pantalla;
    if (!pantalla.falta().empty()) {
        GTEST_SKIP() << pantalla.falta();
    }
    testsupport::EmbeddedDb db(testsupport::EmbeddedDb::Contents::DemoData, kNotas.inserts("\n"));
    Hijo programa(pantalla.variables());
    ASSERT_GT(programa.pid(), 0);
    ASSERT_TRUE(testsupport::esperaArchivo(archivo("listo")));
    const unsigned long reparto = std::stoul(testsupport::leeArchivo(archivo("listo")));
    auto activa = [&] { return sinFinDeLinea(pantalla.salida("xdotool getactivewindow")); };
    auto nombreActiva = [&] { return sinFinDeLinea(pantalla.salida("xdotool getactivewindow getwindowname")); };
    // The operator brings the run form forward (a click on its title bar)
    // and presses Alt+V there.
    auto verDesdeElReparto = [&] {
        pantalla.salida("xdotool windowactivate --sync " + std::to_string(reparto));
        ASSERT_TRUE(testsupport::esperaQue([&] { return activa() == std::to_string(reparto); })) << "the run form is not active";
        pantalla.salida("xdotool key alt+v");
    };

    verDesdeElReparto();
    ASSERT_TRUE(testsupport::esperaQue([&] { return nombreActiva() == titulo(1); }))
        << "the viewer opened the first time is not the active window; it is \"" << nombreActiva() << "\"";

    testsupport::escribeArchivo(archivo("fila2"), "");
    ASSERT_TRUE(testsupport::esperaArchivo(archivo("fila2-lista")));
    verDesdeElReparto();
    // The viewer shows the second note: its title says so.
    std::string visor;
    ASSERT_TRUE(testsupport::esperaQue([&] {
        visor = sinFinDeLinea(pantalla.salida("xdotool search --onlyvisible --name \"^" + titulo(2) + "$\""));
        return !visor.empty();
    })) << "the viewer did not show the second note";
    // The wait judged: the viewer becomes the active window.
    EXPECT_TRUE(testsupport::esperaQue([&] { return nombreActiva() == titulo(2); }))
        << "the viewer shown again is not the active window; it is \"" << nombreActiva() << "\"";
    EXPECT_EQ(activa(), visor);
    const auto pila = apilados(pantalla);
    EXPECT_GT(altura(pila, std::stoul(visor)), altura(pila, reparto)) << "the viewer is behind the run form";

    testsupport::escribeArchivo(archivo("fin"), "");
    EXPECT_TRUE(programa.espera());
}

}  // namespace
