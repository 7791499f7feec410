// Vouchers a save leaves out: one another dispatcher took (before the save
// read it, or while its stock was being posted), all of them taken, one the
// database itself refuses halfway through its statements, and those after the
// run was annulled or finished by another dispatcher. A voucher left out
// keeps nothing of the save (state, link, stock, inputs, entry lines,
// reservations, the inputs book's counter), the operator is told which and
// why, and a run that was saved carries the totals of the vouchers on it.
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/runtime/numbers.h"
#include "runs/other_dispatcher.h"
#include "runs/run_operator.h"
#include "startup/ModGlobal_script.h"
#include "support/child_process.h"
#include "support/pending_run_notes.h"
#include "support/run_totals.h"

namespace runformtest {
namespace {

constexpr const char* kZona = "DESCARTE";
const testsupport::NotasPendientes kNotas{3, 4, "0088", kZona};
const std::string kOtroViaje = "000100000099X";  // the other dispatcher's run

class Descartes : public OperadorReparto {
protected:
    // The zone's three notes ticked on a new run; the run's identity and the
    // notes in the order of the list. `variante`: rows loaded first (the
    // order-note variant, whose list of other vouchers then holds the notes).
    frmReparto& arma(const std::string& variante = {}) {
        frmReparto& f = arranca(variante + kNotas.inserts("\n") +
                                    "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, vehiculo) VALUES ('VJ', '" + kOtroViaje +
                                    "', 'OTRO')\n");
        if (!variante.empty()) f.cboTCs.setListIndex(1);
        testsupport::armaRepartoDeZona(f, kZona);
        idViaje = f.IdReparto();
        for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) ids.push_back(f.ListView1.ListItems()(i).SubItems(2));
        EXPECT_EQ(ids.size(), 3u);
        viajes = valor("SELECT COUNT(*) FROM MV_VIAJES");
        contadorVJ = valor(contador("VJ"));
        contadorPE = valor(contador("PE"));
        return f;
    }

    void grabar(frmReparto& f) {
        std::string tecla = "GRABAR";
        f.UtilVel1_ButtonClick(tecla);
    }

    // The other dispatcher's save of the note, as it stands once committed.
    void tomaOtro(const std::string& id) {
        db->execute("UPDATE V_MV_CPTE SET IDREPARTO = -2 WHERE TC = 'RM' AND IDCOMPROBANTE = '" + id + "'");
        db->execute("INSERT INTO MV_APLICACION (TC, IDCOMPROBANTE, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN) VALUES ('VJ', '" +
                    kOtroViaje + "', 'RM', '" + id + "')");
    }

    static std::string contador(const std::string& tc) {
        return "SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  " + tc + "'";
    }

    // What the database holds of a note: state, links, stock rows, inputs
    // rows, entry lines, reservations.
    std::string estado(const std::string& id) {
        const std::string donde = " WHERE TC = 'RM' AND IDCOMPROBANTE = '" + id + "'";
        return valor("SELECT IDREPARTO FROM V_MV_CPTE" + donde) +
               " links=" + valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = '" + id +
                                 "'") +
               " stock=" + valor("SELECT COUNT(*) FROM V_MV_STOCK" + donde) +
               " pe=" + valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante_Origen = '" + id + "'") +
               " asiento=" + valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC = '  RM' AND SUCURSAL = '0088' AND "
                                   "NUMERO = '" + id.substr(4, 8) + "'") +
               " reservas=" + valor("SELECT COUNT(*) FROM V_MV_RESERVAS" + donde);
    }
    static std::string guardado() { return "-2 links=1 stock=4 pe=1 asiento=2 reservas=0"; }
    static std::string pendiente() { return "-1 links=0 stock=0 pe=0 asiento=0 reservas=4"; }
    static std::string deOtro() { return "-2 links=1 stock=0 pe=0 asiento=0 reservas=4"; }

    // The run row's totals: kilos, packages, cubic metres.
    std::vector<double> totales() {
        const auto f = db->rows("SELECT Total_kilos, Total_bultos, Total_m3 FROM MV_VIAJES WHERE IDCOMPROBANTE = '" +
                                idViaje + "'");
        if (f.size() != 1) return {};
        return {vbrt::cdbl(f[0][0]), vbrt::cdbl(f[0][1]), vbrt::cdbl(f[0][2])};
    }
    // Each note: 10.5 kg, a package per line, 0.1 m3.
    static void mismosTotales(const std::vector<double>& t, int notas) {
        ASSERT_EQ(t.size(), 3u);
        EXPECT_NEAR(t[0], 10.5 * notas, 0.001);
        EXPECT_NEAR(t[1], 4.0 * notas, 0.001);
        EXPECT_NEAR(t[2], 0.1 * notas, 0.0001);
    }

    int movido(const std::string& tc, const std::string& antes) { return std::stoi(valor(contador(tc))) - std::stoi(antes); }

    std::string idViaje, viajes, contadorVJ, contadorPE;
    std::vector<std::string> ids;
};

struct Tomado {
    const char* nombre;
    bool alEnviar;  // taken once its statements were built, right before they are sent
};

void PrintTo(const Tomado& t, std::ostream* os) { *os << t.nombre; }

class TomadoPorOtro : public Descartes, public ::testing::WithParamInterface<Tomado> {};

TEST_P(TomadoPorOtro, IsLeftOutNamedWithTheOtherRunAndTheRestIsSaved) {
    frmReparto& f = arma();
    const std::string k = ids[1];
    bool conStock = false;
    if (GetParam().alEnviar) {
        ModGlobal::detalle::alEnviarLote = [&](const std::string& lote) {
            if (lote.find("'" + k + "'") == std::string::npos || conStock) return;
            conStock = lote.find("INSERT INTO V_MV_STOCK") != std::string::npos;
            tomaOtro(k);
        };
    } else {
        tomaOtro(k);
    }
    op.answer(ui::vbOK);
    sinImpresion();
    grabar(f);
    ModGlobal::detalle::alEnviarLote = nullptr;
    if (GetParam().alEnviar) { EXPECT_TRUE(conStock) << "its stock was posted before it was taken"; }

    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].prompt, "El viaje se grabó sin los siguientes comprobantes, que ya tomó otro despachante:\r\n"
                                    "RM " + k + " (viaje 0001 00000099X)");
    EXPECT_EQ(mensajes()[0].title, "Aviso al Operador");
    EXPECT_TRUE(op.done()) << "the print options were offered";
    EXPECT_EQ(estado(k), deOtro());
    EXPECT_EQ(estado(ids[0]), guardado());
    EXPECT_EQ(estado(ids[2]), guardado());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE = '" + idViaje + "'"), "2");
    mismosTotales(totales(), 2);
    EXPECT_EQ(movido("VJ", contadorVJ), 1);
    EXPECT_EQ(movido("PE", contadorPE), 2);
    EXPECT_TRUE(f.mAlta) << "the form is ready for the next run";
}

INSTANTIATE_TEST_SUITE_P(Moments, TomadoPorOtro,
                         ::testing::Values(Tomado{"BeforeTheSaveReadsIt", false}, Tomado{"WhileItIsPosted", true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Every ticked note went to the other run: no run is written, the number is
// not used, nothing is printed, and the operator is told.
TEST_F(Descartes, ASaveThatSavesNoVoucherWritesNoRun) {
    frmReparto& f = arma();
    for (const auto& id : ids) tomaOtro(id);
    const std::string numero = f.Campo("NUMERO").Text();
    op.answer(ui::vbOK);
    grabar(f);
    ASSERT_EQ(op.shown.size(), 1u) << "no print options";
    std::string lista;
    for (const auto& id : ids) lista += "\r\nRM " + id + " (viaje 0001 00000099X)";
    EXPECT_EQ(op.shown[0].prompt, "El viaje no se grabó: ningún comprobante marcado pudo grabarse.\r\n\r\n"
                                  "Ya los tomó otro despachante:" + lista);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES"), viajes);
    EXPECT_EQ(movido("VJ", contadorVJ), 0);
    for (const auto& id : ids) EXPECT_EQ(estado(id), deOtro());
    EXPECT_TRUE(f.mAlta);
    EXPECT_EQ(f.Campo("NUMERO").Text(), numero) << "the number is still free";
}

struct Rehusado {
    const char* nombre;
    size_t posicion;  // of the refused note in the list
};

void PrintTo(const Rehusado& r, std::ostream* os) { *os << r.nombre; }

class RehusadoPorLaBase : public Descartes, public ::testing::WithParamInterface<Rehusado> {};

// The database refuses the note's link, its last-but-one statement: all that
// came before in its transaction (state, stock, inputs, entry lines) goes too.
TEST_P(RehusadoPorLaBase, TheVoucherKeepsNothingOfTheSave) {
    frmReparto& f = arma();
    const size_t pos = GetParam().posicion;
    const std::string k = ids[pos];
    ASSERT_EQ(testsupport::ejecutaEnArchivo(
                  (db->folder() / (std::string(testsupport::EmbeddedDb::kName) + ".sqlite")).string(),
                  "CREATE TRIGGER rehusa_prueba BEFORE INSERT ON MV_APLICACION WHEN NEW.IDCOMPROBANTE_ORIGEN = '" + k +
                      "' BEGIN SELECT RAISE(ABORT, 'Comprobante bloqueado por la prueba'); END"),
              "");
    std::string loteDeK;
    ModGlobal::detalle::alEnviarLote = [&](const std::string& lote) {
        if (lote.find("'" + k + "'") != std::string::npos) loteDeK = lote;
    };
    op.answer(ui::vbOK);               // the database's refusal
    if (pos > 0) op.answer(ui::vbOK);  // the note left out
    grabar(f);
    ModGlobal::detalle::alEnviarLote = nullptr;
    // Its batch held all a note's save issues.
    for (const char* s : {"IdReparto=-2", "INSERT INTO V_MV_STOCK", "'PE'", "INSERT INTO MV_ASIENTOS", "V_MV_RESERVAS"})
        EXPECT_NE(loteDeK.find(s), std::string::npos) << s;

    ASSERT_EQ(mensajes().size(), pos > 0 ? 2u : 1u);
    EXPECT_EQ(mensajes()[0].title, "Aviso al Operador!");
    EXPECT_NE(mensajes()[0].prompt.find("Comprobante bloqueado por la prueba"), std::string::npos);
    EXPECT_EQ(estado(k), pendiente());
    if (pos == 0) {
        // Nothing of the run exists: the save stops at its first batch.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES"), viajes);
        EXPECT_EQ(movido("VJ", contadorVJ), 0);
        EXPECT_EQ(movido("PE", contadorPE), 0);
        for (const auto& id : ids) EXPECT_EQ(estado(id), pendiente());
        EXPECT_TRUE(f.mAlta) << "the run being built stays on the form";
    } else {
        // The save stops at the refused note: the note after it was never
        // tried and stays pending too, and is named with it.
        EXPECT_EQ(mensajes()[1].prompt, "El viaje se grabó sin los siguientes comprobantes, que quedan pendientes:\r\nRM " +
                                            k + "\r\nRM " + ids[2]);
        EXPECT_EQ(estado(ids[2]), pendiente());
        EXPECT_EQ(estado(ids[0]), guardado());
        EXPECT_EQ(movido("VJ", contadorVJ), 1);
        EXPECT_EQ(movido("PE", contadorPE), 1) << "only the saved note's inputs";
        mismosTotales(totales(), 1);
    }
}

// The other dispatcher's save of a note committed while this save was
// building it: its stock entry is found already there. The dispatcher who lost
// the note is told only which notes went to the other run; had the note
// stayed his, he would be told of the entry.
struct AsientoPrevio {
    const char* nombre;
    bool tomado;  // the other dispatcher's save of the note commits before this one sends it
};

void PrintTo(const AsientoPrevio& a, std::ostream* os) { *os << a.nombre; }

class AsientoYaCargado : public Descartes, public ::testing::WithParamInterface<AsientoPrevio> {};

TEST_P(AsientoYaCargado, TheEntryNoticeIsForANoteThatStaysHis) {
    frmReparto& f = arma();
    const std::string k = ids[1];
    db->execute("INSERT INTO MV_ASIENTOS (Cuenta, TC, SUCURSAL, NUMERO, LETRA, Importe, Mes_Operativo, "
                "[Numero Asiento]) VALUES ('1.1', '  RM', '0088', '" + k.substr(4, 8) + "', '" + k.substr(12) +
                "', 30, 12, 60)");
    if (GetParam().tomado) {
        ModGlobal::detalle::alEnviarLote = [&](const std::string& lote) {
            if (lote.find("'" + k + "'") != std::string::npos && lote.find("IdReparto=-2") != std::string::npos)
                tomaOtro(k);
        };
    }
    op.answer(ui::vbOK);
    sinImpresion();
    grabar(f);
    ModGlobal::detalle::alEnviarLote = nullptr;
    EXPECT_TRUE(op.done()) << "the print options were offered";
    ASSERT_EQ(mensajes().size(), 1u) << mensajes().back().prompt;
    if (GetParam().tomado) {
        EXPECT_EQ(mensajes()[0].prompt, "El viaje se grabó sin los siguientes comprobantes, que ya tomó otro "
                                        "despachante:\r\nRM " + k + " (viaje 0001 00000099X)");
        EXPECT_EQ(estado(k), "-2 links=1 stock=0 pe=0 asiento=1 reservas=4");
    } else {
        EXPECT_EQ(mensajes()[0].prompt, "El comprobante ya ha Sido Cargado. Asiento 12 - 000060");
        EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'RM' AND IDCOMPROBANTE = '" + k + "'"), "-2");
    }
    EXPECT_EQ(estado(ids[0]), guardado());
    EXPECT_EQ(estado(ids[2]), guardado());
}

INSTANTIATE_TEST_SUITE_P(Moments, AsientoYaCargado,
                         ::testing::Values(AsientoPrevio{"TakenByTheOther", true},
                                           AsientoPrevio{"StillHis", false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Another workstation saved a run under the number on show, and took one of
// the notes: the run is saved under the next number, and the one message that
// names the note left out says that number first.
TEST_F(Descartes, ARunSavedUnderAnotherNumberSaysItInTheClosingMessage) {
    frmReparto& f = arma();
    db->execute("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, vehiculo) VALUES ('VJ', '" + idViaje + "', 'OTRO')");
    tomaOtro(ids[1]);
    op.answer(ui::vbOK);
    sinImpresion();
    grabar(f);
    EXPECT_TRUE(op.done()) << "the print options were offered";
    const std::string nuevo = valor("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND "
                                    "IDCOMPROBANTE_ORIGEN = '" + ids[0] + "'");
    ASSERT_EQ(nuevo.size(), 13u) << nuevo;
    EXPECT_NE(nuevo, idViaje);
    ASSERT_EQ(mensajes().size(), 1u) << mensajes().back().prompt;
    EXPECT_EQ(mensajes()[0].prompt, "El numero asignado es: " + nuevo.substr(0, 4) + " " + nuevo.substr(4) +
                                        "\r\n\r\nEl viaje se grabó sin los siguientes comprobantes, que ya tomó "
                                        "otro despachante:\r\nRM " + ids[1] + " (viaje 0001 00000099X)");
    EXPECT_EQ(estado(ids[2]), guardado());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE = '" + nuevo + "'"), "2");
}

// Another dispatcher annuls or finishes the run while its save is under way,
// once its first note is saved: the notes after that point stay pending,
// whole, and the operator is told so; the run keeps what it had then.
struct Cierre {
    const char* nombre;
    const char* accion;  // the other dispatcher's, on the run form
    bool notasPedido;    // the order-note variant, where a run is finished
};

void PrintTo(const Cierre& c, std::ostream* os) { *os << c.nombre; }

class CerradoPorOtro : public Descartes, public ::testing::WithParamInterface<Cierre> {};

TEST_P(CerradoPorOtro, TheVouchersAfterThatPointStayPending) {
    std::string variante;
    if (GetParam().notasPedido) {
        variante = varianteNotasPedido();
        ASSERT_FALSE(variante.empty());
    }
    frmReparto& f = arma(variante);
    LoQueVio otro;
    bool actuo = false;
    // The hook goes with the test, also when it fails on the way.
    struct SinGancho {
        ~SinGancho() { ModGlobal::detalle::alEnviarLote = nullptr; }
    } sinGancho;
    ModGlobal::detalle::alEnviarLote = [&](const std::string& lote) {
        // The second note's batch is about to go: the first one's committed.
        if (actuo || lote.find("'" + ids[1] + "'") == std::string::npos) return;
        actuo = true;
        otro = otroDespachante(GetParam().accion, idViaje.substr(4, 8));
    };
    // A box out of turn is a failure, and the save still ends: what it wrote is then seen.
    op.Unanswered = [](const std::string& que) { ADD_FAILURE() << que; };
    op.answer(ui::vbOK);
    sinImpresion();
    grabar(f);
    ASSERT_TRUE(actuo);
    EXPECT_TRUE(otro.termino) << "the other dispatcher's program did not end well";
    EXPECT_TRUE(op.done()) << "the print options of the run saved were offered";

    std::vector<std::string> dichos;
    for (const auto& m : mensajes()) dichos.push_back(m.prompt);
    EXPECT_EQ(dichos, std::vector<std::string>{"El viaje se grabó sin los siguientes comprobantes, que quedan "
                                               "pendientes:\r\nRM " + ids[1] + "\r\nRM " + ids[2]});
    EXPECT_EQ(estado(ids[1]), pendiente());
    EXPECT_EQ(estado(ids[2]), pendiente());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + idViaje + "'"),
              std::string(GetParam().notasPedido ? "1" : "0"));
    if (GetParam().notasPedido) {
        EXPECT_EQ(estado(ids[0]), guardado());
        EXPECT_NE(valor("SELECT FECHA_FINALIZACION FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + idViaje + "'"), "NULL");
        mismosTotales(totales(), 1);
    } else {
        EXPECT_EQ(estado(ids[0]), pendiente()) << "the annulment gave it back";
        EXPECT_NE(valor("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + idViaje + "'"), "0");
        mismosTotales(totales(), 0);
    }
    EXPECT_EQ(testsupport::desfaseTotales(db->rows(testsupport::sqlTotalesDelViaje(idViaje))), "");
    EXPECT_EQ(movido("VJ", contadorVJ), 1);
}

INSTANTIATE_TEST_SUITE_P(ByAnotherDispatcher, CerradoPorOtro,
                         ::testing::Values(Cierre{"Annulled", "BORRAR", false},
                                           Cierre{"Finished", "FINALIZAR", true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

INSTANTIATE_TEST_SUITE_P(Notes, RehusadoPorLaBase,
                         ::testing::Values(Rehusado{"TheFirst", 0}, Rehusado{"ALaterOne", 1}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace runformtest
