/*
 * Tests DB_Dll's schema checks (table and column existence, text lengths, adding a missing column)
 * and its object-name helpers, each schema test on its own BaseDePrueba. The checks go through
 * gDB() when they look at the provider or report an error, so an Oracle provider set there changes
 * the answers of every DB_Dll object, and a failed schema read shows a box and counts as a failed
 * read.
 */
#include <gtest/gtest.h>

#include "data/DB_Dll.h"
#include "data/lecturas_fallidas.h"
#include "data_fixture.h"

namespace {

using datatest::BaseDePrueba;

TEST(SchemaChecks, TablesAndViewsAreFoundWhateverTheCase) {
    BaseDePrueba b;
    // The name is matched regardless of case and with surrounding spaces trimmed.
    EXPECT_TRUE(gDB().ExisteTablaDB("ta_usuarios"));
    EXPECT_TRUE(gDB().ExisteTablaDB(" TA_USUARIOS "));
    EXPECT_TRUE(gDB().ExisteTablaDB("vt_clientes")) << "a view counts like a table";
    EXPECT_FALSE(gDB().ExisteTablaDB("TA_USUARIO"));
    EXPECT_TRUE(b.op.shown.empty());
}

TEST(SchemaChecks, ColumnsOfATable) {
    BaseDePrueba b;
    EXPECT_TRUE(gDB().ExisteCampoDB("TA_USUARIOS", "administrador"));
    EXPECT_FALSE(gDB().ExisteCampoDB("TA_USUARIOS", "Clave"));
    EXPECT_FALSE(gDB().ExisteCampoDB("NO_EXISTE", "Nombre"));
    EXPECT_TRUE(b.op.shown.empty());
}

TEST(SchemaChecks, OnOracleEveryColumnIsTakenToBeThere) {
    BaseDePrueba b;
    // Setting an Oracle provider on gDB() makes ExisteCampoDB answer true without asking the
    // schema, even for a table that does not exist.
    gDB().gProveedor = "OraOLEDB.Oracle.1";
    EXPECT_TRUE(gDB().ExisteCampoDB("NO_EXISTE", "NADA"));
    DB_Dll otro;  // the provider test is the main object's, whichever object asks
    EXPECT_TRUE(otro.ExisteCampoDB("NO_EXISTE", "NADA"));
}

// The longest text of each character column, by its name in capitals; dates
// and numbers have none. Oracle's schema is not asked.
TEST(SchemaChecks, TextLengthsOfATable) {
    BaseDePrueba b;
    // The table name is given in lower case, while the keys come back in capitals.
    const auto largos = gDB().LargosCamposDB("mv_viajes");
    EXPECT_EQ(largos.at("PRECINTO"), 50);
    EXPECT_EQ(largos.at("NOMBRE_CHOFER"), 100);
    EXPECT_EQ(largos.at("CHOFER"), 4);
    EXPECT_EQ(largos.at("OBSERVACIONES"), 255);
    EXPECT_EQ(largos.count("FECHA"), 0u);
    EXPECT_EQ(largos.count("TOTAL_KILOS"), 0u);
    EXPECT_TRUE(gDB().LargosCamposDB("NO_EXISTE").empty());
    gDB().gProveedor = "OraOLEDB.Oracle.1";
    EXPECT_TRUE(gDB().LargosCamposDB("MV_VIAJES").empty());
    EXPECT_TRUE(b.op.shown.empty());
}

TEST(SchemaChecks, AClosedConnectionIsReportedThroughTheMainObject) {
    BaseDePrueba b;
    DB_Dll cerrado;
    // The connection object exists but was never opened, so each schema request fails.
    cerrado.gCnn->CommandTimeout = 5;  // made, never opened
    // One scripted answer is kept for each expected box, and done() below checks that both were
    // used.
    b.op.answer(ui::vbAbort).answer(ui::vbIgnore);
    const long fallidas = data::lecturasFallidas();
    EXPECT_FALSE(cerrado.ExisteTablaDB("TA_USUARIOS"));
    // Passing over the failed request finds nothing, with no report of a walk
    // over a schema that was never read; both count as failed reads.
    EXPECT_FALSE(cerrado.ExisteCampoDB("TA_USUARIOS", "Nombre"));
    ASSERT_EQ(b.op.shown.size(), 2u);
    EXPECT_TRUE(b.op.done());
    for (const auto& s : b.op.shown) {
        EXPECT_NE(s.title.find(" - VerificaCampos Aviso al operador!!! "), std::string::npos) << s.title;
        // Both boxes use the VerificaCampos title, and neither prompt contains "(91)".
        EXPECT_EQ(s.prompt.find("(91)"), std::string::npos) << s.prompt;
    }
    EXPECT_EQ(data::lecturasFallidas(), fallidas + 2);
}

TEST(SchemaChecks, VerCampoDBAddsAMissingColumn) {
    BaseDePrueba b("INSERT INTO TA_USUARIOS (Nombre) VALUES ('ana')");
    // VerCampoDB returns true even when Agregar is false and nothing is added.
    EXPECT_TRUE(gDB().VerCampoDB("TA_USUARIOS", "Legajo", false, "int"));
    EXPECT_FALSE(gDB().ExisteCampoDB("TA_USUARIOS", "Legajo")) << "Agregar false changes nothing";

    // The default value is written into rows that already exist, and later inserts that omit the
    // column also get it.
    EXPECT_TRUE(gDB().VerCampoDB("TA_USUARIOS", "Legajo", true, "int", false, vbrt::Variant(int32_t(0))));
    EXPECT_TRUE(gDB().ExisteCampoDB("TA_USUARIOS", "Legajo"));
    EXPECT_EQ(b.db.rows("SELECT Legajo FROM TA_USUARIOS")[0][0], "0") << "the default fills the rows there";

    EXPECT_TRUE(gDB().VerCampoDB("TA_USUARIOS", "Apodo", true, "varchar(20)", true));
    // A nullable column added with no default leaves existing rows NULL.
    EXPECT_EQ(b.db.rows("SELECT Apodo FROM TA_USUARIOS")[0][0], "NULL");
    gDB().EjecutaConsultaSQL(std::string("INSERT INTO TA_USUARIOS (Nombre, Apodo) VALUES ('luis', 'lu')"));
    EXPECT_EQ(b.db.rows("SELECT Legajo FROM TA_USUARIOS WHERE Nombre = 'luis'")[0][0], "0");

    // For a missing table VerCampoDB still returns true and does not create the table.
    EXPECT_TRUE(gDB().VerCampoDB("NO_EXISTE", "Campo", true, "int"));
    EXPECT_FALSE(gDB().ExisteTablaDB("NO_EXISTE"));
    EXPECT_TRUE(b.op.shown.empty());
}

TEST(ObjectNames, OwnerParts) {
    DB_Dll o;
    const struct {
        const char* nombre;
        int16_t parte;
        const char* resultado;
        const char* queda;
    } casos[] = {
        {"dbo.ARTICULOS", 0, "dbo", "dbo.ARTICULOS"},
        {"dbo.ARTICULOS", 1, "ARTICULOS", "dbo.ARTICULOS"},
        {"ARTICULOS", 1, "ARTICULOS", "ARTICULOS"},
        {"BASE.dbo.ARTICULOS", 0, "dbo.ARTICULOS", "dbo.ARTICULOS"},
        {"BASE.dbo.ARTICULOS", 1, "dbo.ARTICULOS", "dbo.ARTICULOS"},
    };
    for (const auto& c : casos) {
        std::string nombre = c.nombre;
        EXPECT_EQ(o.stSTF(nombre, c.parte), c.resultado) << c.nombre;
        EXPECT_EQ(nombre, c.queda) << c.nombre;
    }
    std::string sinPunto = "ARTICULOS";
    // Asking part 0 of a name with no dot throws.
    EXPECT_THROW(o.stSTF(sinPunto, 0), vbrt::Error);

    std::string t = "dbo.MV_VIAJES";
    EXPECT_EQ(o.StripOwner(t), "MV_VIAJES");
    // StripOwner also rewrites its argument, so a second call leaves the name unchanged.
    EXPECT_EQ(t, "MV_VIAJES");
    EXPECT_EQ(o.StripOwner(t), "MV_VIAJES");
}

TEST(ObjectNames, BracketsConnectSuffixesAndFolders) {
    DB_Dll o;
    EXPECT_EQ(o.AddBrackets("MI TABLA"), "[MI TABLA]");
    EXPECT_EQ(o.AddBrackets("MITABLA"), "MITABLA");
    EXPECT_EQ(o.AddBrackets("[MI TABLA]"), "[MI TABLA]");
    EXPECT_EQ(o.StripBrackets("[MI TABLA]"), "MI TABLA");
    // When the name starts with "[", the first and last characters are dropped whether or not it
    // ends with "]", and "[" alone throws.
    EXPECT_EQ(o.StripBrackets("[MI TABLA"), "MI TABL");
    EXPECT_EQ(o.StripBrackets("MI TABLA"), "MI TABLA");
    EXPECT_THROW(o.StripBrackets("["), vbrt::Error);
    EXPECT_EQ(o.StripConnect("CLIENTES ->Conexion"), "CLIENTES");
    // The name is cut at "->" and trimmed. "C->x" gives an empty text, and "->x" throws.
    EXPECT_EQ(o.StripConnect("C->x"), "");
    EXPECT_EQ(o.StripConnect("CLIENTES"), "CLIENTES");
    EXPECT_THROW(o.StripConnect("->x"), vbrt::Error);
    // Everything before the last backslash is kept, and a name without one gives an empty text.
    EXPECT_EQ(o.StripFileName("C:\\A\\B.TXT"), "C:\\A");
    EXPECT_EQ(o.StripFileName("B.TXT"), "");
    EXPECT_EQ(o.StripFileName(""), "");
}

}  // namespace
