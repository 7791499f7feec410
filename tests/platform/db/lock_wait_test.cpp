// A statement that needs a lock another program holds on the database waits
// for it within the command's time-out, and the program is told of a wait
// that lasts, once, and of its end.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/lock_wait.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "platform/runtime/variant.h"
#include "support/db_fixture.h"

namespace {

using namespace std::chrono;

// Another program's connection to the same file, holding the write lock.
class Holder {
public:
    explicit Holder(const std::string& name) {
        sqlite3_open((std::filesystem::path(vbrt::dataDir()) / (name + ".sqlite")).c_str(), &db_);
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~Holder() { release(); sqlite3_close(db_); }
    void release() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

class LockWait : public ::testing::Test {
protected:
    void SetUp() override {
        dbtest::makeEmbeddedFile("BUSY", "CREATE TABLE T (A int);");
        previous_ = ado::setLockWaitNotice([this](bool waiting, const std::string& database) {
            told.push_back((waiting ? "waiting " : "ended ") + database);
        });
        ado::setLockWaitNoticeDelay(milliseconds(200));
        cn->Open(dbtest::embeddedText("BUSY"));
    }
    void TearDown() override {
        cn->Close();
        ado::setLockWaitNotice(previous_);
        ado::setLockWaitNoticeDelay(seconds(3));
    }
    // Runs text and gives the native error (0 when none) and the seconds it took.
    std::pair<int, double> run(const std::string& text) {
        const auto start = steady_clock::now();
        int native = 0;
        try {
            cn->Execute(text);
        } catch (const vbrt::Error&) {
            native = cn->Errors().Count() > 0 ? static_cast<int>(cn->Errors()[0].NativeError) : -1;
        }
        return {native, duration<double>(steady_clock::now() - start).count()};
    }

    testsupport::TempDataDir folder;
    ado::ConnectionPtr cn = ado::Connection::create();
    std::vector<std::string> told;

private:
    ado::LockWaitNotice previous_;
};

TEST_F(LockWait, ALockThatStaysIsToldAndTheTimeOutEndsTheWait) {
    cn->CommandTimeout = 1;
    Holder other("BUSY");
    const auto [native, took] = run("INSERT INTO T (A) VALUES (1)");
    EXPECT_EQ(native, 1222);
    EXPECT_GE(took, 0.9);
    EXPECT_LT(took, 3.0);
    EXPECT_EQ(told, (std::vector<std::string>{"waiting BUSY", "ended BUSY"}));
    // Readers never wait for the writer.
    told.clear();
    EXPECT_EQ(run("SELECT COUNT(*) FROM T").first, 0);
    EXPECT_TRUE(told.empty());
}

TEST_F(LockWait, ALockReleasedDuringTheWaitLetsTheStatementRun) {
    cn->CommandTimeout = 30;
    Holder other("BUSY");
    std::thread release([&] {
        std::this_thread::sleep_for(milliseconds(700));
        other.release();
    });
    const auto [native, took] = run("BEGIN TRAN INSERT INTO T (A) VALUES (1) COMMIT TRAN");
    release.join();
    EXPECT_EQ(native, 0);
    EXPECT_LT(took, 5.0);
    EXPECT_EQ(told, (std::vector<std::string>{"waiting BUSY", "ended BUSY"}));
    EXPECT_EQ(vbrt::cstr(cn->Execute("SELECT COUNT(*) AS N FROM T")->Fields("N").Value()), "1");
}

TEST_F(LockWait, AShortWaitIsNotTold) {
    cn->CommandTimeout = 30;
    Holder other("BUSY");
    std::thread release([&] {
        std::this_thread::sleep_for(milliseconds(50));
        other.release();
    });
    EXPECT_EQ(run("INSERT INTO T (A) VALUES (1)").first, 0);
    release.join();
    EXPECT_TRUE(told.empty());
}

}  // namespace
