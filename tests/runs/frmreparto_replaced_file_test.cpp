// A save onto a database file the operator replaced by its copy while the
// program had it open (copied over it, its log and shared index removed):
// nothing of it goes to the log the program's connection held, which the
// restore took away; the save is made on the restored file, and the run is in
// the file the next start opens, whole. A copy restored while the save is
// under way, after some of its vouchers were committed, stops it: the
// operator is told the run was not saved (and nothing the build of the voucher
// under way held for him), and the restored file holds nothing of it. So does
// a move or an annulment of a saved run, at whichever of its batches the copy
// is found.
#include <sqlite3.h>

#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_functions.h"
#include "platform/runtime/process.h"
#include "runs/changes_fixture.h"
#include "runs/run_operator.h"
#include "startup/ModGlobal_script.h"
#include "support/child_process.h"
#include "support/pending_run_notes.h"

namespace runformtest {
namespace {

namespace fs = std::filesystem;

// One number the engine gives for `sql` on the file, opened on its own.
std::string numeroEnArchivo(const fs::path& archivo, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string r = "<no abre>";
    if (sqlite3_open_v2(archivo.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        ado::tsql::installFunctions(db, false);  // the indexes' collation
        sqlite3_stmt* st = nullptr;
        r = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW
                ? std::to_string(sqlite3_column_int64(st, 0))
                : std::string(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return r;
}

// The first value the engine gives for `sql` on the file, as text.
std::string textoEnArchivo(const fs::path& archivo, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string r = "<no abre>";
    if (sqlite3_open_v2(archivo.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        ado::tsql::installFunctions(db, false);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            r = sqlite3_errmsg(db);
        } else if (sqlite3_step(st) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            r = t ? t : "<null>";
        } else {
            r = "<none>";
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return r;
}

// What a save, a move or an annulment writes, as the file holds it: every
// voucher's state and delivery dates, every run with its vehicle, driver,
// totals and annulled mark, the links, the stock, the reservations, the entry
// lines, the action log and the run numbering.
std::vector<std::string> loDeLosRepartos(const fs::path& archivo) {
    std::vector<std::string> r;
    for (const char* sql :
         {"SELECT GROUP_CONCAT(TC || IDCOMPROBANTE || ':' || IDREPARTO || ':' || IFNULL(FECHAENTREGA, '') || ':' || "
          "IFNULL(FECHAENTCPTE, ''), ',') FROM (SELECT * FROM V_MV_CPTE ORDER BY TC, IDCOMPROBANTE)",
          "SELECT GROUP_CONCAT(IDCOMPROBANTE || ':' || IFNULL(VEHICULO, '') || ':' || IFNULL(CHOFER, '') || ':' || "
          "IFNULL(TOTAL_KILOS, '') || ':' || IFNULL(TOTAL_BULTOS, '') || ':' || IFNULL(TOTAL_M3, '') || ':' || "
          "IFNULL(ANULADO, ''), ',') FROM (SELECT * FROM MV_VIAJES ORDER BY IDCOMPROBANTE)",
          "SELECT COUNT(*) FROM MV_APLICACION", "SELECT COUNT(*) FROM V_MV_STOCK", "SELECT COUNT(*) FROM V_MV_RESERVAS",
          "SELECT COUNT(*) FROM MV_ASIENTOS", "SELECT COUNT(*) FROM V_MV_CPTEACCIONES",
          testsupport::kContadorViajes, testsupport::kNumerosUsadosViajes})
        r.push_back(textoEnArchivo(archivo, sql));
    return r;
}

// The operator's copy of the file (taken now, `cambia` run on it) put over
// the file while the program works, its log and shared index removed: at the
// first read after the n-th commit, or as the n-th batch is about to be sent.
// The hooks go with the object.
class Restauracion {
public:
    Restauracion(const fs::path& archivo, bool enLaLectura, int n,
                 const std::string& cambia = std::string())
        : archivo_(archivo), copia_(archivo.parent_path() / "copia.sqlite") {
        error = testsupport::ejecutaEnArchivo(archivo.string(), "VACUUM INTO '" + copia_.string() + "'");
        if (error.empty() && !cambia.empty()) error = testsupport::ejecutaEnArchivo(copia_.string(), cambia);
        enLaCopia = loDeLosRepartos(copia_);
        ModGlobal::detalle::alEnviarLote = [this, enLaLectura, n](const std::string& lote) {
            ultimoLote = lote;
            if (++lotes == n && !enLaLectura) restaura();
        };
        data::detalle::antesDeEjecutar = [this](const std::string& sql) {
            if (sql.rfind("COMMIT", 0) == 0) ++confirmados_;
        };
        ado::setQueryObserver([this, enLaLectura, n](const std::string&) {
            if (enLaLectura && confirmados_ == n && !restaurada) restaura();
        });
    }
    ~Restauracion() {
        ModGlobal::detalle::alEnviarLote = nullptr;
        data::detalle::antesDeEjecutar = nullptr;
        ado::setQueryObserver(nullptr);
    }
    Restauracion(const Restauracion&) = delete;
    Restauracion& operator=(const Restauracion&) = delete;

    std::string error;                   // the copy could not be made: empty when it was
    std::vector<std::string> enLaCopia;  // what the copy holds
    bool restaurada = false;
    int lotes = 0;  // the batches offered to the database
    std::string ultimoLote;  // the last of them

private:
    void restaura() {
        restaurada = true;
        fs::copy_file(copia_, archivo_, fs::copy_options::overwrite_existing);
        for (const char* lado : {"-wal", "-shm"}) fs::remove(archivo_.string() + lado);
    }
    fs::path archivo_, copia_;
    int confirmados_ = 0;
};

// The boxes among `vistos` that read `texto`.
size_t cuantos(const std::vector<ui::ScriptedAnswerer::Shown>& vistos, const std::string& texto) {
    return static_cast<size_t>(
        std::count_if(vistos.begin(), vistos.end(), [&](const auto& v) { return v.prompt == texto; }));
}

// The boxes telling the file replaced (the script runner's, of a refused batch).
size_t rechazos(const std::vector<ui::ScriptedAnswerer::Shown>& vistos) {
    return static_cast<size_t>(std::count_if(vistos.begin(), vistos.end(), [](const auto& v) {
        return v.prompt.find("was replaced while the program had it open") != std::string::npos;
    }));
}

using ArchivoReemplazado = OperadorReparto;

TEST_F(ArchivoReemplazado, ASaveOntoAFileReplacedUnderTheProgramLandsWholeInTheRestoredFile) {
    frmReparto& f = arranca({}, true);
    teclea(f, "NUMERO", f.Campo("NUMERO").Text());
    teclea(f, "VEHICULO", "AE321JK");
    teclea(f, "CHOFER", "1");
    ASSERT_TRUE(cargaZona(f, "CENTRO"));
    ASSERT_GE(f.ListView1.ListItems().Count(), 2);
    int marcados = 0;
    for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) marcados += f.ListView1.ListItems()(i).Checked() ? 1 : 0;

    // The operator restores the copy taken earlier (here, the file as it
    // stands now, copied by another program) while the program has it open.
    const fs::path archivo = db->folder() / "RIVETEST.sqlite";
    const fs::path copia = db->folder() / "copia.sqlite";
    ASSERT_TRUE(fs::exists(archivo.string() + "-shm"));
    ASSERT_EQ(testsupport::ejecutaEnArchivo(archivo.string(), "VACUUM INTO '" + copia.string() + "'"), "");
    const int viajes = std::stoi(numeroEnArchivo(copia, "SELECT COUNT(*) FROM MV_VIAJES"));
    const int enlazados = std::stoi(numeroEnArchivo(copia, "SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ'"));
    fs::copy_file(copia, archivo, fs::copy_options::overwrite_existing);
    for (const char* lado : {"-wal", "-shm"}) fs::remove(archivo.string() + lado);

    sinImpresion();
    tecla(f.Campo("NUMERO"), Qt::Key_F2);
    QApplication::processEvents();

    // The connection that held the old file reads and writes nothing more
    // through it; the data layer opens the file again, and the save is made
    // on the restored file: no box, the print options that follow a save.
    EXPECT_TRUE(mensajes().empty()) << mensajes().front().prompt;
    EXPECT_TRUE(op.done());

    // The next start opens the restored file with the run in it, whole.
    LiberaFrmReparto();
    LiberaGDB();
    LiberaGDBEstadisticas();
    ado::endPageChecks();
    EXPECT_EQ(numeroEnArchivo(archivo, "SELECT COUNT(*) FROM MV_VIAJES"), std::to_string(viajes + 1));
    EXPECT_EQ(numeroEnArchivo(archivo, "SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ'"),
              std::to_string(enlazados + marcados));
    EXPECT_EQ(testsupport::integridad(archivo.string()), "ok");
}

// Where the save finds the copy restored after some of its vouchers were
// committed (or none): by the read of the next voucher (refused, and the data
// layer opens its connection again, on the restored file) or by that
// voucher's own transaction (refused), with or without a run of the same
// number in the copy (another vehicle and driver, its own totals).
struct RestauracionDuranteLaGrabacion {
    const char* nombre;
    bool enLaLectura;  // else in the next voucher's transaction
    bool viajeEnLaCopia;
    int confirmadas;   // the vouchers committed before the copy is restored
};

void PrintTo(const RestauracionDuranteLaGrabacion& caso, std::ostream* os) { *os << caso.nombre; }

class RestauradaDuranteLaGrabacion : public OperadorReparto,
                                     public ::testing::WithParamInterface<RestauracionDuranteLaGrabacion> {};

const testsupport::NotasPendientes kNotasRestauradas{12, 2, "0081", "RESTAURA"};
const char* const kNoGrabado =
    "El viaje no se grabó: el archivo de la base de datos fue reemplazado mientras se grababa.\r\n"
    "Verifique los comprobantes pendientes e intente nuevamente.";

TEST_P(RestauradaDuranteLaGrabacion, TheSaveStopsTellingTheRunNotSavedAndTheRestoredFileHoldsNothingOfIt) {
    const auto& caso = GetParam();
    frmReparto& f = arranca(kNotasRestauradas.inserts("\n"), true);
    testsupport::armaRepartoDeZona(f, kNotasRestauradas.zona);
    ASSERT_EQ(f.ListView1.ListItems().Count(), kNotasRestauradas.cuantas);
    const std::string idViaje = f.IdReparto();

    // The copy the operator restores: the file before the save, maybe with a
    // run of its own under the same number.
    const fs::path archivo = db->folder() / "RIVETEST.sqlite";
    const std::string viajeEnLaCopia =
        "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, VEHICULO, CHOFER, NOMBRE_CHOFER, TOTAL_KILOS, TOTAL_BULTOS, "
        "TOTAL_M3, ANULADO) VALUES ('VJ', '" + idViaje + "', 'AA000BB', '0002', 'OTRO CHOFER', 77004.8, 12, 3.5, 0)";
    Restauracion r(archivo, caso.enLaLectura, caso.enLaLectura ? caso.confirmadas : caso.confirmadas + 1,
                   caso.viajeEnLaCopia ? viajeEnLaCopia : std::string());
    ASSERT_EQ(r.error, "");
    // Every box gets its first button, and a form its closing: what was shown is read afterwards.
    op.Unanswered = [](const std::string&) {};

    tecla(f.Campo("NUMERO"), Qt::Key_F2);
    QApplication::processEvents();

    ASSERT_TRUE(r.restaurada);
    EXPECT_EQ(r.lotes, caso.enLaLectura ? caso.confirmadas : caso.confirmadas + 1)
        << "no voucher is sent after the restore";
    // Found by the voucher's transaction, the refusal was told by the runner first.
    const auto vistos = mensajes();
    EXPECT_EQ(vistos.size(), caso.enLaLectura ? 1u : 2u);
    if (!vistos.empty()) {
        EXPECT_EQ(vistos.back().prompt, kNoGrabado);
    }
    EXPECT_EQ(rechazos(vistos), caso.enLaLectura ? 0u : 1u);
    for (const auto& s : op.shown) EXPECT_NE(s.kind, ui::ScriptedAnswerer::Kind::Modal) << "no print options";
    // The form keeps the run the operator assembled, to be saved again.
    EXPECT_FALSE(f.mRepartoGrabado);
    EXPECT_EQ(f.Campo("VEHICULO").Text(), "AE321JK");
    EXPECT_EQ(f.ListView1.ListItems().Count(), kNotasRestauradas.cuantas);

    // The next start opens the restored file as the copy was.
    LiberaFrmReparto();
    LiberaGDB();
    LiberaGDBEstadisticas();
    ado::endPageChecks();
    EXPECT_EQ(loDeLosRepartos(archivo), r.enLaCopia);
    EXPECT_EQ(testsupport::integridad(archivo.string()), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RestauradaDuranteLaGrabacion,
    ::testing::Values(RestauracionDuranteLaGrabacion{"LeidaConViajeEnLaCopia", true, true, 4},
                      RestauracionDuranteLaGrabacion{"LeidaSinViajeEnLaCopia", true, false, 4},
                      RestauracionDuranteLaGrabacion{"EnSuTransaccionConViajeEnLaCopia", false, true, 4},
                      RestauracionDuranteLaGrabacion{"EnSuTransaccionSinViajeEnLaCopia", false, false, 4},
                      RestauracionDuranteLaGrabacion{"EnLaPrimeraTransaccionConViajeEnLaCopia", false, true, 0},
                      RestauracionDuranteLaGrabacion{"LeidaAntesDeLaSegundaSinViajeEnLaCopia", true, false, 1}),
    [](const auto& i) { return std::string(i.param.nombre); });

// A note of the run whose stock entry was posted before: its build holds the
// notice of that entry until the note is known to go on the run. A save that
// finds the copy restored as it builds that note (its read) or sends it (its
// transaction) tells the operator only that the run was not saved (after the
// runner's refusal, when the transaction found it): the notice concerns a note
// of a save that was not made, read from a file that no longer stands. Saved
// on the file as it stands, the run tells the notice.
struct AvisoDeUnArmado {
    const char* nombre;
    bool restaurada;
    bool enLaLectura;  // else in the note's transaction
};

void PrintTo(const AvisoDeUnArmado& caso, std::ostream* os) { *os << caso.nombre; }

class AvisoDelArmado : public OperadorReparto, public ::testing::WithParamInterface<AvisoDeUnArmado> {};

const char* const kAsientoCargado = "El comprobante ya ha Sido Cargado. Asiento 12 - 000060";

TEST_P(AvisoDelArmado, ASaveStoppedByTheRestoreShowsNoNoticeOfTheNoteItWasBuilding) {
    const auto& caso = GetParam();
    const int conAsiento = 3;  // the third note of the list
    const std::string nota = kNotasRestauradas.id(conAsiento);
    frmReparto& f = arranca(kNotasRestauradas.inserts("\n") +
                                "INSERT INTO MV_ASIENTOS (Cuenta, TC, SUCURSAL, NUMERO, LETRA, Importe, Mes_Operativo, "
                                "[Numero Asiento]) VALUES ('1.1', '  RM', '" + nota.substr(0, 4) + "', '" +
                                nota.substr(4, 8) + "', 'R', 30, 12, 60)\n",
                            true);
    testsupport::armaRepartoDeZona(f, kNotasRestauradas.zona);
    ASSERT_EQ(f.ListView1.ListItems().Count(), kNotasRestauradas.cuantas);
    ASSERT_EQ(f.ListView1.ListItems()(conAsiento).SubItems(2), nota);

    // The copy: the file before the save, the posted entry in it.
    const fs::path archivo = db->folder() / "RIVETEST.sqlite";
    const int enviados = caso.enLaLectura ? conAsiento - 1 : conAsiento;
    std::optional<Restauracion> r;
    if (caso.restaurada) {
        r.emplace(archivo, caso.enLaLectura, enviados);
        ASSERT_EQ(r->error, "");
    }
    // Every box gets its first button, and a form its closing: what was shown is read afterwards.
    op.Unanswered = [](const std::string&) {};

    tecla(f.Campo("NUMERO"), Qt::Key_F2);
    QApplication::processEvents();

    std::vector<std::string> vistos;
    for (const auto& m : mensajes()) vistos.push_back(m.prompt);
    if (!caso.restaurada) {
        EXPECT_EQ(vistos, std::vector<std::string>{kAsientoCargado});
        EXPECT_TRUE(f.mRepartoGrabado);
        return;
    }
    ASSERT_TRUE(r->restaurada);
    EXPECT_EQ(r->lotes, enviados) << "the note is the one the save was at";
    EXPECT_EQ(r->ultimoLote.find("'" + nota + "'") != std::string::npos, !caso.enLaLectura) << r->ultimoLote;
    EXPECT_EQ(rechazos(mensajes()), caso.enLaLectura ? 0u : 1u);
    ASSERT_FALSE(vistos.empty());
    EXPECT_EQ(vistos.back(), kNoGrabado);
    EXPECT_EQ(vistos.size(), caso.enLaLectura ? 1u : 2u);
    EXPECT_EQ(std::count(vistos.begin(), vistos.end(), kAsientoCargado), 0);
    EXPECT_FALSE(f.mRepartoGrabado);
}

INSTANTIATE_TEST_SUITE_P(Casos, AvisoDelArmado,
                         ::testing::Values(AvisoDeUnArmado{"SinRestaurar", false, false},
                                           AvisoDeUnArmado{"RestauradaEnSuLectura", true, true},
                                           AvisoDeUnArmado{"RestauradaEnSuTransaccion", true, false}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// A move of the three vouchers of run 50 (to run 60, back to pending or to
// another zone), the run's annulment, or a zone change of the ticked vouchers
// of a new run, during which the copy is restored after the first voucher's
// transaction: found by the next voucher's read (a move to another run reads
// the voucher first) or by its transaction. The annulment is also stopped at
// each of its other batches: the first link's, the last link's and the
// closing mark of the run row, which follows the three links.
enum class CambioDelReparto { Mover, Pendiente, Zona, Anular, ZonaDeUnNuevo };

struct RestauracionDuranteUnCambio {
    const char* nombre;
    CambioDelReparto cambio;
    bool enLaLectura;
    int lote;  // the batch that finds the copy: about to be sent, or the read before it
};

void PrintTo(const RestauracionDuranteUnCambio& caso, std::ostream* os) { *os << caso.nombre; }

class RestauradaDuranteUnCambio : public CambiosReparto,
                                  public ::testing::WithParamInterface<RestauracionDuranteUnCambio> {};

const char* const kNoMovidos =
    "Los comprobantes no se movieron: el archivo de la base de datos fue reemplazado mientras se movían.\r\n"
    "Vuelva a mostrar el reparto e intente nuevamente.";
const char* const kNoAnulado =
    "El reparto 000100000050X no se anuló: el archivo de la base de datos fue reemplazado mientras se "
    "anulaba.\r\nVuelva a mostrarlo e intente nuevamente.";

TEST_P(RestauradaDuranteUnCambio, TheChangeStopsTellingItNotMadeAndTheRestoredFileHoldsNothingOfIt) {
    const auto& caso = GetParam();
    const bool nuevo = caso.cambio == CambioDelReparto::ZonaDeUnNuevo;
    const std::string zonaOeste = "INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T002', 'OESTE')\n";
    frmReparto& f = arranca(nuevo ? kNotasRestauradas.inserts("\n") + zonaOeste
                                  : corridaConStock("00000050", {{"FC", "000100000101A"},
                                                                 {"NC", "000100000103A"},
                                                                 {"RM", "000100000105R"}}) +
                                        corridaConStock("00000060", {{"RM", "000100000104R"}}) + zonaOeste,
                            true);
    if (nuevo) {
        testsupport::armaRepartoDeZona(f, kNotasRestauradas.zona);
        ASSERT_TRUE(f.ListView1.Checkboxes());
    } else {
        teclea(f, "NUMERO", "50");
        ASSERT_EQ(f.ListView1.ListItems().Count(), 3);
        selecciona(f.ListView1, {"000100000101A", "000100000103A", "000100000105R"});
    }
    const fs::path archivo = db->folder() / "RIVETEST.sqlite";
    const int enviados = caso.enLaLectura ? caso.lote - 1 : caso.lote;  // the batches offered, the last refused
    Restauracion r(archivo, caso.enLaLectura, enviados);
    ASSERT_EQ(r.error, "");
    // Every question gets its first button (Yes), every box its closing.
    op.Unanswered = [](const std::string&) {};
    switch (caso.cambio) {
    case CambioDelReparto::Mover:
        eligeEnLista("000100000060X");
        f.CmdMover.Click();
        break;
    case CambioDelReparto::Pendiente: f.CmdPendiente.Click(); break;
    case CambioDelReparto::Zona:
    case CambioDelReparto::ZonaDeUnNuevo:
        eligeEnLista("OESTE");
        f.CmdMoverZona.Click();
        break;
    case CambioDelReparto::Anular: {
        std::string tecla = "BORRAR";
        f.UtilVel1_ButtonClick(tecla);
        break;
    }
    }
    QApplication::processEvents();

    ASSERT_TRUE(r.restaurada);
    EXPECT_EQ(r.lotes, enviados) << "nothing is sent after the restore";
    // The annulment's batches: a link each, then the mark of the run row.
    if (caso.cambio == CambioDelReparto::Anular) {
        EXPECT_NE(r.ultimoLote.find(caso.lote == 4 ? "UPDATE mv_VIAJES SET ANULADO=1" : "DELETE FROM MV_APLICACION"),
                  std::string::npos)
            << r.ultimoLote;
    }
    const auto vistos = mensajes();
    EXPECT_EQ(cuantos(vistos, caso.cambio == CambioDelReparto::Anular ? kNoAnulado : kNoMovidos), 1u);
    EXPECT_EQ(rechazos(vistos), caso.enLaLectura ? 0u : 1u);

    otroCaso();
    ado::endPageChecks();
    EXPECT_EQ(loDeLosRepartos(archivo), r.enLaCopia);
    EXPECT_EQ(testsupport::integridad(archivo.string()), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RestauradaDuranteUnCambio,
    ::testing::Values(RestauracionDuranteUnCambio{"MoverLeida", CambioDelReparto::Mover, true, 2},
                      RestauracionDuranteUnCambio{"MoverEnSuTransaccion", CambioDelReparto::Mover, false, 2},
                      RestauracionDuranteUnCambio{"PendienteEnSuTransaccion", CambioDelReparto::Pendiente, false, 2},
                      RestauracionDuranteUnCambio{"ZonaEnSuTransaccion", CambioDelReparto::Zona, false, 2},
                      RestauracionDuranteUnCambio{"ZonaDeUnNuevoEnSuTransaccion", CambioDelReparto::ZonaDeUnNuevo,
                                                  false, 2},
                      RestauracionDuranteUnCambio{"AnularEnSuTransaccion", CambioDelReparto::Anular, false, 2},
                      RestauracionDuranteUnCambio{"AnularEnLaPrimeraTransaccion", CambioDelReparto::Anular, false, 1},
                      RestauracionDuranteUnCambio{"AnularEnLaUltimaTransaccion", CambioDelReparto::Anular, false, 3},
                      RestauracionDuranteUnCambio{"AnularAlMarcarElViaje", CambioDelReparto::Anular, false, 4}),
    [](const auto& i) { return std::string(i.param.nombre); });

}  // namespace
}  // namespace runformtest
