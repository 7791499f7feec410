#pragma once
// Waiting for a lock that another program holds on an embedded database: the
// wait lasts until the lock goes or the command's time-out runs out, and the
// program is told about it, once a statement has waited a few seconds (so
// that it can say why nothing happens) and again when that wait ends.
#include <chrono>
#include <functional>
#include <string>

namespace ado {

// waiting = true: a statement on `database` has been waiting for the delay;
// waiting = false: that wait ended (the lock went, or the time ran out).
using LockWaitNotice = std::function<void(bool waiting, const std::string& database)>;

// One notice for the whole program; an empty one tells nobody. Gives the one before.
LockWaitNotice setLockWaitNotice(LockWaitNotice notice);
// How long a wait goes untold: 3 seconds unless set.
void setLockWaitNoticeDelay(std::chrono::milliseconds delay);
std::chrono::milliseconds lockWaitNoticeDelay();

// A write that waits for the program's own check of the database's file
// (embedded_page_check.h), and that check when it waits for another program's
// lock on the program's own thread, are told by a notice of their own, after
// the same delay. Gives the one before.
LockWaitNotice setCheckWaitNotice(LockWaitNotice notice);

// Used by the engines.
void tellLockWait(bool waiting, const std::string& database);
void tellCheckWait(bool waiting, const std::string& database);

}  // namespace ado
