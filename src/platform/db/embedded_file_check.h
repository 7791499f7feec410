#pragma once
// What an embedded database file must be before the engine opens it for
// work: a whole database of the engine that the program may write. The check
// only reads the file, so a file that is damaged, not a database (an empty
// file included) or read-only is left exactly as it was (but for the engine's
// own recovery of a file another program left in mid-commit, which plays its
// rollback journal back at the first read, as for any program that opens it),
// and the failure is reported as SQL Server reports the same case, naming the
// file. Damage found later, by any statement, ends the work on the file: the
// program is told once (the damage notice) and no connection of the program
// writes anything more to it. An input/output error, wherever it comes (the
// header's read, the open, the schema's read, the check of the pages, a
// statement; the file or its log), is never taken for damage: it is told as
// one (823) and nothing is remembered of the file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/provider_errors.h"

namespace ado {

// Unreadable: a read of the file failed (an input/output error of the disk or
// the network share), which says nothing of what it holds. Replaced: the file,
// its log or its shared index was replaced or removed under its name while
// the connection held it (embedded_file_layer.h), which says nothing of what
// stands there now either.
enum class FileFault { None, NotADatabase, Truncated, Damaged, ReadOnly, DiskFull, Unreadable, Replaced };

struct FileCheck {
    FileFault fault = FileFault::None;
    uint64_t expectedBytes = 0;  // Truncated: the size the database's header promises
    uint64_t actualBytes = 0;
    int failure = 0;  // Unreadable: the engine's code for the failed read
};

// Reads the file's header and compares its size with what the header says,
// under the shared lock every reader takes. While another program writes the
// file (holds the lock past shared) it says nothing (FileFault::None), as it
// does of the size when a write-ahead log or a rollback journal beside the
// file holds pages of it: the check of the file's pages reads it later.
FileCheck checkDatabaseFile(const std::filesystem::path& file);

// The failure of opening the database `database` kept in `file`:
//   NotADatabase  5172 "The header for file '…' is not a valid database file header. …"
//   Truncated     5125 "File '…' appears to have been truncated by the operating system. …"
//   Damaged        824 a consistency error found when the file was read
//   ReadOnly      3906 "Failed to update database \"…\" because the database is read-only. …"
//   DiskFull      1105 the disk of the file's folder is full, naming the folder
//   Unreadable     823 "The file '…' of database \"…\" could not be read (disk I/O error)."
//   Replaced       823 "The file '…' of database \"…\" was replaced while the program had it open. …"
ProviderFailure fileFailure(const FileCheck& check, const std::string& database,
                            const std::filesystem::path& file);

// The error is a connection's refusal of a file replaced under it (823,
// Replaced above): what the connection did on that file before is not in the
// file that stands under its name now.
bool tellsFileReplaced(const Error& error);

// A statement found the file `file` of the database `database` damaged; the
// error is the connection's 824 failure (its description names the file).
using DamageNotice = std::function<void(const std::string& database, const Error& error)>;

// One notice for the whole program; an empty one tells nobody. Gives the one before.
DamageNotice setDamageNotice(DamageNotice notice);

// Used by the engines, once per connection that finds the damage.
void tellDamage(const std::string& database, const Error& error);

}  // namespace ado
