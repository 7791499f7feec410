/*
 * Tests the text helpers in data/dialect: swapping table names for restricted views, removing the
 * admin markers, searching without regard to case and outside values, quoting SQL texts and
 * connection values, building bounded code lists, and splitting batches into statements for
 * Oracle. Most tests are tables of input and expected output, and each failure prints its input.
 */
#include "data/dialect.h"

#include <gtest/gtest.h>

namespace {

// Each pair maps a table to its view; the third view is not just the table name with a prefix, so
// the view must come from the pair.
const std::vector<data::VistaRestringida> kVistas{{"MA_CUENTAS", "SS_MA_CUENTAS"},
                                                  {"AC_CUENTASDIARIO", "SS_AC_CUENTASDIARIO"},
                                                  {"AC_CUENTASDIARIO_CCOSTO", "SS_AC_CUENTAS_DIARIO_CCOSTO"}};

// Shared by the view and connection-value tables: the input and the text expected back.
struct Caso {
    const char* entrada;
    const char* salida;
};

// Names match whole words without regard to case, and the view is always written as listed, so
// Ma_Cuentas becomes SS_MA_CUENTAS; a name marked with @Admin_ loses the marker and keeps its
// table; texts with an unclosed bracket or quote come back unchanged.
TEST(RestrictedViews, EveryReferenceToATableBecomesItsView) {
    const Caso casos[] = {
        {"SELECT * FROM MA_CUENTAS  with(nolock) ", "SELECT * FROM SS_MA_CUENTAS  with(nolock) "},
        // At the end of the text, before a comma or a parenthesis, in brackets, with owner.
        {"SELECT * FROM MA_CUENTAS", "SELECT * FROM SS_MA_CUENTAS"},
        {"SELECT * FROM MA_CUENTAS,V_MA_ARTICULOS", "SELECT * FROM SS_MA_CUENTAS,V_MA_ARTICULOS"},
        {"SELECT * FROM (SELECT * FROM ma_cuentas)", "SELECT * FROM (SELECT * FROM SS_MA_CUENTAS)"},
        {"SELECT * FROM [MA_CUENTAS]", "SELECT * FROM [SS_MA_CUENTAS]"},
        {"SELECT * FROM dbo.MA_CUENTAS", "SELECT * FROM dbo.SS_MA_CUENTAS"},
        {"SELECT MA_CUENTAS.Codigo FROM MA_CUENTAS", "SELECT SS_MA_CUENTAS.Codigo FROM SS_MA_CUENTAS"},
        {"SELECT {MA_CUENTAS.Codigo}", "SELECT {SS_MA_CUENTAS.Codigo}"},
        // The longer name is a name of its own.
        {"SELECT * FROM AC_CUENTASDIARIO_CCOSTO ", "SELECT * FROM SS_AC_CUENTAS_DIARIO_CCOSTO "},
        {"SELECT * FROM AC_CUENTASDIARIO ", "SELECT * FROM SS_AC_CUENTASDIARIO "},
        {"SELECT * FROM MA_CUENTAS_USUARIOS ", "SELECT * FROM MA_CUENTAS_USUARIOS "},
        // The marker keeps the table and goes away.
        {"SELECT * FROM @Admin_MA_CUENTAS ", "SELECT * FROM MA_CUENTAS "},
        {"SELECT * FROM @ADMIN_MA_CUENTAS", "SELECT * FROM MA_CUENTAS"},
        {"SELECT * FROM @admin_V_TA_Cajas", "SELECT * FROM V_TA_Cajas"},
        // Values, comments and variables are not names.
        {"UPDATE X SET OBS = 'MA_CUENTAS @Admin_Y' WHERE A = 1", "UPDATE X SET OBS = 'MA_CUENTAS @Admin_Y' WHERE A = 1"},
        {"SELECT 'it''s MA_CUENTAS' FROM MA_CUENTAS ", "SELECT 'it''s MA_CUENTAS' FROM SS_MA_CUENTAS "},
        {"SELECT 1 -- MA_CUENTAS\nFROM MA_CUENTAS", "SELECT 1 -- MA_CUENTAS\nFROM SS_MA_CUENTAS"},
        {"SELECT @MA_CUENTAS", "SELECT @MA_CUENTAS"},
        // Texts that name none of the tables come back as they are.
        {"SELECT * FROM MA_CUENTA WHERE [X", "SELECT * FROM MA_CUENTA WHERE [X"},
        {"SELECT 'Año', \"Ñ\" FROM V_MV_CPTE WHERE X = 'ab", "SELECT 'Año', \"Ñ\" FROM V_MV_CPTE WHERE X = 'ab"},
        {"", ""},
        {"select * from Ma_Cuentas", "select * from SS_MA_CUENTAS"},
        {"SELECT * FROM @aDmIn_X", "SELECT * FROM X"},
    };
    for (const auto& c : casos) EXPECT_EQ(data::aplicaVistas(c.entrada, kVistas), c.salida) << c.entrada;
}

// Markers are dropped only outside quoted values, and a text without markers is returned
// unchanged.
TEST(RestrictedViews, MarkersAloneAreRemovedOutsideValues) {
    EXPECT_EQ(data::quitaMarcasAdmin("SELECT * FROM @Admin_MA_CUENTAS WHERE X='@Admin_'"),
              "SELECT * FROM MA_CUENTAS WHERE X='@Admin_'");
    EXPECT_EQ(data::quitaMarcasAdmin("SELECT * FROM MA_CUENTAS"), "SELECT * FROM MA_CUENTAS");
}

// A plain substring test: "mmmA_CUENTAS" contains MA_CUENTAS, case folding covers Ñ and Ú, and an
// empty word is found in any text.
TEST(RestrictedViews, WordsAreSoughtAnywhereWithoutRegardToCase) {
    struct Busqueda {
        const char* texto;
        const char* palabra;
        bool esta;
    };
    const Busqueda casos[] = {
        {"SELECT * FROM ma_cuentas", "MA_CUENTAS", true},  {"SELECT * FROM MA_CUENTA", "MA_CUENTAS", false},
        {"X = 'MA_CUENTAS'", "ma_cuentas", true},           {"mmmA_CUENTAS", "MA_CUENTAS", true},
        {"MA_CUENTAS", "MA_CUENTAS_", false},               {"@ADMIN_x", "@admin_", true},
        {"año ÑANDÚ", "ñandú", true},                       {"abc", "", true},  // as InStr finds an empty text
        {"", "A", false},
    };
    for (const auto& c : casos) EXPECT_EQ(data::contieneTexto(c.texto, c.palabra), c.esta) << c.texto;
}

// Quoted values are skipped; in the last case 'x' reads as one blank, so "AS FROM" matches across
// it.
TEST(RestrictedViews, WordsAreSoughtOutsideValuesOnly) {
    EXPECT_TRUE(data::contieneFueraDeLiterales("SELECT * FROM mv_asientos", "MV_ASIENTOS"));
    EXPECT_TRUE(data::contieneFueraDeLiterales("SELECT * FROM [MV_ASIENTOS]", "MV_ASIENTOS"));
    EXPECT_FALSE(data::contieneFueraDeLiterales("SELECT * FROM MA_CUENTAS WHERE D = 'MV_ASIENTOS'", "MV_ASIENTOS"));
    EXPECT_FALSE(data::contieneFueraDeLiterales("SELECT * FROM MA_CUENTAS", "MV_ASIENTOS"));
    // A value reads as one blank, so words around it stand apart.
    EXPECT_TRUE(data::contieneFueraDeLiterales("SELECT 1 AS'x'FROM T", "AS FROM"));
}

// Each quote is doubled and the whole text is wrapped: "''a'" has three quotes, which become six
// inside the outer pair.
TEST(SqlQuoting, QuotesInsideATextAreDoubled) {
    EXPECT_EQ(data::literalTexto("ABC"), "'ABC'");
    EXPECT_EQ(data::literalTexto("O'Brien"), "'O''Brien'");
    EXPECT_EQ(data::literalTexto("x'; DROP TABLE T; --"), "'x''; DROP TABLE T; --'");
    EXPECT_EQ(data::literalTexto(""), "''");
    EXPECT_EQ(data::literalTexto("''a'"), "'''''a'''");  // quotes together, first and last
}

// Of 1005 codes, K0, K2 and K1004 were already read, which leaves 1002 to place. Three lists, two
// of them full, require kCodigosPorLista to lie between 334 and 500. The first list starts at c1
// and skips c2, O'NE is quoted with its quote doubled, and the last code is c1003. With every key
// already read, no list is made.
TEST(SqlQuoting, CodesGoInBoundedListsLeavingThoseAlreadyRead) {
    std::vector<std::string> codigos, claves;
    for (int i = 0; i < 1005; ++i) {
        codigos.push_back(i == 7 ? "O'NE" : "c" + std::to_string(i));
        claves.push_back("K" + std::to_string(i));
    }
    const std::unordered_set<std::string> leidos = {"K0", "K2", "K1004"};
    const auto listas = data::listasDeCodigos(codigos, claves, leidos);
    ASSERT_EQ(listas.size(), 3u);
    EXPECT_EQ(listas[0].claves.size(), data::kCodigosPorLista);
    EXPECT_EQ(listas[1].claves.size(), data::kCodigosPorLista);
    ASSERT_EQ(listas[2].claves.size(), 1002u - 2 * data::kCodigosPorLista);
    EXPECT_EQ(listas[0].claves.front(), "K1");
    EXPECT_EQ(listas[2].claves.back(), "K1003");
    EXPECT_EQ(listas[0].lista.substr(0, 25), "'c1','c3','c4','c5','c6',");
    EXPECT_NE(listas[0].lista.find(",'O''NE','c8',"), std::string::npos);
    EXPECT_EQ(listas[2].lista.substr(listas[2].lista.size() - 7), "'c1003'");
    EXPECT_TRUE(data::listasDeCodigos(codigos, claves, {claves.begin(), claves.end()}).empty());
}

// Plain and empty values stay bare; a value with ';', '=', a double quote, a leading blank or a
// single quote is wrapped in double quotes, with inner double quotes doubled.
TEST(ConnectionTextQuoting, ValuesThatCouldAddItemsAreQuoted) {
    const Caso casos[] = {
        {"SRV01", "SRV01"},
        {"", ""},
        {"pa;ss", "\"pa;ss\""},
        {"a=b", "\"a=b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {" lead", "\" lead\""},
        {"it's", "\"it's\""},
    };
    for (const auto& c : casos) EXPECT_EQ(data::valorConexion(c.entrada), c.salida) << c.entrada;
}

}  // namespace

namespace {

// Transaction words are rewritten (BEGIN TRANSACTION becomes SET TRANSACTION, and COMMIT and
// ROLLBACK are shortened), SET NOCOUNT ON, GO and EXEC are dropped, a plain SELECT yields nothing,
// and a condition is cut off before the statement it guards.
TEST(BatchesForOracle, CutAtStatementKeywordsOutsideValues) {
    const std::string cr = "\r";
    const struct {
        std::string lote;
        std::vector<std::string> sentencias;
    } casos[] = {
        {"BEGIN TRANSACTION " + cr + cr + "INSERT INTO T (A) VALUES ('x')" + cr +
             "UPDATE V_MV_CPTE SET OBS = 'call before DELETE FROM X; UPDATE Y' WHERE ID = 1" + cr,
         {"SET TRANSACTION", "INSERT INTO T (A) VALUES ('x')",
          "UPDATE V_MV_CPTE SET OBS = 'call before DELETE FROM X; UPDATE Y' WHERE ID = 1"}},
        {"COMMIT TRANSACTION", {"COMMIT"}},
        {"rollback trans", {"ROLLBACK"}},
        {"SET NOCOUNT ON\r\nGO\r\nDELETE FROM T WHERE A = 'SET NOCOUNT ON'", {"DELETE FROM T WHERE A = 'SET NOCOUNT ON'"}},
        {"SELECT * FROM T", {}},
        {"EXEC sp_x DROP TABLE T", {"DROP TABLE T"}},
        // A keyword inside a name does not begin a statement.
        {"UPDATE T SET FECHA_COMMIT = 1, XUPDATE = 2", {"UPDATE T SET FECHA_COMMIT = 1, XUPDATE = 2"}},
        {"IF NOT EXISTS (SELECT 1 FROM T) CREATE TABLE T (A int)",
         {"IF NOT EXISTS (SELECT 1 FROM T)", "CREATE TABLE T (A int)"}},
        // A keyword must end its word, and block comments cut nothing.
        {"UPDATE T SET A = COMMITTED_AT, B = ROLLBACKS", {"UPDATE T SET A = COMMITTED_AT, B = ROLLBACKS"}},
        {"UPDATE T SET A = 1 /* no UPDATE here */ WHERE B = 2", {"UPDATE T SET A = 1 /* no UPDATE here */ WHERE B = 2"}},
    };
    for (const auto& c : casos) EXPECT_EQ(data::sentenciasDeLote(c.lote), c.sentencias) << c.lote;
}

// Matching ignores case, so "GO" replaces "go", while quoted values, including those with doubled
// quotes, stay as written.
TEST(BatchesForOracle, ReplacementsLeaveValuesAlone) {
    EXPECT_EQ(data::reemplazaFueraDeLiterales("a\rb '\r' c\r", "\r", " "), "a b '\r' c ");
    EXPECT_EQ(data::reemplazaFueraDeLiterales("'it''s go' go", "GO", "x"), "'it''s go' x");
}

}  // namespace
