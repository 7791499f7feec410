// Saving a large run (100 delivery notes of 10 article lines each, with their
// stock) as the operator waits for it: from the GRABAR key on the shown form
// to the form ready again (the delivery dates, the loader, the stock posting,
// the batches, the print options answered "Cancelar", the form cleared for
// the next run and its pending events run). Baseline, in the same run:
// SQLite's C API writing the same rows on an identical untouched database, in
// the same transactions, then reading the rows the key reads for the operator
// besides its writes, each the best way: the zones list with its pending
// counts filled again after the save (the same query on the same index) and
// the next run number proposed for the cleared form (the book of runs by its
// code, the run under that number by its key). While the form works, the engine's own hooks note
// which rows each of the program's transactions changed (one per voucher's
// batch, the delivery dates', the counters') and, for a row it updated, which
// columns took another value (noted in the untimed first round, whose hook
// would slow the program's side; the timed rounds must change the same rows
// in the same transactions); the rows are then read back from the database
// the program saved and written in one transaction per program transaction:
// a row added whole, a row changed only in the columns the program changed, a
// row removed by its rowid, with statements prepared once per table and
// shape, values bound. The raw side must leave its database exactly as the
// program left its own. The raw side follows the save it reproduces, so it
// cannot go first; each round is on two databases built just before it, and
// a first round, untimed, takes the process's one-time work. The ratio is the
// median of the rounds' GRABAR time against the raw writes and reads. The
// reads the program makes per voucher are printed as a plain figure. Then the
// load guide of the saved run rendered to PDF and to a spreadsheet.
//
// The same save is also measured on a business's database at full size
// (bench_fixture.h: 200,000 pending vouchers more, 20,000 when the benchmarks
// run briefly with the tests), the same 100 notes added to it: built once,
// and copied for each round, for the program and for the raw side alike.
// Each round saves on both sizes, taking turns at going first:
// run_save_200k_vs_raw is the full size's GRABAR against its raw writes and
// reads, and run_save_200k_vs_demo the full size's GRABAR against the demo
// size's, each the median of the rounds' ratios.
//
// The hooks need the engine's pre-update interface, which the system's
// SQLite is built with; its declarations are asked for here.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench_corre.h"
#include "bench_fixture.h"
#include "bench_support.h"
#include "bench_zonas_crudas.h"
#include "data/DB_Dll.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_loader.h"
#include "platform/db/sqlite_functions.h"
#include "platform/reports/reporte_salidas.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "platform/runtime/process.h"
#include "platform/ui/scripted_answerer.h"
#include "runform/FrmImpresion.h"
#include "runform/frmReparto.h"
#include "runform/reports/reportes_reparto.h"
#include "startup/ModGlobal.h"
#include "startup/ModGlobal_script.h"
#include "support/pending_run_notes.h"

namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

const int kComprobantes = benchsupport::size(100, 5);
constexpr int kLineas = 10;
constexpr const char* kBase = "RIVEBENCH_SAVE";
constexpr const char* kCopia = "RIVEBENCH_SAVE_REPLAY";
constexpr const char* kGrande = "RIVEBENCH_SAVE_FULL";  // the full size, as built: each round copies it
constexpr const char* kZona = "MASIVA";

double segundos(Reloj::time_point a, Reloj::time_point b) { return std::chrono::duration<double>(b - a).count(); }

const testsupport::NotasPendientes kNotas{kComprobantes, kLineas, "0055", kZona};

// The pending delivery notes of the zone MASIVA added to a database.
void agregaNotas(const std::string& nombre) {
    auto cn = ado::Connection::create();
    cn->Open(ado::embeddedConnectionText(nombre));
    cn->Execute("BEGIN TRANSACTION \r" + kNotas.inserts("\r"));
    cn->Execute("COMMIT TRANSACTION");
    cn->Close();
}

// The demo day plus the pending delivery notes of the zone MASIVA.
void preparaBase(const std::string& nombre) {
    const fs::path esquema = ado::schemaFolder();
    ado::buildEmbeddedDatabase(nombre, esquema, esquema / "demo");
    agregaNotas(nombre);
}

// The full-size database with the same notes, copied from the one built and
// written to the disk before the round goes on: a save timed while the
// system still writes a fresh copy out would wait for that writing too.
void copiaGrande(const std::string& nombre) {
    ado::removeEmbeddedDatabase(nombre);
    fs::copy_file(benchsupport::pathOf(kGrande), benchsupport::pathOf(nombre));
    const int fd = ::open(benchsupport::pathOf(nombre).c_str(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) benchsupport::falla("cannot write the copy of the full-size database out");
    if (fd >= 0) ::close(fd);
}

double gReplay = 0, gPdf = 0, gXlsx = 0, gClick = 0;
long gLecturas = 0;
size_t gFilas = 0, gCommits = 0, gSinCambio = 0;
std::vector<std::string> gLotes;
std::string gViaje;
bool gFallo = false;

// What the program changed, as the engine saw it: for each transaction it
// committed on the saved database, the rows (table, rowid) it added, changed
// or removed, in order, the columns that took another value in each row it
// updated, and whether the GRABAR key was running. Hooks installed on every
// connection the program opens on that file; they note rows from the form's
// load to its unload (the form's own settings and access rows are written
// raw too, untimed, so that both databases end alike).
struct Fila {
    std::string tabla;
    sqlite3_int64 rowid;
    bool operator==(const Fila&) const = default;
};
// A row's columns the program's updates in one transaction changed (by index).
struct Columnas {
    Fila fila;
    std::vector<char> cambiada;
};
struct Transaccion {
    std::vector<Fila> filas;
    std::vector<Columnas> actualizadas;
    bool enLaTecla = false;
};
bool gObservando = false, gGrabando = false;
// Whether the hooks note the columns updates change. The engine's pre-update
// interface costs the program's side a few per cent while it is installed, so
// only the first, untimed round notes them; the timed rounds, on databases
// built alike, change the same rows in the same transactions and are checked
// to, and their updates are taken to change the same columns.
bool gNotaColumnas = false;
long gColumnasFueraDeTiempo = 0;  // updates seen by the pre-update hook while it should not be installed
std::vector<Transaccion> gTransacciones;
std::vector<Transaccion> gPrimeraRonda;  // the first round's transactions, with their columns
std::vector<Transaccion> gPrimeraDemo, gPrimeraGrande;  // the same kept for each size
std::vector<std::pair<sqlite3*, Transaccion>> gAbiertas;  // per connection, not yet committed

Transaccion& abiertaDe(sqlite3* h) {
    for (auto& [c, t] : gAbiertas)
        if (c == h) return t;
    return gAbiertas.emplace_back(h, Transaccion{}).second;
}

void alCambiarFila(void* h, int, const char* base, const char* tabla, sqlite3_int64 rowid) {
    if (gObservando && std::string_view(base) == "main")
        abiertaDe(static_cast<sqlite3*>(h)).filas.push_back({tabla, rowid});
}

bool mismoValor(sqlite3_value* a, sqlite3_value* b) {
    const int t = sqlite3_value_type(a);
    if (t != sqlite3_value_type(b)) return false;
    switch (t) {
        case SQLITE_NULL: return true;
        case SQLITE_INTEGER: return sqlite3_value_int64(a) == sqlite3_value_int64(b);
        case SQLITE_FLOAT: return sqlite3_value_double(a) == sqlite3_value_double(b);
        default: {
            const void* x = t == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(a)) : sqlite3_value_blob(a);
            const void* y = t == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(b)) : sqlite3_value_blob(b);
            const int n = sqlite3_value_bytes(a);
            return n == sqlite3_value_bytes(b) && (n == 0 || std::memcmp(x, y, static_cast<size_t>(n)) == 0);
        }
    }
}

// Before each row an update writes: which columns take another value.
void antesDeCambiar(void*, sqlite3* h, int op, const char* base, const char* tabla, sqlite3_int64 rowid,
                    sqlite3_int64) {
    if (!gNotaColumnas) ++gColumnasFueraDeTiempo;
    if (!gObservando || op != SQLITE_UPDATE || std::string_view(base) != "main") return;
    auto& actualizadas = abiertaDe(h).actualizadas;
    Columnas* c = nullptr;
    for (auto& a : actualizadas)
        if (a.fila.rowid == rowid && a.fila.tabla == tabla) c = &a;
    const int n = sqlite3_preupdate_count(h);
    if (!c) {
        c = &actualizadas.emplace_back();
        c->fila = {tabla, rowid};
        c->cambiada.assign(static_cast<size_t>(n), 0);
    }
    for (int i = 0; i < n && static_cast<size_t>(i) < c->cambiada.size(); ++i) {
        sqlite3_value *antes = nullptr, *despues = nullptr;
        if (sqlite3_preupdate_old(h, i, &antes) == SQLITE_OK && sqlite3_preupdate_new(h, i, &despues) == SQLITE_OK &&
            !mismoValor(antes, despues))
            c->cambiada[static_cast<size_t>(i)] = 1;
    }
}

int alConfirmar(void* h) {
    auto& t = abiertaDe(static_cast<sqlite3*>(h));
    if (gObservando && !t.filas.empty()) {
        t.enLaTecla = gGrabando;
        gTransacciones.push_back(std::move(t));
    }
    t = Transaccion{};
    return 0;
}
void alDeshacer(void* h) { abiertaDe(static_cast<sqlite3*>(h)) = Transaccion{}; }

int observaConexion(sqlite3* h, const char**, const sqlite3_api_routines*) {
    const char* archivo = sqlite3_db_filename(h, "main");
    if (archivo && fs::path(archivo).filename() == fs::path(benchsupport::pathOf(kBase)).filename()) {
        sqlite3_update_hook(h, alCambiarFila, h);
        if (gNotaColumnas) sqlite3_preupdate_hook(h, antesDeCambiar, nullptr);
        sqlite3_commit_hook(h, alConfirmar, h);
        sqlite3_rollback_hook(h, alDeshacer, h);
    }
    return SQLITE_OK;
}

// The dispatcher's road: a new run under the proposed number, vehicle and
// driver, the zone MASIVA loaded (all its vouchers ticked), GRABAR on the
// shown form, timed until the form is ready again; `cuenta` false for the
// untimed first round.
double armaYGraba(ui::ScriptedAnswerer& op, bool cuenta) {
    gObservando = true;
    frmReparto& f = FrmReparto();
    f.FinPrograma = nullptr;
    f.Show();
    QApplication::processEvents();
    // The check of the file's pages has its verdict, and what waited for it
    // (the access-log row) has run, before the round: neither enters its time
    // nor its rows.
    ado::awaitPageChecks();
    QApplication::processEvents();
    testsupport::armaRepartoDeZona(f, kZona);
    QApplication::processEvents();
    gViaje = f.IdReparto();
    if (f.LblCpteSeleccionados.Caption() != std::to_string(kComprobantes)) {
        std::fprintf(stderr, "the zone loaded %s vouchers\n", f.LblCpteSeleccionados.Caption().c_str());
        gFallo = true;
    }
    bool opciones = false;
    op.modal([&opciones](ui::Form& form) {  // the print options after the save: "Cancelar"
        opciones = true;
        dynamic_cast<FrmImpresion&>(form).CmdCancelar.setValue(true);
    });
    ModGlobal::detalle::alEnviarLote = [](const std::string& lote) { gLotes.push_back(lote); };
    long lecturas = 0;
    ado::setQueryObserver([&](const std::string&) { ++lecturas; });
    std::string tecla = "GRABAR";
    gGrabando = true;
    const auto t0 = Reloj::now();
    f.UtilVel1_ButtonClick(tecla);
    QApplication::processEvents();  // the form ready again: what the key left pending has run
    const auto t1 = Reloj::now();
    gGrabando = false;
    ado::setQueryObserver(nullptr);
    if (!opciones) {
        std::fprintf(stderr, "the save did not offer the print options\n");
        gFallo = true;
    }
    if (f.ListView1.ListItems().Count() != 0) {
        std::fprintf(stderr, "the form was not cleared for the next run\n");
        gFallo = true;
    }
    if (cuenta) {
        gClick += segundos(t0, t1);
        gLecturas += lecturas;
    }
    ModGlobal::detalle::alEnviarLote = nullptr;
    ui::Unload(f);
    LiberaFrmReparto();
    gObservando = false;
    return segundos(t0, t1);
}

sqlite3* abre(const std::string& nombre) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(benchsupport::pathOf(nombre).c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        benchsupport::falla("cannot open " + nombre);
    sqlite3_busy_timeout(h, 30000);
    ado::tsql::installFunctions(h, false);  // the indexes' collation
    return h;
}

sqlite3_stmt* prepara(sqlite3* h, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(h, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        benchsupport::falla(std::string("prepare: ") + sqlite3_errmsg(h) + " in " + sql);
    return st;
}

// One row written raw: its statement and the values it binds.
struct Cambio {
    sqlite3_stmt* st = nullptr;
    std::vector<sqlite3_value*> valores;  // none for a removal, which binds the rowid
    sqlite3_int64 rowid = 0;
};

// The statements of one table on both sides.
struct Tabla {
    sqlite3_stmt* fila = nullptr;     // the saved row and its rowid
    sqlite3_stmt* original = nullptr; // whether the untouched copy holds the rowid
    sqlite3_stmt* inserta = nullptr;
    sqlite3_stmt* borra = nullptr;
    std::vector<std::string> columnas;
    // An UPDATE per set of columns changed together, by that set.
    std::vector<std::pair<std::vector<char>, sqlite3_stmt*>> cambia;
};

// One transaction of the raw side: its rows written with their statements and values.
__attribute__((noinline)) void escribeTransaccion(sqlite3* destino, sqlite3_stmt* comienza, sqlite3_stmt* confirma,
                                                  std::vector<Cambio>& transaccion) {
    sqlite3_step(comienza);
    sqlite3_reset(comienza);
    for (auto& k : transaccion) {
        for (size_t v = 0; v < k.valores.size(); ++v) sqlite3_bind_value(k.st, static_cast<int>(v + 1), k.valores[v]);
        if (k.valores.empty()) sqlite3_bind_int64(k.st, 1, k.rowid);
        if (sqlite3_step(k.st) != SQLITE_DONE) benchsupport::falla(std::string("raw write: ") + sqlite3_errmsg(destino));
        sqlite3_reset(k.st);
    }
    if (sqlite3_step(confirma) != SQLITE_DONE) benchsupport::falla("raw commit");
    sqlite3_reset(confirma);
}

// The rows the key reads besides its writes, read raw the best way on the
// written copy: the zones list with its pending counts, as it is filled again
// after the save (the same query on the same index), and the next run number
// proposed when the form is cleared (the point of sale's book of runs by its
// code, then the run under the proposed number by its key). Prepared before
// the timing, every row stepped and its values read.
class LecturasDeLaTecla {
public:
    LecturasDeLaTecla(sqlite3* h, const std::string& sucursal) : mSucursal(sucursal) {
        mZonas = benchsupport::preparaZonas(h);
        if (!mZonas) benchsupport::falla(std::string("the zones query does not prepare raw: ") + sqlite3_errmsg(h));
        mLibro = prepara(h, "SELECT * FROM V_TA_CPTE WHERE CODIGO = ? AND A_SUC_DEFAULT = ?");
        mViaje = prepara(h, "SELECT * FROM MV_VIAJES WHERE TC = ? AND IDCOMPROBANTE = ?");
    }
    LecturasDeLaTecla(const LecturasDeLaTecla&) = delete;
    LecturasDeLaTecla& operator=(const LecturasDeLaTecla&) = delete;
    ~LecturasDeLaTecla() { cierra(); }

    // Its statements finalized: before the connection closes, which a
    // statement left open would keep open.
    void cierra() {
        for (auto** st : {&mZonas, &mLibro, &mViaje}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
    }

    __attribute__((noinline)) void lee() {
        if (benchsupport::leeZonas(mZonas) == 0) benchsupport::falla("the raw zones list is empty");
        sqlite3_bind_text(mLibro, 1, "  VJ", -1, SQLITE_STATIC);
        sqlite3_bind_int(mLibro, 2, std::atoi(mSucursal.c_str()));
        long ultimo = -1;
        const int columnas = sqlite3_column_count(mLibro);
        while (sqlite3_step(mLibro) == SQLITE_ROW) {
            leeFila(mLibro);
            for (int c = 0; c < columnas; ++c)
                if (std::string_view(sqlite3_column_name(mLibro, c)) == "X_ULTIMO_NRO")
                    ultimo = sqlite3_column_int(mLibro, c);
        }
        sqlite3_reset(mLibro);
        if (ultimo < 0) benchsupport::falla("the raw read found no book of runs");
        std::string numero = std::to_string(ultimo);
        if (numero.size() < 8) numero.insert(0, 8 - numero.size(), '0');
        const std::string id = mSucursal + numero + "X";
        sqlite3_bind_text(mViaje, 1, "VJ", -1, SQLITE_STATIC);
        sqlite3_bind_text(mViaje, 2, id.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(mViaje) == SQLITE_ROW) leeFila(mViaje);
        sqlite3_reset(mViaje);
    }

private:
    static void leeFila(sqlite3_stmt* st) {
        size_t largo = 0;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            sqlite3_column_text(st, c);
            largo += static_cast<size_t>(sqlite3_column_bytes(st, c));
        }
        benchmark::DoNotOptimize(largo);
    }

    std::string mSucursal;
    sqlite3_stmt* mZonas = nullptr;
    sqlite3_stmt* mLibro = nullptr;
    sqlite3_stmt* mViaje = nullptr;
};

// The rows the program's save changed, written raw on the untouched copy in
// the program's own transactions: each transaction writes the rows the
// program's matching transaction changed, as the save left them (a row the
// program changed twice in one transaction is written once; one it changed in
// two transactions, in both). A row added is written whole; a row changed, in
// the columns the program's updates of that transaction gave another value
// (one that took none is not written); a row removed, by its rowid. A row the
// save added and removed is not written.
__attribute__((noinline)) double reproduce(bool cuenta) {
    sqlite3* guardada = abre(kBase);
    const std::string copia = benchsupport::pathOf(kCopia);
    sqlite3_stmt* at = prepara(guardada, "ATTACH DATABASE ? AS c");
    sqlite3_bind_text(at, 1, copia.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(at);
    sqlite3_finalize(at);
    sqlite3* destino = abre(kCopia);

    std::vector<std::pair<std::string, Tabla>> tablas;
    auto tablaDe = [&](const std::string& tabla) -> Tabla& {
        for (auto& [n, t] : tablas)
            if (n == tabla) return t;
        Tabla t;
        const std::string q = "\"" + tabla + "\"";
        sqlite3_stmt* c = prepara(guardada, "SELECT name FROM pragma_table_info(?)");
        sqlite3_bind_text(c, 1, tabla.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(c) == SQLITE_ROW)
            t.columnas.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(c, 0)));
        sqlite3_finalize(c);
        std::string lista, marcas;
        for (const auto& columna : t.columnas) {
            lista += ", \"" + columna + "\"";
            marcas += ", ?";
        }
        t.fila = prepara(guardada, "SELECT *, rowid FROM main." + q + " WHERE rowid = ?");
        t.original = prepara(guardada, "SELECT 1 FROM c." + q + " WHERE rowid = ?");
        t.inserta = prepara(destino, "INSERT INTO " + q + " (" + lista.substr(2) + ", rowid) VALUES (" +
                                         marcas.substr(2) + ", ?)");
        t.borra = prepara(destino, "DELETE FROM " + q + " WHERE rowid = ?");
        return tablas.emplace_back(tabla, t).second;
    };
    auto cambiaDe = [&](const std::string& tabla, Tabla& t, const std::vector<char>& cambiada) {
        for (auto& [columnas, st] : t.cambia)
            if (columnas == cambiada) return st;
        std::string asignaciones;
        for (size_t i = 0; i < cambiada.size() && i < t.columnas.size(); ++i)
            if (cambiada[i]) asignaciones += std::string(asignaciones.empty() ? "" : ", ") + "\"" + t.columnas[i] + "\" = ?";
        sqlite3_stmt* st = prepara(destino, "UPDATE \"" + tabla + "\" SET " + asignaciones + " WHERE rowid = ?");
        t.cambia.emplace_back(cambiada, st);
        return st;
    };
    auto hay = [](sqlite3_stmt* st, sqlite3_int64 rowid) {
        sqlite3_bind_int64(st, 1, rowid);
        return sqlite3_step(st) == SQLITE_ROW;
    };

    // The columns of the updates, as the first round noted them.
    if (gNotaColumnas) {
        gPrimeraRonda = gTransacciones;
    } else {
        bool iguales = gPrimeraRonda.size() == gTransacciones.size();
        for (size_t n = 0; iguales && n < gTransacciones.size(); ++n) {
            iguales = gPrimeraRonda[n].filas == gTransacciones[n].filas;
            gTransacciones[n].actualizadas = gPrimeraRonda[n].actualizadas;
        }
        if (!iguales) benchsupport::falla("the save changed other rows than in the first round");
    }
    // Which transaction writes each row how: the last one that changed a
    // removed row removes it; the first one that changed an added row adds
    // it; every other one writes the columns it changed, as saved.
    std::vector<std::vector<Fila>> porTransaccion;
    for (const auto& transaccion : gTransacciones) {
        std::vector<Fila> unicas;
        for (const auto& f : transaccion.filas)
            if (std::find(unicas.begin(), unicas.end(), f) == unicas.end()) unicas.push_back(f);
        porTransaccion.push_back(std::move(unicas));
    }
    std::vector<std::vector<Cambio>> plan(porTransaccion.size());
    std::vector<Fila> escritas;  // rows already added by an earlier transaction
    size_t filas = 0, sinCambio = 0;
    for (size_t n = 0; n < porTransaccion.size(); ++n) {
        for (const auto& f : porTransaccion[n]) {
            Tabla& t = tablaDe(f.tabla);
            const bool guardadaLaTiene = hay(t.fila, f.rowid);
            const bool originalLaTiene = hay(t.original, f.rowid);
            sqlite3_reset(t.original);
            Cambio k;
            if (guardadaLaTiene) {
                const bool yaEsta =
                    originalLaTiene || std::find(escritas.begin(), escritas.end(), f) != escritas.end();
                if (!yaEsta) {
                    escritas.push_back(f);
                    k.st = t.inserta;
                    for (size_t i = 0; i <= t.columnas.size(); ++i)
                        k.valores.push_back(sqlite3_value_dup(sqlite3_column_value(t.fila, static_cast<int>(i))));
                } else {
                    // A row written again whole (a replace) has no update noted: every column.
                    const std::vector<char> todas(t.columnas.size(), 1);
                    const std::vector<char>* cambiada = &todas;
                    for (const auto& a : gTransacciones[n].actualizadas)
                        if (a.fila == f) cambiada = &a.cambiada;
                    if (std::find(cambiada->begin(), cambiada->end(), 1) == cambiada->end()) {
                        ++sinCambio;
                    } else {
                        k.st = cambiaDe(f.tabla, t, *cambiada);
                        for (size_t i = 0; i < cambiada->size() && i < t.columnas.size(); ++i)
                            if ((*cambiada)[i])
                                k.valores.push_back(
                                    sqlite3_value_dup(sqlite3_column_value(t.fila, static_cast<int>(i))));
                        k.valores.push_back(sqlite3_value_dup(
                            sqlite3_column_value(t.fila, static_cast<int>(t.columnas.size()))));  // the rowid
                    }
                }
            } else if (originalLaTiene) {
                bool ultima = true;
                for (size_t m = n + 1; m < porTransaccion.size() && ultima; ++m)
                    ultima = std::find(porTransaccion[m].begin(), porTransaccion[m].end(), f) == porTransaccion[m].end();
                if (ultima) {
                    k.st = t.borra;
                    k.rowid = f.rowid;
                }
            }
            sqlite3_reset(t.fila);
            if (k.st) {
                plan[n].push_back(std::move(k));
                if (gTransacciones[n].enLaTecla) ++filas;
            }
        }
    }
    if (cuenta) {
        gFilas = filas;
        gSinCambio = sinCambio;
    }

    sqlite3_stmt* comienza = prepara(destino, "BEGIN");
    sqlite3_stmt* confirma = prepara(destino, "COMMIT");
    LecturasDeLaTecla lecturas(destino, gViaje.substr(0, 4));
    size_t commits = 0;
    double enLaTeclaSegundos = 0;
    for (size_t n = 0; n < plan.size(); ++n) {
        auto& transaccion = plan[n];
        const bool enLaTecla = gTransacciones[n].enLaTecla;
        commits += enLaTecla;
        const auto t0 = Reloj::now();
        escribeTransaccion(destino, comienza, confirma, transaccion);
        if (enLaTecla) enLaTeclaSegundos += segundos(t0, Reloj::now());
    }
    {
        const auto t0 = Reloj::now();
        lecturas.lee();
        enLaTeclaSegundos += segundos(t0, Reloj::now());
    }
    if (cuenta) {
        gCommits = commits;
        gReplay += enLaTeclaSegundos;
    }
    // The raw side must leave the copy exactly as the program left its database.
    std::vector<std::string> todas;
    sqlite3_stmt* l = prepara(guardada, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                        "'sqlite%' ORDER BY name");
    while (sqlite3_step(l) == SQLITE_ROW) todas.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(l, 0)));
    sqlite3_finalize(l);
    for (const auto& tabla : todas) {
        const std::string q = "\"" + tabla + "\"";
        sqlite3_stmt* x = prepara(guardada, "SELECT (SELECT COUNT(*) FROM (SELECT rowid, * FROM main." + q +
                                                " EXCEPT SELECT rowid, * FROM c." + q +
                                                ")) + (SELECT COUNT(*) FROM (SELECT rowid, * FROM c." + q +
                                                " EXCEPT SELECT rowid, * FROM main." + q + "))");
        if (sqlite3_step(x) != SQLITE_ROW || sqlite3_column_int64(x, 0) != 0)
            benchsupport::falla("the raw write left " + tabla + " other than the save did");
        sqlite3_finalize(x);
    }
    for (auto& transaccion : plan)
        for (auto& k : transaccion)
            for (auto* v : k.valores) sqlite3_value_free(v);
    for (auto& [n, t] : tablas)
        for (auto* st : {t.fila, t.original}) sqlite3_finalize(st);
    sqlite3_close(guardada);
    for (auto& [n, t] : tablas) {
        for (auto* st : {t.inserta, t.borra}) sqlite3_finalize(st);
        for (auto& [columnas, st] : t.cambia) sqlite3_finalize(st);
    }
    sqlite3_finalize(comienza);
    sqlite3_finalize(confirma);
    lecturas.cierra();
    if (sqlite3_close(destino) != SQLITE_OK) benchsupport::falla("the raw connection did not close");
    return enLaTeclaSegundos;
}

void guia() {
    // Printed from the run form, as the operator prints it: the form shown
    // again opens the program's connection that its unload closed.
    frmReparto& f = FrmReparto();
    f.FinPrograma = nullptr;
    f.Show();
    QApplication::processEvents();
    reportesreparto::Registra();
    DLL_Print::Peticion p;
    p.valor = gViaje;
    p.formulas = {"parametros= 'Guia '", "", "", "", ""};
    p.empresa = {"DISTRIBUIDORA", "Calle 1", "Cordoba", "0351"};
    const reportes::Reporte r = reportesreparto::GuiaDeCarga(p);
    const auto t0 = Reloj::now();
    reportes::EscribePDF(r, vbrt::dataDir() + "/V_MV_Viaje_" + gViaje + ".pdf");
    const auto t1 = Reloj::now();
    reportes::EscribePlanilla(r, vbrt::dataDir() + "/V_MV_Viaje_" + gViaje + ".xls");
    gPdf = segundos(t0, t1);
    gXlsx = segundos(t1, Reloj::now());
    ui::Unload(f);
    LiberaFrmReparto();
}

void BM_RunSave(benchmark::State& state) {
    for (auto _ : state) {
    }
    if (gFallo || gLotes.empty()) state.SkipWithError("the run was not saved whole");
    state.counters["grabar_ms_total"] = gClick * 1000;
    state.counters["replay_ms_total"] = gReplay * 1000;
    state.counters["batches"] = static_cast<double>(gLotes.size());
    state.counters["commits"] = static_cast<double>(gCommits);
    state.counters["rows"] = static_cast<double>(gFilas);
}
BENCHMARK(BM_RunSave)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ui::ScriptedAnswerer op;
    op.Unanswered = [](const std::string& que) {
        std::fprintf(stderr, "unexpected prompt: %s\n", que.c_str());
        gFallo = true;
    };
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(observaConexion));
    const fs::path esquema = ado::schemaFolder();
    ado::buildEmbeddedDatabase(ado::kStatsDatabase, esquema / "stats", esquema / "demo" / "stats");
    vbrt::setCommandLine(std::string("@Server=(embedded);@DbName=") + kBase + ";@Usuario=DESPACHO;@Caja=2;");

    // The full-size database, built once (its build is not timed).
    const benchsupport::BaseGrande grande = benchsupport::ArmaBaseGrande(kGrande);
    agregaNotas(kGrande);
    std::printf("fixture: %d pending vouchers more, written in %.1f s\n", grande.Comprobantes, grande.Segundos);

    // One save takes a fraction of a second, and on a shared machine a burst of
    // other work can slow either side of one round: after a first round that
    // is not timed, five rounds, each on fresh databases, and the ratio is the
    // median of the rounds' ratios. Each round saves on both sizes, taking
    // turns at going first; the last round ends on the demo size, whose saved
    // run gives the load guide.
    const int rondas = benchsupport::size(5, 1);
    std::vector<double> razones, razonesGrande, razonesTamanos;
    for (int ronda = 0; ronda <= rondas && !gFallo; ++ronda) {
        const bool cuenta = ronda > 0;
        gNotaColumnas = !cuenta;
        const bool grandePrimero = ronda % 2 == rondas % 2;
        double click[2] = {0, 0}, replay[2] = {0, 0};  // demo size, full size
        for (int vez = 0; vez < 2 && !gFallo; ++vez) {
            const bool esGrande = (vez == 0) == grandePrimero;
            LiberaGDB();  // the program's connections open again, with the hooks of this round
            for (const char* base : {kBase, kCopia}) {
                if (esGrande) {
                    copiaGrande(base);
                } else {
                    ado::removeEmbeddedDatabase(base);
                    preparaBase(base);
                }
            }
            gLotes.clear();
            gTransacciones.clear();
            std::vector<Transaccion>& primera = esGrande ? gPrimeraGrande : gPrimeraDemo;
            gPrimeraRonda = primera;
            click[esGrande] = armaYGraba(op, cuenta && !esGrande);
            replay[esGrande] = reproduce(cuenta && !esGrande);
            if (!cuenta) primera = gPrimeraRonda;
        }
        if (!cuenta || gFallo) continue;
        if (replay[0] > 0) razones.push_back(click[0] / replay[0]);
        if (replay[1] > 0) razonesGrande.push_back(click[1] / replay[1]);
        if (click[0] > 0) razonesTamanos.push_back(click[1] / click[0]);
        std::printf("ROUND %d grabar_demo_ms %.1f raw_demo_ms %.1f grabar_full_ms %.1f raw_full_ms %.1f\n", ronda,
                    click[0] * 1000, replay[0] * 1000, click[1] * 1000, replay[1] * 1000);
    }
    if (gColumnasFueraDeTiempo > 0) benchsupport::falla("the pre-update hook stayed on a timed round's connection");
    guia();

    benchsupport::corre(argc, argv);
    std::printf("TIME grabar_key_ms %.1f\nTIME raw_ms %.1f\nBATCHES %zu\nCOMMITS %zu\nROWS %zu\n"
                "ROWS_UPDATED_TO_THE_SAME %zu\nREADS_PER_VOUCHER %.1f\n",
                gClick * 1000 / rondas, gReplay * 1000 / rondas, gLotes.size(), gCommits, gFilas, gSinCambio,
                static_cast<double>(gLecturas) / rondas / kComprobantes);
    if (!razones.empty()) std::printf("RATIO run_save_vs_raw %.2f\n", benchsupport::mediana(razones));
    const std::string tamano = benchsupport::nombreDelTamano(grande.Comprobantes);
    if (!razonesGrande.empty())
        std::printf("RATIO run_save_%s_vs_raw %.2f\n", tamano.c_str(), benchsupport::mediana(razonesGrande));
    if (!razonesTamanos.empty())
        std::printf("RATIO run_save_%s_vs_demo %.2f\n", tamano.c_str(), benchsupport::mediana(razonesTamanos));
    std::printf("TIME load_guide_pdf_ms %.1f\nTIME load_guide_xlsx_ms %.1f\n", gPdf * 1000, gXlsx * 1000);

    LiberaGDB();
    ado::removeEmbeddedDatabase(kGrande);
    return gFallo ? 1 : benchsupport::salida();
}
