// What the stored-voucher loader asks of the database: a fixed number of
// statements whatever the voucher's lines, and the same load for a voucher
// type given padded, as the type catalogues store it, or unpadded.
#include <gtest/gtest.h>

#include <string>

#include "platform/db/recordset.h"
#include "platform/runtime/variant.h"
#include "vouchergrids/loader_fixture.h"

namespace {

using loadertest::art;
using loadertest::cabecera;
using loadertest::linea;

const std::string kId = "000100000001R";

// A voucher of n article lines over five articles of different units, each
// line on a sales price list (one with VAT); its stock rows already moved more
// of A1 than it orders, and a later voucher took 1 of A3 (each A3 line counts it).
std::string remito(int n, int reparto) {
    static const char* const articulos[][2] = {{"A1", "  CJ"}, {"A2", "  CJ"}, {"A3", "  UN"}, {"A5", "  KG"}, {"A7", "  UN"}};
    std::string s = "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, DESCRIPCION, CONIVA) VALUES ('   1', 'V', 'Con IVA', 1)\n"
                    "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, DESCRIPCION, CONIVA) VALUES ('   2', 'V', 'Sin IVA', 0)\n";
    for (const auto& a : articulos)
        for (const char* lista : {"   1", "   2"})
            s += "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO) VALUES ('" + std::string(lista) +
                 "', 'V', '" + art(a[0]) + "', 12)\n";
    s += cabecera("RM", kId, reparto);
    for (int i = 0; i < n; ++i) {
        const auto& a = articulos[i % 5];
        s += linea("RM", kId, "SECUENCIA, IDARTICULO, DESCRIPCION, CANTIDAD, IDUNIDAD, IDUNIDADBASE, CANTIDADUD, IDLISTA, "
                              "IMPORTE, IMPORTE_S_IVA, TOTAL, TOTALFINAL",
                   std::to_string(i + 1) + ", '" + art(a[0]) + "', 'Linea', 3, '" + a[1] + "', '" + a[1] + "', 3, '   " +
                       std::to_string(1 + i % 2) + "', 10, 10, 30, 36.3");
    }
    s += "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDAD, IDDEPOSITO, IDUNIDAD)"
         " VALUES ('RM', '" + kId + "', 0, 1, '" + art("A1") + "', -299, '   1', '  CJ')\n";
    s += linea("FC", "000100000099A", "IDARTICULO, CANTIDAD, TCO_ORIGEN, IDCOMPROBANTEORIGEN",
               "'" + art("A3") + "', 1, 'RM', '" + kId + "'");
    return s;
}

// The statements one load sends.
int sentencias(loadertest::Loader& f) {
    int n = 0;
    ado::setQueryObserver([&](const std::string&) { ++n; });
    struct Quita {
        ~Quita() { ado::setQueryObserver(nullptr); }
    } quita;
    EXPECT_TRUE(f.carga("RM", kId));
    return n;
}

TEST(LecturasDelCargador, UnComprobanteLargoCuestaLasMismasSentenciasQueUnoCorto) {
    for (int reparto : {-1, -2}) {  // pending (quantities still to deliver), on a run (quantities taken over)
        SCOPED_TRACE(reparto);
        loadertest::Loader corto(remito(10, reparto));
        const int pocas = sentencias(corto);
        loadertest::Loader largo(remito(400, reparto));
        const int muchas = sentencias(largo);
        EXPECT_EQ(muchas, pocas);
        EXPECT_LE(muchas, 40);
        ASSERT_EQ(largo.g.MSFlexGrid2.Rows(), 402);
        // The figures read once for the whole voucher are those of each line.
        for (int fila : {1, 2, 3, 396, 397, 398, 399, 400}) {
            SCOPED_TRACE(fila);
            const int a = (fila - 1) % 5;
            // Pending: nothing left of A1. On a run: each A3 line less what was taken over.
            const std::string cantidad = reparto == -1 ? (a == 0 ? "0" : "3") : (a == 2 ? "2" : "3");
            EXPECT_EQ(largo.A(fila, 7), cantidad);
            EXPECT_EQ(largo.A(fila, 26), fila % 2 == 1 ? "-1" : "0");
            EXPECT_EQ(largo.A(fila, 63), corto.A((fila - 1) % 10 + 1, 63));
            EXPECT_EQ(largo.A(fila, 64), corto.A((fila - 1) % 10 + 1, 64));
        }
        EXPECT_EQ(largo.A(1, 64), vbrt::cstr(reparto == -1 ? 0.0 : 3 * 14.2));  // 0 or 3 boxes of 14.2 kg
        EXPECT_TRUE(largo.op.shown.empty());
    }
}

TEST(LecturasDelCargador, ElTipoRellenadoCargaLoMismoQueSinRelleno) {
    // Two of ten boxes already left with the voucher's own stock rows.
    const std::string filas = cabecera("RM", kId) +
                              linea("RM", kId, "IDARTICULO, DESCRIPCION, CANTIDAD, IDUNIDAD",
                                    "'" + art("A1") + "', 'Articulo uno', 10, '  CJ'") +
                              "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, "
                              "CANTIDAD, IDDEPOSITO, IDUNIDAD) VALUES ('RM', '" + kId + "', 0, 1, '" + art("A1") +
                              "', -2, '   1', '  CJ')\n";
    loadertest::Loader sinRelleno(filas);
    ASSERT_TRUE(sinRelleno.carga("RM", kId));
    ASSERT_EQ(sinRelleno.A(1, 7), "8");
    for (const std::string tc : {"  RM", "RM  ", " rm"}) {
        SCOPED_TRACE("'" + tc + "'");
        loadertest::Loader f(filas);
        ASSERT_TRUE(f.carga(tc, kId));
        ASSERT_EQ(f.g.MSFlexGrid2.Rows(), sinRelleno.g.MSFlexGrid2.Rows());
        for (int col = 0; col < f.g.MSFlexGrid2.Cols(); ++col) EXPECT_EQ(f.A(1, col), sinRelleno.A(1, col)) << col;
        EXPECT_DOUBLE_EQ(f.cls->CantRepartoPend(tc, kId, art("A1")), 8);
        EXPECT_DOUBLE_EQ(f.cls->CantRepartoPend(tc, kId, "A1"), 8);
    }
}

}  // namespace
