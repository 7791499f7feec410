// What the operator does while a save of a new run is under way (the save
// lets window events run between its vouchers): no command button, tick,
// double-click, sort, popup menu or key changes the list, its ticks or any
// run, ends the program or opens a viewer; the save links every ticked
// voucher and tells nothing but what it did. A close of the window asked
// meanwhile shows nothing and is taken once the save has ended, whatever its
// outcome: after a failed save, once its box is answered, with the question
// of an unsaved run; so is a NUEVO or CANCELAR pressed meanwhile. While the
// save waits for another program's lock its progress line reads the share
// reached. And the number a retried save was made under is told only when
// that save wrote the run. The hook run before each prompt is the one set
// before the save once the save has ended, however it ended.
#include <QApplication>
#include <QCloseEvent>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/db/lock_wait.h"
#include "platform/db/schema_loader.h"
#include "platform/ui/answerer.h"
#include "runs/run_operator.h"
#include "startup/ModGlobal.h"
#include "startup/ModGlobal_script.h"
#include "support/other_program_lock.h"

namespace runformtest {
namespace {

constexpr const char* kZonaEnGrabacion = "OCUPADA";
const testsupport::NotasPendientes kNotasEnGrabacion{6, 2, "0068", kZonaEnGrabacion};

class GrabacionEnCurso : public OperadorReparto {
protected:
    ~GrabacionEnCurso() override {
        ModGlobal::detalle::alEnviarLote = nullptr;
        ModGlobal::detalle::alLeerErroresDelLote = nullptr;
        ado::detail::beforeLockWaitPause = nullptr;
    }

    // A new run of the zone's notes, every one ticked, the third row selected.
    frmReparto& armado() {
        frmReparto& f = arranca(kNotasEnGrabacion.inserts("\n"), true);
        testsupport::armaRepartoDeZona(f, kZonaEnGrabacion);
        auto& filas = f.ListView1.ListItems();
        EXPECT_EQ(filas.Count(), kNotasEnGrabacion.cuantas);
        for (int i = 1; i <= filas.Count(); ++i) EXPECT_TRUE(filas(i).Checked());
        f.ListView1.setSelectedItem(&filas(3));
        QApplication::processEvents();  // the view shows the rows
        return f;
    }

    // The list as the operator sees it: each row's voucher and its tick.
    static std::string lista(frmReparto& f) {
        std::string r;
        auto& filas = f.ListView1.ListItems();
        for (int i = 1; i <= filas.Count(); ++i)
            r += filas(i).SubItems(1) + " " + filas(i).SubItems(2) + (filas(i).Checked() ? " x\n" : " -\n");
        return r;
    }

    // The zone's notes linked to the run `idViaje`.
    std::string enlazadas(const std::string& idViaje) {
        return valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + idViaje +
                      "' AND IDCOMPROBANTE_ORIGEN LIKE '" + kNotasEnGrabacion.sucursal + "%'");
    }

    // A batch of the save that takes a voucher onto the run.
    static bool esDeComprobante(const std::string& lote) { return lote.find("IdReparto=-2") != std::string::npos; }

    // The window manager's close of the window, as it reaches a program busy
    // in a save: it waits until the program lets window events run.
    static void cierreEnEspera(frmReparto& f) { QCoreApplication::postEvent(f.widget(), new QCloseEvent); }

    // Whether the voucher viewer a double-click on the list opens exists.
    static bool hayVisor() {
        const auto vivas = ui::liveForms();
        return std::find(vivas.begin(), vivas.end(), "FrmConsCpteVtasDetalle") != vivas.end();
    }

    static constexpr const char* kPregunta = "El viaje en curso no fue grabado y se perderá.\r\nConfirma el cierre?";
};

struct AccionEnGrabacion {
    const char* nombre;
    std::function<void(frmReparto&)> hace;
    int sinMarcar = 0;  // the row the operator unticked before GRABAR (0: none)
};

void PrintTo(const AccionEnGrabacion& a, std::ostream* os) { *os << a.nombre; }

// The operator's actions, each done while the save is between its first and
// second voucher.
const std::vector<AccionEnGrabacion>& accionesEnGrabacion() {
    static const std::vector<AccionEnGrabacion> a = {
        {"MoverAPendiente", [](frmReparto& f) { QTest::mouseClick(f.CmdPendiente.widget(), Qt::LeftButton); }},
        {"Desmarcar", [](frmReparto& f) { QTest::mouseClick(f.CmdBorrar.widget(), Qt::LeftButton); }},
        {"Marcar", [](frmReparto& f) { QTest::mouseClick(f.CmTodos.widget(), Qt::LeftButton); }, 6},
        {"CargarComprobantes", [](frmReparto& f) { QTest::mouseClick(f.CmdCargarCptes.widget(), Qt::LeftButton); }},
        {"MoverAOtroViaje", [](frmReparto& f) { QTest::mouseClick(f.CmdMover.widget(), Qt::LeftButton); }},
        {"MoverAOtraZona", [](frmReparto& f) { QTest::mouseClick(f.CmdMoverZona.widget(), Qt::LeftButton); }},
        {"DesmarcaUnaFila",
         [](frmReparto& f) {
             auto* tw = qobject_cast<QTreeView*>(f.ListView1.widget());
             tw->model()->setData(tw->model()->index(4, 0), int(Qt::Unchecked), Qt::CheckStateRole);
         }},
        {"EspacioEnLaLista", [](frmReparto& f) { QTest::keyClick(f.ListView1.widget(), Qt::Key_Space); }},
        {"OrdenaPorColumna", [](frmReparto& f) { f.ListView1.ColumnClick(f.ListView1.ColumnHeaders()(3)); }},
        {"DobleClicEnLaZona",
         [](frmReparto& f) {
             auto& zonas = f.LstZonaPendiente.ListItems();
             if (zonas.Count() > 0) f.LstZonaPendiente.setSelectedItem(&zonas(1));
             f.LstZonaPendiente.DblClick();
         }},
        {"MenuDeLaLista", [](frmReparto& f) { f.ListView1.MouseUp(ui::RightButton, 0, 300, 300); }},
        {"CodigoLeidoEnLaBusqueda",
         [](frmReparto& f) {
             // Another pending voucher's code, scanned into the search box.
             auto& t = f.Campo("BNUMERO");
             t.setText("RM000100000001R");
             QTest::keyClick(t.widget(), Qt::Key_Return);
         }},
        {"F2", [](frmReparto& f) { QTest::keyClick(f.ListView1.widget(), Qt::Key_F2); }},
        {"F10", [](frmReparto& f) { QTest::keyClick(f.ListView1.widget(), Qt::Key_F10); }},
        // CERRAR is off while a new run is written; were it on, its key still closes nothing.
        {"F10ConCerrarEncendido",
         [](frmReparto& f) {
             f.UtilVel1.setBotonHabilitado8(true);
             QTest::keyClick(f.ListView1.widget(), Qt::Key_F10);
         }},
        {"Consultar", [](frmReparto& f) { f.UtilVel1.pressButton("CONSULTAR"); }},
        {"F5", [](frmReparto& f) { QTest::keyClick(f.ListView1.widget(), Qt::Key_F5); }},
        {"DobleClicEnLaLista",
         [](frmReparto& f) {
             auto* tw = qobject_cast<QTreeView*>(f.ListView1.widget());
             const QPoint p = tw->visualRect(tw->model()->index(2, 2)).center();
             QTest::mouseClick(tw->viewport(), Qt::LeftButton, Qt::NoModifier, p);
             QTest::mouseDClick(tw->viewport(), Qt::LeftButton, Qt::NoModifier, p);
         }},
    };
    return a;
}

class DuranteLaGrabacion : public GrabacionEnCurso, public ::testing::WithParamInterface<AccionEnGrabacion> {};

TEST_P(DuranteLaGrabacion, NothingTheOperatorDoesActsOnTheRunOrItsList) {
    frmReparto& f = armado();
    const int sinMarcar = GetParam().sinMarcar;
    if (sinMarcar) marca(f.ListView1, sinMarcar, false);
    const int marcadas = kNotasEnGrabacion.cuantas - (sinMarcar ? 1 : 0);
    const std::string idViaje = f.IdReparto();
    const std::string viajes = valor("SELECT COUNT(*) FROM MV_VIAJES");
    const std::string acciones0 = valor("SELECT COUNT(*) FROM V_MV_CPTEACCIONES");
    std::string antes, despues;
    bool grabando = false;
    int lotes = 0;
    ModGlobal::detalle::alEnviarLote = [&](const std::string& lote) {
        if (!esDeComprobante(lote) || ++lotes != 2) return;
        grabando = f.mGrabando;
        antes = lista(f);
        GetParam().hace(f);
        despues = lista(f);
    };
    sinImpresion();
    std::string grabar = "GRABAR";
    f.UtilVel1_ButtonClick(grabar);
    ModGlobal::detalle::alEnviarLote = nullptr;

    EXPECT_TRUE(grabando);
    EXPECT_EQ(despues, antes) << "the list or its ticks changed under the save";
    for (const auto& m : mensajes()) ADD_FAILURE() << "told during or after the save: " << m.prompt;
    EXPECT_TRUE(op.done());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES"), std::to_string(std::stoi(viajes) + 1));
    EXPECT_EQ(enlazadas(idViaje), std::to_string(marcadas)) << "every ticked voucher on the new run, no other";
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDPALM = '" + std::string(kZonaEnGrabacion) +
                    "' AND IDREPARTO = -1"),
              std::to_string(kNotasEnGrabacion.cuantas - marcadas));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_CPTEACCIONES"), acciones0) << "no voucher was moved";
    EXPECT_FALSE(f.mGrabando);
    EXPECT_TRUE(finPrograma.empty()) << "the program ended";
    EXPECT_FALSE(hayVisor()) << "a viewer was opened";
}

INSTANTIATE_TEST_SUITE_P(Acciones, DuranteLaGrabacion, ::testing::ValuesIn(accionesEnGrabacion()),
                         [](const auto& info) { return std::string(info.param.nombre); });

// CANCELAR waits for the save and runs once after it; the close of the window
// asked meanwhile shows nothing, lets the save link every ticked voucher,
// and is taken once after it: the run saved, the window closes as CERRAR does.
TEST_F(GrabacionEnCurso, ACancelAndACloseAskedDuringTheSaveRunOnceAfterIt) {
    frmReparto& f = armado();
    const std::string idViaje = f.IdReparto();
    int lotes = 0, cierresDurante = 0;
    bool cerroDurante = false;
    ModGlobal::detalle::alEnviarLote = [&](const std::string& lote) {
        if (!esDeComprobante(lote) || ++lotes != 2) return;
        std::string cancelar = "CANCELAR";
        f.UtilVel1_ButtonClick(cancelar);
        f.widget()->close();
        f.widget()->close();
        cierresDurante = static_cast<int>(finPrograma.size());
        cerroDurante = !f.widget()->isVisible();
    };
    sinImpresion();
    std::string grabar = "GRABAR";
    f.UtilVel1_ButtonClick(grabar);
    ModGlobal::detalle::alEnviarLote = nullptr;

    EXPECT_EQ(cierresDurante, 0);
    EXPECT_FALSE(cerroDurante) << "the window closed under the save";
    EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    EXPECT_TRUE(op.done());
    EXPECT_EQ(enlazadas(idViaje), std::to_string(kNotasEnGrabacion.cuantas));
    EXPECT_EQ(finPrograma, std::vector<int>{0}) << "the close was taken once, after the save";
    EXPECT_FALSE(f.mGrabando);
}

// The operator's answers, with a moment taken as each box shows.
struct OperadorQueMira : ui::ScriptedAnswerer {
    std::function<void()> alVerUnaCaja;
    int msgBox(const std::string& prompt, int buttons, const std::string& title) override {
        if (alVerUnaCaja) alVerUnaCaja();
        return ScriptedAnswerer::msgBox(prompt, buttons, title);
    }
};

// How a save of a new run fails: another program keeps the file's write lock
// past the time-out (the first voucher's batch is refused, nothing written),
// or another station takes every ticked voucher first (the save writes no
// run and the form is made ready for a new one).
struct FallaDeGrabacion {
    const char* nombre;
    bool bloqueo;
    const char* caja;  // how the failure's box begins
};

const FallaDeGrabacion kPorBloqueo{"Bloqueo", true, "1222 "};
const FallaDeGrabacion kPorOtroDespachante{"OtroDespachante", false, "El viaje no se grabó"};

// Makes the save fail as `falla` says, at its first voucher's batch, and
// runs `tambien` there (the operator's act during the save); the other
// program lets go of its lock once a box shows.
class GrabacionFallida : public GrabacionEnCurso {
protected:
    void fallaCon(const FallaDeGrabacion& falla, std::function<void()> tambien) {
        otro_ = std::make_unique<testsupport::OtroPrograma>(
            ado::embeddedDatabasePath(testsupport::EmbeddedDb::kName).string());
        if (falla.bloqueo) gDB().gCnn->CommandTimeout = 1;
        ModGlobal::detalle::alEnviarLote = [this, falla, tambien](const std::string& lote) {
            if (!esDeComprobante(lote) || ++lotes_ != 1) return;
            if (falla.bloqueo) {
                EXPECT_TRUE(otro_->toma());
            } else {
                db->execute("UPDATE V_MV_CPTE SET IDREPARTO = -2 WHERE IDPALM = '" + std::string(kZonaEnGrabacion) +
                            "'");
            }
            tambien();
        };
        caja.alVerUnaCaja = [this] { otro_->suelta(); };
    }

    OperadorQueMira caja;

private:
    int lotes_ = 0;
    std::unique_ptr<testsupport::OtroPrograma> otro_;
};

struct CierreTrasFalla {
    FallaDeGrabacion falla;
    int respuesta;  // to the question of the unsaved run
};

void PrintTo(const CierreTrasFalla& c, std::ostream* os) {
    *os << c.falla.nombre << (c.respuesta == ui::vbYes ? " Si" : " No");
}

class CierreEnGrabacionFallida : public GrabacionFallida, public ::testing::WithParamInterface<CierreTrasFalla> {};

// A close asked while the save goes on (it waits for the program's events)
// and a save that then fails: once the failure's box is answered the operator
// is asked, once, the question of an unsaved run. "Sí" ends the program as
// CERRAR does, its exit stamped; "No" leaves the form open as the save left it.
TEST_P(CierreEnGrabacionFallida, IsAskedOnceAfterTheFailuresBox) {
    const auto& c = GetParam();
    frmReparto& f = armado();
    const std::string idViaje = f.IdReparto();
    const std::string viajes = valor("SELECT COUNT(*) FROM MV_VIAJES");
    const std::string acceso = std::to_string(ModGlobal::gIdAcceso);
    const std::string antes = lista(f);
    bool cerroDurante = false;
    fallaCon(c.falla, [&] {
        cierreEnEspera(f);
        cerroDurante = !finPrograma.empty();
    });
    caja.answer(ui::vbOK).answer(c.respuesta);
    std::string grabar = "GRABAR";
    f.UtilVel1_ButtonClick(grabar);
    ModGlobal::detalle::alEnviarLote = nullptr;

    // The question came within the save's end, not from a close that waited
    // past it (a box blocks the window, and a blocked window's close is lost).
    ASSERT_EQ(caja.shown.size(), 2u) << (caja.shown.empty() ? std::string() : caja.shown[0].prompt);
    EXPECT_EQ(caja.shown[0].prompt.rfind(c.falla.caja, 0), 0u) << caja.shown[0].prompt;
    EXPECT_EQ(caja.shown[1].prompt, kPregunta);
    EXPECT_EQ(caja.shown[1].title, "Atención!");
    EXPECT_EQ(caja.shown[1].buttons, ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2);
    EXPECT_TRUE(caja.done());
    EXPECT_FALSE(cerroDurante);
    EXPECT_FALSE(f.mGrabando);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + idViaje + "'"), "0");
    if (c.falla.bloqueo) {
        EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES"), viajes) << "no run written";
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDPALM = '" + std::string(kZonaEnGrabacion) +
                        "' AND IDREPARTO = -1"),
                  std::to_string(kNotasEnGrabacion.cuantas))
            << "every voucher still pending";
    }
    if (c.respuesta == ui::vbYes) {
        EXPECT_EQ(finPrograma, std::vector<int>{0}) << "the program ends as CERRAR ends it";
        EXPECT_EQ(valor("SELECT COUNT(*) FROM CONTROL_ACCESO WHERE EGRESO IS NOT NULL AND ID = " + acceso), "1")
            << "the exit stamped";
    } else {
        const std::string despues = lista(f);
        QApplication::processEvents();
        EXPECT_EQ(caja.shown.size(), 2u) << "asked again: " << caja.shown.back().prompt;
        EXPECT_TRUE(finPrograma.empty());
        EXPECT_TRUE(f.Loaded());
        EXPECT_TRUE(f.widget()->isVisible());
        EXPECT_EQ(lista(f), despues);
        if (c.falla.bloqueo) {
            EXPECT_EQ(despues, antes) << "the run as it was: its list and ticks";
            EXPECT_TRUE(f.mAlta);
            EXPECT_TRUE(f.Campo("VEHICULO").Enabled());
            EXPECT_EQ(f.IdReparto(), idViaje);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fallas, CierreEnGrabacionFallida,
                         ::testing::Values(CierreTrasFalla{kPorBloqueo, ui::vbYes}, CierreTrasFalla{kPorBloqueo, ui::vbNo},
                                           CierreTrasFalla{kPorOtroDespachante, ui::vbYes},
                                           CierreTrasFalla{kPorOtroDespachante, ui::vbNo}),
                         [](const auto& info) {
                             return std::string(info.param.falla.nombre) +
                                    (info.param.respuesta == ui::vbYes ? "Si" : "No");
                         });

struct TeclaTrasFalla {
    FallaDeGrabacion falla;
    const char* tecla;
};

void PrintTo(const TeclaTrasFalla& t, std::ostream* os) { *os << t.falla.nombre << " " << t.tecla; }

class TeclaEnGrabacionFallida : public GrabacionFallida, public ::testing::WithParamInterface<TeclaTrasFalla> {};

// NUEVO or CANCELAR pressed while the save goes on and a save that then
// fails: the key runs once the save has ended, after the failure's box, as
// it runs on an idle form: the list emptied, a new run proposed, the header
// open for it (NUEVO) or closed (CANCELAR).
TEST_P(TeclaEnGrabacionFallida, RunsOnceTheSaveHasEnded) {
    const auto& t = GetParam();
    frmReparto& f = armado();
    bool grabando = false;
    fallaCon(t.falla, [&] {
        std::string tecla = t.tecla;
        f.UtilVel1_ButtonClick(tecla);
        grabando = f.mGrabando;
    });
    caja.answer(ui::vbOK);
    std::string grabar = "GRABAR";
    f.UtilVel1_ButtonClick(grabar);
    ModGlobal::detalle::alEnviarLote = nullptr;
    EXPECT_TRUE(grabando);
    ASSERT_EQ(caja.shown.size(), 1u) << caja.shown.back().prompt;
    EXPECT_EQ(caja.shown[0].prompt.rfind(t.falla.caja, 0), 0u) << caja.shown[0].prompt;
    EXPECT_TRUE(caja.done());
    EXPECT_FALSE(f.mGrabando);
    EXPECT_EQ(f.ListView1.ListItems().Count(), 0) << "the key did not run";
    EXPECT_TRUE(f.mAlta);
    const bool nuevo = std::string(t.tecla) == "NUEVO";
    EXPECT_EQ(f.Campo("VEHICULO").Enabled(), nuevo);
    EXPECT_EQ(f.UtilVel1.keyEnabled("CERRAR"), !nuevo);
    EXPECT_TRUE(finPrograma.empty());
}

INSTANTIATE_TEST_SUITE_P(Fallas, TeclaEnGrabacionFallida,
                         ::testing::Values(TeclaTrasFalla{kPorBloqueo, "NUEVO"}, TeclaTrasFalla{kPorBloqueo, "CANCELAR"},
                                           TeclaTrasFalla{kPorOtroDespachante, "NUEVO"},
                                           TeclaTrasFalla{kPorOtroDespachante, "CANCELAR"}),
                         [](const auto& info) { return std::string(info.param.falla.nombre) + info.param.tecla; });

// While the save waits at its first voucher for another program's lock, its
// progress line reads the share reached, 0%; once a voucher is saved, the
// share of the list gone through.
TEST_F(GrabacionEnCurso, TheProgressLineReadsTheShareReachedWhileTheSaveWaits) {
    frmReparto& f = armado();
    const std::string idViaje = f.IdReparto();
    testsupport::OtroPrograma otro(ado::embeddedDatabasePath(testsupport::EmbeddedDb::kName).string());
    const auto programa = std::this_thread::get_id();
    std::string enEspera, despues;
    int lotes = 0;
    bool esperado = false;
    ModGlobal::detalle::alEnviarLote = [&](const std::string& lote) {
        if (!esDeComprobante(lote)) return;
        if (++lotes == 1) {
            EXPECT_TRUE(otro.toma());
        } else if (lotes == 2) {
            despues = ModGlobal::ProgresoMostrado(f.PicMsg);
        }
    };
    ado::detail::beforeLockWaitPause = [&](ado::WaitNotice aviso, std::chrono::microseconds) {
        if (esperado || aviso != ado::WaitNotice::Lock || std::this_thread::get_id() != programa) return;
        esperado = true;
        enEspera = ModGlobal::ProgresoMostrado(f.PicMsg);
        otro.suelta();
    };
    sinImpresion();
    std::string grabar = "GRABAR";
    f.UtilVel1_ButtonClick(grabar);
    ModGlobal::detalle::alEnviarLote = nullptr;
    ado::detail::beforeLockWaitPause = nullptr;

    EXPECT_TRUE(esperado) << "the save did not wait";
    EXPECT_EQ(enEspera, "Actualizando Datos... Espere por favor... 0%");
    EXPECT_EQ(despues, "Actualizando Datos... Espere por favor... 16%") << "1 of 6 gone through";
    EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    EXPECT_EQ(enlazadas(idViaje), std::to_string(kNotasEnGrabacion.cuantas));
}

// Puts a hook of its own before each prompt for its life, then the one before it back.
class AntesDeCadaCaja {
public:
    AntesDeCadaCaja() : previo_(ui::setBeforePrompt([this] { ++llamadas_; })) {}
    ~AntesDeCadaCaja() { ui::setBeforePrompt(std::move(previo_)); }
    AntesDeCadaCaja(const AntesDeCadaCaja&) = delete;
    AntesDeCadaCaja& operator=(const AntesDeCadaCaja&) = delete;

    // Whether the hook a prompt would run now is this one.
    bool enLugar() {
        const int antes = llamadas_;
        ui::beforePrompt();
        return llamadas_ == antes + 1;
    }

private:
    int llamadas_ = 0;
    std::function<void()> previo_;
};

void PrintTo(const FallaDeGrabacion& f, std::ostream* os) { *os << f.nombre; }

class HookTrasFalla : public GrabacionFallida, public ::testing::WithParamInterface<FallaDeGrabacion> {};

// The save's own hook (it lets window events run before a box) gives way to
// the one set before it once a save that failed has ended, its box answered.
TEST_P(HookTrasFalla, TheHookBeforePromptsIsGivenBackAfterAFailedSave) {
    const FallaDeGrabacion& falla = GetParam();
    frmReparto& f = armado();
    fallaCon(falla, [] {});
    caja.answer(ui::vbOK);
    AntesDeCadaCaja antes;
    std::string grabar = "GRABAR";
    f.UtilVel1_ButtonClick(grabar);
    ModGlobal::detalle::alEnviarLote = nullptr;
    ASSERT_EQ(caja.shown.size(), 1u) << caja.shown.back().prompt;
    EXPECT_EQ(caja.shown[0].prompt.rfind(falla.caja, 0), 0u) << caja.shown[0].prompt;
    EXPECT_TRUE(caja.done());
    EXPECT_FALSE(f.mGrabando);
    EXPECT_TRUE(antes.enLugar()) << "the save's hook was left in place";
}

INSTANTIATE_TEST_SUITE_P(Fallas, HookTrasFalla, ::testing::Values(kPorBloqueo, kPorOtroDespachante),
                         [](const auto& info) { return std::string(info.param.nombre); });

// So it does when the save ends by an exception none of its steps handles.
TEST_F(GrabacionEnCurso, TheHookBeforePromptsIsGivenBackAfterASaveThatRaises) {
    frmReparto& f = armado();
    struct Corte {};
    ModGlobal::detalle::alEnviarLote = [](const std::string& lote) {
        if (esDeComprobante(lote)) throw Corte{};
    };
    AntesDeCadaCaja antes;
    std::string grabar = "GRABAR";
    EXPECT_THROW(f.UtilVel1_ButtonClick(grabar), Corte);
    ModGlobal::detalle::alEnviarLote = nullptr;
    EXPECT_FALSE(f.mGrabando);
    EXPECT_TRUE(antes.enLugar()) << "the save's hook was left in place";
    EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
}

// A retry under the next number (another station saved a run under this one)
// whose vouchers were all taken meanwhile wrote no run: no number is told.
TEST_F(GrabacionEnCurso, ARetryThatSavedNoVoucherTellsNoNumber) {
    frmReparto& f = armado();
    const std::string idViaje = f.IdReparto();
    const std::string viajes = valor("SELECT COUNT(*) FROM MV_VIAJES");
    int lotes = 0;
    ModGlobal::detalle::alEnviarLote = [&](const std::string& lote) {
        if (!esDeComprobante(lote)) return;
        ++lotes;
        if (lotes == 1) {
            // Another station's run under this number: the first batch meets it.
            db->execute("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, FECHA, ANULADO) VALUES ('VJ', '" + idViaje +
                        "', '20260101', 0)");
        } else if (lotes == 2) {
            // The retry: another station has taken every note of the list.
            db->execute("UPDATE V_MV_CPTE SET IDREPARTO = -2 WHERE IDPALM = '" + std::string(kZonaEnGrabacion) + "'");
        }
    };
    op.answer(ui::vbOK);
    std::string grabar = "GRABAR";
    f.UtilVel1_ButtonClick(grabar);
    ModGlobal::detalle::alEnviarLote = nullptr;
    EXPECT_GE(lotes, 2) << "the save was retried";
    const auto m = mensajes();
    ASSERT_EQ(m.size(), 1u) << (m.size() > 1 ? m[1].prompt : std::string());
    EXPECT_EQ(m[0].prompt.rfind("El viaje no se grabó", 0), 0u) << m[0].prompt;
    for (const auto& s : m) EXPECT_EQ(s.prompt.find("El numero asignado es"), std::string::npos) << s.prompt;
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES"), std::to_string(std::stoi(viajes) + 1))
        << "only the other station's run";
    EXPECT_TRUE(op.done());
}

}  // namespace
}  // namespace runformtest
