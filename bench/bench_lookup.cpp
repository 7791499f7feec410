// The list lookup over 10,000 customers of the demo schema: its whole load
// (statement, columns, rows, widths, sizing) against a plain fill of the same
// rows into the same list view with no lookup logic, then one keystroke of the
// incremental search and one sort by a column. Ends with the ratio of the
// lookup's fill to the plain fill. Works in a temporary data folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/DB_Dll.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/text.h"
#include "bench_corre.h"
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

void lookupFill(benchmark::State& state) {
    for (auto _ : state) llenaConsulta(forma());
}
BENCHMARK(lookupFill)->Unit(benchmark::kMillisecond);

void plainFill(benchmark::State& state) {
    for (auto _ : state) llenaSimple(forma());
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

template <class F>
double mejorTiempo(F&& f, int veces) {
    double mejor = 1e100;
    for (int i = 0; i < veces; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
        mejor = std::min(mejor, d.count());
    }
    return mejor;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A data folder of its own, removed at the end.
    char plantilla[] = "/tmp/rive-bench-lookup-XXXXXX";
    const char* carpeta = mkdtemp(plantilla);
    if (!carpeta) return 1;
    setenv("RIVE_DATA_DIR", carpeta, 1);
    int estado = 0;
    {
        QApplication app(argc, argv);
        preparaBase();
        auto unica = std::make_unique<Lib_FrmCons3>();
        gForma = unica.get();
        benchsupport::corre(argc, argv);
        Lib_FrmCons3& f = forma();
        const double consulta = mejorTiempo([&] { llenaConsulta(f); }, 3);
        const double simple = mejorTiempo([&] { llenaSimple(f); }, 3);
        std::printf("lookup fill %.1f ms, plain fill %.1f ms\n", consulta * 1000, simple * 1000);
        std::printf("RATIO lookup_fill %.2f\n", consulta / simple);
        ui::Unload(f);
        unica.reset();
        LiberaGDB();
    }
    std::error_code ec;
    std::filesystem::remove_all(carpeta, ec);
    return estado != 0 ? estado : benchsupport::salida();
}
