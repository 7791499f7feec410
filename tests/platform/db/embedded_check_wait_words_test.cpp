// A write that waits for the check of the file's pages on a thread of its own
// is told in the words of what the check does this moment: the check's own
// while it reads, another program's lock's while it waits for that lock, and
// the check's again once it reads again. The order of the check and the
// write is the test's, made through the check's hooks.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_free_list.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/lock_wait.h"
#include "platform/db/quiet_time.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "support/db_fixture.h"
#include "support/given_back.h"

namespace checkwaitwords {
namespace {

using namespace std::chrono;

// What the write's notices told, in order ("check", "check ends", "lock",
// "lock ends"), as the check's thread sees it.
class Told {
public:
    void add(std::string what) {
        std::lock_guard<std::mutex> l(m_);
        told_.push_back(std::move(what));
        changed_.notify_all();
    }
    // Waits until the last told is `what`; false when it is not by a while
    // (a notice that never switches).
    bool awaitLast(const std::string& what) {
        std::unique_lock<std::mutex> l(m_);
        return changed_.wait_for(l, seconds(10), [&] { return !told_.empty() && told_.back() == what; });
    }
    std::vector<std::string> all() {
        std::lock_guard<std::mutex> l(m_);
        return told_;
    }

private:
    std::mutex m_;
    std::condition_variable changed_;
    std::vector<std::string> told_;
};

class CheckWaitWords : public ::testing::Test {
protected:
    CheckWaitWords() {
        ado::setLockWaitNoticeDelay(milliseconds(0));
        previousCheckWait_ = ado::setCheckWaitNotice(
            [this](bool waiting, const std::string&) { told.add(waiting ? "check" : "check ends"); });
        previousLockWait_ = ado::setLockWaitNotice(
            [this](bool waiting, const std::string&) { told.add(waiting ? "lock" : "lock ends"); });
        previousPoster_ = ado::setVerdictPoster([this](std::function<void()> run) { events_.post(std::move(run)); });
        ado::setLargestFileCheckedAtOpen(0);
    }
    ~CheckWaitWords() override {
        ado::awaitPageChecks();
        ado::endPageChecks();
        events_.run();
        ado::setLargestFileCheckedAtOpen(8u << 20);
        ado::setVerdictPoster(previousPoster_);
        ado::setCheckWaitNotice(previousCheckWait_);
        ado::setLockWaitNotice(previousLockWait_);
        ado::setLockWaitNoticeDelay(seconds(3));
    }

    testsupport::TempDataDir folder;
    Told told;
    dbtest::Events events_;

private:
    ado::LockWaitNotice previousCheckWait_, previousLockWait_;
    ado::Poster previousPoster_;
};

// The check reads, then meets another program's lock (a read of the free-page
// list refused as busy) and waits for it, then reads the file again: the
// write's notice says the check, then the lock, then the check again, each
// while the check does it; the write lands once the file is found whole.
TEST_F(CheckWaitWords, TheNoticeFollowsTheCheckFromReadingToTheLockAndBack) {
    dbtest::makeEmbeddedFile("WORDS", "CREATE TABLE T (A int PRIMARY KEY, B text);"
                                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                      "INSERT INTO T SELECT i, printf('%0100d', i) FROM n;");
    // The check starts reading once the write waits for it.
    const testsupport::Hooked startsOnceWaited(ado::detail::beforeBackgroundCheck,
                                               [this] { told.awaitLast("check"); });
    std::mutex m;
    int walks = 0;
    bool busyOnce = false, lockWhileWaiting = false, checkWhileReadingAgain = false, paused = false;
    const testsupport::Hooked walk(ado::detail::beforeWalk, [&] {
        std::unique_lock<std::mutex> l(m);
        if (++walks == 1) {
            busyOnce = true;  // the walk's first read: another program's lock
            return;
        }
        l.unlock();
        const bool seen = told.awaitLast("check");
        l.lock();
        checkWhileReadingAgain = seen;
    });
    const testsupport::Hooked fault(ado::detail::checkCallFault, [&](std::string_view call) {
        std::lock_guard<std::mutex> l(m);
        if (call != "read" || !busyOnce) return SQLITE_OK;
        busyOnce = false;
        return SQLITE_BUSY;
    });
    // The check's wait for the lock (told by nobody but the write) goes on
    // until the write says so.
    const testsupport::Hooked pause(ado::detail::beforeLockWaitPause, [&](ado::WaitNotice notice, microseconds) {
        if (notice != ado::WaitNotice::None) return;
        {
            std::lock_guard<std::mutex> l(m);
            if (std::exchange(paused, true)) return;
        }
        const bool seen = told.awaitLast("lock");
        std::lock_guard<std::mutex> l(m);
        lockWhileWaiting = seen;
    });
    // However the test ends, the check that calls the hooks has ended before
    // they and what they refer to go.
    const testsupport::OnExit checkEnded{[] { ado::awaitPageChecks(); }};
    auto cn = ado::Connection::create();
    cn->CommandTimeout = 30;
    cn->Open(dbtest::embeddedText("WORDS"));
    EXPECT_NO_THROW(cn->Execute("INSERT INTO T (A, B) VALUES (1001, 'x')"));
    ado::awaitPageChecks();
    events_.run();
    cn->Close();
    {
        std::lock_guard<std::mutex> l(m);
        EXPECT_EQ(walks, 2);
        EXPECT_TRUE(lockWhileWaiting) << "the notice did not say the lock while the check waited for it";
        EXPECT_TRUE(checkWhileReadingAgain) << "the notice did not say the check once it read again";
    }
    EXPECT_EQ(told.all(), (std::vector<std::string>{"check", "check ends", "lock", "lock ends", "check", "check ends"}));
    EXPECT_EQ(dbtest::rowsOfT(vbrt::dataDir() + "/WORDS.sqlite"), "401");
}

}  // namespace
}  // namespace checkwaitwords
