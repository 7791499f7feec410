// Timber lines of the loader: measures, white cells where a measure does not
// apply, the price unit, and the merge of like lines (article, unit, depot,
// measures, unit price, lots and serials).
#include <gtest/gtest.h>

#include "vouchergrids/loader_fixture.h"

namespace {

using loadertest::art;
using loadertest::cabecera;
using loadertest::linea;

const std::string kId = "000100000001R";

// A delivery note released from a run, read with stock by delivery note: every
// line loads its whole quantity.
std::string remito() {
    return "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('DescargaStockRemitos', 'SI')\n" +
           cabecera("RM", kId, 0);
}

// Defaults of one timber line: 10 of A6 in ML, length 3, width 4, price 15 and price per unit 5,
// total 150, no lot. Each test changes only the fields whose effect it checks.
struct Tabla {
    const char* articulo = "A6";
    const char* unidad = "ML";
    const char* cantidad = "10";
    const char* largo = "3";
    const char* ancho = "4";
    const char* precioUd = "5";
    const char* precio = "15";
    const char* total = "150";
    const char* lote = "NULL";
};

// The length goes to EQUIV_UDBASE. Thickness 2, price unit ' M2 ' and cost 1 are the same on every
// line, so they never keep like lines apart.
std::string tabla(const Tabla& t) {
    return linea("RM", kId,
                 "IDARTICULO, CANTIDAD, IDUNIDAD, EQUIV_UDBASE, ESPESOR, ANCHO, UD_PR, IMPORTE_UD, IMPORTE, TOTAL, "
                 "NRO_LOTE, COSTO",
                 "'" + art(t.articulo) + "', " + t.cantidad + ", '  " + t.unidad + "', " + t.largo + ", 2, " + t.ancho +
                     ", ' M2 ', " + t.precioUd + ", " + t.precio + ", " + t.total + ", " + t.lote + ", 1");
}

struct Maderera : loadertest::Loader {
    using Loader::Loader;
    bool carga() {
        ModGlobal::gMaderera = true;
        return Loader::carga("RM", kId);
    }
    // Moves the current cell to the given one before reading its fore colour, and leaves it there.
    uint32_t color(int fila, int col) {
        g.MSFlexGrid2.setRow(fila);
        g.MSFlexGrid2.setCol(col);
        return g.MSFlexGrid2.CellForeColor();
    }
};

// Row 1 shows thickness, width, length, price unit and price per unit. Row 2 is the same article
// in another unit, so it keeps column 83 at "1" but its length cell is white. Row 3's article has
// no measures, so column 83 is "0" and all three cells are empty and white.
TEST(CargaMaderera, MedidasUnidadDePrecioYCeldasBlancas) {
    Tabla enTiras, otraUnidad, sinMedidas;
    otraUnidad.unidad = "UN";
    sinMedidas.articulo = "A7";
    Maderera f(remito() + tabla(enTiras) + tabla(otraUnidad) + tabla(sinMedidas));
    ASSERT_TRUE(f.carga());
    ASSERT_EQ(f.g.MSFlexGrid2.Rows(), 5);
    EXPECT_EQ(f.A(1, 83), "1");
    EXPECT_EQ(f.A(1, 3), "2");
    EXPECT_EQ(f.A(1, 4), "4");
    EXPECT_EQ(f.A(1, 8), "3");
    EXPECT_EQ(f.A(1, 12), "M2");
    EXPECT_EQ(f.A(1, 13), "5");
    EXPECT_EQ(f.A(2, 83), "1");
    EXPECT_EQ(f.color(2, 8), 0xFFFFFFu);
    EXPECT_NE(f.color(1, 8), 0xFFFFFFu);
    EXPECT_EQ(f.A(3, 83), "0");
    EXPECT_EQ(f.A(3, 3), "");
    for (int col : {3, 4, 8}) EXPECT_EQ(f.color(3, col), 0xFFFFFFu) << col;
}

TEST(CargaMaderera, SinLaConfiguracionNadaDeEsto) {
    Tabla t;
    loadertest::Loader f(remito() + tabla(t) + tabla(t));
    ASSERT_TRUE(f.carga("RM", kId));
    EXPECT_EQ(f.g.MSFlexGrid2.Rows(), 4);
    for (int col : {3, 4, 12, 13, 83, 84}) EXPECT_EQ(f.A(1, col), "") << col;
}

// The quantities add, 10 + 30 = 40. Length and price are averaged by quantity: (10×3 + 30×4) / 40
// = 3,75 and (10×15 + 30×20) / 40 = 18,75. The totals add, 150 + 600 = 750, and row 2 is left
// empty.
TEST(CargaMaderera, DosLineasParecidasSeUnenConLargoYPrecioPromedio) {
    Tabla a, b;
    b.cantidad = "30";
    b.largo = "4";
    b.precio = "20";
    b.total = "600";
    Maderera f(remito() + tabla(a) + tabla(b));
    ASSERT_TRUE(f.carga());
    ASSERT_EQ(f.g.MSFlexGrid2.Rows(), 3);
    struct {
        int col;
        const char* valor;
    } const celdas[] = {{7, "40"}, {8, "3,75"}, {84, "3,75"}, {14, "18,75"}, {17, "18,75"}, {15, "750"},
                        {18, "750"}, {38, "1"}};
    for (const auto& c : celdas) EXPECT_EQ(f.A(1, c.col), c.valor) << "column " << c.col;
    EXPECT_EQ(f.A(2, 0), "");
}

TEST(CargaMaderera, LasLineasDistintasQuedanAparte) {
    struct Caso {
        const char* nombre;
        Tabla segunda;
    };
    // Each case changes one thing on the second line. For lots and the asterisk article, the first
    // line is given a value too, so those two lines still differ, or for "*" stay equal and are
    // still kept apart. Quantities 10 and -10 summing to zero are kept apart as well.
    Caso casos[] = {{"otro ancho", {}}, {"otro precio por unidad", {}}, {"otros lotes", {}},
                    {"cantidades que suman cero", {}}, {"articulo asterisco", {}}};
    casos[0].segunda.ancho = "5";
    casos[1].segunda.precioUd = "6";
    casos[2].segunda.lote = "'|L2|'";
    casos[3].segunda.cantidad = "-10";
    casos[4].segunda.articulo = "*";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Tabla primera;
        if (std::string(c.nombre) == "otros lotes") primera.lote = "'|L1|'";
        if (std::string(c.nombre) == "articulo asterisco") primera.articulo = "*";
        Maderera f(remito() + tabla(primera) + tabla(c.segunda));
        ASSERT_TRUE(f.carga());
        EXPECT_EQ(f.g.MSFlexGrid2.Rows(), 4);
    }
}

// Like lines merge even when another line comes between them: three lines of 10 give 30 and 3 ×
// 150 = 450. The A7 line still lands in row 2.
TEST(CargaMaderera, TresLineasParecidasTerminanEnUnaFilaYLaSiguienteSigueDebajo) {
    Tabla t, otra;
    otra.articulo = "A7";
    otra.unidad = "UN";
    Maderera f(remito() + tabla(t) + tabla(otra) + tabla(t) + tabla(t));
    ASSERT_TRUE(f.carga());
    ASSERT_EQ(f.g.MSFlexGrid2.Rows(), 4);
    EXPECT_EQ(f.A(1, 7), "30");
    EXPECT_EQ(f.A(1, 15), "450");
    EXPECT_EQ(f.A(2, 0), "A7");
    EXPECT_EQ(f.A(3, 0), "");
}

// Two lines of 10 boxes of A1 merge into 20, so column 64 shows 20 × 14.2 = 284 kg.
TEST(CargaMaderera, LaFilaUnidaRecalculaSusEquivalencias) {
    Tabla t;
    t.articulo = "A1";
    t.unidad = "CJ";
    Maderera f(remito() + tabla(t) + tabla(t));
    ASSERT_TRUE(f.carga());
    ASSERT_EQ(f.g.MSFlexGrid2.Rows(), 3);
    EXPECT_EQ(f.A(1, 7), "20");
    EXPECT_EQ(f.A(1, 64), "284");
}

}  // namespace
