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
// of that transaction. The connection is opened through the program's layer
// over the engine's own (embedded_file_layer.h: openForPageCheck), which notes
// the log's index header at the moment the engine takes its read mark:
// the engine keeps that header only when it is still the current one once the
// mark is held, so the last one noted is the transaction's. A page is then
// the newest copy the log holds up to that header's last frame, else the
// file's own, each read through the engine's own handle of the log or of the
// file. While the transaction holds its mark no writer can start the log over
// nor copy into the file past it; a transaction that reads the file alone
// (the log fully copied) keeps every copy into the file out until it ends.
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/db/embedded_file_layer.h"

namespace ado {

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

namespace detail {
// How many walks could not tell which state of the file their transaction
// reads, and claimed nothing for it (tests).
unsigned walksNotRead();
// Run by each walk before it reads the list's pages (tests change the file there).
extern std::function<void()> beforeWalk;
}  // namespace detail

}  // namespace ado
