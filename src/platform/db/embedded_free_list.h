#pragma once
// The free-page list of an embedded database file, walked by the program
// itself: the engine's own whole-file check leaves the list out whenever the
// file's schema holds a view (it then takes the check for one of some tables
// only), and a list that names pages of a table hands them out again at the
// next write, spreading the damage. Every page the list names must lie inside
// the file, be named once, and be used by no table or index.
//
// The list's pages are read as the engine reads them: from the write-ahead
// log when a newer copy is there, else from the file. The walk compares them
// with the pages the engine says its tables and indexes use, in one read
// transaction; another program that commits meanwhile makes it start again.
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

namespace ado {

// The first fault of the free-page list of the database `db` has open
// (read-only, on `file`), in words; nothing when the list is sound. A failure
// of the engine while reading is given as its own code in `rc`.
std::optional<std::string> freeListFault(sqlite3* db, const std::filesystem::path& file, int& rc);

}  // namespace ado
