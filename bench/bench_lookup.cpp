// The list lookup over 10,000 customers of the demo schema: its whole load
// (statement, columns, rows, widths, sizing), then one keystroke of the
// incremental search and one sort by a column. The load is measured in rounds,
// each first made once untimed, the sides taking turns at going first, each
// ratio the median of the rounds' ratios:
// - lookup_fill: against a plain fill of the same rows into the same list view
//   through the data-access layer with no lookup logic (what the lookup's own
//   logic costs);
// - lookup_fill_vs_raw: against SQLite's C API doing the same reads: the
//   queries the lookup sent, translated once as the embedded engine does,
//   prepared once on the same file, every row stepped, each value read as
//   text (bench_lecturas_crudas.h).
// Every fill is checked: the list holds every customer of the query, in
// order. Works in a temporary data folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/text.h"
#include "bench_corre.h"
#include "bench_lecturas_crudas.h"
#include "bench_support.h"

namespace {

constexpr const char* kBase = "RIVEBENCH";
const int kFilas = benchsupport::size(10000, 200);
const std::string kSql =
    "select Codigo, Razon_Social, Domicilio, Localidad from MA_CLIENTES where Codigo like 'B%' order by Codigo";

void preparaBase() {
    const auto schema = ado::schemaFolder();
    ado::buildEmbeddedDatabase(kBase, schema, schema / "demo");
    DB_Dll& db = gDB();
    db.gServidor = "(embedded)";
    db.gDBName = kBase;
    db.gUsuario = "ana";
    db.gUserPassWord = "clave";
    db.OpenServerADODB(false, 3, "", true, false);
    std::string script = "BEGIN TRANSACTION\n";
    for (int i = 0; i < kFilas; ++i) {
        const std::string n = std::to_string(100000 + i);
        script += "INSERT INTO MA_CLIENTES (Codigo, Razon_Social, Domicilio, Localidad, Dada_De_Baja) VALUES ('B" + n +
                  "', 'CLIENTE " + std::to_string((i * 7919) % kFilas) + " SA', 'Calle " + n + "', 'Zona " +
                  std::to_string(i % 17) + "', 0)\n";
        if (i % 500 == 499) script += "GO\n";
    }
    script += "COMMIT TRANSACTION\n";
    ado::runScript(*db.gCnn, script, "bench");
}

// The lookup's load, as the lookup object triggers it.
void llenaConsulta(Lib_FrmCons3& f) {
    f.mSQLInicial.clear();
    f.SQL = kSql;
    f.Form_Load();
    benchmark::DoNotOptimize(f.ListView1.ListItems().Count());
}

// The same rows into the same list view with no lookup logic.
void llenaSimple(Lib_FrmCons3& f) {
    auto& lista = f.ListView1;
    lista.ListItems().Clear();
    lista.ColumnHeaders().Clear();
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset(kSql, rs);
    auto& campos = rs->Fields();
    for (long i = 0; i < campos.Count(); ++i) lista.ColumnHeaders().Add(campos.Item(i).Name(), 1440);
    while (!rs->Eof()) {
        auto& fila = lista.ListItems().Add(-1, {}, vbrt::cstr(campos.Item(0L).Value()));
        for (long k = 1; k < campos.Count(); ++k) fila.setSubItems(int(k), vbrt::cstr(campos.Item(k).Value()));
        rs->MoveNext();
    }
    gDB().CierraRecordset(rs);
    benchmark::DoNotOptimize(lista.ListItems().Count());
}

// The form the benchmarks share; made once the application exists.
Lib_FrmCons3* gForma = nullptr;
Lib_FrmCons3& forma() {
    ui::Load(*gForma);
    return *gForma;
}

bool listaCompleta(ui::ListView& lista);

void lookupFill(benchmark::State& state) {
    for (auto _ : state) llenaConsulta(forma());
    if (!listaCompleta(forma().ListView1)) state.SkipWithError("the lookup did not list every customer in order");
}
BENCHMARK(lookupFill)->Unit(benchmark::kMillisecond);

void plainFill(benchmark::State& state) {
    for (auto _ : state) llenaSimple(forma());
    if (!listaCompleta(forma().ListView1)) state.SkipWithError("the plain fill did not list every customer in order");
}
BENCHMARK(plainFill)->Unit(benchmark::kMillisecond);

void searchKeystroke(benchmark::State& state) {
    Lib_FrmCons3& f = forma();
    llenaConsulta(f);
    bool par = false;
    for (auto _ : state) {
        // A name near the end of the list, one letter more or less each time.
        f.CmbSearch(1).setText(par ? "CLIENTE 999" : "CLIENTE 9998");
        par = !par;
        benchmark::DoNotOptimize(f.ListView1.SelectedItem());
    }
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond);

void columnSort(benchmark::State& state) {
    Lib_FrmCons3& f = forma();
    llenaConsulta(f);
    for (auto _ : state) {
        f.ListView1_ColumnClick(f.ListView1.ColumnHeaders()(2));
        benchmark::DoNotOptimize(f.ListView1.ListItems()(1).Text());
    }
}
BENCHMARK(columnSort)->Unit(benchmark::kMillisecond);

// The list as the query gives it: every customer added, in code order.
bool listaCompleta(ui::ListView& lista) {
    auto& filas = lista.ListItems();
    if (filas.Count() != kFilas) return false;
    return vbrt::trim(filas(1).Text()) == "B100000" &&
           vbrt::trim(filas(kFilas).Text()) == "B" + std::to_string(100000 + kFilas - 1);
}

double segundosDe(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The fills measured in rounds; false when one filled other rows.
bool mideLlenados(Lib_FrmCons3& f, benchsupport::LecturasCrudas* crudas, std::vector<double>& contraSimple,
                  std::vector<double>& contraCrudo) {
    long filasCrudas = 0;
    bool bien = true;
    const auto consulta = [&] {
        llenaConsulta(f);
        bien = bien && listaCompleta(f.ListView1);
    };
    const auto simple = [&] {
        llenaSimple(f);
        bien = bien && listaCompleta(f.ListView1);
    };
    const auto crudo = [&] {
        if (crudas) filasCrudas = crudas->lee();
    };
    // Once untimed on each side. The raw reads give the customers (one of
    // the queries gives every one of them) and the same rows every time.
    consulta();
    simple();
    crudo();
    const long filasCrudasEsperadas = filasCrudas;
    if (crudas) {
        bool hayLista = false;
        for (std::size_t n = 0; n < crudas->consultas(); ++n) hayLista = hayLista || crudas->filasDe(n) == kFilas;
        if (!hayLista) {
            benchsupport::falla("no raw read gives the customers");
            return false;
        }
    }
    const int rondas = benchsupport::size(9, 2);
    for (int r = 0; r < rondas && bien; ++r) {
        double tConsulta = 0, tSimple = 0, tCrudo = 0;
        // Three sides: each goes first in its turn.
        const std::function<void()> lados[] = {[&] { tConsulta = segundosDe(consulta); },
                                               [&] { tSimple = segundosDe(simple); },
                                               [&] { tCrudo = segundosDe(crudo); }};
        for (int k = 0; k < 3; ++k) lados[(r + k) % 3]();
        contraSimple.push_back(tConsulta / tSimple);
        if (crudas) contraCrudo.push_back(tConsulta / tCrudo);
        if (crudas && filasCrudas != filasCrudasEsperadas) {
            benchsupport::falla("the raw reads found other rows");
            return false;
        }
    }
    return bien;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A data folder of its own, removed at the end.
    char plantilla[] = "/tmp/rive-bench-lookup-XXXXXX";
    const char* carpeta = mkdtemp(plantilla);
    if (!carpeta) return 1;
    setenv("RIVE_DATA_DIR", carpeta, 1);
    {
        QApplication app(argc, argv);
        preparaBase();
        auto unica = std::make_unique<Lib_FrmCons3>();
        gForma = unica.get();
        const bool reconocidos = benchsupport::corre(argc, argv);
        // The rounds on a form of their own: the sort by a column stays with the form.
        ui::Unload(*gForma);
        unica = std::make_unique<Lib_FrmCons3>();
        gForma = unica.get();
        Lib_FrmCons3& f = forma();
        // What the lookup's load reads, as it sends it.
        std::vector<std::string> lecturas;
        if (reconocidos) {
            ado::setQueryObserver([&](const std::string& q) { lecturas.push_back(q); });
            llenaConsulta(f);
            ado::setQueryObserver({});
            benchsupport::LecturasCrudas crudas;
            const bool hayCrudas = crudas.prepara(kBase, lecturas);
            if (!hayCrudas) benchsupport::falla("the lookup's reads do not prepare raw: " + crudas.error());
            std::vector<double> contraSimple, contraCrudo;
            if (!mideLlenados(f, hayCrudas ? &crudas : nullptr, contraSimple, contraCrudo))
                benchsupport::falla("a fill left the list other than the query gives it");
            std::printf("the lookup's load sends %zu queries\n", lecturas.size());
            if (!contraSimple.empty()) std::printf("RATIO lookup_fill %.2f\n", benchsupport::mediana(contraSimple));
            if (!contraCrudo.empty())
                std::printf("RATIO lookup_fill_vs_raw %.2f\n", benchsupport::mediana(contraCrudo));
        }
        ui::Unload(f);
        unica.reset();
        LiberaGDB();
    }
    std::error_code ec;
    std::filesystem::remove_all(carpeta, ec);
    return benchsupport::salida();
}
