// The stored-voucher loader on a delivery note of 1,000 article lines,
// against replaying every query the loader issued for that voucher (captured
// in the same order, the per-line lookups included) through the data-access
// layer and copying their rows into a bare grid. Both run in every iteration;
// the line "RATIO loader_vs_replay" gives loader time / replay time (aim: at
// most 2). The database lives in a temporary data folder, removed at the end.
#include <benchmark/benchmark.h>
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
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/scripted_answerer.h"
#include "platform/ui/textbox.h"
#include "vouchergrids/ClsCmnCptes.h"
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

struct Banco {
    std::filesystem::path carpeta;
    std::vector<std::string> consultas;
    ClsCmnCptes* cls = nullptr;
    Grillas* grillas = nullptr;
    double carga = 0, reproduccion = 0;
};
Banco banco;

bool cargar() {
    auto& g = *banco.grillas;
    banco.cls->InicializaGrids(&g.g1, &g.g2, &g.g3, &g.t1, &g.t2, &g.t3, &g.form, "RM");
    ArgumentosCarga op;
    return banco.cls->AsignarDatosComprobante("RM", kId, "0", g.g1, g.g2, g.g3, op);
}

// Every captured query through the data-access layer, its rows copied as
// texts into a bare grid.
void reproducir(ui::MSFlexGrid& grilla) {
    for (const auto& sql : banco.consultas) {
        ado::RecordsetPtr rs;
        gDB().AbrirRecordset(sql, rs);
        if (rs->State() != ado::adStateOpen) continue;
        const long campos = rs->Fields().Count();
        while (!rs->Eof()) {
            const int32_t fila = grilla.Rows();
            grilla.setRows(fila + 1);
            for (long c = 0; c < campos && c < grilla.Cols(); ++c)
                grilla.setTextMatrix(fila, int32_t(c), rs->Fields(c).Value().textOrEmpty());
            rs->MoveNext();
        }
        gDB().CierraRecordset(rs);
    }
}

void BM_CargaComprobante(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = clock::now();
        if (!cargar()) {
            state.SkipWithError("the voucher did not load");
            break;
        }
        auto t1 = clock::now();
        ui::MSFlexGrid bare(nullptr, "Bare");
        bare.setCols(64);
        bare.setRows(1);
        auto t2 = clock::now();
        reproducir(bare);
        auto t3 = clock::now();
        banco.carga += std::chrono::duration<double>(t1 - t0).count();
        banco.reproduccion += std::chrono::duration<double>(t3 - t2).count();
        benchmark::DoNotOptimize(bare.Rows());
    }
    state.counters["queries"] = double(banco.consultas.size());
}
BENCHMARK(BM_CargaComprobante)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char plantilla[] = "/tmp/bench_loader_XXXXXX";
    if (!mkdtemp(plantilla)) return 1;
    banco.carpeta = plantilla;
    setenv("RIVE_DATA_DIR", plantilla, 1);
    int resultado = 0;
    {
        QApplication app(argc, argv);
        ui::ScriptedAnswerer op;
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
            banco.cls = &cls;
            banco.grillas = &grillas;
            // The queries of one load, in their order.
            ado::setQueryObserver([](const std::string& q) { banco.consultas.push_back(q); });
            const bool cargado = cargar();
            ado::setQueryObserver({});
            if (!cargado || grillas.g2.Rows() != kLineas + 2) {
                std::fprintf(stderr, "the voucher did not load (%d rows)\n", grillas.g2.Rows());
                resultado = 1;
            } else {
                benchmark::Initialize(&argc, argv);
                benchmark::RunSpecifiedBenchmarks();
                benchmark::Shutdown();
                if (banco.reproduccion > 0)
                    std::printf("RATIO loader_vs_replay %.2f\n", banco.carga / banco.reproduccion);
            }
        }
        LiberaGDB();
    }
    std::error_code ec;
    std::filesystem::remove_all(banco.carpeta, ec);
    return resultado;
}
