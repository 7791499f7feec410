// The run form's two heavy reads on a day of 20,000 vouchers, 5,000 of them
// pending in 50 zones.
//
// Zone load: the dispatcher loads one zone of about 100 pending vouchers (the
// voucher query with the zone filter, the rows listed, the totals refreshed).
// Saved run: a run of 100 vouchers shown by its number (the run row, the
// vehicle, the vouchers with their stock, the annulled mark). Each is measured
// against two baselines, both given the statement texts that path sent
// (captured on a first, untimed run):
// - zone_load_vs_replay, saved_run_vs_replay: the texts replayed through the
//   data-access layer, their rows copied into a bare list view (what the
//   form's own logic costs over its reads);
// - zone_load_vs_raw, saved_run_vs_raw: SQLite's C API doing the same reads,
//   each text translated once as the embedded engine does, prepared once on
//   the same file, every row stepped, each value read as text
//   (bench_lecturas_crudas.h).
// Every side runs in every iteration, each going first in its turn; each
// ratio is the median of the iterations' ratios. The query plans of the two
// main statements go to the standard error once.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/connection.h"
#include "platform/db/schema_loader.h"
#include "platform/db/tsql.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "platform/runtime/process.h"
#include "platform/ui/scripted_answerer.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"
#include "bench_corre.h"
#include "bench_lecturas_crudas.h"
#include "bench_lista_sola.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

const int kComprobantes = benchsupport::size(20000, 400);
const int kPendientes = benchsupport::size(5000, 100);
const int kZonas = benchsupport::size(50, 4);
const int kEnReparto = benchsupport::size(100, 10);
constexpr const char* kBase = "RIVEBENCH";

// Each iteration's ratios, against the replay and against the raw reads.
std::vector<double> gZonaReplay, gZonaCrudo, gRepartoReplay, gRepartoCrudo;
std::vector<std::string> gSentenciasZona, gSentenciasReparto;

std::string id(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "0077%08dA", n);
    return b;
}

std::string zona(int z) { return "BZ" + std::to_string(100 + z); }

// The demo day plus the vouchers: the first kPendientes pending, spread over
// the zones; the next kEnReparto on the run 0077-00000001-X with a stock row
// each; the rest already delivered.
void preparaBase() {
    const fs::path esquema = ado::schemaFolder();
    ado::buildEmbeddedDatabase(kBase, esquema, esquema / "demo");
    ado::buildEmbeddedDatabase(ado::kStatsDatabase, esquema / "stats", esquema / "demo" / "stats");
    auto cn = ado::Connection::create();
    cn->Open(ado::embeddedConnectionText(kBase));
    // Promised delivery dates around today, inside the query's default range.
    const std::string hoy = vbrt::format(vbrt::today(), "dd/mm/yy");
    const std::string luego = vbrt::format(vbrt::dateAdd(vbrt::Interval::Day, 5, vbrt::today()), "dd/mm/yy");
    std::string lote = "BEGIN TRANSACTION ";
    for (int c = 0; c < 200; ++c)
        lote += "\rINSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('B" + std::to_string(c) + "', '" +
                zona(c % kZonas) + "')";
    lote += "\rINSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, fecha, vehiculo, chofer) VALUES "
            "('VJ', '007700000001X', '0077', '00000001', 'X', '01/03/26', 'AB123CD', '   1')";
    for (int i = 1; i <= kComprobantes; ++i) {
        const int cuenta = i % 200;
        const int estado = i <= kPendientes ? -1 : -2;
        lote += "\rINSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, "
                "NOMBRE, DOMICILIO, LOCALIDAD, IDVENDEDOR, IDDEPOSITO, UNEGOCIO, IDPALM, IDREPARTO, FECHAESTINICIO, "
                "KG, BL, M3, IMPORTE, ANULADA) VALUES ('FC', '" +
                id(i) + "', 0, '0077', '" + id(i).substr(4, 8) + "', 'A', '01/03/26', 'B" + std::to_string(cuenta) +
                "', 'CLIENTE " + std::to_string(i) + "', 'CALLE " + std::to_string(i) +
                "', 'LOCALIDAD', '   1', '   1', '   1', '" + zona(cuenta % kZonas) + "', " + std::to_string(estado) +
                ", '" + (i % 3 == 0 ? luego : hoy) + "', " + std::to_string(10 + i % 90) + ".5, " +
                std::to_string(1 + i % 20) + ", 0." + std::to_string(100 + i % 800) + ", " +
                std::to_string(1000 + i * 7) + ".25, 0)";
        if (i > kPendientes && i <= kPendientes + kEnReparto) {
            lote += "\rINSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, "
                    "NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) "
                    "VALUES ('B" + std::to_string(cuenta) + "', 'VJ', '0077', '00000001', 'X', 'FC', '0077', '" +
                    id(i).substr(4, 8) + "', 'A', 0, '007700000001X', '" + id(i) + "', 0)";
        }
        if (i > kPendientes)
            lote += "\rINSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, IdArticulo, Cantidad) VALUES ('FC', '" +
                    id(i) + "', 0, 'A1', -" + std::to_string(1 + i % 9) + ")";
    }
    cn->Execute(lote);
    cn->Execute("COMMIT TRANSACTION");
    cn->Close();
}

using benchsupport::ListaSola;

double segundos(Reloj::time_point a, Reloj::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The captured statements through the data-access layer, every row's fields
// copied as texts into the bare list.
void reproduce(const std::vector<std::string>& sentencias, ListaSola& l) {
    auto& util = Zentrax2::gUtil();
    l.List.ListItems().Clear();
    for (const auto& sql : sentencias) {
        ado::RecordsetPtr rs;
        gDB().AbrirRecordset(sql, rs);
        if (!rs || rs->State() != ado::adStateOpen) continue;
        const long n = rs->Fields().Count();
        while (!rs->Eof()) {
            auto& fila = l.List.ListItems().Add();
            for (long k = 0; k < n && k < 16; ++k)
                fila.setSubItems(static_cast<int>(k) + 1, vbrt::cstr(util.ValorCampo(rs->Fields(k).Value())));
            rs->MoveNext();
        }
    }
}

void cargaZona(frmReparto& f) {
    f.SSTab1.setTab(0);
    f.Campo("Zona_Desde").setText(zona(7 % kZonas));
    f.CargarCPTE();
}

void muestraReparto(frmReparto& f) {
    f.Campo("SUCURSAL").setText("0077");
    f.Campo("LETRA").setText("X");
    f.Campo("NUMERO").setText("1");
    f.CampoValida(f.Campo("NUMERO"));
}

// The plan of the engine for a statement of the system's dialect.
void muestraPlan(const std::string& titulo, const std::string& tsql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(benchsupport::pathOf(kBase).c_str(), &db) != SQLITE_OK) return;
    {
        ado::tsql::Translator traductor(db);
        try {
            for (auto& st : traductor.translateBatch(tsql)) {
                if (st.sql.empty()) continue;
                sqlite3_stmt* s = nullptr;
                if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + st.sql).c_str(), -1, &s, nullptr) != SQLITE_OK)
                    continue;
                std::fprintf(stderr, "PLAN %s\n", titulo.c_str());
                while (sqlite3_step(s) == SQLITE_ROW)
                    std::fprintf(stderr, "  %s\n", reinterpret_cast<const char*>(sqlite3_column_text(s, 3)));
                sqlite3_finalize(s);
            }
        } catch (...) {
        }
    }
    sqlite3_close(db);
}

// The form's path against its replay and its raw reads, in turns; false
// when a baseline read other rows than the path.
bool mide(benchmark::State& state, const std::function<void()>& camino, const std::vector<std::string>& sentencias,
          std::vector<double>& contraReplay, std::vector<double>& contraCrudo) {
    ListaSola base(17);
    ui::Load(base);
    benchsupport::LecturasCrudas crudas;
    if (!crudas.prepara(kBase, sentencias)) {
        state.SkipWithError(("the path's reads do not prepare raw: " + crudas.error()).c_str());
        return false;
    }
    long filasCrudas = 0;
    int ronda = 0;
    for (auto _ : state) {
        double tForm = 0, tReplay = 0, tCrudo = 0;
        const std::function<void()> lados[] = {
            [&] {
                const auto t0 = Reloj::now();
                camino();
                tForm = segundos(t0, Reloj::now());
            },
            [&] {
                const auto t0 = Reloj::now();
                reproduce(sentencias, base);
                tReplay = segundos(t0, Reloj::now());
            },
            [&] {
                const auto t0 = Reloj::now();
                filasCrudas = crudas.lee();
                tCrudo = segundos(t0, Reloj::now());
            }};
        for (int k = 0; k < 3; ++k) lados[(ronda + k) % 3]();
        ++ronda;
        contraReplay.push_back(tForm / tReplay);
        contraCrudo.push_back(tForm / tCrudo);
        if (filasCrudas != base.List.ListItems().Count()) {
            state.SkipWithError("the raw reads and the replay found other rows");
            return false;
        }
    }
    return true;
}

void BM_CargaDeUnaZona(benchmark::State& state) {
    frmReparto& f = FrmReparto();
    if (!mide(state, [&] { cargaZona(f); }, gSentenciasZona, gZonaReplay, gZonaCrudo)) return;
    if (f.ListView1.ListItems().Count() < 1 || f.LblCpteSeleccionados.Caption() == "0")
        state.SkipWithError("the zone did not load");
}
BENCHMARK(BM_CargaDeUnaZona)->Unit(benchmark::kMillisecond);

void BM_RepartoGuardado(benchmark::State& state) {
    frmReparto& f = FrmReparto();
    if (!mide(state, [&] { muestraReparto(f); }, gSentenciasReparto, gRepartoReplay, gRepartoCrudo)) return;
    if (f.ListView1.ListItems().Count() != kEnReparto) state.SkipWithError("the run did not show its vouchers");
}
BENCHMARK(BM_RepartoGuardado)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ui::ScriptedAnswerer operador;
    operador.Unanswered = [](const std::string& que) { benchsupport::falla("unexpected prompt: " + que); };
    preparaBase();
    vbrt::setCommandLine(std::string("@Server=(embedded);@DbName=") + kBase + ";@Usuario=DESPACHO;@Caja=1;");
    frmReparto& f = FrmReparto();
    f.FinPrograma = nullptr;  // the benchmark goes on to clean up
    ui::Load(f);

    // What each path asks of the database, captured once.
    ado::setQueryObserver([](const std::string& q) { gSentenciasZona.push_back(q); });
    cargaZona(f);
    ado::setQueryObserver([](const std::string& q) { gSentenciasReparto.push_back(q); });
    muestraReparto(f);
    ado::setQueryObserver({});
    for (const auto& s : gSentenciasZona)
        if (s.find("ORDER BY  CPTE.IDPALM") != std::string::npos && s.find("idreparto = -1") != std::string::npos) {
            muestraPlan("pending vouchers of a zone", s);
            break;
        }
    for (const auto& s : gSentenciasReparto)
        if (s.find("MV_APLICACION  aplic") != std::string::npos) {
            muestraPlan("vouchers of a saved run", s);
            break;
        }

    benchsupport::corre(argc, argv);
    const auto ratio = [](const char* que, const std::vector<double>& razones) {
        if (!razones.empty()) std::printf("RATIO %s %.2f\n", que, benchsupport::mediana(razones));
    };
    ratio("zone_load_vs_replay", gZonaReplay);
    ratio("zone_load_vs_raw", gZonaCrudo);
    ratio("saved_run_vs_replay", gRepartoReplay);
    ratio("saved_run_vs_raw", gRepartoCrudo);

    ui::Unload(f);
    LiberaFrmReparto();
    return benchsupport::salida();
}
