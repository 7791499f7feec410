#include <gtest/gtest.h>

#include "data/DB_Dll.h"
#include "platform/runtime/process.h"
#include "platform/ui/scripted_answerer.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"
#include "support/db_fixture.h"

namespace {

using Filas = std::vector<std::vector<std::string>>;

class ArranqueVentana : public ::testing::Test {
protected:
    ArranqueVentana() {
        LiberaGDB();
        LiberaGDBEstadisticas();
        ModGlobal::gIdAcceso = 0;
    }
    ~ArranqueVentana() override {
        LiberaFrmReparto();
        vbrt::setCommandLine(std::string());
        LiberaGDB();
        LiberaGDBEstadisticas();
    }
    testsupport::EmbeddedDb db{testsupport::EmbeddedDb::Contents::DemoData};
    ui::ScriptedAnswerer op;
};

TEST_F(ArranqueVentana, LoadBringsTheProgramUpAndClosingTakesItDown) {
    vbrt::setCommandLine("@Server=(embedded);@DbName=RIVETEST;@Usuario=DESPACHO;@Caja=2;@ParametroAdicional=   3;");
    frmReparto& f = FrmReparto();
    f.TerminaAlCerrar = false;
    ui::Load(f);
    EXPECT_EQ(f.Caption(), "Rive ro Zudov");
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(ModGlobal::gUNegocio, "3");
    EXPECT_EQ(ModGlobal::gCaja, "2");
    auto panel = [&](const char* clave) { return f.sbStatusBar.Panels()(std::string(clave)).Text(); };
    EXPECT_EQ(panel("SERVER"), "Srv: (embedded)");
    EXPECT_EQ(panel("USUARIO"), "Uid: DESPACHO");
    EXPECT_EQ(panel("BASEDEDATOS"), "Db: RIVETEST");
    EXPECT_EQ(panel("CAJA"), "2 CAJA DESPACHO");
    EXPECT_EQ(panel("VERSION").rfind("V.", 0), 0u);
    const int32_t fila = ModGlobal::gIdAcceso;
    ASSERT_GT(fila, 0);
    ui::Unload(f);
    EXPECT_EQ(db.rows("SELECT COUNT(*) FROM CONTROL_ACCESO WHERE EGRESO IS NOT NULL AND ID = " + std::to_string(fila)),
              (Filas{{"1"}}));
    EXPECT_TRUE(op.shown.empty());
}

}  // namespace
