#pragma once
// What an embedded database file must be before the engine opens it for
// work: a whole database of the engine that the program may write. The check
// only reads the file, so a file that is damaged, not a database (an empty
// file included) or read-only is left exactly as it was, and the failure is
// reported as SQL Server reports the same case, naming the file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/db/provider_errors.h"

namespace ado {

enum class FileFault { None, NotADatabase, Truncated, Damaged, ReadOnly };

struct FileCheck {
    FileFault fault = FileFault::None;
    uint64_t expectedBytes = 0;  // Truncated: the size the database's header promises
    uint64_t actualBytes = 0;
};

// Reads the file's header and compares its size with what the header says.
FileCheck checkDatabaseFile(const std::filesystem::path& file);

// The failure of opening the database `database` kept in `file`:
//   NotADatabase  5172 "The header for file '…' is not a valid database file header. …"
//   Truncated     5125 "File '…' appears to have been truncated by the operating system. …"
//   Damaged        824 a consistency error found when the file was read
//   ReadOnly      3906 "Failed to update database \"…\" because the database is read-only. …"
ProviderFailure fileFailure(const FileCheck& check, const std::string& database,
                            const std::filesystem::path& file);

}  // namespace ado
