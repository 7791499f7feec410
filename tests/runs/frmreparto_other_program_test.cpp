// A dispatcher's form showing what it read a while ago, while another
// dispatcher, in another program process on the same database, changes it:
// he finishes the run on show, or saves the pending vouchers of the zone
// being assembled, or saves under the run number both were proposed. The
// first dispatcher here is this test's own form, driven by keys and clicks;
// the others are child processes of this program, each with its run form.
// Whatever the first then presses changes nothing the other made: a move out
// of a finished run is refused and said so, a zone change leaves the vouchers
// the other saved as they are and names them, and a save whose number was
// taken stops, when the books have no number left, with the numbering's own
// message. Every run saved lies in a book and the book's counter follows the
// runs.
#include <gtest/gtest.h>

#include <QApplication>

#include <cctype>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/db/recordset.h"
#include "runs/changes_fixture.h"
#include "runs/other_dispatcher.h"
#include "startup/ModGlobal_script.h"
#include "support/marker_files.h"
#include "support/pending_run_notes.h"

namespace runformtest {
namespace {

const std::string kNoAbierto = "El reparto 000100000050X no existe o ya se encuentra anulado o finalizado!";
const std::string kTalonarios = "Todos los talonarios del comprobante VJ se encuentran utilizados, debe dar de alta "
                                "un nuevo talonario para el comprobante VJ";

// The lines of a batch's text on which a statement does not start the line
// or another one follows it ("" when each statement has a line of its own).
std::string lineasConVariasSentencias(const std::string& lote) {
    std::string r, linea;
    auto revisa = [&] {
        std::string mayus = linea;
        for (char& ch : mayus) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        const size_t inicio = mayus.find_first_not_of(' ');
        int cuantas = 0;
        bool fueraDelInicio = false;
        for (const char* palabra : {"UPDATE ", "DELETE ", "INSERT "})
            for (size_t p = mayus.find(palabra); p != std::string::npos; p = mayus.find(palabra, p + 1)) {
                ++cuantas;
                fueraDelInicio = fueraDelInicio || p != inicio;
            }
        if (cuantas > 1 || fueraDelInicio) r += linea + "\n";
        linea.clear();
    };
    for (char ch : lote) {
        if (ch == '\r' || ch == '\n')
            revisa();
        else
            linea += ch;
    }
    revisa();
    return r;
}

// The batches sent while it lives, each as the error log would keep it.
class Lotes {
public:
    explicit Lotes(std::vector<std::string>& lotes) {
        ModGlobal::detalle::alEnviarLote = [&lotes](const std::string& lote) { lotes.push_back(lote); };
    }
    ~Lotes() { ModGlobal::detalle::alEnviarLote = nullptr; }
    Lotes(const Lotes&) = delete;
    Lotes& operator=(const Lotes&) = delete;
};

class OtroPrograma : public CambiosReparto {
protected:
    // Another dispatcher (`quien`) starts his program on this database and
    // goes at `encargo`; returns his process.
    pid_t otro(const std::string& quien, const Encargo& encargo) { return otros.empieza(quien, encargo); }
    // Waits for his program to end; the boxes he was shown.
    std::vector<std::string> termina(pid_t pid, const std::string& quien) {
        const LoQueVio r = otros.termina(pid, quien);
        EXPECT_TRUE(r.termino) << quien << " status " << r.estado;
        return r.mensajes;
    }
    // The other dispatcher's whole part, to its end.
    std::vector<std::string> otroHasta(const std::string& quien, const Encargo& encargo) {
        return termina(otro(quien, encargo), quien);
    }
    std::vector<std::vector<std::string>> fotos() {
        return {foto("V_MV_STOCK"), foto("MV_ASIENTOS"), foto("V_MV_RESERVAS"), foto("V_MV_CPTE"),
                foto("MV_APLICACION"), foto("MV_VIAJES"), foto("V_MV_CPTEACCIONES"), foto("AUX_ERR")};
    }
    // A new run of the zone under the number proposed, as the operator builds
    // it: number, vehicle and driver typed, the zone's vouchers loaded, only
    // the rows `marcadas` (from 1) left ticked (all when empty).
    void armaNuevo(frmReparto& f, const std::string& zona, const std::vector<int>& marcadas = {}) {
        teclea(f, "NUMERO", f.Campo("NUMERO").Text());
        ASSERT_TRUE(f.mAlta);
        teclea(f, "VEHICULO", "AE321JK");
        teclea(f, "CHOFER", "1");
        f.SSTab1.setTab(0);
        f.Campo("Zona_Desde").setText(zona);
        f.CmdCargarCptes.Click();
        QApplication::processEvents();
        auto& filas = f.ListView1.ListItems();
        ASSERT_GT(filas.Count(), 0);
        for (int i = 1; i <= filas.Count(); ++i) {
            bool marcar = marcadas.empty();
            for (int m : marcadas) marcar = marcar || m == i;
            marca(f.ListView1, i, marcar);
        }
    }
    // A test that stopped early lets the others' programs go on and end.
    OtrosDespachantes otros;
};

// The three moves out of a saved run, as the operator presses them.
enum class Movida { Pendiente, OtroViaje, Zona };

void PrintTo(Movida m, std::ostream* os) {
    *os << (m == Movida::Pendiente ? "Mover a Pendiente" : m == Movida::OtroViaje ? "Mover" : "Mover a Zona");
}

class MovidaDeViajeFinalizado : public OtroPrograma, public ::testing::WithParamInterface<Movida> {};

// B finishes run 50 while A's form shows it with its vouchers selected; then A
// moves them: back to pending, to run 60, or to another zone.
TEST_P(MovidaDeViajeFinalizado, IsRefusedAndChangesNothing) {
    frmReparto& a = arranca(varianteNotasPedido() +
                                corridaConStock("00000050", {{"FC", "000100000101A"},
                                                             {"NC", "000100000103A"},
                                                             {"RM", "000100000104R"}}) +
                                corridaConStock("00000060", {{"RM", "000100000105R"}}) +
                                "INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T002', 'OESTE')\n",
                            true);
    teclea(a, "NUMERO", "50");
    ASSERT_EQ(a.ListView1.ListItems().Count(), 3);
    clic(a.ListView1, 1);
    clic(a.ListView1, 3, Qt::ShiftModifier);
    ASSERT_EQ(op.shown.size(), 0u);

    const auto dichoB = otroHasta("B", {.accion = "FINALIZAR", .numero = "50"});
    ASSERT_FALSE(dichoB.empty());
    ASSERT_EQ(dichoB.back(), "Reparto finalizado con éxito!!!");
    ASSERT_NE(valor("SELECT FECHA_FINALIZACION FROM MV_VIAJES WHERE IDCOMPROBANTE = '000100000050X'"), "<none>");
    const auto antes = fotos();

    std::vector<std::string> lotes;
    {
        const Lotes vistos(lotes);
        // The answers his boxes get, the refusal's OK last.
        switch (GetParam()) {
            case Movida::Pendiente:
                op.answer(ui::vbOK);
                a.CmdPendiente.Click();
                break;
            case Movida::OtroViaje:
                eligeEnLista("000100000060X");
                op.answer(ui::vbYes);  // the removal's question of the first voucher
                op.answer(ui::vbOK);
                a.CmdMover.Click();
                break;
            case Movida::Zona:
                eligeEnLista("OESTE");
                op.answer(ui::vbYes);  // "Mover  los Comprobantes seleccionados a la Zona OESTE ?"
                op.answer(ui::vbOK);
                a.CmdMoverZona.Click();
                break;
        }
    }
    EXPECT_TRUE(op.done());
    const auto vistos = mensajes();
    ASSERT_FALSE(vistos.empty()) << "A is told nothing";
    EXPECT_EQ(vistos.back().prompt, kNoAbierto);
    EXPECT_EQ(vistos.back().title, "Aviso al Operador");
    for (const auto& m : vistos) EXPECT_EQ(m.prompt.find("Los siguientes"), std::string::npos) << m.prompt;
    EXPECT_EQ(fotos(), antes) << "no link, state, zone, total, stock or log row changed";
    EXPECT_EQ(kilos("000100000050X"), "30") << "the finished run keeps its vouchers";
    EXPECT_EQ(lotes.size(), 1u) << "the move stops at the first voucher it refuses";
    // The batch as kept for the error log: each statement on its own line.
    for (const auto& lote : lotes) EXPECT_EQ(lineasConVariasSentencias(lote), "") << lote;
}

INSTANTIATE_TEST_SUITE_P(StaleForm, MovidaDeViajeFinalizado,
                         ::testing::Values(Movida::Pendiente, Movida::OtroViaje, Movida::Zona),
                         [](const auto& info) {
                             return std::string(info.param == Movida::Pendiente   ? "ToPending"
                                                : info.param == Movida::OtroViaje ? "ToAnotherRun"
                                                                                  : "ToAnotherZone");
                         });

// B annuls run 50 while A's form shows it, its vouchers selected; A then
// presses "Mover a Pendiente": he is told the run is no longer open and the
// form shows the run as the database holds it, annulled, exactly as typing
// its number again shows it.
TEST_F(OtroPrograma, ARefusedMoveShowsTheRunAnnulledAsTypingItsNumberDoes) {
    frmReparto& a = arranca(varianteNotasPedido() + corridaConStock("00000050", {{"FC", "000100000101A"},
                                                                                {"NC", "000100000103A"},
                                                                                {"RM", "000100000104R"}}),
                            true);
    teclea(a, "NUMERO", "50");
    ASSERT_EQ(a.ListView1.ListItems().Count(), 3);
    ASSERT_FALSE(a.LblAnulado.Visible());
    clic(a.ListView1, 1);
    clic(a.ListView1, 3, Qt::ShiftModifier);

    const auto dichoB = otroHasta("B", {.accion = "BORRAR", .numero = "50"});
    ASSERT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '000100000050X' AND ANULADO = 1"), "1");
    const auto antes = fotos();

    op.answer(ui::vbOK);
    a.CmdPendiente.Click();
    QApplication::processEvents();
    EXPECT_TRUE(op.done());
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].prompt, kNoAbierto);
    EXPECT_EQ(fotos(), antes) << "the refused move wrote nothing";
    // What the form shows now, and what it shows once the number is typed.
    auto pantalla = [&a] {
        return std::vector<std::string>{a.IdReparto(), a.LblAnulado.Caption(),
                                        a.LblAnulado.Visible() ? "mark shown" : "mark hidden",
                                        std::to_string(a.ListView1.ListItems().Count()) + " rows",
                                        a.LblCpteSeleccionados.Caption()};
    };
    const auto trasLaNegativa = pantalla();
    EXPECT_EQ(trasLaNegativa[1], "Anulado");
    EXPECT_EQ(trasLaNegativa[2], "mark shown");
    teclea(a, "NUMERO", "50");
    EXPECT_EQ(trasLaNegativa, pantalla()) << "the same run, shown the same way";
    EXPECT_EQ(mensajes().size(), 1u);
}

// B finishes run 50 while A's form shows it; A then takes a voucher out of
// it ("Quitar", the question answered Yes): he is told the run is no longer
// open, and the finished run keeps the voucher.
TEST_F(OtroPrograma, QuitarOnARunTheOtherFinishedIsRefusedAndSaidSo) {
    frmReparto& a = arranca(varianteNotasPedido() + corridaConStock("00000050", {{"FC", "000100000101A"},
                                                                                {"NC", "000100000103A"},
                                                                                {"RM", "000100000104R"}}),
                            true);
    teclea(a, "NUMERO", "50");
    ASSERT_EQ(a.ListView1.ListItems().Count(), 3);
    const auto dichoB = otroHasta("B", {.accion = "FINALIZAR", .numero = "50"});
    ASSERT_FALSE(dichoB.empty());
    ASSERT_EQ(dichoB.back(), "Reparto finalizado con éxito!!!");
    const auto antes = fotos();

    op.answer(ui::vbYes);  // "Confirma quitar del reparto el comprobante ..."
    op.answer(ui::vbOK);
    EXPECT_FALSE(a.Quitar("000100000101A", "FC"));
    EXPECT_TRUE(op.done());
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[0].prompt.rfind("Confirma quitar del reparto el comprobante", 0), 0u) << mensajes()[0].prompt;
    EXPECT_EQ(mensajes()[1].prompt, kNoAbierto);
    EXPECT_EQ(mensajes()[1].title, "Aviso al Operador");
    EXPECT_EQ(fotos(), antes) << "the finished run keeps its voucher";
}

// A assembles a new run of zone ZONA1, every voucher ticked; B saves the first
// four of them on his run; A then moves his ticked vouchers to zone ZONA3.
TEST_F(OtroPrograma, AZoneChangeFromAStaleNewRunLeavesTheOthersSavedVouchersAndNamesThem) {
    const testsupport::NotasPendientes notas{6, 1, "0077", "ZONA1"};
    frmReparto& a = arranca(notas.inserts("\n") + "INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T003', 'ZONA3')\n",
                            true);
    armaNuevo(a, "ZONA1");
    ASSERT_EQ(a.ListView1.ListItems().Count(), 6);

    const auto dichoB = otroHasta("B", {.accion = "GRABAR", .zona = "ZONA1", .filas = {1, 2, 3, 4}});
    EXPECT_TRUE(dichoB.empty()) << dichoB.front();
    const std::string viajeB = testsupport::leeArchivo(archivoDelOtro("armado", "B"));
    ASSERT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + viajeB + "'"), "4");
    const auto viajesAntes = foto("MV_VIAJES");
    const auto vinculosAntes = foto("MV_APLICACION");

    eligeEnLista("ZONA3");
    op.answer(ui::vbOK);  // the vouchers left as they are
    a.CmdMoverZona.Click();
    EXPECT_TRUE(op.done());
    auto deB = [&](int i) {
        return valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + viajeB +
                     "' AND IDCOMPROBANTE_ORIGEN = '" + notas.id(i) + "'") == "1";
    };
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(notas.id(i));
        const std::string zona = valor("SELECT IDPALM FROM V_MV_CPTE WHERE TC = 'RM' AND IDCOMPROBANTE = '" +
                                       notas.id(i) + "'");
        EXPECT_EQ(zona, deB(i) ? "ZONA1" : "ZONA3") << "B's saved vouchers keep the zone they were saved with";
    }
    EXPECT_EQ(foto("MV_VIAJES"), viajesAntes);
    EXPECT_EQ(foto("MV_APLICACION"), vinculosAntes);
    ASSERT_EQ(mensajes().size(), 1u) << "one box names them all";
    const std::string aviso = mensajes()[0].prompt;
    EXPECT_EQ(aviso.rfind("Los siguientes comprobantes no se movieron porque otro usuario los cambió:", 0), 0u)
        << aviso;
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(aviso.find("El comprobante RM " + notas.id(i) + " ya no está pendiente de reparto") !=
                      std::string::npos,
                  deB(i))
            << notas.id(i) << "\n" << aviso;
}

class UltimosNumeros : public OtroPrograma, public ::testing::WithParamInterface<int> {};

// The book of runs has one or two numbers left (0001-00000002 and -3). B and
// C, each in his program, and A here assemble a run under the number
// proposed to all three (the 2), each of other vouchers of the zone; A saves
// first, then B and C press GRABAR at once. Their saves meet A's number and
// are tried again under the next number a book gives, while there is one.
// However their retries interleave, the outcome is one: a retry that chose
// the 3 after the other saved it, or read the counter before and the saved
// runs after the other's save (the test below pins that one), takes no
// number the book did not give.
TEST_P(UltimosNumeros, EveryRunSavedLiesInTheBookAndTheOthersAreToldOnce) {
    const int libres = GetParam();
    const int hasta = 2 + libres;  // the chooser gives a number while the counter is below the book's end
    const testsupport::NotasPendientes notas{6, 1, "0077", "CARRERA"};
    frmReparto& a = arranca(notas.inserts("\n") + "UPDATE V_TA_CPTE SET X_NRO_HASTA = " + std::to_string(hasta) +
                                " WHERE CODIGO = '  VJ'\n",
                            true);
    const std::string contador = testsupport::kContadorViajes, usados = testsupport::kNumerosUsadosViajes;
    ASSERT_EQ(valor(contador), "2");
    const int usadosAntes = std::stoi(valor(usados));
    const int viajesAntes = std::stoi(valor("SELECT COUNT(*) FROM MV_VIAJES"));
    const std::string propuesto = a.IdReparto();
    ASSERT_EQ(propuesto, "000100000002X");

    const pid_t b = otro("B", {.accion = "GRABAR", .zona = "CARRERA", .filas = {3, 4}, .esperaAdelante = true});
    const pid_t c = otro("C", {.accion = "GRABAR", .zona = "CARRERA", .filas = {5, 6}, .esperaAdelante = true});
    const bool armados = testsupport::esperaArchivo(archivoDelOtro("armado", "B")) &&
                         testsupport::esperaArchivo(archivoDelOtro("armado", "C"));
    EXPECT_TRUE(armados) << "the others never assembled their runs";
    if (armados) {
        EXPECT_EQ(testsupport::leeArchivo(archivoDelOtro("armado", "B")), propuesto);
        EXPECT_EQ(testsupport::leeArchivo(archivoDelOtro("armado", "C")), propuesto);
    }

    armaNuevo(a, "CARRERA", {1, 2});
    sinImpresion();
    if (libres == 1) op.answer(ui::vbOK);  // the book used up, when the next number is proposed to A
    tecla(a.Campo("OBSERVACIONES"), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_TRUE(op.done());
    EXPECT_EQ(mensajes().size(), libres == 1 ? 1u : 0u);
    if (libres == 1 && !mensajes().empty()) {
        EXPECT_EQ(mensajes()[0].prompt, kTalonarios);
    }
    OtrosDespachantes::adelante();
    const std::vector<std::string> dicho[] = {termina(b, "B"), termina(c, "C")};

    // One run per number the book had left, each under a number of the book.
    EXPECT_EQ(std::stoi(valor("SELECT COUNT(*) FROM MV_VIAJES")), viajesAntes + libres);
    for (const auto& fila : db->rows("SELECT IDCOMPROBANTE FROM MV_VIAJES")) {
        SCOPED_TRACE(fila[0]);
        EXPECT_EQ(fila[0].substr(0, 4), "0001") << "a point of sale of the book";
        // Every run here took a number the book proposed: never its end,
        // which the counter reaches when the book is used up.
        EXPECT_LT(std::stoi(fila[0].substr(4, 8)), hasta) << "a number the book gave";
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + propuesto + "'"),
              "2");
    // The counter moved with the runs, one number each.
    EXPECT_EQ(valor(contador), std::to_string(hasta));
    EXPECT_EQ(std::stoi(valor(usados)), usadosAntes + libres);
    // With a second number left one of B and C saved his run under it (the
    // other's vouchers stay pending); with none, both stay pending.
    const std::string siguiente = "000100000003X";
    const std::string enElSiguiente =
        valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + siguiente + "'");
    EXPECT_EQ(enElSiguiente, libres == 2 ? "2" : "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE TC = 'RM' AND IDREPARTO = -1 AND IDCOMPROBANTE LIKE "
                    "'0077%'"),
              libres == 2 ? "2" : "4");
    // The one who stopped was told, once, that the books are used up, and
    // nothing else; the one who saved, the number his run got.
    int guardaron = 0;
    for (const auto& d : dicho) {
        if (d == std::vector<std::string>{kTalonarios}) continue;
        ++guardaron;
        EXPECT_EQ(d, (std::vector<std::string>{kTalonarios, "El numero asignado es: 0001 00000003X"}));
    }
    EXPECT_EQ(guardaron, libres - 1);
}

// The interleaving of two retries that once let a run past its book: the book
// of runs has two numbers left (2 and 3). A saves the 2 that was proposed to
// everyone; C, here, presses GRABAR on his run under the 2 too and meets A's
// run. His retry reads the book's counter (3, the next number it gives) and
// then looks whether a run already holds that number. Between the two reads B
// saves his run under the 3, the book's last free number (B's whole save runs
// at that moment, ordered by the look's own statement). So the look finds the
// 3 taken and moves C's number past the last run, to the book's end (4),
// which the book never gave: the book's counter says it is used up. C's save
// must not take it: he is told the books are used up, nothing of his run is
// written and his vouchers stay pending.
TEST_F(OtroPrograma, ARetryThatReadTheCounterBeforeAnotherSaveTakesNoNumberTheBookDidNotGive) {
    const testsupport::NotasPendientes notas{6, 1, "0077", "CARRERA"};
    frmReparto& c =
        arranca(notas.inserts("\n") + "UPDATE V_TA_CPTE SET X_NRO_HASTA = 4 WHERE CODIGO = '  VJ'\n", true);
    const std::string contador = testsupport::kContadorViajes, usados = testsupport::kNumerosUsadosViajes;
    ASSERT_EQ(valor(contador), "2");
    const int usadosAntes = std::stoi(valor(usados));
    const int viajesAntes = std::stoi(valor("SELECT COUNT(*) FROM MV_VIAJES"));
    ASSERT_EQ(c.IdReparto(), "000100000002X");
    armaNuevo(c, "CARRERA", {5, 6});
    std::vector<std::string> deC;
    for (int i : {5, 6}) deC.push_back(c.ListView1.ListItems()(i).SubItems(2));

    // A saves the number proposed to both.
    EXPECT_EQ(otroHasta("A", {.accion = "GRABAR", .zona = "CARRERA", .filas = {1, 2}}), std::vector<std::string>{});
    ASSERT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '000100000002X'"), "1");
    ASSERT_EQ(valor(contador), "3");

    // B's whole save, when C's retry looks whether a run holds the 3.
    int vecesB = 0;
    std::vector<std::string> dichoB;
    ado::setQueryObserver([&](const std::string& consulta) {
        if (vecesB > 0 || consulta.find("MV_VIAJES") == std::string::npos ||
            consulta.find("'000100000003X'") == std::string::npos)
            return;
        ++vecesB;
        dichoB = otroHasta("B", {.accion = "GRABAR", .zona = "CARRERA", .filas = {1, 2}});
    });
    struct QuitaObservador {
        ~QuitaObservador() { ado::setQueryObserver(nullptr); }
    } quita;
    // The books used up, when the next number is proposed to C; any other box
    // (a save under a number the book did not give) is taken as it comes and
    // judged below.
    op.answer(ui::vbOK);
    op.Unanswered = [](const std::string&) {};
    tecla(c.Campo("OBSERVACIONES"), Qt::Key_F2);
    QApplication::processEvents();
    ado::setQueryObserver(nullptr);
    EXPECT_EQ(vecesB, 1) << "B did not save between the two reads of C's retry";
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '000100000003X'"), "1") << "B's run";
    EXPECT_EQ(dichoB, std::vector<std::string>{kTalonarios}) << "B used the book up";

    // Only A's and B's runs, under the numbers the book gave; the counter on
    // the book's end, one number recorded as used per run.
    EXPECT_EQ(std::stoi(valor("SELECT COUNT(*) FROM MV_VIAJES")), viajesAntes + 2);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '000100000004X'"), "0");
    EXPECT_EQ(valor(contador), "4");
    EXPECT_EQ(std::stoi(valor(usados)), usadosAntes + 2);
    // C was told the books are used up, and nothing else; his vouchers stay pending.
    std::vector<std::string> dichoC;
    for (const auto& m : mensajes()) dichoC.push_back(m.prompt);
    EXPECT_EQ(dichoC, std::vector<std::string>{kTalonarios});
    for (const auto& id : deC) {
        SCOPED_TRACE(id);
        EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'RM' AND IDCOMPROBANTE = '" + id + "'"), "-1");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = '" + id + "'"),
                  "0");
    }
    EXPECT_TRUE(op.done());
}

INSTANTIATE_TEST_SUITE_P(RunBook, UltimosNumeros, ::testing::Values(1, 2),
                         [](const auto& info) { return std::to_string(info.param) + "Left"; });

}  // namespace
}  // namespace runformtest
