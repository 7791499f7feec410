/*
 * Tests how DB_Dll turns values into SQL text, its type-code checks and its single-table lookups
 * against the rows in kFilas. Each Busquedas test gets a fresh BaseDePrueba loaded with those rows
 * and works through the shared gDB() object. The fixture's b.op records every message box shown
 * and gives back the answers scripted for it, so a test that expects a failure scripts vbAbort
 * first and then counts the boxes.
 */
#include <gtest/gtest.h>

#include "data/DB_Dll.h"
#include "data_fixture.h"

namespace {

using datatest::BaseDePrueba;
using vbrt::Variant;

// The stored values have edge cases the lookups must handle: CODIGO ' A1 ' is padded on both
// sides, an apostrophe is stored doubled, NOMBRES is NULL for one row, and TC has leading spaces.
constexpr const char* kFilas = R"(
    INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('ana', 1)
    INSERT INTO MA_CHOFERES (CODIGO, APELLIDO, NOMBRES) VALUES (' A1 ', 'Perez', NULL)
    INSERT INTO MA_CHOFERES (CODIGO, APELLIDO, NOMBRES) VALUES ('12', 'O''Brien', 'Juan')
    INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo) VALUES ('  VJ', '0001000000011', '15/03/2024', 'AB123')
)";

// The type argument picks the rendering: "'" quotes the value and doubles any inner apostrophe, ""
// passes the value raw, and "@" gives a number. A null becomes NULL when quoted and 0 when
// numeric, and a decimal comma becomes a point, so "1234,5" gives 1234.5.
TEST(SqlValue, ValuesBecomeSqlText) {
    DB_Dll db;
    const struct {
        Variant valor;
        const char* tipo;
        const char* sql;
    } casos[] = {
        {Variant("ABC"), "'", "'ABC'"},
        {Variant("ABC"), "", "ABC"},
        {Variant::null(), "'", "NULL"},
        {Variant::null(), "@", "0"},
        {Variant("1234,5"), "@", "1234.5"},
        {Variant(7.25), "@", "7.25"},
        {Variant("O'Brien"), "'", "'O''Brien'"},
        {Variant("x' OR '1'='1"), "'", "'x'' OR ''1''=''1'"},
    };
    for (const auto& c : casos) EXPECT_EQ(db.SQLValue(c.valor, c.tipo), Variant(c.sql)) << c.sql;
    // With no type given, SQLValue quotes the value, as if "'" had been passed.
    EXPECT_EQ(db.SQLValue(Variant("ABC")), Variant("'ABC'"));
}

// Codes 7 and 135 count as dates but 8 does not, and ADOText also accepts the code as text ("8").
// ADOComilla gives a quote for date and text codes and nothing for numeric code 3.
TEST(TypeCodes, EachTestKnowsItsCodes) {
    DB_Dll db;
    EXPECT_TRUE(db.adodate(7));
    EXPECT_TRUE(db.adodate(135));
    EXPECT_FALSE(db.adodate(8));
    EXPECT_TRUE(db.ADOText(200));
    EXPECT_TRUE(db.ADOText(Variant("8")));
    EXPECT_TRUE(db.ADONumeric(131));
    EXPECT_FALSE(db.ADONumeric(6));
    EXPECT_TRUE(db.ADOCurrency(6));
    EXPECT_TRUE(db.ADOBoolean(11));
    EXPECT_FALSE(db.ADOBoolean(Variant()));
    EXPECT_EQ(db.ADOComilla(7), "'");
    EXPECT_EQ(db.ADOComilla(202), "'");
    EXPECT_EQ(db.ADOComilla(3), "");
}

class Busquedas : public ::testing::Test {
protected:
    // b is declared before db, so the rows in kFilas are in place before gDB() is bound.
    Busquedas() : b(kFilas) {}
    BaseDePrueba b;
    DB_Dll& db = gDB();
};

// Type 8 trims both the value and the column, so "A1" finds ' A1 '. Type 3 compares as a number,
// so "0012" finds '12'. An empty field with a condition tests only the condition, and a table with
// an alias can carry a join in the condition.
TEST_F(Busquedas, ExistenceByTextNumberDateAndCondition) {
    const struct {
        const char* tabla;
        const char* valor;
        const char* campo;
        Variant tipo;
        const char* condicion;
        bool existe;
    } casos[] = {
        {"MA_CHOFERES", "A1", "CODIGO", 8, "", true},  // both sides trimmed
        {"MA_CHOFERES", "O'Brien", "APELLIDO", 8, "", true},
        {"MA_CHOFERES", "x' OR '1'='1", "APELLIDO", 8, "", false},
        {"MA_CHOFERES", "0012", "CODIGO", 3, "", true},
        {"MA_CHOFERES", "12,5", "CODIGO", 5, "", true},
        {"MA_CHOFERES", "13", "CODIGO", 3, "", false},
        {"MV_VIAJES", "15/03/2024", "fecha", 7, "", true},
        {"MV_VIAJES", "16/03/2024", "fecha", 7, "", false},
        {"MA_CHOFERES", "12", "CODIGO", 200, "", true},
        {"MA_CHOFERES", "1 OR 1=1", "CODIGO", 200, "", false},
        {"MA_CHOFERES", "", "", 8, "APELLIDO = 'Perez'", true},
        {"MA_CHOFERES C", "", "", 8, "INNER JOIN MA_CHOFERES D ON D.CODIGO = C.CODIGO where D.NOMBRES = 'Juan'", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(db.ExisteEnTabla(c.tabla, c.valor, c.campo, nullptr, c.tipo, c.condicion), c.existe)
            << c.valor << c.condicion;
    // None of these lookups shows a box, including the ones that find nothing.
    EXPECT_TRUE(b.op.shown.empty());
}

TEST_F(Busquedas, TheSiblingsCompareTheValueUntrimmed) {
    EXPECT_FALSE(db.ExisteEnTablaST("MA_CHOFERES", "A1", "CODIGO"));
    EXPECT_TRUE(db.ExisteEnTablaST("MA_CHOFERES", " A1 ", "CODIGO"));
    auto rs = ado::Recordset::create();
    // AbrirTabla finds the row for "A1" but not for " A1", and leaves rs on the row it found.
    EXPECT_FALSE(ModGlobal::AbrirTabla("MA_CHOFERES", " A1", "CODIGO", rs, 8, "", true));
    EXPECT_TRUE(ModGlobal::AbrirTabla("MA_CHOFERES", "A1", "CODIGO", rs, 8, "", true));
    EXPECT_EQ(rs->Fields("APELLIDO").Value().textOrEmpty(), "Perez");
    db.CierraRecordset(rs);
}

TEST_F(Busquedas, ACallersRecordsetIsLeftOpenOnTheRow) {
    auto rs = ado::Recordset::create();
    ASSERT_TRUE(db.ExisteEnTabla("MA_CHOFERES", "12", "CODIGO", rs));
    EXPECT_EQ(rs->Fields("APELLIDO").Value().textOrEmpty(), "O'Brien");
    // Opened again with the caller's own cursor and lock when not read-only.
    rs->CursorType = ado::adOpenKeyset;
    rs->LockType = ado::adLockOptimistic;
    ASSERT_TRUE(db.ExisteEnTabla("MA_CHOFERES", "12", "CODIGO", rs, 8, "", false));
    rs->Fields("NOMBRES") = "Pedro";
    rs->Update();
    db.CierraRecordset(rs);
    EXPECT_EQ(db.DatosTabla("MA_CHOFERES", "12", "NOMBRES", "CODIGO"), Variant("Pedro"));
}

TEST_F(Busquedas, AFailedLookupShowsTheErrorBox) {
    // The one box is answered with Abort, and the lookup then returns false.
    b.op.answer(ui::vbAbort);
    EXPECT_FALSE(db.ExisteEnTabla("NO_EXISTE", "1"));
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_EQ(b.op.shown[0].title, "Aviso al Operador");
    EXPECT_EQ(b.op.shown[0].buttons, ui::vbAbortRetryIgnore + ui::vbCritical);
}

TEST_F(Busquedas, ADateThatIsNoDateStopsTheLookup) {
    b.op.answer(ui::vbAbort);
    // A value passed as a date that does not read as a date stops the lookup with one box, and no
    // query matches.
    EXPECT_FALSE(db.ExisteEnTabla("MV_VIAJES", "1=1 OR fecha", "fecha", nullptr, 7));
    EXPECT_EQ(b.op.shown.size(), 1u);
}

TEST_F(Busquedas, OneFieldOfTheFirstRow) {
    EXPECT_EQ(db.DatosTabla("MA_CHOFERES", "A1", "APELLIDO", "CODIGO"), Variant("Perez"));
    // The seventh argument false compares without trimming, so " A1 " matches the padded code and
    // "A1" gives an empty text.
    EXPECT_EQ(db.DatosTabla("MA_CHOFERES", " A1 ", "APELLIDO", "CODIGO", 8, "", false), Variant("Perez"));
    EXPECT_EQ(db.DatosTabla("MA_CHOFERES", "A1", "APELLIDO", "CODIGO", 8, "", false), Variant(""));
    EXPECT_EQ(db.DatosTabla("MA_CHOFERES", "A1", "NOMBRES", "CODIGO"), Variant(""));  // Null
    EXPECT_EQ(db.DatosTabla("MA_CHOFERES", "ZZ", "APELLIDO", "CODIGO"), Variant(""));  // no row
    EXPECT_EQ(db.DatosTabla("MA_CHOFERES", "12", "APELLIDO", "CODIGO", 3), Variant("O'Brien"));
    EXPECT_EQ(db.DatosTabla("MA_CHOFERES", "12", "APELLIDO", "CODIGO", 3, "NOMBRES = 'Nadie'"), Variant(""));
    EXPECT_EQ(db.DatosTabla("MV_VIAJES", "15/03/2024", "vehiculo", "fecha", 7), Variant("AB123"));
    EXPECT_TRUE(b.op.shown.empty());
}

TEST_F(Busquedas, AnIgnoredErrorGivesAnEmptyText) {
    b.op.answer(ui::vbAbort);  // the open's own report
    // The eighth argument true makes an error give an empty text, with only the open's own box
    // shown.
    EXPECT_EQ(db.DatosTabla("NO_EXISTE", "1", "A", "Codigo", 8, "", true, true), Variant(""));
    EXPECT_EQ(b.op.shown.size(), 1u);
}

TEST_F(Busquedas, WithoutConnectionTheAnswerIsEmpty) {
    db.gOpenFlag = false;
    // With no open connection, DatosTabla returns an empty Variant, not an empty text.
    EXPECT_EQ(db.DatosTabla("MA_CHOFERES", "12", "APELLIDO", "CODIGO"), Variant());
}

TEST_F(Busquedas, LargestAndSmallestValues) {
    // An empty table gives 0 for a numeric column and an empty text when the type is 7 (date).
    EXPECT_EQ(db.BuscaMaximo("MA_CUENTAS", "Codigo"), Variant(0.0));
    EXPECT_EQ(db.BuscaMaximo("MV_VIAJES", "FECHA_FINALIZACION", 7), Variant(""));
    EXPECT_EQ(db.BuscaMinimo("MA_CUENTAS", "Codigo"), Variant(0.0));
    EXPECT_EQ(db.BuscaMaximo("MA_CHOFERES", "CODIGO"), Variant(12.0));
    Variant condicion = "APELLIDO = 'Perez'";
    EXPECT_EQ(db.BuscaMinimo("MA_CHOFERES", "CODIGO", {}, condicion), Variant(0.0));
    EXPECT_EQ(condicion, Variant("APELLIDO = 'Perez'"));
}

TEST_F(Busquedas, LargestArticleCodeLeavesOutCodesBeginningWithZero) {
    b.db.execute(R"(
        INSERT INTO V_MA_ARTICULOS (IdArticulo) VALUES ('                     0999')
        INSERT INTO V_MA_ARTICULOS (IdArticulo) VALUES ('                      500')
        INSERT INTO V_MA_ARTICULOS (IdArticulo) VALUES ('                       20')
    )");
    // After ltrim, 0999 starts with '0' and is left out, so the largest is 500. The condition
    // passed in comes back with that filter appended, led by a space or joined with " and ".
    EXPECT_EQ(db.BuscaMaximo("V_MA_ARTICULOS", "idarticulo"), Variant(500.0));
    Variant condicion = "";
    EXPECT_EQ(db.BuscaMaximo("V_MA_ARTICULOS", "idarticulo", {}, condicion), Variant(500.0));
    EXPECT_EQ(condicion, Variant(" substring(ltrim(idarticulo),1,1)<>'0'"));
    condicion = "idarticulo <> '                      500'";
    EXPECT_EQ(db.BuscaMaximo("V_MA_ARTICULOS", "idarticulo", {}, condicion), Variant(20.0));
    EXPECT_EQ(condicion, Variant("idarticulo <> '                      500' and substring(ltrim(idarticulo),1,1)<>'0'"));
    b.db.execute("DELETE FROM V_MA_ARTICULOS WHERE IdArticulo <> '                     0999'");
    EXPECT_EQ(db.BuscaMaximo("V_MA_ARTICULOS", "idarticulo"), Variant(0.0));
}

}  // namespace
