#pragma once
// Waiting for a lock that another program holds on an embedded database file.
// Statements, the switch of a file to the write-ahead log and the program's
// own check of a file's pages (embedded_page_check.h) all wait through one
// routine, LockWait, on one rule:
//  - When it looks: again every 200 µs for the first two seconds of a wait,
//    then every 2 ms (lockWaitPause). Another program that commits without a
//    pause frees its lock only for moments between its commits: a wait that
//    looks only every few milliseconds misses them for seconds. A wait that
//    goes on looks less often, sparing the processor.
//  - How long: until the lock goes, or the waiter's deadline passes (none:
//    as long as the lock stays), or the waiter gives up. Each new lock the
//    engine asks for (its busy handler's first call) starts a wait's clock
//    afresh; a failure the engine gives back without asking (the waiter
//    tries its read again) goes on with the wait under way. A statement
//    whose wait ran out of time (its translation's reads of the schema
//    included), and a write whose check could not read for the lock, are
//    refused alike: "Lock request time out period exceeded." (1222).
//  - What the program is told: a wait that has lasted the notice delay
//    (3 seconds unless set) is told, once, until the waiter ends it; the end
//    of a wait that was told is told too, and only then. In between, each
//    pause says the wait goes on (setWaitGoesOn). The words are those of
//    what is waited for: a wait for another program's lock is told as that
//    lock on the database (setLockWaitNotice), whoever waits: a statement,
//    the switch to the log, the check of the file's pages when it runs on
//    the program's own thread. A check on a thread of its own tells nothing
//    itself: a write that waits for its verdict tells the wait, as the check
//    of the database (setCheckWaitNotice) while the check reads, as the lock
//    while the check waits for another program's lock.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace ado {

// waiting = true: a waiter on `database` has been waiting for the delay;
// waiting = false: that wait ended (the lock went, or the time ran out).
using LockWaitNotice = std::function<void(bool waiting, const std::string& database)>;

// One notice for the whole program; an empty one tells nobody. Gives the one before.
LockWaitNotice setLockWaitNotice(LockWaitNotice notice);
// How long a wait goes untold: 3 seconds unless set.
void setLockWaitNoticeDelay(std::chrono::milliseconds delay);
std::chrono::milliseconds lockWaitNoticeDelay();

// A write that waits for the program's own check of the database's file
// (embedded_page_check.h) while that check reads the file is told by a
// notice of its own, after the same delay. Gives the one before.
LockWaitNotice setCheckWaitNotice(LockWaitNotice notice);

// While a wait told by either notice goes on, the waiter says so every few
// moments, on its own thread, so that whoever shows the notice keeps it shown
// (a window that must be drawn while the program's thread waits). One for the
// whole program; an empty one hears nothing. Gives the one before.
using WaitGoesOn = std::function<void()>;
WaitGoesOn setWaitGoesOn(WaitGoesOn goesOn);

// Used by the engines.
void tellLockWait(bool waiting, const std::string& database);
void tellCheckWait(bool waiting, const std::string& database);
void tellWaitGoesOn();

// Which notice tells a waiter's wait.
enum class WaitNotice { Lock, Check, None };

// How long a wait that has gone on `waited` pauses before it looks again.
std::chrono::microseconds lockWaitPause(std::chrono::steady_clock::duration waited);

// One waiter's wait for another program's lock: a statement's connection
// keeps one, as does a check of a file's pages. Used on one thread at a time.
class LockWait {
public:
    using Clock = std::chrono::steady_clock;

    explicit LockWait(WaitNotice notice = WaitNotice::Lock) : notice_(notice) {}

    // The engine asks for a lock again (its busy handler's first call): the
    // wait's clock starts now. A wait told stays told until end().
    void restart();
    // When the wait under way began (its first pause, or restart()).
    Clock::time_point since() const { return since_; }

    // One look at the lock that `database` is kept from: false, at once, when
    // `deadline` has passed; else the wait is told once it has lasted the
    // notice delay, it pauses as the rule says and gives true.
    bool pause(const std::string& database, std::optional<Clock::time_point> deadline);

    // The waiter is through (it has the lock, or gave up): a wait that was
    // told is told to have ended. The next pause starts a new wait.
    void end(const std::string& database);

private:
    void tell(bool waiting, const std::string& database) const;

    WaitNotice notice_;
    bool waiting_ = false;  // a wait is under way: since_ holds
    bool told_ = false;
    Clock::time_point since_{};
};

namespace detail {
// Run at each pause of every wait before it sleeps, with the waiter's notice
// and the pause (tests follow the waits through it, and order other
// programs' locks by it).
extern std::function<void(WaitNotice, std::chrono::microseconds)> beforeLockWaitPause;
}  // namespace detail

}  // namespace ado
