#pragma once
// The free-page list of an embedded database file, walked by the program
// itself: the engine's own whole-file check leaves the list out whenever the
// file's schema holds a view (it then takes the check for one of some tables
// only), and a list that names pages of a table hands them out again at the
// next write, spreading the damage. Every page the list names must lie inside
// the file, be named once, and be used by no table or index.
//
// The walk reads the pages of the read transaction its connection has open,
// the one in which the engine's check and its page statistics run, and no
// other: another program's commit that is being written to the write-ahead
// log, or the frames a writer killed in mid-commit left there, are no content
// of that transaction. The connection is opened through a thin layer over the
// engine's own file layer (openForPageCheck) that notes the log's index
// header at the moment the engine takes its read mark for the transaction:
// the engine keeps that header only when it is still the current one once the
// mark is held, so the last one noted is the transaction's. A page is then
// the newest copy the log holds up to that header's last frame, else the
// file's own, each read through the engine's own handle of the log or of the
// file. While the transaction holds its mark no writer can start the log over
// nor copy into the file past it; a transaction that reads the file alone
// (the log fully copied) keeps every copy into the file out until it ends.
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ado {

// Opens `file` read-only for the check of its pages (as sqlite3_open_v2 does,
// with `flags` added to SQLITE_OPEN_READONLY).
int openForPageCheck(const std::filesystem::path& file, sqlite3** db, int flags = 0);

// Opens `file` for the program's own work, as sqlite3_open_v2 does with
// `flags`, through the same thin layer (it notes nothing of the log's index
// and takes no test's faults): a read of it that fails is known
// (takeReadFailure), whatever the engine makes of it. On both, a write of the
// log's shared index that found no room on the disk (ENOSPC) fails as the
// engine's own writes of the file, the log and the journal do then, with
// SQLITE_FULL (the engine's layer gives it as any failed write).
//
// A transaction refused for want of room leaves nothing in the log that a
// later open would take for a commit. The engine writes a transaction's
// frames, its commit frame included, before it enters them in the shared
// index; were the index to find no room for a new region only then, the
// statement would fail but the commit frame would stay in the log, and the
// engine's recovery (at the next open with no other connection on the file,
// after a close that could not fold the log into the file) would keep it. So
// before a frame's header is written to the log, the layer makes the region
// of the index the frame will be entered in (the first region holds the
// entries of the log's first 4062 frames, each later one those of 4096),
// through the same mapping as the engine's; where a commit's frame is to be
// followed by copies of it up to the log's next sector boundary (a disk that
// may spoil the rest of a sector it writes, as the database file's handle
// says), the region of the last copy too. A frame whose region finds no room
// fails as a full disk, before any byte of it is written; the engine then
// rolls the transaction back as after any failed write of its log, and the
// connection writes again once there is room. Nothing of this is done for a
// file whose index the engine keeps in its own memory (it maps none).
int openForWork(const std::filesystem::path& file, sqlite3** db, int flags);

// Opens the read transaction on `db` (opened by openForPageCheck) in which the
// whole check runs; the caller ends it (ROLLBACK).
int beginPageCheck(sqlite3* db);

// The first fault of the free-page list of the database `db` has open, in
// words; nothing when the list is sound. `db` was opened by openForPageCheck
// and has a read transaction open: the list is read as that transaction sees
// it. A failure of the engine while reading is given as its own code in `rc`;
// a walk that could not tell which state of the file its transaction reads
// claims nothing and gives SQLITE_BUSY_SNAPSHOT: the file was not read.
std::optional<std::string> freeListFault(sqlite3* db, int& rc);

// The first read of a file or of its log, made on this thread through a
// connection opened by openForPageCheck or openForWork since the last call,
// that failed (an input/output error of the disk or the network share): its
// code, else SQLITE_OK. A read of the file that ended short because it
// reached past the file's end (as the engine's reads do on purpose) is none;
// one that ended short of what the file holds there is failed, for the engine
// too (it is handed SQLITE_IOERR_READ, never the missing bytes as zeros). A
// read of the log that ended short is failed: the engine reads the log only
// where its shared index names a frame, and a log shorter than that was taken
// away or put anew under the index. The engine hands its statements some
// failed reads as damage (SQLITE_CORRUPT), and its own check reports a page
// it could not read as a fault: damage is believed only when no read of what
// was judged failed.
int takeReadFailure();
// The log the engine holds open for `db` (opened by openForWork) is no longer
// the file under the log's name: it was removed, or another file was put
// there (a file restored in place with its side files removed), so its
// frames are of the file as it stood before and the files under the side
// files' names are no longer the engine's to remove. True too when that
// cannot be told; false when the engine holds no log open.
bool logTakenAway(sqlite3* db);

namespace detail {
// How many walks could not tell which state of the file their transaction
// reads, and claimed nothing for it (tests).
unsigned walksNotRead();
// Run by each walk before it reads the list's pages (tests change the file there).
extern std::function<void()> beforeWalk;
// Asked before each read of the file or its log ("read") and each lock of the
// file ("lock") that a connection opened by openForPageCheck makes: a code
// other than SQLITE_OK fails the call with it, as a failing disk or network
// share would (tests).
extern std::function<int(std::string_view call)> checkCallFault;
}  // namespace detail

}  // namespace ado
