// The start-up while another program holds the business database's file
// locked, its reads kept out too: the wait is told as a wait for that
// program's lock, never as the program's own check of the file, and the
// program comes up once the lock goes.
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

TEST(StartUpLockedDatabase, TheWaitIsToldAsTheOtherProgramsLock) {
    Arranque a;
    ado::setLockWaitNoticeDelay(milliseconds(0));
    sqlite3* otro = nullptr;
    sqlite3_open(ado::embeddedDatabasePath("RIVETEST").c_str(), &otro);
    ASSERT_EQ(sqlite3_exec(otro, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(otro);
    // The other program lets go once the operator has been told.
    std::vector<std::string> avisos;
    auto anterior = ui::setStatusNoticeSink([&](const std::string& texto) {
        avisos.push_back(texto);
        if (!otro) return;
        sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(otro);
        otro = nullptr;
    });
    a.inicia();
    if (otro) sqlite3_close(otro);
    ado::setLockWaitNoticeDelay(seconds(3));
    ui::setStatusNoticeSink(anterior);

    const std::string aviso = "La base de datos RIVETEST está ocupada por otro programa. Esperando a que la libere...";
    ASSERT_FALSE(avisos.empty());
    EXPECT_EQ(avisos.front(), aviso);
    for (const auto& texto : avisos) EXPECT_TRUE(texto == aviso || texto.empty()) << texto;
    EXPECT_EQ(ui::statusNotice(), "");
    EXPECT_TRUE(a.op.shown.empty());
    EXPECT_TRUE(gDB().gOpenFlag);
}

}  // namespace
