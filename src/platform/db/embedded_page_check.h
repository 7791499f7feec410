#pragma once
// The check of an embedded database file's pages, made before the program
// writes anything to it. The whole contract of the program's checks of a
// file lives here and in the headers it names:
// - first the file's header and size (embedded_file_check.h), read under the
//   lock every reader takes; a rollback journal another program left beside
//   the file (stopped in mid-commit) is played back by the engine's own
//   recovery at the first read, as for any program, and what it left is what
//   is checked;
// - then every table and index, by the engine's own check (PRAGMA
//   quick_check) on a read-only connection of its own (there the engine does
//   not evaluate the columns' constraints again, which would take most of
//   the time), and the program's walk of the free-page list
//   (embedded_free_list.h: the engine's check passes the list over whenever
//   the schema holds a view; the pages in use are asked of the engine only
//   when the list holds any), all in one read transaction that reads the
//   file and its write-ahead log as that transaction sees them, so a commit
//   another program is writing meanwhile, or what a writer stopped halfway
//   left in the log, is never taken for the file's content;
// - the file is the one the engine opens, through a symbolic link if need
//   be, its log, shared index and journal beside the link's target
//   (embedded_file_identity.h);
// - what the program knows of each file its connections have open (the
//   verdict each goes by, the damage known and who found it, the close)
//   lives in one record per file (embedded_open_file.h).
//
// The program opens one file on several connections: a file found whole or
// damaged is not checked again while it stands as it was then, it and its
// write-ahead log (each one's device, inode, size, time of modification and
// time of change: a copy that keeps the modification time, a restore from a
// backup, still changes the last; another program's commit changes the log
// alone), and connections opened while a check is under way share it; a
// damaged one is refused at every open. A connection already open goes on
// with the verdict it had while nothing of the program finds the file
// damaged: damage another program commits meanwhile is found by the
// statement that reads it, or by the next open's check. Once a check or a
// statement of the program finds it damaged, every connection of the program
// on the file refuses to write to it (the damage told once) and closes it
// without the engine's checkpoint (which would fold the log, damage and all,
// into the file), whatever the file holds since and
// whatever stands under its log's name, until a check reads it whole again
// (a restored file is checked at its next open, as any file that changed);
// the connection that met the damage lets go of the file before the damage
// is told, the others at the file's next open (embedded_open_file.h). A
// refused file, and a file whose verdict is not in, is closed without that
// checkpoint too while the log the engine holds has frames: the file and its
// log are left byte for byte as they were. A small file
// is checked at the open, on the opener's thread (it takes less than the
// window takes to show). A larger one is checked on a thread of its own while
// the program starts and reads: every write waits for the verdict (the
// engine's connection asks it before anything it writes), and the verdict is
// taken to the program's own thread by the poster the program gives
// (quiet_time.h). There, a file found whole runs what waited for it once no
// operation is under way, and a damaged file is told through the damage
// notice (embedded_file_check.h), once. Without a poster every file is
// checked at the open.
//
// Who holds a check: the connections whose verdict it is (through the record
// of their file, embedded_open_file.h), what waits for its verdict, whoever
// asked for it while asking, and, once it found the file damaged, the
// memory of the file as it stood, which lets it go only at the
// application's end, once its thread ended. Its own thread keeps no hold on
// it: a check with a thread of its own is one of a file that could be looked
// at (it has a state), and the one hold that thread makes on it is the
// memory's, made in its place; the record it tells meanwhile, should it go
// there, keeps only a check the memory keeps. The last hold on a check thus
// never goes on its own thread, whatever closes meanwhile: its end (which
// stops it and waits for its thread) is made on another thread.
//
// An input/output error of the disk or the network share is never damage,
// wherever it comes (the header's read, the engine's open, the schema's
// read, the check, a statement; the file or its log): damage is believed only
// from a read that failed nowhere (embedded_file_layer.h: takeReadFailure).
// Another program's lock on the file is waited for as a statement waits for
// it, at most the command's time-out. A check that still could not read (the
// lock held past it, an input/output error of the disk or the network share,
// or any failure of the engine that says nothing either way) gives no verdict
// on the file (NotRead), and is not remembered: the file counts neither as
// whole nor as damaged, nothing of the program is written to it, and each
// write makes the check again, on its own thread and within its own time-out,
// until one reads the file. A write whose check could not read is refused as
// a statement whose lock wait ran out is, or after an input/output error in
// the engine's words for it.
#include <sqlite3.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/db/embedded_file_identity.h"
#include "platform/db/embedded_free_list.h"
#include "platform/db/embedded_open_file.h"
#include "platform/db/lock_wait.h"
#include "platform/db/quiet_time.h"

namespace ado {

// NotRead: the check could not read the file (another program held its lock
// past the time-out, a read or a lock failed with an input/output error, the
// check was stopped, or the engine failed in a way that says nothing either
// way). It says nothing, neither whole nor damaged: nothing of the program
// is written to the file until a check made again has read it whole.
enum class PageVerdict { Pending, Whole, Damaged, NotRead };

class PageCheck;
// The check of `file` (the database `database`) for a connection just opened
// on it. It waits for another program's lock on the file as a statement does,
// at most `wait` (none: as long as the lock stays).
std::shared_ptr<PageCheck> checkPages(const std::filesystem::path& file, const std::string& database,
                                      std::chrono::seconds wait = std::chrono::seconds(30));

class PageCheck : public Gate, public std::enable_shared_from_this<PageCheck> {
public:
    PageCheck(std::filesystem::path file, std::string database, std::optional<FileState> state);
    // A check under way is stopped, and its thread waited for: never on that
    // thread, which holds no hold on its check (above).
    ~PageCheck();
    PageCheck(const PageCheck&) = delete;
    PageCheck& operator=(const PageCheck&) = delete;

    PageVerdict verdict() const;
    // Waits for the verdict at most `most`; Pending when it is not in by then.
    PageVerdict awaitFor(std::chrono::milliseconds most) const;
    PageVerdict await() const;
    // Waits until a check on a thread of its own has handed its verdict to
    // the poster (at once for any other).
    void awaitHandedOn() const;
    // The same, a wait that goes on a while told (lock_wait.h): by the check's
    // wait notice while the check reads, by the lock's while the check waits
    // for another program's lock.
    PageVerdict awaitTold() const;

    // `run` on the program's thread once the file is found whole, or once a
    // check could not read it (its writes then check it again), and no
    // operation is under way (quiet_time.h): at once when both hold now;
    // never when it is found damaged. A connection that closes meanwhile
    // drops nothing of it.
    void whenWhole(std::function<void()> run);

    State gateState() const override;
    bool awaitGate() override;

    // A check that could not read is made again, here, on the caller's
    // thread: it waits for another program's lock until `deadline` (none: as
    // long as the lock stays), telling its wait as a wait for that lock. A verdict already in (or a check under way elsewhere, waited
    // for) is given as it is. A check under way on this same thread (asked
    // from inside its own wait) cannot be waited for: NotRead.
    PageVerdict checkAgain(std::optional<std::chrono::steady_clock::time_point> deadline);
    // The engine's failure the last check could not read on (NotRead).
    int failure() const;

    // The damage is told once, by whoever claims it first: the damage of a
    // file as it stands is one, whether a check or a statement found it.
    bool claimTelling();

    const std::filesystem::path& file() const { return file_; }
    // The file as it stood when it was last checked.
    std::optional<FileState> state() const;

    // Used by checkPages: the check waits for another program's lock at most
    // `wait` (zero: as long as the lock stays).
    void runHere(std::chrono::seconds wait);
    void runInBackground(std::chrono::seconds wait);
    // A check under way stops, and its thread is waited for.
    void stop();

private:
    friend std::shared_ptr<PageCheck> checkPages(const std::filesystem::path&, const std::string&,
                                                 std::chrono::seconds);
    friend std::shared_ptr<PageCheck> foundDamaged(const std::filesystem::path&, const std::string&);
    void check();
    int readPages(std::optional<std::string>& fault);
    static int onBusy(void* self, int count);
    bool waitForLock();
    void settle(PageVerdict v, bool remember, OpenDatabaseFile::Finder by = OpenDatabaseFile::Finder::Check);
    bool postVerdict();
    void deliver();

    const std::filesystem::path file_;
    const std::string database_;
    std::optional<FileState> state_;
    std::optional<FileKey> key_;  // the file, once found damaged
    mutable std::mutex m_;
    mutable std::condition_variable settled_;
    PageVerdict verdict_ = PageVerdict::Pending;
    bool ended_ = false;     // the check ended, with a verdict or stopped
    bool handingOn_ = false; // its own thread has yet to hand the verdict to the poster
    // The wait of the check under way for another program's lock: until when,
    // whether it is told (only a check on the program's own thread tells it;
    // one on a thread of its own is told by the writes that wait for its
    // verdict), and the wait itself, on the check's thread alone.
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool tellsWait_ = false;
    LockWait lockWait_;
    std::atomic<bool> waitingForLock_{false};  // the check waits for another program's lock this moment
    int failure_ = 0;
    std::thread::id checkingOn_;  // the thread a check made again runs on
    std::atomic<bool> stopping_{false};  // nobody waits for it any more
    bool told_ = false;
    std::thread thread_;
};

// A statement found `file` damaged: from now on it is refused, as it stands,
// as a check's verdict refuses it, without being read again. Gives the
// verdict whose telling is claimed.
std::shared_ptr<PageCheck> foundDamaged(const std::filesystem::path& file, const std::string& database);

// The largest file (in bytes) checked at the open; 8 MB unless set. Gives the one before.
uint64_t setLargestFileCheckedAtOpen(uint64_t bytes);

// Waits until every check under way has its verdict and has handed it to the
// poster (the verdicts reach the program's thread as the poster runs them).
void awaitPageChecks();

// The application's end: every check under way stops and its thread is
// waited for; the verdicts kept, and what is still held for one, go. A
// connection closed later finds nothing of them.
void endPageChecks();

// The check itself, on `db`, a connection opened by openForPageCheck
// (embedded_file_layer.h), in one read transaction of its own: the first fault
// found, in words; nothing when the file is whole. rc: the engine's failure
// when it could not read on, or a read's that failed, whatever the engine
// made of it (embedded_file_layer.h: takeReadFailure).
std::optional<std::string> pageFault(sqlite3* db, int& rc);

namespace detail {
// Run on a check's own thread before it reads the file (tests hold it there).
extern std::function<void()> beforeBackgroundCheck;
// Run by a check found damaged once the damage of the file as it stands is
// kept, before the record of the file learns it, under the lock of the
// checks' memory (tests close connections there).
extern std::function<void()> whileKeepingDamage;
}  // namespace detail

}  // namespace ado
