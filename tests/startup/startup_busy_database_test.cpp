// The start-up while another program holds a write lock on the business
// database: after a few seconds of waiting the operator reads why nothing
// happens, and each wait ends within the command's time-out. Each wait is
// timed from its notice to its end, so that the rest of the start-up's work,
// however slow a loaded machine makes it, is no part of what is judged.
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

TEST(StartUpBusyDatabase, TheWaitIsToldAndStaysWithinTheTimeOut) {
    // A time-out of one second, and the notice after 0.3 s instead of a few seconds.
    Arranque a("", "INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('BaseDeDatos', 'TIMEOUT', '1')");
    ado::setLockWaitNoticeDelay(milliseconds(300));
    std::vector<std::string> avisos;
    std::vector<steady_clock::time_point> cuando;
    auto anterior = ui::setStatusNoticeSink([&](const std::string& texto) {
        avisos.push_back(texto);
        cuando.push_back(steady_clock::now());
    });
    sqlite3* otro = nullptr;
    sqlite3_open(ado::embeddedDatabasePath("RIVETEST").c_str(), &otro);
    ASSERT_EQ(sqlite3_exec(otro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    a.op.answer(ui::vbOK);  // the access log cannot be written: told once
    const auto inicio = steady_clock::now();
    a.inicia();
    const double segundos = duration<double>(steady_clock::now() - inicio).count();
    sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otro);
    ado::setLockWaitNoticeDelay(seconds(3));
    ui::setStatusNoticeSink(anterior);

    // Each wait is told, then cleared when it ends; nothing stays on screen.
    const std::string aviso = "La base de datos RIVETEST está ocupada por otro programa. Esperando a que la libere...";
    // Two statements wait, each for the whole time-out of one second: two
    // waits told, lasting two seconds at least together. Each is told once it
    // has lasted the notice's delay, and ends once the time-out has passed:
    // from its notice to its end, within the time-out.
    ASSERT_EQ(avisos.size(), 4u);
    for (size_t i = 0; i < avisos.size(); ++i) EXPECT_EQ(avisos[i], i % 2 == 0 ? aviso : "") << i;
    EXPECT_EQ(ui::statusNotice(), "");
    EXPECT_GE(segundos, 2.0);
    for (size_t i = 0; i + 1 < cuando.size(); i += 2)
        EXPECT_LT(cuando[i + 1] - cuando[i], seconds(1)) << "wait " << i / 2 + 1;
    ASSERT_EQ(a.op.shown.size(), 1u);
    EXPECT_NE(a.op.shown[0].prompt.find("1222"), std::string::npos) << a.op.shown[0].prompt;
    EXPECT_TRUE(gDB().gOpenFlag);
}

}  // namespace
