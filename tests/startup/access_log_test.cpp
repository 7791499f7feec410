#include <gtest/gtest.h>

#include "data/DB_Dll.h"
#include "platform/runtime/process.h"
#include "startup/ModGlobal.h"
#include "startup_fixture.h"

namespace {

using startuptest::Arranque;
using Filas = std::vector<std::vector<std::string>>;

constexpr const char* kMenu = R"(
    INSERT INTO TA_MENU (Clave, Nombre, Proceso) VALUES ('REPARTOS', 'Armado de Repartos', 'startup_tests')
    INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('DESPACHO', 'REPARTOS')
)";

TEST(AccessLog, StartWritesARowWithTheTask) {
    Arranque a(kMenu);
    a.inicia();
    auto filas = a.db.rows("SELECT ID, Usuario, Formulario, Tarea, NombreUsuario, EGRESO FROM CONTROL_ACCESO");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0], std::to_string(ModGlobal::gIdAcceso));
    EXPECT_EQ(filas[0][1], "DESPACHO");
    EXPECT_EQ(filas[0][2], vbrt::ucase(vbrt::appExeName()));
    EXPECT_EQ(filas[0][3], "ARMADO DE REPARTOS");
    EXPECT_EQ(filas[0][4], "DESPACHO");
    EXPECT_EQ(filas[0][5], "NULL");
}

TEST(AccessLog, TaskIsEmptyWithoutAMenuEntryAndTheProgramForTheSupervisor) {
    Arranque a;
    a.inicia(startuptest::comando("ana"));
    a.inicia();
    ModGlobal::RegistraAcceso("VISOR");
    EXPECT_EQ(a.db.rows("SELECT Tarea FROM CONTROL_ACCESO ORDER BY ID"), (Filas{{""}, {""}, {""}}));
    LiberaGDB();
    a.inicia(startuptest::comando(ModGlobal::UsuarioSupervisor()));
    EXPECT_EQ(a.db.rows("SELECT Tarea FROM CONTROL_ACCESO WHERE ID = " + std::to_string(ModGlobal::gIdAcceso)),
              (Filas{{vbrt::ucase(vbrt::appExeName())}}));
}

TEST(AccessLog, ExitIsStampedOnTheProgramsOwnRowOnly) {
    Arranque a(kMenu);
    // Another computer's open row, written after this run's first one.
    a.inicia();
    const int32_t programa = ModGlobal::gIdAcceso;
    EXPECT_EQ(ModGlobal::gIdAccesoPrograma, programa);
    a.db.execute("INSERT INTO CONTROL_ACCESO (Maquina, Usuario, Formulario) VALUES ('OTRA', 'DESPACHO', 'X')");
    // Two viewers open: each start-up call writes a row of its own.
    a.inicia();
    a.inicia();
    const int32_t visor = ModGlobal::gIdAcceso;
    EXPECT_GT(visor, programa);
    EXPECT_EQ(ModGlobal::gIdAccesoPrograma, programa);
    ModGlobal::CierraRegistroAcceso();
    auto filas = a.db.rows("SELECT ID, EGRESO FROM CONTROL_ACCESO ORDER BY ID");
    ASSERT_EQ(filas.size(), 4u);
    for (const auto& f : filas) EXPECT_EQ(f[1] != "NULL", f[0] == std::to_string(programa)) << f[0];
}

TEST(AccessLog, ClosingWithoutARowChangesNothing) {
    Arranque a("INSERT INTO CONTROL_ACCESO (Maquina, Usuario, Formulario) VALUES ('OTRA', 'ANA', 'X')");
    a.inicia();
    ModGlobal::gIdAcceso = 0;
    ModGlobal::gIdAccesoPrograma = 0;
    ModGlobal::CierraRegistroAcceso();
    EXPECT_EQ(a.db.rows("SELECT COUNT(*) FROM CONTROL_ACCESO WHERE EGRESO IS NOT NULL"), (Filas{{"0"}}));
}

TEST(AccessLog, QuotesInTheLoginAreKept) {
    Arranque a;
    a.inicia(startuptest::comando("D'ANGELO"));
    EXPECT_EQ(a.db.rows("SELECT Usuario, NombreUsuario FROM CONTROL_ACCESO"), (Filas{{"D'ANGELO", "D'ANGELO"}}));
    EXPECT_EQ(ModGlobal::gUsuarioLogeado, "D'ANGELO");
}

}  // namespace
