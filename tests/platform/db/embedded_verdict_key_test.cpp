// What a file's remembered verdict is kept by: the file and its write-ahead
// log as they stand. Another program's commit appended to the log within one
// tick of the file system's clock changes the log's size alone, and the
// verdict does not hold; an empty log (the engine makes one at every first
// read, and takes it away at the last close) holds nothing, and a file opened
// again as it was is not checked again.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/quiet_time.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "support/damaged_page.h"
#include "support/db_fixture.h"

namespace verdictkey {
namespace {

namespace fs = std::filesystem;

// A table of 400 rows and another of 400, in the write-ahead log mode.
fs::path makeLoggedFile(const std::string& name) {
    dbtest::makeEmbeddedFile(name, std::string("PRAGMA journal_mode=WAL;") + dbtest::kTwoTablesOf400Rows);
    return fs::path(vbrt::dataDir()) / (name + ".sqlite");
}

// The log's header past its magic and version: its page size, checkpoint
// count and salt, changed each time the log starts over.
std::string logHeaderOf(const fs::path& log) {
    std::ifstream in(log, std::ios::binary);
    std::string header(32, '\0');
    in.read(header.data(), 32);
    return header.substr(8, 16);
}

// The natives of a refused open or write; none when both went through.
std::vector<int32_t> refusalOf(ado::Connection& cn, const std::string& database, const std::string& write) {
    std::vector<int32_t> natives;
    try {
        cn.Open(dbtest::embeddedText(database));
        cn.Execute(write);
    } catch (const vbrt::Error&) {
        for (int i = 0; i < cn.Errors().Count(); ++i) natives.push_back(cn.Errors()[i].NativeError);
    }
    return natives;
}

// Another program commits into the log a free-page list that names pages of
// R (a write that takes pages from it would overwrite them), after a commit
// of its own already there, so quickly that the log's time of modification
// stays as it was (set back here as one tick of the clock leaves it): the
// log grew, and the next open checks the file again and refuses it.
TEST(EmbeddedVerdictKey, ACommitAppendedWithinOneTickOfTheClockIsNotTakenForTheFileFoundWhole) {
    testsupport::TempDataDir folder;
    const fs::path file = makeLoggedFile("TICK");
    const fs::path log = file.string() + "-wal";
    testsupport::confirmaEnElLog(file, "INSERT INTO T (A, B) VALUES (401, 'x')");
    auto first = ado::Connection::create();
    first->Open(dbtest::embeddedText("TICK"));
    EXPECT_EQ(ado::checkPages(file, "TICK")->verdict(), ado::PageVerdict::Whole);
    struct stat before {};
    ASSERT_EQ(::stat(log.c_str(), &before), 0);
    ASSERT_GT(before.st_size, 0);
    const std::string headerBefore = logHeaderOf(log);

    testsupport::estropeaEnElLog(file, [](const fs::path& copy) { testsupport::estropeaListaLibre(copy, "R"); });
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, log.c_str(), times, 0), 0);
    struct stat after {};
    ASSERT_EQ(::stat(log.c_str(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    ASSERT_GT(after.st_size, before.st_size);
    ASSERT_EQ(logHeaderOf(log), headerBefore) << "the log started over";

    auto second = ado::Connection::create();
    // The new rows would take pages from the free-page list, which names pages of R.
    EXPECT_EQ(refusalOf(*second, "TICK", "INSERT INTO T (A, B) SELECT A + 1000, B FROM T"),
              std::vector<int32_t>{824});
    if (second->State() == ado::adStateOpen) second->Close();
    first->Close();
}

// Checked on a thread of their own (counted as they start), the verdicts
// coming back as events the test runs.
class CountedChecks : public ::testing::Test {
protected:
    CountedChecks() {
        ado::setLargestFileCheckedAtOpen(0);
        previousPoster_ = ado::setVerdictPoster([this](std::function<void()> run) { events_.post(std::move(run)); });
        ado::detail::beforeBackgroundCheck = [this] { ++checks; };
    }
    ~CountedChecks() override {
        ado::awaitPageChecks();
        events_.run();
        ado::detail::beforeBackgroundCheck = nullptr;
        ado::setVerdictPoster(previousPoster_);
        ado::setLargestFileCheckedAtOpen(8u << 20);
    }
    void settle() {
        ado::awaitPageChecks();
        events_.run();
    }

    testsupport::TempDataDir folder;
    std::atomic<int> checks{0};

private:
    ado::Poster previousPoster_;
    dbtest::Events events_;
};

// The file is opened, written and closed again and again, nobody else
// touching it: checked once, each open making the log afresh and each close
// taking it away.
TEST_F(CountedChecks, AFileOpenedAgainAsItWasIsNotCheckedAgain) {
    const fs::path file = makeLoggedFile("AGAIN");
    for (int open = 1; open <= 3; ++open) {
        SCOPED_TRACE(open);
        auto cn = ado::Connection::create();
        cn->Open(dbtest::embeddedText("AGAIN"));
        settle();
        std::error_code ec;
        EXPECT_EQ(fs::file_size(file.string() + "-wal", ec), 0u) << "the engine made no empty log";
        EXPECT_EQ(vbrt::cstr(cn->Execute("SELECT COUNT(*) AS N FROM T")->Fields("N").Value()), "400");
        settle();
        cn->Close();
        settle();
        EXPECT_FALSE(fs::exists(file.string() + "-wal")) << "the close left the log";
        // The next log is made at a time of its own, a few ticks of the file
        // system's clock later.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(checks.load(), 1);
}

}  // namespace
}  // namespace verdictkey
