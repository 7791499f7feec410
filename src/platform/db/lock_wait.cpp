/*
 * Holds the program-wide wait notices, the "wait goes on" callback and the notice delay, and
 * implements LockWait's pacing and telling. Each setter installs the new callback and hands back
 * the old one, so a caller can put it back. A waiter calls pause() after each failed look and
 * end() when it is through. restart() resets the clock but keeps a wait that was told as told.
 * Which notice a LockWait tells depends on its WaitNotice.
 */
#include "platform/db/lock_wait.h"

#include <thread>

namespace ado {

namespace {

// The settings live in function-local statics, built on first use, so they can be set before any
// other static has started.
LockWaitNotice& notice() {
    static LockWaitNotice n;
    return n;
}

LockWaitNotice& checkNotice() {
    static LockWaitNotice n;
    return n;
}

WaitGoesOn& goesOn() {
    static WaitGoesOn g;
    return g;
}

std::chrono::milliseconds& delay() {
    static std::chrono::milliseconds d = std::chrono::seconds(3);
    return d;
}

}  // namespace

LockWaitNotice setLockWaitNotice(LockWaitNotice n) {
    // Moves the current notice out first, so the old one can be returned and its slot refilled.
    LockWaitNotice before = std::move(notice());
    notice() = std::move(n);
    return before;
}

LockWaitNotice setCheckWaitNotice(LockWaitNotice n) {
    LockWaitNotice before = std::move(checkNotice());
    checkNotice() = std::move(n);
    return before;
}

WaitGoesOn setWaitGoesOn(WaitGoesOn g) {
    WaitGoesOn before = std::move(goesOn());
    goesOn() = std::move(g);
    return before;
}

void setLockWaitNoticeDelay(std::chrono::milliseconds d) { delay() = d; }

std::chrono::milliseconds lockWaitNoticeDelay() { return delay(); }

void tellLockWait(bool waiting, const std::string& database) {
    // A copy: the notice may replace itself while it runs.
    if (const LockWaitNotice n = notice()) n(waiting, database);
}

void tellCheckWait(bool waiting, const std::string& database) {
    if (const LockWaitNotice n = checkNotice()) n(waiting, database);
}

namespace detail {
std::function<void(WaitNotice, std::chrono::microseconds)> beforeLockWaitPause;
}  // namespace detail

std::chrono::microseconds lockWaitPause(std::chrono::steady_clock::duration waited) {
    using namespace std::chrono;
    return waited < seconds(2) ? microseconds(200) : microseconds(milliseconds(2));
}

void LockWait::restart() {
    waiting_ = true;
    since_ = Clock::now();
}

// A wait's clock starts at its first pause. The deadline is checked before any telling, so a wait
// past its deadline returns false without a notice. With the default delay, the first pause at or
// after 3 s tells the wait. Every later pause, after sleeping, says the wait goes on.
bool LockWait::pause(const std::string& database, std::optional<Clock::time_point> deadline) {
    const auto now = Clock::now();
    if (!waiting_) {
        waiting_ = true;
        since_ = now;
    }
    if (deadline && now >= *deadline) return false;
    if (!told_ && notice_ != WaitNotice::None && now - since_ >= lockWaitNoticeDelay()) {
        told_ = true;
        tell(true, database);
    }
    const auto pause = lockWaitPause(now - since_);
    if (detail::beforeLockWaitPause) detail::beforeLockWaitPause(notice_, pause);
    std::this_thread::sleep_for(pause);
    if (told_) tellWaitGoesOn();
    return true;
}

// Clearing waiting_ makes the next pause start a new clock. The end is told only for a wait whose
// start was told.
void LockWait::end(const std::string& database) {
    waiting_ = false;
    if (!told_) return;
    told_ = false;
    tell(false, database);
}

// WaitNotice::None tells nothing.
void LockWait::tell(bool waiting, const std::string& database) const {
    if (notice_ == WaitNotice::Lock) tellLockWait(waiting, database);
    else if (notice_ == WaitNotice::Check) tellCheckWait(waiting, database);
}

void tellWaitGoesOn() {
    if (const WaitGoesOn g = goesOn()) g();
}

}  // namespace ado
