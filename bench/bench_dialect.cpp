// The text rules every statement goes through before it reaches the server:
// the restricted views of a user who is not an administrator (each query), and
// the cutting of a save batch into statements for a server without batches.
#include <benchmark/benchmark.h>

#include <string>

#include "data/DB_Dll.h"
#include "bench_corre.h"

namespace {

const std::string kConsulta =
    "SELECT A.IdAsiento, A.Fecha, C.Codigo, C.Descripcion, D.Descripcion AS Deposito FROM MV_ASIENTOS A "
    "with(nolock) INNER JOIN MA_CUENTAS C with(nolock) ON C.Codigo = A.Cuenta LEFT JOIN V_TA_DEPOSITO D "
    "with(nolock) ON D.IdDeposito = A.Deposito LEFT JOIN @Admin_V_TA_CAJAS K ON K.IDCAJAS = A.Caja "
    "WHERE A.Fecha >= '01/03/2024' AND C.Descripcion LIKE '%MA_CUENTAS%' ORDER BY A.Fecha";

void BM_RestrictedViews(benchmark::State& state) {
    DB_Dll db;
    ModGlobal::gSSConfidencialidad = true;
    for (auto _ : state) benchmark::DoNotOptimize(db.SS_TSinonimos(kConsulta));
}
BENCHMARK(BM_RestrictedViews);

void BM_AdministratorMarkersOnly(benchmark::State& state) {
    DB_Dll db;
    db.gEsAdmin = true;
    for (auto _ : state) benchmark::DoNotOptimize(db.SS_TSinonimos(kConsulta));
}
BENCHMARK(BM_AdministratorMarkersOnly);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::corre(argc, argv);
    return benchsupport::salida();
}
