// What the stored-voucher loader asks of the database: a fixed number of
// statements whatever the voucher's lines, the same load for a voucher type
// given padded, as the type catalogues store it, or unpadded, and, within one
// operation that keeps its reads (a save), masters asked for only by the
// vouchers that bring new articles, with the same grids as a load alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/memo_lecturas.h"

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
    // Two of ten boxes already left with the voucher's own stock rows; another
    // voucher orders the same article.
    const std::string filas = cabecera("RM", kId) +
                              linea("RM", kId, "IDARTICULO, DESCRIPCION, CANTIDAD, IDUNIDAD",
                                    "'" + art("A1") + "', 'Articulo uno', 10, '  CJ'") +
                              cabecera("RM", "000100000002R") +
                              linea("RM", "000100000002R", "IDARTICULO, DESCRIPCION, CANTIDAD, IDUNIDAD",
                                    "'" + art("A1") + "', 'Articulo uno', 50, '  CJ'") +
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

// Three delivery notes of one save: the second shares A2 with the first and
// brings A3 and A5, and has A1 in another unit (its equivalences were read
// with the first); the third has only articles the first two brought.
std::string tresRemitos() {
    std::string s = "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, DESCRIPCION, CONIVA) VALUES ('   1', 'V', 'Con IVA', 1)\n"
                    "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, DESCRIPCION, CONIVA) VALUES ('   2', 'V', 'Sin IVA', 0)\n";
    for (const char* a : {"A1", "A2", "A3", "A5"})
        for (const char* lista : {"   1", "   2"})
            s += "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO) VALUES ('" + std::string(lista) +
                 "', 'V', '" + art(a) + "', 12)\n";
    s += "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('" + art("A5") +
         "', '  KG', '  CJ', 0.05)\n";
    const struct {
        const char* id;
        std::vector<std::pair<const char*, const char*>> lineas;  // article, unit
    } remitos[] = {{"000100000011R", {{"A1", "  CJ"}, {"A2", "  CJ"}}},
                   {"000100000012R", {{"A2", "  CJ"}, {"A3", "  UN"}, {"A1", "  KG"}, {"A5", "  KG"}}},
                   {"000100000013R", {{"A5", "  KG"}, {"A1", "  CJ"}}}};
    for (const auto& r : remitos) {
        s += cabecera("RM", r.id);
        int secuencia = 0;
        for (const auto& [a, unidad] : r.lineas) {
            ++secuencia;
            s += linea("RM", r.id, "SECUENCIA, IDARTICULO, DESCRIPCION, CANTIDAD, IDUNIDAD, IDUNIDADBASE, CANTIDADUD, "
                                   "IDLISTA, IMPORTE, IMPORTE_S_IVA, TOTAL, TOTALFINAL",
                       std::to_string(secuencia) + ", '" + art(a) + "', 'Linea', 20, '" + unidad + "', '" + unidad +
                           "', 20, '   " + std::to_string(1 + secuencia % 2) + "', 10, 10, 200, 242");
        }
    }
    return s;
}

// Every cell of the article grid.
std::vector<std::string> celdas(const loadertest::Loader& f) {
    std::vector<std::string> v;
    const auto& g = f.g.MSFlexGrid2;
    for (int fila = 0; fila < g.Rows(); ++fila)
        for (int col = 0; col < g.Cols(); ++col) v.push_back(g.TextMatrix(fila, col));
    return v;
}

TEST(LecturasDelCargador, EnUnaGrabacionCadaComprobantePideSoloLosArticulosNuevos) {
    loadertest::Loader f(tresRemitos());
    const std::vector<std::string> ids = {"000100000011R", "000100000012R", "000100000013R"};
    // Each voucher loaded alone.
    std::vector<std::vector<std::string>> solos;
    for (const auto& id : ids) {
        ASSERT_TRUE(f.carga("RM", id)) << id;
        solos.push_back(celdas(f));
    }
    // The same three in one operation that keeps its reads: the statements
    // that name article codes name only those no voucher before asked for.
    data::MemoLecturas grabacion;
    const std::vector<std::vector<std::string>> nuevos = {{"A1", "A2"}, {"A3", "A5"}, {}};
    const std::vector<std::vector<std::string>> yaLeidos = {{"A3", "A5"}, {"A1", "A2"}, {"A1", "A2", "A3", "A5"}};
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        std::vector<std::string> conCodigos;
        ado::setQueryObserver([&](const std::string& sql) {
            if (sql.find(" IN (") != std::string::npos) conCodigos.push_back(sql);
        });
        const bool cargado = f.carga("RM", ids[i]);
        ado::setQueryObserver(nullptr);
        ASSERT_TRUE(cargado);
        EXPECT_EQ(celdas(f), solos[i]);
        // Masters, equivalences and price lists: one statement each, or none.
        EXPECT_EQ(conCodigos.size(), nuevos[i].empty() ? 0u : 3u);
        for (const std::string& sql : conCodigos) {
            for (const std::string& a : nuevos[i]) EXPECT_NE(sql.find("'" + art(a) + "'"), std::string::npos) << sql;
            for (const std::string& a : yaLeidos[i]) EXPECT_EQ(sql.find("'" + art(a) + "'"), std::string::npos) << sql;
        }
    }
    // What the grids show of A1 in kilograms and of A5 in boxes rests on the
    // equivalences: 20 boxes of 14.2 kg, 20 kg at 0.05 boxes each.
    EXPECT_EQ(f.A(2, 64), vbrt::cstr(20 * 14.2));
    EXPECT_EQ(f.A(1, 63), vbrt::cstr(20 * 0.05));
    EXPECT_TRUE(f.op.shown.empty());
}

// Within a save, an article whose lookup met a failed read is looked up
// again by the next voucher, which then shows what a load alone shows.
TEST(LecturasDelCargador, UnaBusquedaConUnaLecturaFallidaNoSeGuardaParaLaGrabacion) {
    loadertest::Loader f(tresRemitos());
    ASSERT_TRUE(f.carga("RM", "000100000013R"));
    const std::vector<std::string> solo = celdas(f);
    f.op.Unanswered = [](const std::string&) {};  // every error box left unanswered: the load is left
    data::MemoLecturas grabacion;
    f.db.execute("ALTER TABLE V_MA_ARTICULOS RENAME TO V_MA_ARTICULOS_FUERA");
    EXPECT_FALSE(f.carga("RM", "000100000011R"));
    f.db.execute("ALTER TABLE V_MA_ARTICULOS_FUERA RENAME TO V_MA_ARTICULOS");
    ASSERT_TRUE(f.carga("RM", "000100000013R"));
    EXPECT_EQ(celdas(f), solo);
}

}  // namespace
