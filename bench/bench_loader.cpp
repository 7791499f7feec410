// The stored-voucher loader on a delivery note of 1,000 article lines (50
// articles, each with its unit equivalences and a sales price), against the
// engine's own limit: SQLite's C API reading the same voucher's header and
// lines, one query each with every column (SELECT *), prepared once, the
// voucher's identity bound, every value of every row read as text. The
// loader works through the data-access layer, reads the masters it needs and
// fills the three grids; the line "RATIO loader_vs_raw" gives loader time /
// raw time (aim: at most 3). The statements one load sends are counted: they
// must not grow with the lines. The database lives in a temporary data
// folder, removed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_loader.h"
#include "platform/db/sqlite_functions.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/scripted_answerer.h"
#include "platform/ui/textbox.h"
#include "vouchergrids/ClsCmnCptes.h"
#include "bench_corre.h"
#include "bench_support.h"

namespace {

const int kLineas = benchsupport::size(1000, 20);
constexpr int kArticulos = 50;
const char* const kBase = "BENCHLOADER";
const char* const kId = "000100000001R";

std::string art(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "B%03d", n);
    return std::string(25 - 4, ' ') + buf;
}

std::string datos() {
    std::string s = "BEGIN TRANSACTION\r";
    s += "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, ES) VALUES ('  RM', 1, 'VENTAS', 'S')\r";
    s += "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('PIVA', '21')\r";
    s += "INSERT INTO V_TA_TIPOARTICULO (IdTipo, Descripcion) VALUES ('   1', 'Mercaderia de reventa')\r";
    s += "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, DESCRIPCION, CONIVA) VALUES ('   1', 'V', 'Lista', 1)\r";
    for (int a = 1; a <= kArticulos; ++a) {
        s += "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, idTipo, TasaIVA, CuentaContable, UsaLote)"
             " VALUES ('" + art(a) + "', 'Articulo', '  CJ', '   1', 21, '4110101', 1)\r";
        s += "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('" + art(a) +
             "', '  CJ', '  KG', 14.2)\r";
        s += "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('" + art(a) +
             "', '  CJ', '  M3', 0.021)\r";
        s += "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO) VALUES ('   1', 'V', '" + art(a) +
             "', 12)\r";
    }
    s += "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, CONDICIONIVA, IDREPARTO) VALUES ('RM', '" +
         std::string(kId) + "', 0, 'C001', 1, -1)\r";
    for (int i = 0; i < kLineas; ++i)
        s += "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, SECUENCIA, IDARTICULO, DESCRIPCION, CANTIDAD, IDUNIDAD,"
             " IDUNIDADBASE, CANTIDADUD, IDLISTA, IMPORTE, IMPORTE_S_IVA, TOTAL, TOTALFINAL, COSTO, IMPUESTOS, ITC,"
             " ALICIVA, NRO_LOTE, NRO_SERIE) VALUES ('RM', '" + std::string(kId) + "', " + std::to_string(i + 1) +
             ", '" + art(i % kArticulos + 1) + "', 'Articulo', 3, '  CJ', '  CJ', 3, '   1', 12, 12, 36, 43.56, 8, 0,"
             " 0, 21, '|L1|L2|', '|1|2|')\r";
    return s + "COMMIT TRANSACTION";
}

struct Grillas {
    ui::Form form{"FrmBench"};
    ui::MSFlexGrid g1{nullptr, "MSFlexGrid1"}, g2{nullptr, "MSFlexGrid2"}, g3{nullptr, "MSFlexGrid3"};
    ui::TextBox t1{&form, "TxtEdit"}, t2{&form, "txtEdit2"}, t3{&form, "txtEdit3"};
    Grillas() {
        g1.setCols(24);
        g2.setCols(97);
        g3.setCols(7);
    }
};

// The raw side: both queries prepared once on a plain SQLite handle.
struct Crudo {
    sqlite3* db = nullptr;
    sqlite3_stmt* cabecera = nullptr;
    sqlite3_stmt* lineas = nullptr;
    std::vector<std::string> celdas;  // every value read, as text

    bool abre(const std::string& archivo) {
        if (sqlite3_open_v2(archivo.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return false;
        // The tables' text columns compare with the engine's own collation.
        ado::tsql::installFunctions(db, false);
        const char* const donde = " WHERE TC = ?1 AND IDCOMPROBANTE = ?2 AND IDCOMPLEMENTO = ?3";
        return sqlite3_prepare_v2(db, (std::string("SELECT * FROM V_MV_CPTE") + donde).c_str(), -1, &cabecera,
                                  nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, (std::string("SELECT * FROM V_MV_CPTEINSUMOS") + donde + " ORDER BY ID").c_str(),
                                  -1, &lineas, nullptr) == SQLITE_OK;
    }
    ~Crudo() {
        sqlite3_finalize(cabecera);
        sqlite3_finalize(lineas);
        sqlite3_close(db);
    }
    // The rows of one query, every value copied as text.
    long lee(sqlite3_stmt* st) {
        sqlite3_bind_text(st, 1, "RM", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, kId, -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 3, 0);
        long filas = 0;
        const int columnas = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++filas;
            for (int c = 0; c < columnas; ++c) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                celdas.emplace_back(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, c)));
            }
        }
        sqlite3_reset(st);
        return filas;
    }
    // Header and lines; the lines read.
    long carga() {
        celdas.clear();
        return lee(cabecera) == 1 ? lee(lineas) : -1;
    }
};

struct Banco {
    std::filesystem::path carpeta;
    ClsCmnCptes* cls = nullptr;
    Grillas* grillas = nullptr;
    Crudo* crudo = nullptr;
    double carga = 0, directo = 0;
    long sentencias = 0;  // statements of one load
};
Banco banco;

bool cargar() {
    auto& g = *banco.grillas;
    banco.cls->InicializaGrids(&g.g1, &g.g2, &g.g3, &g.t1, &g.t2, &g.t3, &g.form, "RM");
    ArgumentosCarga op;
    return banco.cls->AsignarDatosComprobante("RM", kId, "0", g.g1, g.g2, g.g3, op);
}

void BM_CargaComprobante(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    long vuelta = 0;
    for (auto _ : state) {
        // The sides take turns going first, so that a slower moment weighs on both.
        const bool cargaPrimero = vuelta++ % 2 == 0;
        bool cargado = true;
        long filas = 0;
        const auto ladoCarga = [&] {
            const auto t0 = clock::now();
            cargado = cargar();
            banco.carga += std::chrono::duration<double>(clock::now() - t0).count();
        };
        const auto ladoCrudo = [&] {
            const auto t0 = clock::now();
            filas = banco.crudo->carga();
            banco.directo += std::chrono::duration<double>(clock::now() - t0).count();
        };
        if (cargaPrimero) {
            ladoCarga();
            ladoCrudo();
        } else {
            ladoCrudo();
            ladoCarga();
        }
        if (!cargado || banco.grillas->g2.Rows() != kLineas + 2) {
            state.SkipWithError("the voucher did not load");
            break;
        }
        if (filas != kLineas) {
            state.SkipWithError("the raw read found other rows");
            break;
        }
        benchmark::DoNotOptimize(banco.crudo->celdas.data());
    }
    state.counters["statements"] = double(banco.sentencias);
}
BENCHMARK(BM_CargaComprobante)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char plantilla[] = "/tmp/bench_loader_XXXXXX";
    if (!mkdtemp(plantilla)) return 1;
    banco.carpeta = plantilla;
    setenv("RIVE_DATA_DIR", plantilla, 1);
    {
        QApplication app(argc, argv);
        ui::ScriptedAnswerer op;
        op.Unanswered = [](const std::string& que) { benchsupport::falla("unexpected prompt: " + que); };
        ado::buildEmbeddedDatabase(kBase, ado::schemaFolder());
        {
            auto cn = ado::Connection::create();
            cn->Open(ado::embeddedConnectionText(kBase));
            cn->Execute(datos());
            cn->Close();
        }
        gDB().gServidor = "(embedded)";
        gDB().gDBName = kBase;
        gDB().gUsuario = "bench";
        gDB().gUserPassWord = "bench";
        gDB().OpenServerADODB(false, 3, "", true, true);
        {
            ClsCmnCptes cls;
            Grillas grillas;
            Crudo crudo;
            banco.cls = &cls;
            banco.grillas = &grillas;
            banco.crudo = &crudo;
            // The statements of one load.
            ado::setQueryObserver([](const std::string&) { ++banco.sentencias; });
            const bool cargado = cargar();
            ado::setQueryObserver({});
            if (!cargado || grillas.g2.Rows() != kLineas + 2) {
                benchsupport::falla("the voucher did not load (" + std::to_string(grillas.g2.Rows()) + " rows)");
            } else if (!crudo.abre(benchsupport::pathOf(kBase))) {
                benchsupport::falla(std::string("the raw queries did not prepare: ") + sqlite3_errmsg(crudo.db));
            } else if (benchsupport::corre(argc, argv)) {
                std::printf("statements of one load of %d lines: %ld\n", kLineas, banco.sentencias);
                if (banco.directo > 0) std::printf("RATIO loader_vs_raw %.2f\n", banco.carga / banco.directo);
            }
        }
        LiberaGDB();
    }
    std::error_code ec;
    std::filesystem::remove_all(banco.carpeta, ec);
    return benchsupport::salida();
}
