// The program's end when its main returns normally rather than leaving at
// once: every connection slot still open, a file check's thread among them,
// goes with the application; nothing is touched after the statics that hold
// it went. A child run of this program opens every slot and returns; it must
// end with 0, with nothing said by the sanitizers, and with no connection left
// open once the application went.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "data/DB_Dll.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/quiet_time.h"
#include "startup/ModGlobal.h"
#include "startup_fixture.h"
#include "support/program_end.h"

namespace {

// Registered with atexit after the statics the case made, so run after the
// application and before those statics go: no connection is left inside a
// call or a transaction then (the lookups' one held one open), so every slot
// went with the application.
void ningunaConexionAbierta() {
    static bool libre = false;
    ado::runWhenQuiet([] { libre = true; });
    if (libre) return;
    std::fprintf(stderr, "a connection still open after the application\n");
    std::fflush(stderr);
    std::_Exit(3);
}

// Not a test on its own (so a plain run leaves it out): the child's part.
TEST(FinDelProgramaConConexiones, DISABLED_OpensEverySlotAndReturns) {
    // The slots are made first, as the program's start makes them, before
    // any file is opened.
    gDB();
    gDBEstadisticas();
    gDBConsultas();
    // Not the start-up tests' fixture: its end would release the slots the
    // case leaves open.
    testsupport::EmbeddedDb db(
        "", "INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('BaseDeDatos', 'TIMEOUT', '120')");
    ui::ScriptedAnswerer op;
    // The files are checked on threads of their own, as a large one is.
    ado::setLargestFileCheckedAtOpen(0);
    ModGlobal::InicializaSistema(false, startuptest::comando());
    ASSERT_TRUE(gDB().gOpenFlag);
    ASSERT_TRUE(gDBEstadisticas().gOpenFlag);
    DB_Dll& consultas = startuptest::abreConsultas();
    ASSERT_TRUE(consultas.gOpenFlag);
    // One of them inside a transaction, and a write held until it ends.
    consultas.gCnn->Execute("BEGIN TRANSACTION");
    consultas.gCnn->Execute("UPDATE CONTROL_ACCESO SET EGRESO = NULL WHERE ID = 0");
    gDB().gCnn->WhenFileChecked([] { ModGlobal::RegistraAcceso("HELD"); });
    std::atexit(ningunaConexionAbierta);
}

TEST(FinDelProgramaConConexiones, EveryOpenSlotGoesWithTheApplication) {
    testsupport::esperaFinLimpio("FinDelProgramaConConexiones.DISABLED_OpensEverySlotAndReturns");
}

}  // namespace
