#include "platform/db/lock_wait.h"

namespace ado {

namespace {

LockWaitNotice& notice() {
    static LockWaitNotice n;
    return n;
}

LockWaitNotice& checkNotice() {
    static LockWaitNotice n;
    return n;
}

std::chrono::milliseconds& delay() {
    static std::chrono::milliseconds d = std::chrono::seconds(3);
    return d;
}

}  // namespace

LockWaitNotice setLockWaitNotice(LockWaitNotice n) {
    LockWaitNotice before = std::move(notice());
    notice() = std::move(n);
    return before;
}

LockWaitNotice setCheckWaitNotice(LockWaitNotice n) {
    LockWaitNotice before = std::move(checkNotice());
    checkNotice() = std::move(n);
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

}  // namespace ado
