// The demo database answers the business lookups.
#include <gtest/gtest.h>

#include "data/data_fixture.h"
#include "numbering/ast_lookups.h"
#include "numbering/lookups_fixture.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"

namespace {

// SetUp first releases any connection left on gDB(), prepares the demo database for the user
// "ana", opens it and stops the test if gOpenFlag stays false; TearDown releases gDB() again, so
// each test opens its own connection.
class DemoLookupsTest : public ::testing::Test {
protected:
    testsupport::EmbeddedDb db{testsupport::EmbeddedDb::Contents::DemoData};
    ui::ScriptedAnswerer op;
    void SetUp() override {
        LiberaGDB();
        datatest::BaseDePrueba::prepara(gDB(), "ana");
        gDB().OpenServerADODB(false, 3, "", true, true);
        ASSERT_TRUE(gDB().gOpenFlag);
    }
    void TearDown() override { LiberaGDB(); }
};

// Each typed code must resolve to its article: the article code itself, its main barcode, its
// logistic barcode or one of the alternate barcodes.
TEST_F(DemoLookupsTest, ArticulosPorCadaBarra) {
    struct {
        const char* tecleado;
        const char* articulo;
    } casos[] = {
        {"1001", "1001"},
        {"7790000100012", "1001"},        // main barcode
        {"17790000100019", "1001"},       // logistic barcode
        {"7790000100517", "1001"},        // alternate barcodes 1 to 4
        {"7790000100524", "1002"},
        {"7790000200514", "2001"},
        {"7790000202518", "2020"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        std::string codigo = c.tecleado, descripcion, udBase, lote;
        bool barras = true;
        double cantidad = 0;
        vbrt::Currency importe;
        int16_t uneg = 0;
        ado::RecordsetPtr rs;
        // BuscaArticulo takes codigo by reference and writes back the stored code, which is
        // right-aligned to 25 characters, so it is compared with a25(); the recordset it opens is
        // closed before the next case.
        EXPECT_TRUE(ast::BuscaArticulo(codigo, rs, true, barras, descripcion, "", udBase, "", cantidad, importe, lote,
                                       "", uneg));
        EXPECT_EQ(codigo, lookuptest::a25(c.articulo));
        EXPECT_EQ(udBase, "  CJ");
        gDB().CierraRecordset(rs);
    }
    // With barras false and the extra arguments "2110101" and "2", the code "GC-2256" still
    // resolves to article 1001.
    std::string codigo = "GC-2256", descripcion, udBase, lote;
    bool barras = false;
    double cantidad = 0;
    vbrt::Currency importe;
    int16_t uneg = 0;
    ado::RecordsetPtr rs;
    EXPECT_TRUE(ast::BuscaArticulo(codigo, rs, true, barras, descripcion, "2110101", udBase, "2", cantidad, importe,
                                   lote, "", uneg));
    EXPECT_EQ(codigo, lookuptest::a25("1001"));
}

// Rates are asked for today's date: code 2 gives 1210, code 3 gives 1295.5, and code 4 throws
// vbrt::Error instead of returning a value.
TEST_F(DemoLookupsTest, CotizacionesCuentasYTareas) {
    std::string m = "2", f = vbrt::format(vbrt::today(), "dd/mm/yyyy");
    EXPECT_EQ(ast::ObtieneCotizacion(m, f), vbrt::Currency::fromDouble(1210));
    m = "3";
    EXPECT_EQ(ast::ObtieneCotizacion(m, f), vbrt::Currency::fromDouble(1295.5));
    m = "4";
    EXPECT_THROW(ast::ObtieneCotizacion(m, f), vbrt::Error);

    std::string cuenta = "BCO";
    bool opcional = false;
    ado::RecordsetPtr rs;
    // The text "BCO" is replaced in cuenta by the account code 1120101; "1" may change the amount
    // and "3" may not.
    EXPECT_TRUE(ast::BuscaCuenta(cuenta, rs, true, opcional));
    EXPECT_EQ(cuenta, "1120101");
    gDB().CierraRecordset(rs);

    EXPECT_TRUE(ast::PuedeModificarImporte("1"));
    EXPECT_FALSE(ast::PuedeModificarImporte("3"));
}

}  // namespace
