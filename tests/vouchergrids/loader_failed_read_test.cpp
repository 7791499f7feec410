// A read inside the loader that fails and is reported by the data layer (a
// view that is missing): whatever button the operator answers, the load tells
// its caller it failed, so no stock is posted from a quantity that was never
// read.
#include <gtest/gtest.h>

#include <vector>

#include "vouchergrids/loader_fixture.h"

namespace {

using loadertest::art;
using loadertest::cabecera;
using loadertest::linea;

// A pending delivery note of 10 of which its own stock rows moved 6.
const std::string kRemito =
    cabecera("RM", "000100000001R") +
    linea("RM", "000100000001R", "IDARTICULO, CANTIDAD, IDUNIDAD", "'" + art("A1") + "', 10, '  CJ'") +
    "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDAD, IDDEPOSITO, IDUNIDAD) "
    "VALUES ('RM', '000100000001R', 0, 1, '" + art("A1") + "', -6, '   1', '  CJ')\n";

TEST(CargaComprobante, UnaLecturaFallidaDentroDeLaCargaDaFalso) {
    {
        loadertest::Loader f(kRemito);
        EXPECT_TRUE(f.carga("RM", "000100000001R"));
        EXPECT_EQ(f.A(1, 7), "4");
    }
    const std::vector<std::vector<int>> respuestas = {
        {ui::vbAbort}, {ui::vbIgnore}, {ui::vbRetry, ui::vbAbort}, {ui::vbRetry, ui::vbIgnore}};
    for (const auto& r : respuestas) {
        SCOPED_TRACE(std::to_string(r.front()) + "/" + std::to_string(r.size()));
        loadertest::Loader f(kRemito);
        f.db.execute("DROP VIEW VT_V_MV_STOCK_CONS");
        for (int x : r) f.op.answer(x);
        EXPECT_FALSE(f.carga("RM", "000100000001R"));
        EXPECT_TRUE(f.op.done());
        EXPECT_EQ(f.op.shown.size(), r.size());
    }
}

}  // namespace
