// The article lookup: each form of the code in its turn, quantity and lot in
// front, supplier codes, business units and quoted input.
#include <gtest/gtest.h>

#include "data/data_fixture.h"
#include "numbering/ast_lookups.h"
#include "numbering/lookups_fixture.h"
#include "platform/runtime/process.h"

using lookuptest::a25;

namespace {

// One article per form of the code, each reachable only through its own column.
// Barcodes are stored as codes are, right-aligned to 25.
std::string filas() {
    // Builds one V_MA_ARTICULOS insert: the code is padded by a25, the unit is always '  UN', and
    // unidadNegocio fills the column named idTipo. extra_cols and extra_vals must each start with
    // ", " and match in count, because they are spliced in right after idTipo and after its value.
    auto art = [](const std::string& id, const std::string& desc, const std::string& extra_cols,
                  const std::string& extra_vals, const std::string& unidadNegocio = "   1") {
        return "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad, idTipo" + extra_cols +
               ") VALUES ('" + a25(id) + "', '" + desc + "', '  UN', '" + unidadNegocio + "'" + extra_vals + ")\n";
    };
    // There are 14 article rows here, and LasComillasTecleadasNoCambianLaConsulta expects COUNT(*)
    // to be "14". Adding or removing an art() row means updating that test. Article 403 stores
    // NULL in UMCB3 so that the lookup falls back to the article's unit.
    return art("100", "POR CODIGO", "", "") +
           art("200", "POR BARRA", ", codigobarra", ", '" + a25("7790002") + "'") +
           art("300", "POR DUN", ", CODIGOBARRADUN, UD_TTE", ", '" + a25("17790003") + "', '  CJ'") +
           art("401", "POR BARRA 1", ", CODIGOBARRA1, UMCB1", ", '" + a25("2000401") + "', '  PK'") +
           art("402", "POR BARRA 2", ", CODIGOBARRA2, UMCB2", ", '" + a25("2000402") + "', '  PK'") +
           art("403", "POR BARRA 3", ", CODIGOBARRA3, UMCB3", ", '" + a25("2000403") + "', NULL") +
           art("404", "POR BARRA 4", ", CODIGOBARRA4, UMCB4", ", '" + a25("2000404") + "', '  PK'") +
           art("500", "DEL PROVEEDOR", ", CodigoArtProveedor, CuentaProveedor",
               ", '" + a25("PROV-9") + "', '2110101'") +
           art("8000", "CODIGO LARGO", "", "") +
           // 600 and 6000 are articles' codes and other articles' barcodes.
           art("600", "CODIGO 600", "", "") + art("601", "BARRA 600", ", codigobarra", ", '" + a25("600") + "'") +
           art("6000", "CODIGO 6000", "", "") +
           art("6001", "BARRA 6000", ", codigobarra", ", '" + a25("6000") + "'") +
           art("700", "OTRA UNIDAD", "", "", "   2") +
           "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, IDARTICULOPROVEEDOR, idunidad) VALUES ('   7', "
           "'C', '" + a25("500") + "', '" + a25("XYZ") + "', '  KG')\n"
           "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, IDARTICULOPROVEEDOR, idunidad) VALUES ('   7', "
           "'C', '" + a25("999") + "', '" + a25("GONE") + "', '  KG')\n";
}

// Holds the inputs and outputs of one ast::BuscaArticulo call. Outputs start at sentinels ("(sin
// tocar)", -1) so a test can tell whether the lookup wrote them. codigo is both input and output:
// on a hit it is replaced by the padded article code.
struct Busqueda {
    std::string codigo;
    bool barrasPrimero = false;
    std::string cuentaProveedor;
    std::string lista;
    std::string tipo;
    int16_t respuestaUneg = 0;
    // out
    bool encontrado = false;
    std::string descripcion = "(sin tocar)";
    std::string udBase = "(sin tocar)";
    double cantidad = -1;
    std::string lote = "(sin tocar)";
    ado::RecordsetPtr rs;

    // Passes true as the third argument and drops the Currency amount. It returns *this so a test
    // can chain .encontrado.
    Busqueda& corre() {
        vbrt::Currency importe;
        encontrado = ast::BuscaArticulo(codigo, rs, true, barrasPrimero, descripcion, cuentaProveedor, udBase, lista,
                                        cantidad, importe, lote, tipo, respuestaUneg);
        return *this;
    }
};

// gReglasArticulo and the exe name are process-wide and several tests set them. TearDown clears
// both so they cannot leak into later tests. Each test gets a fresh database built from filas().
class BuscaArticuloTest : public ::testing::Test {
protected:
    datatest::BaseDePrueba base{filas()};
    void TearDown() override {
        ast::gReglasArticulo.reset();
        vbrt::setAppExeName("");
    }
};

struct Forma {
    const char* tecleado;
    bool barrasPrimero;
    const char* articulo;
    const char* udBase;
    const char* unidadDeLaBarra;  // the last column: the barcode's unit, else the article's
};

// For each way of typing a code, the lookup must rewrite codigo to the padded article and set
// udBase to the article's '  UN'. It must leave quantity and lot unset. For example, "17790003"
// matches CODIGOBARRADUN on article 300, and the recordset's last field is UD_TTE's '  CJ'.
TEST_F(BuscaArticuloTest, CadaFormaDelCodigoEncuentraSuArticulo) {
    const Forma casos[] = {
        {"100", false, "100", "  UN", "  UN"},         // article code
        {"7790002", false, "200", "  UN", "  UN"},     // main barcode
        {"17790003", false, "300", "  UN", "  CJ"},    // logistic barcode, its unit
        {"2000401", false, "401", "  UN", "  PK"},     // alternate barcode 1
        {"2000402", true, "402", "  UN", "  PK"},      // alternate barcode 2, barcodes first
        {"2000403", false, "403", "  UN", "  UN"},     // alternate barcode 3 with no unit: the article's
        {"2000403", true, "403", "  UN", "  UN"},
        {"2000404", false, "404", "  UN", "  PK"},     // alternate barcode 4
        {"8000", true, "8000", "  UN", "  UN"},        // barcodes first, found by code at the end
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        Busqueda b;
        b.codigo = c.tecleado;
        b.barrasPrimero = c.barrasPrimero;
        b.corre();
        ASSERT_TRUE(b.encontrado);
        EXPECT_EQ(b.codigo, a25(c.articulo));
        EXPECT_EQ(b.udBase, c.udBase);
        // Reads the recordset's last field by index, Count() - 1.
        EXPECT_EQ(vbrt::cstr(b.rs->Fields(b.rs->Fields().Count() - 1).Value()), c.unidadDeLaBarra);
        EXPECT_EQ(b.cantidad, -1);
        EXPECT_EQ(b.lote, "(sin tocar)");
    }
}

// "6000" is both article 6000's code and article 6001's barcode, so barrasPrimero alone picks the
// winner. When barcodes come first, the flag comes back still true.
TEST_F(BuscaArticuloTest, ElOrdenDecideEntreCodigoYBarra) {
    Busqueda porCodigo;
    porCodigo.codigo = "6000";
    porCodigo.barrasPrimero = false;
    Busqueda porBarra;
    porBarra.codigo = "6000";
    porBarra.barrasPrimero = true;
    EXPECT_TRUE(porCodigo.corre().encontrado);
    EXPECT_EQ(porCodigo.descripcion, "CODIGO 6000");
    EXPECT_TRUE(porBarra.corre().encontrado);
    EXPECT_EQ(porBarra.descripcion, "BARRA 6000");
    EXPECT_TRUE(porBarra.barrasPrimero);
}

// Unlike the "6000" case, the three-character "600" resolves by code even with barcodes first. The
// lookup also clears barrasPrimero.
TEST_F(BuscaArticuloTest, UnCodigoCortoSeBuscaPrimeroPorCodigo) {
    Busqueda b;
    b.codigo = "600";
    b.barrasPrimero = true;
    EXPECT_TRUE(b.corre().encontrado);
    EXPECT_EQ(b.descripcion, "CODIGO 600");
    EXPECT_FALSE(b.barrasPrimero);
}

// "3*100" sets the quantity to 3 and finds article 100. "0*123" names no article: the quantity is
// already written as 0 when the lookup fails, and codigo keeps the typed text.
TEST_F(BuscaArticuloTest, CantidadDelante) {
    Busqueda b;
    b.codigo = "3*100";
    EXPECT_TRUE(b.corre().encontrado);
    EXPECT_EQ(b.cantidad, 3);
    EXPECT_EQ(b.codigo, a25("100"));

    Busqueda cero;
    cero.codigo = "0*123";
    EXPECT_FALSE(cero.corre().encontrado);
    EXPECT_EQ(cero.cantidad, 0);
    EXPECT_EQ(cero.codigo, "0*123");
}

// Under the exe name "ARTICULOS", neither the "n*" quantity nor the "nA" lot is split off, even
// with automatic lots on. Both inputs are searched whole, so both fail.
TEST_F(BuscaArticuloTest, ElProgramaDeArticulosNoLeeCantidadNiLote) {
    vbrt::setAppExeName("ARTICULOS");
    ast::gReglasArticulo.emplace().AsignacionAutomaticaDeLoteING = true;
    Busqueda b;
    b.codigo = "3*100";
    EXPECT_FALSE(b.corre().encontrado);
    EXPECT_EQ(b.codigo, "3*100");
    Busqueda l;
    l.codigo = "15A100";
    EXPECT_FALSE(l.corre().encontrado);
    EXPECT_EQ(l.lote, "(sin tocar)");
}

// With AsignacionAutomaticaDeLoteING, text before an 'A' or 'a' becomes the lot. "A100" gives an
// empty lot. When the rest names no article ("15AB", "12A"), the lot and the code stay as typed.
// Turning the rule off makes "15A100" fail outright.
TEST_F(BuscaArticuloTest, LoteUnidoPorA) {
    ast::gReglasArticulo.emplace().AsignacionAutomaticaDeLoteING = true;
    struct {
        const char* tecleado;
        bool encontrado;
        const char* lote;
        const char* codigo;
    } casos[] = {
        {"15A100", true, "15", nullptr},
        {"15a100", true, "15", nullptr},
        {"A100", true, "", nullptr},
        {"15AB", false, "(sin tocar)", "15AB"},
        {"12A", false, "(sin tocar)", "12A"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        Busqueda b;
        b.codigo = c.tecleado;
        EXPECT_EQ(b.corre().encontrado, c.encontrado);
        EXPECT_EQ(b.lote, c.lote);
        // A null expected code means the hit on padded article 100.
        EXPECT_EQ(b.codigo, c.codigo ? std::string(c.codigo) : a25("100"));
    }
    ast::gReglasArticulo->AsignacionAutomaticaDeLoteING = false;
    Busqueda apagado;
    apagado.codigo = "15A100";
    EXPECT_FALSE(apagado.corre().encontrado);
    EXPECT_EQ(apagado.codigo, "15A100");
}

// Leaving out the leading 2 and the final digit of "2008000012345" gives "00800001234". The 00
// positions are skipped, CCCC gives "8000", and PPPPP gives 01234, which divided by 10^3 is 1.234.
TEST_F(BuscaArticuloTest, BarraDeBalanza) {
    ast::gReglasArticulo.emplace();
    ast::gReglasArticulo->MascaraBalanza = "00CCCCPPPPP";
    ast::gReglasArticulo->DecimalesBalanza = "3";
    Busqueda b;
    b.codigo = "2008000012345";
    EXPECT_TRUE(b.corre().encontrado);
    EXPECT_EQ(b.codigo, a25("8000"));
    EXPECT_DOUBLE_EQ(b.cantidad, 1.234);
}

// Supplier codes need an account, and the surrounding spaces in " 2110101 " are tolerated. Through
// list "7" (stored '   7'), XYZ resolves to 500, whose unit '  UN' wins over the price row's '
// KG'. GONE resolves to 999, which has no article: the result is false, yet codigo and udBase are
// still taken from the price row.
TEST_F(BuscaArticuloTest, CodigoDelProveedor) {
    Busqueda sinCuenta;
    sinCuenta.codigo = "PROV-9";
    EXPECT_FALSE(sinCuenta.corre().encontrado);

    Busqueda porArticulo;
    porArticulo.codigo = "PROV-9";
    porArticulo.cuentaProveedor = " 2110101 ";
    EXPECT_TRUE(porArticulo.corre().encontrado);
    EXPECT_EQ(porArticulo.codigo, a25("500"));

    Busqueda porLista;
    porLista.codigo = "XYZ";
    porLista.cuentaProveedor = "2110101";
    porLista.lista = "7";
    EXPECT_TRUE(porLista.corre().encontrado);
    EXPECT_EQ(porLista.codigo, a25("500"));
    EXPECT_EQ(porLista.udBase, "  UN");
    EXPECT_EQ(porLista.descripcion, "DEL PROVEEDOR");

    Busqueda faltante;
    faltante.codigo = "GONE";
    faltante.cuentaProveedor = "2110101";
    faltante.lista = "7";
    EXPECT_FALSE(faltante.corre().encontrado);
    EXPECT_EQ(faltante.codigo, a25("999"));
    EXPECT_EQ(faltante.udBase, "  KG");
}

// A miss clears udBase but leaves descripcion and codigo untouched, and shows no message.
TEST_F(BuscaArticuloTest, NadaEncontrado) {
    Busqueda b;
    b.codigo = "NOEXISTE";
    EXPECT_FALSE(b.corre().encontrado);
    EXPECT_EQ(b.udBase, "");
    EXPECT_EQ(b.descripcion, "(sin tocar)");
    EXPECT_EQ(b.codigo, "NOEXISTE");
    EXPECT_TRUE(base.op.shown.empty());
}

// Quotes in the code, the account or the list never match anything, and the table still holds its
// 14 rows afterwards. A code with an embedded newline is also not found.
TEST_F(BuscaArticuloTest, LasComillasTecleadasNoCambianLaConsulta) {
    for (const char* t : {"1' OR '1'='1", "x'; DELETE FROM V_MA_ARTICULOS --", "'"}) {
        SCOPED_TRACE(t);
        Busqueda b;
        b.codigo = t;
        b.cuentaProveedor = "2110101' OR '1'='1";
        b.lista = "7' --";
        EXPECT_FALSE(b.corre().encontrado);
    }
    EXPECT_EQ(base.db.rows("SELECT COUNT(*) FROM V_MA_ARTICULOS")[0][0], "14");
    Busqueda control;
    control.codigo = std::string("10\n0");
    EXPECT_FALSE(control.corre().encontrado);
}

// Under "Ventas" with RazonSocialPorUneg, article 700 of unit "   2" passes silently for tipo
// "fp". For "FC" with respuestaUneg 0, it shows one message answered vbOK and returns false. With
// respuestaUneg 1 it is accepted and respuestaUneg becomes 2. Article 100 of unit "   1" passes
// without a message.
TEST_F(BuscaArticuloTest, UnidadDeNegocioEnLosProgramasDeVentas) {
    vbrt::setAppExeName("Ventas");
    ast::gReglasArticulo.emplace().RazonSocialPorUneg = true;  // business unit "   1"

    Busqueda fp;
    fp.codigo = "700";
    fp.tipo = "fp";
    EXPECT_TRUE(fp.corre().encontrado);
    EXPECT_TRUE(base.op.shown.empty());

    base.op.answer(ui::vbOK);
    Busqueda fc;
    fc.codigo = "700";
    fc.tipo = "FC";
    fc.respuestaUneg = 0;
    EXPECT_FALSE(fc.corre().encontrado);
    ASSERT_EQ(base.op.shown.size(), 1u);
    EXPECT_EQ(base.op.shown[0].prompt, "Este articulo pertenece a una unidad de negocio distinta a la seleccionada");
    EXPECT_EQ(fc.descripcion, "OTRA UNIDAD");  // the recordset stays on the row

    Busqueda acepta;
    acepta.codigo = "700";
    acepta.tipo = "FC";
    acepta.respuestaUneg = 1;
    EXPECT_TRUE(acepta.corre().encontrado);
    EXPECT_EQ(acepta.respuestaUneg, 2);

    Busqueda propia;
    propia.codigo = "100";
    propia.tipo = "FC";
    EXPECT_TRUE(propia.corre().encontrado);

    vbrt::setAppExeName("");  // under this program's own name the rule does not apply
    Busqueda propio;
    propio.codigo = "700";
    propio.tipo = "FC";
    EXPECT_TRUE(propio.corre().encontrado);
    // The count is still 1, so no new message was shown.
    EXPECT_EQ(base.op.shown.size(), 1u);
}

}  // namespace
