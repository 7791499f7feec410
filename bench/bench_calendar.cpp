// Regenerating the maintenance calendar of 100 work orders with monthly plans
// over ten years (12,000 occurrences), against the same guarded inserts run
// straight through the data-access layer, one statement and one commit each,
// as the regeneration runs them (it uses no transaction). Both run in every
// iteration on the same embedded database in a temporary data folder; the
// ratio is regeneration time / plain inserts time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "calendar/Form1.h"
#include "data/DB_Dll.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/variant.h"
#include "platform/ui/answerer.h"
#include "bench_sin_operador.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;

const int kOrdenes = benchsupport::size(100, 5);
const int kMeses = benchsupport::size(120, 12);
constexpr const char* kBase = "BENCHCAL";

double gRegeneracion = 0, gInsertos = 0;

using benchsupport::SinOperador;  // any box shown would stop the measure

std::string orden(int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0001%08dA", 1000 + i);
    return buf;
}

vbrt::DateTime inicio() { return vbrt::makeDate(2015, 1, 15, 8, 30); }

// The guarded inserts of every occurrence, as the regeneration writes them.
std::vector<std::string> insertos() {
    std::vector<std::string> v;
    for (int i = 0; i < kOrdenes; ++i) {
        const std::string origen = "'" + orden(i) + "'";
        for (int n = 1; n <= kMeses; ++n) {
            const std::string fecha = vbrt::cstr(vbrt::dateAdd(vbrt::Interval::Month, n, inicio()));
            const std::string cond =
                "where idcomprobanteorigen = " + origen + " and total_repeticiones = " + std::to_string(n);
            v.push_back("if not exists(select * from v_mv_cronograma " + cond +
                        ") INSERT INTO V_MV_CRONOGRAMA (Cuenta,CodigoMant,IdComprobante,Frecuencia,Cada,Fecha_Inicio,"
                        "Repeticiones,Total_Repeticiones,IdComprobanteOrigen) values ( '000101','','0','M',1,'" +
                        fecha + "'," + std::to_string(kMeses) + "," + std::to_string(n) + "," + origen + ")");
        }
    }
    return v;
}

class Entorno {
public:
    Entorno() {
        std::string patron = (fs::temp_directory_path() / "rive-bench-XXXXXX").string();
        if (!mkdtemp(patron.data())) std::abort();
        carpeta_ = patron;
        if (const char* previo = std::getenv("RIVE_DATA_DIR")) previo_ = previo;
        setenv("RIVE_DATA_DIR", carpeta_.c_str(), 1);
        ado::buildEmbeddedDatabase(kBase, ado::schemaFolder());
        auto cn = ado::Connection::create();
        cn->Open(ado::embeddedConnectionText(kBase));
        std::string filas = "INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('bench', 1)\n";
        for (int i = 0; i < kOrdenes; ++i)
            filas += "INSERT INTO V_MV_CRONOGRAMA (IdComprobante, Principal, Fecha_Inicio, Frecuencia, Cada, "
                     "Repeticiones, Cuenta) VALUES ('" + orden(i) + "', 1, '" + vbrt::cstr(inicio()) +
                     "', 'M', 1, " + std::to_string(kMeses) + ", '000101')\n";
        ado::runScript(*cn, filas, "planes");
        cn->Close();
        previoOperador_ = ui::setAnswerer(&operador_);
        LiberaGDB();
        gDB().gServidor = "(embedded)";
        gDB().gDBName = kBase;
        gDB().gUsuario = "bench";
        gDB().OpenServerADODB(false, 3, "", true, true);
    }
    ~Entorno() {
        LiberaForm1();
        LiberaGDB();
        ui::setAnswerer(previoOperador_);
        if (previo_.empty()) unsetenv("RIVE_DATA_DIR");
        else setenv("RIVE_DATA_DIR", previo_.c_str(), 1);
        std::error_code ec;
        fs::remove_all(carpeta_, ec);
    }

    long ocurrencias() {
        ado::RecordsetPtr rs;
        gDB().AbrirRecordset("SELECT COUNT(*) FROM V_MV_CRONOGRAMA WHERE IdComprobante = '0'", rs);
        return vbrt::clng(rs->Fields(0).Value());
    }
    void vacia() { gDB().EjecutaConsultaSQL(std::string("DELETE V_MV_CRONOGRAMA WHERE IdComprobante = '0'")); }

private:
    fs::path carpeta_;
    std::string previo_;
    SinOperador operador_;
    ui::Answerer* previoOperador_ = nullptr;
};

void BM_RegeneraCronograma(benchmark::State& state) {
    Entorno entorno;
    const std::vector<std::string> sentencias = insertos();
    Form1& form = Form1Form();
    using reloj = std::chrono::steady_clock;
    double regeneracion = 0, directo = 0;
    const auto regenera = [&] {
        for (int i = 0; i < kOrdenes; ++i) {
            std::string nro = orden(i);
            form.GeneraCronograma(nro, false);
        }
    };
    const auto inserta = [&] {
        for (const std::string& s : sentencias) gDB().EjecutaConsultaSQL(s);
    };
    // Each part starts from an empty calendar; the order alternates, so that a
    // slower disk at one moment weighs on both.
    const auto mide = [&](const auto& parte, double& total) {
        entorno.vacia();
        const auto t0 = reloj::now();
        parte();
        total += std::chrono::duration<double>(reloj::now() - t0).count();
        return entorno.ocurrencias() == kOrdenes * kMeses;
    };
    long vuelta = 0;
    for (auto _ : state) {
        const bool primero = vuelta++ % 2 == 0;
        const bool bien = primero ? mide(regenera, regeneracion) && mide(inserta, directo)
                                  : mide(inserta, directo) && mide(regenera, regeneracion);
        if (!bien) {
            state.SkipWithError("the two ways wrote different calendars");
            break;
        }
    }
    if (directo > 0) {
        state.counters["regeneration_ms"] = regeneracion * 1000 / static_cast<double>(state.iterations());
        state.counters["inserts_ms"] = directo * 1000 / static_cast<double>(state.iterations());
        state.counters["ratio"] = regeneracion / directo;
        gRegeneracion += regeneracion;
        gInsertos += directo;
    }
}
BENCHMARK(BM_RegeneraCronograma)->Unit(benchmark::kMillisecond)->MinTime(benchsupport::brief() ? 0.001 : 10.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gInsertos > 0) std::printf("RATIO calendar_regeneration %.2f\n", gRegeneracion / gInsertos);
    return 0;
}
