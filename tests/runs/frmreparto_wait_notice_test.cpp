// The notice the program shows while it waits for another program's lock on
// the database, as the operator sees it on a real X server under a window
// manager: another program (this test) holds the file's write lock while the
// program starts, or while it saves a run (GRABAR). The program is a child
// process of this test on that display; another child grabs the screen about
// two seconds after the notice's window shows, and the notice's area of the
// grab is compared with the notice drawn alone (by the same code, in that
// child). While the wait lasts the operator's keys are not handled; once the
// lock goes the notice's window is gone and the write has landed.
//
// And the operator acting during such a wait in a save, as a dispatcher who
// sees the notice for seconds does: a click on "Mover a Pendiente" with a row
// selected, F2 and Alt+F4, sent to the real window. They are handled once the
// lock goes, in the middle of the save: none of them acts on the run or its
// list and no box shows; the save links every ticked voucher, and the close
// is taken once, after the save. When the lock stays past the time-out the
// save fails with its box, a real one; the Alt+F4 pressed during the wait is
// not lost under it: once the box is answered the close asks its question.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/DB_Dll.h"
#include "platform/db/lock_wait.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/process.h"
#include "platform/ui/scripted_answerer.h"
#include "platform/ui/status_notice.h"
#include "platform/ui/system.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"
#include "support/child_process.h"
#include "support/db_fixture.h"
#include "support/given_back.h"
#include "support/marker_files.h"
#include "support/other_program_lock.h"
#include "support/pending_run_notes.h"
#include "support/virtual_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

constexpr const char* kZona = "AVISO";
const testsupport::NotasPendientes kNotas{3, 2, "0067", kZona};
// The run saved while the operator acts: long enough that the save goes on
// well after the lock goes.
constexpr const char* kZonaOcupada = "OCUPADA";
const testsupport::NotasPendientes kNotasOcupadas{12, 2, "0069", kZonaOcupada};
const std::string kAviso = std::string("La base de datos ") + testsupport::EmbeddedDb::kName +
                           " está ocupada por otro programa. Esperando a que la libere...";

std::string variable(const char* nombre) {
    const char* v = std::getenv(nombre);
    return v ? v : "";
}

// The files the test and its children tell each other by, in the data folder.
std::string archivo(const std::string& que) { return vbrt::dataDir() + "/aviso-" + que; }

// Keys that reach the program, while a notice shows and after.
class Teclas : public QObject {
public:
    int durante = 0, despues = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) ++(ui::statusNotice().empty() ? despues : durante);
        return false;
    }
};

// The program's part (a child on the X server): the run form shown as the
// program shows it (start-up included: "inicio" waits there), or ("grabar")
// a run of the zone assembled, the test told, GRABAR pressed once the test
// holds the lock. Then the program goes back to its loop until the test is
// done looking; the keys it was given are written down.
TEST(AvisoDeEsperaPrograma, DISABLED_Espera) {
    const std::string momento = variable("RIVE_AVISO_MOMENTO");
    ASSERT_FALSE(momento.empty()) << "the part of a child started by WaitNoticeOnScreen";
    ui::ScriptedAnswerer op;
    op.Unanswered = [](const std::string&) {};
    // Told after a moment rather than a few seconds: the test need not wait.
    ado::setLockWaitNoticeDelay(milliseconds(300));
    Teclas teclas;
    QApplication::instance()->installEventFilter(&teclas);
    vbrt::setCommandLine(std::string("@Server=(embedded);@DbName=") + testsupport::EmbeddedDb::kName +
                         ";@Usuario=DESPACHO;@Caja=2;");
    frmReparto& f = FrmReparto();
    f.FinPrograma = [](int) {};
    f.Show();
    if (momento == "grabar") {
        testsupport::armaRepartoDeZona(f, kZona);
        EXPECT_EQ(f.LblCpteSeleccionados.Caption(), std::to_string(kNotas.cuantas));
        testsupport::escribeArchivo(archivo("armado"), "");
        ASSERT_TRUE(testsupport::esperaArchivo(archivo("adelante")));
        testsupport::declinaImpresion(op);
        std::string tecla = "GRABAR";
        f.UtilVel1_ButtonClick(tecla);
    }
    testsupport::escribeArchivo(archivo("hecho"), ui::statusNotice());
    for (int i = 0; i < 3000 && !fs::exists(archivo("fin")); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(milliseconds(20));
    }
    QApplication::instance()->removeEventFilter(&teclas);
    testsupport::escribeArchivo(archivo("teclas"),
                                std::to_string(teclas.durante) + " " + std::to_string(teclas.despues));
    ui::Unload(f);
    LiberaFrmReparto();
    LiberaGDB();
    LiberaGDBEstadisticas();
}

// The camera's part (a child on the X server): the notice drawn alone, as the
// program draws it; then, when asked, the whole screen.
TEST(AvisoDeEsperaCamara, DISABLED_Captura) {
    ASSERT_TRUE(qobject_cast<QApplication*>(QCoreApplication::instance()));
    ui::showStatusNotice(kAviso);
    QLabel* aviso = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<QLabel*>(w); l && l->isVisible()) aviso = l;
    ASSERT_NE(aviso, nullptr);
    ASSERT_TRUE(aviso->grab().save(QString::fromStdString(archivo("esperado.png"))));
    ui::clearStatusNotice();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    testsupport::escribeArchivo(archivo("dibujado"), "");
    ASSERT_TRUE(testsupport::esperaArchivo(archivo("pide")));
    ASSERT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(archivo("pantalla.png"))));
    testsupport::escribeArchivo(archivo("captura"), "");
}

using testsupport::OtroPrograma;

// The children: the test's end ends those still running (a test that
// stopped early leaves none behind); `espera` waits for one to end.
class Hijos {
public:
    ~Hijos() {
        for (pid_t p : pids_) {
            ::kill(p, SIGKILL);
            testsupport::esperaHijo(p);
        }
    }
    pid_t lanza(const std::string& filtro, const std::vector<std::string>& variables) {
        const pid_t p = testsupport::lanzaHijo(filtro, variables);
        if (p > 0) pids_.push_back(p);
        return p;
    }
    // Whether it ended well.
    bool espera(pid_t p) {
        std::erase(pids_, p);
        const int estado = testsupport::esperaHijo(p);
        return estado != -1 && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    }

private:
    std::vector<pid_t> pids_;
};

// The notice's window among those the process shows: the one as large as
// the notice drawn alone; where it lies.
std::optional<QRect> avisoDe(const testsupport::PantallaVirtual& pantalla, pid_t pid, const QImage& dibujo) {
    for (const auto& l : pantalla.ventanasDe(pid))
        if (l.ancho == dibujo.width() && l.alto == dibujo.height()) return QRect(l.x, l.y, l.ancho, l.alto);
    return std::nullopt;
}

// The share of the area's pixels whose colour differs visibly from the
// drawing's (1 when the area does not lie on the screen).
double diferencia(const QImage& pantalla, const QRect& area, const QImage& dibujo) {
    if (!pantalla.rect().contains(area) || dibujo.size() != area.size()) return 1;
    const QImage a = pantalla.copy(area).convertToFormat(QImage::Format_RGB32);
    const QImage b = dibujo.convertToFormat(QImage::Format_RGB32);
    long distintos = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 48)
                ++distintos;
        }
    return double(distintos) / double(a.width() * a.height());
}

class WaitNoticeOnScreen : public ::testing::TestWithParam<const char*> {};

// The notice shows its words on the screen while the wait lasts, the keys
// pressed meanwhile wait for its end, and when the lock goes the notice goes
// and the program's write (its access-log row at the start, the run at
// GRABAR) is in the file.
TEST_P(WaitNoticeOnScreen, IsDrawnWhileAnotherProgramHoldsTheDatabase) {
    const std::string momento = GetParam();
    testsupport::PantallaVirtual pantalla;
    if (!pantalla.falta().empty()) {
        GTEST_SKIP() << pantalla.falta();
    }
    testsupport::EmbeddedDb db(testsupport::EmbeddedDb::Contents::DemoData, kNotas.inserts("\n"));
    auto valor = [&](const std::string& sql) { return testsupport::primerValor(db, sql); };
    const std::string accesos = valor("SELECT COUNT(*) FROM CONTROL_ACCESO");
    const std::string viajes = valor("SELECT COUNT(*) FROM MV_VIAJES");
    OtroPrograma otro(ado::embeddedDatabasePath(testsupport::EmbeddedDb::kName).string());
    Hijos hijos;

    // The notice drawn alone, away from the program's windows.
    const pid_t camara = hijos.lanza("AvisoDeEsperaCamara.DISABLED_Captura", pantalla.variables());
    ASSERT_TRUE(testsupport::esperaArchivo(archivo("dibujado")));
    const QImage dibujo(QString::fromStdString(archivo("esperado.png")));
    ASSERT_FALSE(dibujo.isNull());
    ASSERT_TRUE(testsupport::esperaQue([&] { return !avisoDe(pantalla, camara, dibujo); }));

    if (momento == "inicio") {
        ASSERT_TRUE(otro.toma());
    }
    auto variables = pantalla.variables();
    variables.push_back("RIVE_AVISO_MOMENTO=" + momento);
    const pid_t programa = hijos.lanza("AvisoDeEsperaPrograma.DISABLED_Espera", variables);
    if (momento == "grabar") {
        ASSERT_TRUE(testsupport::esperaArchivo(archivo("armado")));
        ASSERT_TRUE(otro.toma());
        testsupport::escribeArchivo(archivo("adelante"), "");
    }

    // The notice's window shows; two seconds later the screen is grabbed.
    ASSERT_TRUE(testsupport::esperaQue([&] { return avisoDe(pantalla, programa, dibujo).has_value(); })) << "no notice shows";
    std::this_thread::sleep_for(seconds(2));
    // Where the server shows it.
    const std::optional<QRect> area = avisoDe(pantalla, programa, dibujo);
    ASSERT_TRUE(area) << "the notice went during the wait";
    // A key pressed while the program waits (the run form has the keyboard).
    if (momento == "grabar") pantalla.salida("xdotool key shift");
    testsupport::escribeArchivo(archivo("pide"), "");
    ASSERT_TRUE(testsupport::esperaArchivo(archivo("captura")));
    EXPECT_TRUE(hijos.espera(camara));
    const QImage foto(QString::fromStdString(archivo("pantalla.png")));
    const double distinto = diferencia(foto, *area, dibujo);
    EXPECT_LT(distinto, 0.01) << "the notice's area differs from the notice drawn alone in "
                              << int(distinto * 100) << "% of its pixels";
    if (distinto >= 0.01) {
        const char* tmp = std::getenv("TMPDIR");
        const std::string guardada =
            std::string(tmp && *tmp ? tmp : "/tmp") + "/rive-wait-notice-" + momento + ".png";
        if (foto.save(QString::fromStdString(guardada))) std::printf("screen saved in %s\n", guardada.c_str());
    }

    // The lock goes: the wait ends, the notice with it.
    otro.suelta();
    ASSERT_TRUE(testsupport::esperaArchivo(archivo("hecho")));
    EXPECT_EQ(testsupport::leeArchivo(archivo("hecho")), "") << "the program still tells a wait";
    EXPECT_TRUE(testsupport::esperaQue([&] { return !avisoDe(pantalla, programa, dibujo); })) << "the notice stays";
    testsupport::escribeArchivo(archivo("fin"), "");
    EXPECT_TRUE(hijos.espera(programa));

    int durante = -1, despues = -1;
    std::istringstream(testsupport::leeArchivo(archivo("teclas"))) >> durante >> despues;
    EXPECT_EQ(durante, 0) << "keys were handled while the program waited";
    if (momento == "grabar") {
        EXPECT_GT(despues, 0) << "the key pressed during the wait never came";
    }
    if (momento == "inicio") {
        EXPECT_EQ(std::stoi(valor("SELECT COUNT(*) FROM CONTROL_ACCESO")), std::stoi(accesos) + 1);
    } else {
        EXPECT_EQ(std::stoi(valor("SELECT COUNT(*) FROM MV_VIAJES")), std::stoi(viajes) + 1);
        EXPECT_EQ(valor(std::string("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDPALM = '") + kZona +
                        "' AND IDREPARTO = -1"),
                  "0");
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, WaitNoticeOnScreen, ::testing::Values("inicio", "grabar"),
                         [](const auto& info) { return std::string(info.param) == "inicio" ? "AtStart" : "AtGrabar"; });

// The operator's input that reaches the run form while its save runs: clicks,
// keys and the window manager's close requests.
class EntradaDuranteLaGrabacion : public QObject {
public:
    explicit EntradaDuranteLaGrabacion(const frmReparto& f) : f_(f) {}
    int clics = 0, teclas = 0, cierres = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (!f_.mGrabando) return false;
        if (e->type() == QEvent::MouseButtonPress) ++clics;
        if (e->type() == QEvent::KeyPress) ++teclas;
        if (e->type() == QEvent::Close) ++cierres;
        return false;
    }

private:
    const frmReparto& f_;
};

// The program's part of BusySaveOnScreen (a child on the X server): a run of
// the zone assembled, its third row selected; where "Mover a Pendiente" lies
// on the screen is told with the run's number; GRABAR is pressed once the
// test holds the lock. The save's wait, once told, holds until the test has
// sent the operator's input, and the save's first run of the window's events
// after it holds until that input has reached the form: neither the window
// manager's pace nor the machine's decides whether it comes during the save.
// What the operator was told, when the window's close was taken and the input
// handled during the save are written down.
// The desktop's own boxes, each prompt written down.
struct CajasDelEscritorio : ui::QtAnswerer {
    std::vector<std::string> dichos;
    CajasDelEscritorio() { previo_ = ui::setAnswerer(this); }
    ~CajasDelEscritorio() override { ui::setAnswerer(previo_); }
    CajasDelEscritorio(const CajasDelEscritorio&) = delete;
    CajasDelEscritorio& operator=(const CajasDelEscritorio&) = delete;
    int msgBoxDetail(const std::string& prompt, int buttons, const std::string& title,
                     const std::string& detail) override {
        dichos.push_back(prompt);
        return QtAnswerer::msgBoxDetail(prompt, buttons, title, detail);
    }
    int msgBox(const std::string& prompt, int buttons, const std::string& title) override {
        return msgBoxDetail(prompt, buttons, title, {});
    }

private:
    ui::Answerer* previo_ = nullptr;
};

TEST(GrabacionOcupadaPrograma, DISABLED_Graba) {
    // "falla": the lock outlasts the save's time-out, and the boxes are the desktop's.
    const bool falla = variable("RIVE_OCUPADO_FALLA") == "1";
    ui::ScriptedAnswerer op;
    op.Unanswered = [](const std::string&) {};
    std::optional<CajasDelEscritorio> escritorio;
    if (falla) escritorio.emplace();
    ado::setLockWaitNoticeDelay(milliseconds(300));
    vbrt::setCommandLine(std::string("@Server=(embedded);@DbName=") + testsupport::EmbeddedDb::kName +
                         ";@Usuario=DESPACHO;@Caja=2;");
    frmReparto& f = FrmReparto();
    std::vector<std::string> cierres;
    f.FinPrograma = [&](int) { cierres.push_back(f.mGrabando ? "durante" : "despues"); };
    f.Show();
    testsupport::armaRepartoDeZona(f, kZonaOcupada);
    auto& filas = f.ListView1.ListItems();
    ASSERT_EQ(filas.Count(), kNotasOcupadas.cuantas);
    f.ListView1.setSelectedItem(&filas(3));
    for (int i = 0; i < 25; ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(milliseconds(20));
    }
    QWidget* boton = f.CmdPendiente.widget();
    ASSERT_TRUE(boton && boton->isVisible());
    const QPoint centro = boton->mapToGlobal(boton->rect().center());
    testsupport::escribeArchivo(archivo("ocupado-armado"), f.IdReparto() + " " + std::to_string(centro.x()) + " " +
                                                               std::to_string(centro.y()));
    ASSERT_TRUE(testsupport::esperaArchivo(archivo("ocupado-adelante")));
    EntradaDuranteLaGrabacion entrada(f);
    QApplication::instance()->installEventFilter(&entrada);
    // The failing save's time-out need only outlast the notice's delay: the
    // wait holds below until the test has sent its input.
    if (falla)
        gDB().gCnn->CommandTimeout = 15;
    else
        testsupport::declinaImpresion(op);
    {
        // The save's wait for the lock, once its notice is told, holds until
        // the test has sent the operator's input (and, unless the save is to
        // fail, let go of the lock): "ocupado-esperando", "ocupado-sigue".
        const auto programa = std::this_thread::get_id();
        bool esperado = false;
        const testsupport::Hooked enLaEspera(
            ado::detail::beforeLockWaitPause, [&](ado::WaitNotice aviso, microseconds) {
                if (aviso != ado::WaitNotice::Lock || std::this_thread::get_id() != programa || esperado ||
                    ui::statusNotice().empty())
                    return;
                esperado = true;
                testsupport::escribeArchivo(archivo("ocupado-esperando"), "");
                EXPECT_TRUE(testsupport::esperaArchivo(archivo("ocupado-sigue"))) << "the test never went on";
            });
        // What the server and the window manager make of that input reaches
        // the program when they get to it. The save's first run of the window's
        // events after the wait (a pump of its rows, or the one before its
        // box) holds, running them, until all of it has reached the form: the
        // click and F2, and the window manager's close.
        auto llegoTodo = [&] { return entrada.cierres > 0 && (falla || (entrada.clics > 0 && entrada.teclas > 0)); };
        bool atendida = false;
        vbrt::setDoEventsHook([&] {
            ui::doEvents();
            if (!esperado || atendida || !f.mGrabando) return;
            atendida = true;
            for (int i = 0; i < 3000 && !llegoTodo(); ++i) {
                std::this_thread::sleep_for(milliseconds(20));
                ui::doEvents();
            }
        });
        const testsupport::OnExit bombaDeVuelta{[] { ui::installDoEventsHook(); }};
        std::string tecla = "GRABAR";
        f.UtilVel1_ButtonClick(tecla);
    }
    QApplication::instance()->removeEventFilter(&entrada);
    std::vector<std::string> dichos;
    for (const auto& m : op.shown)
        if (m.kind == ui::ScriptedAnswerer::Kind::Message) dichos.push_back(m.prompt);
    if (escritorio) dichos = escritorio->dichos;
    testsupport::escribeMensajes(archivo("ocupado-dicho"), dichos);
    std::string cierre;
    for (const auto& c : cierres) cierre += c + " ";
    testsupport::escribeArchivo(archivo("ocupado-hecho"), std::to_string(entrada.clics) + " " +
                                                              std::to_string(entrada.teclas) + " " +
                                                              std::to_string(entrada.cierres) + " " + cierre);
    LiberaFrmReparto();
    LiberaGDB();
    LiberaGDBEstadisticas();
}

// A click on "Mover a Pendiente", F2 and Alt+F4 sent while the save waits for
// another program's lock: once the lock goes they reach the form in the
// middle of the save, and none acts on the run or its list, no box shows
// (neither an internal error nor "no se grabó" nor a notice that would hold
// the save), every ticked voucher is linked to the new run, the clicked one
// was not moved, and the close is taken once, after the save.
TEST(BusySaveOnScreen, AClickF2AndAltF4DuringALockWaitActOnNothing) {
    testsupport::PantallaVirtual pantalla;
    if (!pantalla.falta().empty()) {
        GTEST_SKIP() << pantalla.falta();
    }
    testsupport::EmbeddedDb db(testsupport::EmbeddedDb::Contents::DemoData, kNotasOcupadas.inserts("\n"));
    auto valor = [&](const std::string& sql) { return testsupport::primerValor(db, sql); };
    const std::string acciones = valor("SELECT COUNT(*) FROM V_MV_CPTEACCIONES");
    OtroPrograma otro(ado::embeddedDatabasePath(testsupport::EmbeddedDb::kName).string());
    Hijos hijos;

    const pid_t programa = hijos.lanza("GrabacionOcupadaPrograma.DISABLED_Graba", pantalla.variables());
    ASSERT_TRUE(testsupport::esperaArchivo(archivo("ocupado-armado")));
    std::string idViaje;
    int x = 0, y = 0;
    std::istringstream(testsupport::leeArchivo(archivo("ocupado-armado"))) >> idViaje >> x >> y;
    ASSERT_EQ(idViaje.size(), 13u);
    ASSERT_TRUE(otro.toma());
    testsupport::escribeArchivo(archivo("ocupado-adelante"), "");

    // The save waits, told: its notice shows. The operator clicks and presses
    // keys; the lock goes, and then the wait may end.
    ASSERT_TRUE(testsupport::esperaArchivo(archivo("ocupado-esperando"))) << "the save did not wait for the lock";
    ASSERT_TRUE(testsupport::esperaQue([&] { return pantalla.ventanasDe(programa).size() >= 2; })) << "no notice shows";
    pantalla.salida("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    pantalla.salida("xdotool key F2");
    pantalla.salida("xdotool key alt+F4");
    otro.suelta();
    testsupport::escribeArchivo(archivo("ocupado-sigue"), "");

    ASSERT_TRUE(testsupport::esperaArchivo(archivo("ocupado-hecho")));
    EXPECT_TRUE(hijos.espera(programa));
    int clics = -1, teclas = -1, cierres = -1;
    std::string cierre, otroCierre;
    std::istringstream(testsupport::leeArchivo(archivo("ocupado-hecho"))) >> clics >> teclas >> cierres >> cierre >>
        otroCierre;
    EXPECT_GT(clics, 0) << "the click did not come during the save";
    EXPECT_GT(teclas, 0) << "the keys did not come during the save";
    EXPECT_GT(cierres, 0) << "the close did not come during the save";
    for (const auto& m : testsupport::leeMensajes(archivo("ocupado-dicho"))) ADD_FAILURE() << "shown: " << m;
    EXPECT_EQ(cierre, "despues") << "the close was not taken after the save";
    EXPECT_EQ(otroCierre, "") << "the close was taken twice";
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + idViaje +
                    "' AND IDCOMPROBANTE_ORIGEN LIKE '" + kNotasOcupadas.sucursal + "%'"),
              std::to_string(kNotasOcupadas.cuantas))
        << "every ticked voucher on the new run";
    EXPECT_EQ(valor(std::string("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDPALM = '") + kZonaOcupada +
                    "' AND IDREPARTO = -1"),
              "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_CPTEACCIONES"), acciones) << "a voucher was moved";
}

// The lock stays past the save's time-out: Alt+F4 pressed while the save
// waits, the save fails with the box "1222 : ...", a real one, answered with
// Enter. The close is not lost under the box: then comes, once, the question
// of an unsaved run, answered "No" (its default): the program stays, nothing
// written.
TEST(BusySaveOnScreen, AnAltF4DuringALockWaitThatFailsTheSaveAsksOnceTheBoxIsAnswered) {
    testsupport::PantallaVirtual pantalla;
    if (!pantalla.falta().empty()) {
        GTEST_SKIP() << pantalla.falta();
    }
    testsupport::EmbeddedDb db(testsupport::EmbeddedDb::Contents::DemoData, kNotasOcupadas.inserts("\n"));
    auto valor = [&](const std::string& sql) { return testsupport::primerValor(db, sql); };
    const std::string viajes = valor("SELECT COUNT(*) FROM MV_VIAJES");
    OtroPrograma otro(ado::embeddedDatabasePath(testsupport::EmbeddedDb::kName).string());
    Hijos hijos;

    auto variables = pantalla.variables();
    variables.push_back("RIVE_OCUPADO_FALLA=1");
    const pid_t programa = hijos.lanza("GrabacionOcupadaPrograma.DISABLED_Graba", variables);
    ASSERT_TRUE(testsupport::esperaArchivo(archivo("ocupado-armado")));
    ASSERT_TRUE(otro.toma());
    testsupport::escribeArchivo(archivo("ocupado-adelante"), "");

    // The save waits, told: its notice shows. The operator closes the window;
    // then the wait may go on, to its time-out.
    ASSERT_TRUE(testsupport::esperaArchivo(archivo("ocupado-esperando"))) << "the save did not wait for the lock";
    ASSERT_TRUE(testsupport::esperaQue([&] { return pantalla.ventanasDe(programa).size() >= 2; })) << "no notice shows";
    pantalla.salida("xdotool key alt+F4");
    testsupport::escribeArchivo(archivo("ocupado-sigue"), "");
    // A box by its title, shown by the program.
    auto caja = [&](const std::string& titulo) {
        return !pantalla.salida("xdotool search --all --onlyvisible --pid " + std::to_string(programa) + " --name '" +
                                titulo + "'")
                    .empty();
    };
    // Enter on the box, given the keyboard first, until the box goes.
    auto responde = [&](const std::string& titulo) {
        for (int vez = 0; vez < 5 && caja(titulo); ++vez) {
            pantalla.salida("xdotool search --all --onlyvisible --pid " + std::to_string(programa) + " --name '" + titulo +
                            "' windowactivate --sync %1 key Return");
            for (int i = 0; i < 50 && caja(titulo); ++i) std::this_thread::sleep_for(milliseconds(100));
        }
        return !caja(titulo);
    };
    ASSERT_TRUE(testsupport::esperaQue([&] { return caja("Aviso al Operador"); })) << "the save's failure not told";
    otro.suelta();
    ASSERT_TRUE(responde("Aviso al Operador"));
    ASSERT_TRUE(testsupport::esperaQue([&] { return caja("Atenci") || fs::exists(archivo("ocupado-hecho")); }));
    if (caja("Atenci")) {
        EXPECT_TRUE(responde("Atenci"));
    }

    ASSERT_TRUE(testsupport::esperaArchivo(archivo("ocupado-hecho")));
    EXPECT_TRUE(hijos.espera(programa));
    int clics = -1, teclas = -1, cierres = -1;
    std::string cierre;
    std::istringstream(testsupport::leeArchivo(archivo("ocupado-hecho"))) >> clics >> teclas >> cierres >> cierre;
    EXPECT_EQ(cierre, "") << "the program ended";
    const auto dichos = testsupport::leeMensajes(archivo("ocupado-dicho"));
    ASSERT_EQ(dichos.size(), 2u) << (dichos.empty() ? std::string() : dichos[0]);
    EXPECT_EQ(dichos[0].rfind("1222 : Lock request time out period exceeded.", 0), 0u) << dichos[0];
    EXPECT_EQ(dichos[1], "El viaje en curso no fue grabado y se perderá.\r\nConfirma el cierre?");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES"), viajes);
    EXPECT_EQ(valor(std::string("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDPALM = '") + kZonaOcupada +
                    "' AND IDREPARTO = -1"),
              std::to_string(kNotasOcupadas.cuantas));
}

}  // namespace
