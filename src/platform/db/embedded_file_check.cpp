#include "platform/db/embedded_file_check.h"

#include <sqlite3.h>

#include <array>
#include <string_view>
#include <system_error>

#include "platform/db/ado_constants.h"
#include "platform/db/embedded_file_identity.h"
#include "platform/runtime/files.h"

namespace ado {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
constexpr size_t kHeader = 100;

uint32_t bigEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// What one look at the file gave.
enum class Look { Read, Unreadable, Busy, Failed };

// The file's size and first bytes, as one state of the file: read through a
// handle the engine opens read-only (which writes nothing, whatever the file
// holds), under the shared lock every reader of the file takes. A descriptor
// of the program's own would do harm: closing it lets go of every lock this
// process holds on the file, those of its connections already open included,
// and another program could then write over what they read, or checkpoint and
// remove the log their pages are in. The engine's handle knows of those locks
// and keeps them. Without the shared lock another program's commit could be
// half seen: its header already promising pages the file has not grown to
// yet. Busy when another program is writing the file this moment: the look
// says nothing then. Unreadable when the file ends before its header's end.
// Failed, with the engine's code in `failure`, when a read or a lock of the
// file failed (an input/output error of the disk or the share, which the
// engine's open meets too, reading the header): that says nothing of what
// the file holds.
Look readHeader(const fs::path& file, std::array<unsigned char, kHeader>& h, uint64_t& size, int& failure) {
    sqlite3* db = nullptr;
    sqlite3_file* handle = nullptr;
    Look look = Look::Unreadable;
    auto failed = [&](int rc) {
        const int primary = rc & 0xff;
        if (primary != SQLITE_IOERR && primary != SQLITE_CORRUPT) return false;
        failure = rc;
        return true;
    };
    const int opened = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened == SQLITE_OK && sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &handle) == SQLITE_OK &&
        handle && handle->pMethods) {
        const int locked = handle->pMethods->xLock(handle, SQLITE_LOCK_SHARED);
        sqlite3_int64 bytes = 0;
        if ((locked & 0xff) == SQLITE_BUSY) {
            look = Look::Busy;
        } else if (locked != SQLITE_OK) {
            if (failed(locked)) look = Look::Failed;
        } else if (const int sized = handle->pMethods->xFileSize(handle, &bytes); sized != SQLITE_OK) {
            if (failed(sized)) look = Look::Failed;
        } else {
            size = uint64_t(bytes);
            const int read = size == 0 ? SQLITE_OK : handle->pMethods->xRead(handle, h.data(), int(kHeader), 0);
            // A read short of a header the file's size covers failed (a
            // share that hiccupped); only a file shorter than one ends short.
            if (read == SQLITE_OK) {
                look = Look::Read;
            } else if (read == SQLITE_IOERR_SHORT_READ && size >= kHeader) {
                failure = SQLITE_IOERR_READ;
                look = Look::Failed;
            } else if (read != SQLITE_IOERR_SHORT_READ && failed(read)) {
                look = Look::Failed;
            }
        }
        if (locked == SQLITE_OK) handle->pMethods->xUnlock(handle, SQLITE_LOCK_NONE);
    } else if (failed(opened)) {
        look = Look::Failed;
    }
    sqlite3_close_v2(db);
    return look;
}

// Whether the header is the engine's, with a sound page size and, when the
// header's page count holds, the size that count promises.
bool headerFault(const std::array<unsigned char, kHeader>& h, uint64_t size, bool pagesElsewhere, FileCheck& out) {
    if (std::string_view(reinterpret_cast<const char*>(h.data()), 16) != std::string_view(kMagic, 16)) {
        out.fault = FileFault::NotADatabase;
        return true;
    }
    uint32_t pageSize = bigEndian(&h[16], 2);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
        out.fault = FileFault::Damaged;
        return true;
    }
    // The page count of the header holds when its change counter matches the
    // counter it was written with (engines before 3.7 left it stale).
    const uint32_t pages = bigEndian(&h[28], 4);
    if (pages != 0 && !pagesElsewhere && bigEndian(&h[24], 4) == bigEndian(&h[92], 4)) {
        out.expectedBytes = uint64_t(pages) * pageSize;
        if (size < out.expectedBytes) {
            out.fault = FileFault::Truncated;
            return true;
        }
    }
    return false;
}

bool hasBytes(const fs::path& file) {
    std::error_code ec;
    const uint64_t n = fs::file_size(file, ec);
    return !ec && n > 0;
}

}  // namespace

FileCheck checkDatabaseFile(const fs::path& file) {
    FileCheck out;
    std::error_code ec;
    if (!fs::exists(file, ec)) return out;  // the engine's own open reports what is wrong
    std::array<unsigned char, kHeader> h{};
    uint64_t size = 0;
    int failure = SQLITE_OK;
    const Look look = readHeader(file, h, size, failure);
    // Another program in the middle of a commit: nothing can be told of the
    // file now, and the check of its pages reads it once the lock goes.
    if (look == Look::Busy) return out;
    if (look == Look::Failed) {
        out.fault = FileFault::Unreadable;
        out.failure = failure;
        return out;
    }
    out.actualBytes = size;
    // Pages still in the write-ahead log belong to the database: a checkpoint
    // cut short may leave the file shorter than its header says (or, in the
    // extreme, empty), and the engine completes it from the log. A rollback
    // journal left by a program that stopped mid-commit puts back what the
    // file held before it: its header may promise pages that were never
    // written.
    const DatabaseFile sides = databaseFile(file);
    const bool pagesInLog = hasBytes(sides.log);
    const bool pagesElsewhere = pagesInLog || hasBytes(sides.journal);
    if (look == Look::Read && size == 0 && !pagesInLog) {
        // An empty file is no database of the program; the engine would take it
        // for a new one and write its header into it.
        out.fault = FileFault::NotADatabase;
        return out;
    }
    if (look == Look::Unreadable) {
        out.fault = FileFault::NotADatabase;
        return out;
    }
    if (size > 0 && headerFault(h, size, pagesElsewhere, out)) return out;
    if (!vbrt::canWrite(file.string())) out.fault = FileFault::ReadOnly;
    return out;
}

namespace {
// What the refusal of a replaced file says of it, after the database's name.
constexpr const char* kReplacedWords = " was replaced while the program had it open";
}  // namespace

ProviderFailure fileFailure(const FileCheck& check, const std::string& database, const fs::path& file) {
    const std::string f = file.string();
    Error e{err::Fail, "", "Motor de datos incrustado", "HY000", 0};
    switch (check.fault) {
    case FileFault::NotADatabase:
        e.NativeError = 5172;
        e.Description = "The header for file '" + f + "' is not a valid database file header. " +
                        (check.actualBytes == 0 ? "The file is empty: it is not a database."
                                                : "The file is not a database.");
        break;
    case FileFault::Truncated:
        e.NativeError = 5125;
        e.Description = "File '" + f + "' appears to have been truncated by the operating system. Expected size is " +
                        std::to_string(check.expectedBytes / 1024) + " KB but actual size is " +
                        std::to_string(check.actualBytes / 1024) + " KB. The database is damaged.";
        break;
    case FileFault::Damaged:
    case FileFault::None:
        e.NativeError = 824;
        e.Description = "A logical consistency-based I/O error was found in file '" + f +
                        "' of database \"" + database + "\". The database is damaged.";
        break;
    case FileFault::Unreadable: {
        const int rc = check.failure ? check.failure : SQLITE_IOERR_READ;
        const bool written = rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_FSYNC || rc == SQLITE_IOERR_DIR_FSYNC ||
                             rc == SQLITE_IOERR_TRUNCATE;
        e.NativeError = 823;
        e.Description = "The file '" + f + "' of database \"" + database + "\" could not be " +
                        (written ? "written" : "read") + " (" + sqlite3_errstr(rc) + ").";
        break;
    }
    case FileFault::Replaced:
        e.NativeError = 823;
        e.Description = "The file '" + f + "' of database \"" + database + "\"" + kReplacedWords +
                        " (a copy put in its place, or its log or shared index removed). Nothing more was read "
                        "from it or written to it: close the program and open it again.";
        break;
    case FileFault::DiskFull:
        e.NativeError = 1105;
        e.Description = "Could not allocate space in database \"" + database + "\" because the disk of folder '" +
                        file.parent_path().string() + "' is full. Nothing of the operation was written. Create "
                        "disk space by deleting unneeded files in that disk.";
        break;
    case FileFault::ReadOnly:
        e.NativeError = 3906;
        e.SQLState = "42000";
        e.Description = "Failed to update database \"" + database + "\" because the database is read-only. File '" +
                        f + "' cannot be written.";
        break;
    }
    return ProviderFailure(err::Fail, {e});
}

bool tellsFileReplaced(const Error& error) {
    return error.NativeError == 823 && error.Description.find(kReplacedWords) != std::string::npos;
}

namespace {
DamageNotice& damageNotice() {
    static DamageNotice n;
    return n;
}
}  // namespace

DamageNotice setDamageNotice(DamageNotice n) {
    DamageNotice before = std::move(damageNotice());
    damageNotice() = std::move(n);
    return before;
}

void tellDamage(const std::string& database, const Error& error) {
    // A copy: the notice may replace itself while it runs.
    if (const DamageNotice n = damageNotice()) n(database, error);
}

}  // namespace ado
