// The column-widths file CONSULTASLEN.vlm: read from the data folder, else
// the program's folder, without regard to case, with either decimal
// separator; rewritten (in the data folder) only when GrabarCfg is set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lookup_fixture.h"
#include "platform/runtime/files.h"
#include "platform/runtime/process.h"

namespace {

using lookuptest::BaseConsultas;

const char* kFilas = R"(
    CREATE TABLE PRUEBA (Codigo varchar(6), Nombre varchar(60), Zona varchar(10))
    INSERT INTO PRUEBA VALUES ('A1', 'Uno', 'N')
)";

void escribe(const std::string& ruta, const std::string& texto) {
    // Binary mode writes "\r\n" as given, with no newline translation, so the file holds exactly
    // the test's bytes.
    std::ofstream(ruta, std::ios::binary) << texto;
}

std::string lee(const std::string& ruta) {
    std::ifstream in(ruta, std::ios::binary);
    // Reads the whole file as bytes, for an exact comparison with the expected text.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Loads a form on sql, lets antes change it, and returns the widths of columns 1 to Count. antes
// runs before Unload, which is when the second test sees the file rewritten under GrabarCfg.
std::vector<int> anchos(const std::string& sql, bool grabar = false, std::function<void(Lib_FrmCons3&)> antes = {}) {
    Lib_FrmCons3 f;
    f.SQL = sql;
    f.GrabarCfg = grabar;
    ui::Load(f);
    // Search box 1 lines up with column header 2, because the boxes count from 0 and the headers
    // from 1.
    EXPECT_EQ(f.CmbSearch(1).Left(), f.ListView1.ColumnHeaders()(2).Left()) << "the boxes follow their columns";
    if (antes) antes(f);
    std::vector<int> r;
    for (int k = 1; k <= f.ListView1.ColumnHeaders().Count(); ++k) r.push_back(f.ListView1.ColumnHeaders()(k).Width());
    ui::Unload(f);
    return r;
}

TEST(ListFormWidths, LinesOfTheTableSetTheColumnsWithEitherSeparator) {
    BaseConsultas b(kFilas);
    const std::string sql = "select Codigo, Nombre, Zona from PRUEBA";
    const std::vector<int> base = anchos(sql);
    struct Caso {
        std::string archivo;
        std::vector<int> esperado;
    };
    // Table names match without regard to case, and a comma works as a decimal point, with
    // rounding: "2000,4" gives 2000 and "3000.6" gives 3001. Extra values are ignored, missing
    // ones keep the default width, and a value that is not a number gives 0. When the table has
    // two lines, the later one wins.
    const Caso casos[] = {
        {"\"prueba\",\"1000|2000,4|3000.6|\"\r\n", {1000, 2000, 3001}},
        {"\"OTRA\",\"5|5|5|\"\r\n\"PRUEBA\",\"1000|2000|3000|4000|\"\r\n", {1000, 2000, 3000}},
        {"\"PRUEBA\",\"1000|2000|\"\r\n", {1000, 2000, base[2]}},
        {"\"PRUEBA\",\"1000|x|\"\r\n", {1000, 0, base[2]}},
        {"\"PRUEBA\",\"1|1|1|\"\r\n\"Prueba\",\"1700|1800|1900|\"\r\n", {1700, 1800, 1900}},
    };
    for (const Caso& c : casos) {
        // The file name is written in mixed case and is still found.
        escribe(vbrt::dataDir() + "/consultaslen.VLM", c.archivo);
        EXPECT_EQ(anchos(sql), c.esperado) << c.archivo;
    }
    // Read from the program's folder when the data folder has none.
    std::filesystem::remove(vbrt::dataDir() + "/consultaslen.VLM");
    testsupport::TempDataDir programa;
    const std::string datos = b.db.folder().string();
    escribe(programa.path().string() + "/CONSULTASLEN.vlm", "\"PRUEBA\",\"1111|1222|1333|\"\r\n");
    vbrt::setAppPath(programa.path().string());
    {
        testsupport::DataDirSwitch vuelta(b.db.folder());
        // With no widths file in the data folder after the remove, the widths come from the
        // program folder's file.
        EXPECT_EQ(anchos(sql), (std::vector<int>{1111, 1222, 1333}));
    }
    // Clears the program folder so that later loads no longer see the temporary file.
    vbrt::setAppPath("");
}

TEST(ListFormWidths, ARewriteKeepsOtherTablesAndEndsWithItsOwnLine) {
    BaseConsultas b(kFilas);
    const std::string ruta = vbrt::dataDir() + "/CONSULTASLEN.vlm";
    escribe(ruta, "\"A\",\"1|2|\"\r\n\"prueba\",\"5|5|5|\"\r\n\"PRUEBA\",\"1006|1006|1006|\"\r\n\"B\",\"3|\"\r\n");
    anchos("select Codigo, Nombre, Zona from PRUEBA", false, [](Lib_FrmCons3& f) {
        f.ListView1.ColumnHeaders()(1).setWidth(1500);
    });
    EXPECT_EQ(lee(ruta), "\"A\",\"1|2|\"\r\n\"prueba\",\"5|5|5|\"\r\n\"PRUEBA\",\"1006|1006|1006|\"\r\n\"B\",\"3|\"\r\n")
        << "without GrabarCfg the file is only read";
    anchos("select Codigo, Nombre, Zona from PRUEBA", true, [](Lib_FrmCons3& f) {
        f.ListView1.ColumnHeaders()(1).setWidth(1500);
    });
    // With GrabarCfg set, every line for the table, in any case, is removed, the other lines keep
    // their order, and a new line is appended last. The resized column gets 1500 and the others
    // keep the 1006 that was read.
    EXPECT_EQ(lee(ruta), "\"A\",\"1|2|\"\r\n\"B\",\"3|\"\r\n\"PRUEBA\",\"1500|1006|1006|\"\r\n");
    EXPECT_FALSE(vbrt::fileExists(vbrt::dataDir() + "/CONSULTASLEN.AUX"));
    // A plain load afterwards reads the rewritten line back.
    EXPECT_EQ(anchos("select Codigo, Nombre, Zona from PRUEBA"), (std::vector<int>{1500, 1006, 1006}));

    // The stock view of articles shares the article view's line.
    std::filesystem::remove(ruta);
    escribe(ruta, "\"VT_MA_ARTICULOS\",\"1900|\"\r\n");
    Lib_FrmCons3 f;
    f.SQL = "select IdArticulo from VT_MA_ARTICULOS";
    ui::Load(f);
    EXPECT_EQ(f.ListView1.ColumnHeaders()(1).Width(), 1900);
    ui::Unload(f);
}

}  // namespace
