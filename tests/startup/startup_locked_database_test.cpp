// The start-up while another program holds the business database's file
// locked, its reads kept out too: every wait is told as a wait for that
// program's lock, never as the program's own check of the file, and the
// write that could not wait longer is refused as a lock request that timed
// out.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/db/lock_wait.h"
#include "platform/db/schema_loader.h"
#include "platform/ui/status_notice.h"
#include "startup/ModGlobal.h"
#include "startup_fixture.h"

namespace {

using namespace std::chrono;
using startuptest::Arranque;

TEST(StartUpLockedDatabase, EveryWaitIsToldAsTheOtherProgramsLock) {
    // A time-out of one second, and the notice after 0.3 s instead of a few seconds.
    Arranque a("", "INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('BaseDeDatos', 'TIMEOUT', '1')");
    ado::setLockWaitNoticeDelay(milliseconds(300));
    std::vector<std::string> avisos;
    auto anterior = ui::setStatusNoticeSink([&](const std::string& texto) { avisos.push_back(texto); });
    sqlite3* otro = nullptr;
    sqlite3_open(ado::embeddedDatabasePath("RIVETEST").c_str(), &otro);
    ASSERT_EQ(sqlite3_exec(otro, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(otro);

    a.op.answer(ui::vbOK);  // the access log cannot be written: told once
    a.inicia();
    sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otro);
    ado::setLockWaitNoticeDelay(seconds(3));
    ui::setStatusNoticeSink(anterior);

    // Each wait is told in the lock's words, then cleared when it ends.
    const std::string aviso = "La base de datos RIVETEST está ocupada por otro programa. Esperando a que la libere...";
    ASSERT_FALSE(avisos.empty());
    ASSERT_EQ(avisos.size() % 2, 0u);
    for (size_t i = 0; i < avisos.size(); ++i) EXPECT_EQ(avisos[i], i % 2 == 0 ? aviso : "") << i;
    EXPECT_EQ(ui::statusNotice(), "");
    ASSERT_EQ(a.op.shown.size(), 1u);
    EXPECT_NE(a.op.shown[0].prompt.find("1222"), std::string::npos) << a.op.shown[0].prompt;
    EXPECT_NE(a.op.shown[0].prompt.find("Lock request time out period exceeded."), std::string::npos)
        << a.op.shown[0].prompt;
}

}  // namespace
