/*
 * Wraps the engine's default file layer at static initialization, so every file opened is a
 * FaultFile header followed by the underlying layer's own file, and each io method forwards to
 * that inner file unless the armed fault applies. The atomics below are the only state, and every
 * connection shares them. armAs clears `armed` before changing the mode and its parameters, and
 * sets it last. xRead counts reads of the target kind and fails or shortens them, and xShmMap
 * refuses to extend the shared index. xFetch maps nothing, so the engine falls back to xRead for
 * every page.
 */
#include "failing_reads.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace failingreads {
namespace {

// What fails once armed.
enum class Mode { Reads, ShortRead, SharedIndex };

std::atomic<bool> armed{false};
std::atomic<Mode> mode{Mode::Reads};
std::atomic<Given> given{Given::Nothing};
std::atomic<bool> made{false};  // the short read armed
// Holds int(Target), compared with FaultFile::kind.
std::atomic<int> target{0};
// In Reads mode, the first read index that fails. In ShortRead mode, the one index that is
// shortened.
std::atomic<long> from{0};
// Counts reads of the target kind while armed outside SharedIndex mode. armAs resets it and disarm
// returns it.
std::atomic<long> reads{0};
std::atomic<int> code{SQLITE_IOERR_READ};
std::atomic<int> noRoom{ENOSPC};  // why the shared index cannot grow

// -1 never equals Target::File (0) or Target::Log (1), so other files are never counted.
enum Kind { Other = -1 };

// `base` must come first so the engine's sqlite3_file* can be cast to FaultFile*. `real` points
// just past this struct, into the extra szOsFile bytes.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real;
    int kind;  // a Target, or Other
    int pad;
    // Points into the engine's filename and is set only for a main database file. xShmMap appends
    // "-shm" to it.
    const char* name;  // of a database file
};
// Keeps c + 1 aligned to 8 bytes for the inner file.
static_assert(sizeof(FaultFile) % 8 == 0);

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

int xClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    // A null pMethods means the inner open failed. Clearing it afterwards makes a repeated close
    // return SQLITE_OK without touching the inner file.
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    r->pMethods = nullptr;
    return rc;
}
// The read asked for, ended short after `part` bytes when the file holds all
// of it.
int shortRead(sqlite3_file* r, void* p, int n, sqlite3_int64 at, int part) {
    sqlite3_int64 size = 0;
    // A read the file does not cover, or a failed size query, gets a plain read, and `made` stays
    // false. For example, n=4096 at=8192 with size 8192 reads normally.
    if (r->pMethods->xFileSize(r, &size) != SQLITE_OK || at + n > size) return r->pMethods->xRead(r, p, n, at);
    // With Given::Nothing, part is 0 and the inner read is skipped.
    const int rc = part > 0 ? r->pMethods->xRead(r, p, part, at) : SQLITE_OK;
    if (rc != SQLITE_OK) return rc;
    // With Half and n=4096, part is 2048, so bytes 2048..4095 are zeroed.
    std::memset(static_cast<char*>(p) + part, 0, size_t(n - part));
    made = true;
    return SQLITE_IOERR_SHORT_READ;
}

int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
    const int kind = reinterpret_cast<FaultFile*>(f)->kind;
    if (armed.load() && mode.load() != Mode::SharedIndex && kind == target.load()) {
        // fetch_add returns the count before the increment, so the first counted read is number 0.
        const long nth = reads.fetch_add(1);
        // Matches only the exact index, so the reads after it pass through.
        if (mode.load() == Mode::ShortRead && nth == from.load())
            return shortRead(real(f), p, n, at, given.load() == Given::Half ? n / 2 : 0);
        // With from=2, reads 0 and 1 pass and every later read fails.
        if (mode.load() == Mode::Reads && nth >= from.load()) {
            // As the engine's layer does after a failed read: nothing of the
            // buffer is to be believed.
            std::memset(p, 0, size_t(n));
            return code.load();
        }
    }
    return real(f)->pMethods->xRead(real(f), p, n, at);
}
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    return real(f)->pMethods->xWrite(real(f), p, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); }
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    const char* name = reinterpret_cast<FaultFile*>(f)->name;
    // A nonzero `extend` means the caller wants the region created. A null `name` means the file
    // is not a main database.
    if (armed.load() && mode.load() == Mode::SharedIndex && extend && name) {
        // As the engine's layer fails when its write of the new region's
        // last byte finds no room: errno tells why.
        struct stat held {};
        const std::string shm = std::string(name) + "-shm";
        // Region r of `size` bytes needs the file to hold (r + 1) * size bytes. For example,
        // region 1 of 32768 needs 65536, so a region already present maps normally. A failed stat
        // counts as no room, and the 64-bit cast keeps the product from overflowing int.
        if (::stat(shm.c_str(), &held) != 0 || held.st_size < sqlite3_int64(region + 1) * size) {
            *out = nullptr;
            errno = noRoom.load();
            return SQLITE_IOERR_SHMSIZE;
        }
    }
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
// Reads through the engine's memory map would pass the layer by: none is made.
int xFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// Version 3 entries, whose order must match sqlite3_io_methods.
const sqlite3_io_methods kMethods = {3,        xClose,       xRead,        xWrite,       xTruncate,
                                     xSync,    xFileSize,    xLock,        xUnlock,      xCheckReservedLock,
                                     xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
                                     xShmBarrier, xShmUnmap, xFetch, xUnfetch};

// pAppData holds the base layer stored at registration.
sqlite3_vfs* under(sqlite3_vfs* v) { return static_cast<sqlite3_vfs*>(v->pAppData); }

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

int xOpen(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* c = reinterpret_cast<FaultFile*>(f);
    // Zeroing leaves `name` null for every file other than the main database.
    std::memset(c, 0, sizeof *c);
    c->real = reinterpret_cast<sqlite3_file*>(c + 1);
    c->kind = Other;
    if (name && (flags & SQLITE_OPEN_MAIN_DB)) {
        c->kind = int(Target::File);
        c->name = name;
    }
    else if (name && (flags & SQLITE_OPEN_WAL) && endsWith(name, "-wal")) c->kind = int(Target::Log);
    const int rc = under(v)->xOpen(under(v), name, c->real, flags, outFlags);
    // Left null when the inner open gave no methods, so the engine does not call this wrapper's
    // xClose on a file that never opened.
    c->base.pMethods = c->real->pMethods ? &kMethods : nullptr;
    return rc;
}
int xDelete(sqlite3_vfs* v, const char* name, int sync) { return under(v)->xDelete(under(v), name, sync); }
int xAccess(sqlite3_vfs* v, const char* name, int flags, int* out) {
    return under(v)->xAccess(under(v), name, flags, out);
}
int xFullPathname(sqlite3_vfs* v, const char* name, int n, char* out) {
    return under(v)->xFullPathname(under(v), name, n, out);
}
void* xDlOpen(sqlite3_vfs* v, const char* name) { return under(v)->xDlOpen(under(v), name); }
void xDlError(sqlite3_vfs* v, int n, char* out) { under(v)->xDlError(under(v), n, out); }
void (*xDlSym(sqlite3_vfs* v, void* lib, const char* sym))(void) { return under(v)->xDlSym(under(v), lib, sym); }
void xDlClose(sqlite3_vfs* v, void* lib) { under(v)->xDlClose(under(v), lib); }
int xRandomness(sqlite3_vfs* v, int n, char* out) { return under(v)->xRandomness(under(v), n, out); }
int xSleep(sqlite3_vfs* v, int us) { return under(v)->xSleep(under(v), us); }
int xCurrentTime(sqlite3_vfs* v, double* out) { return under(v)->xCurrentTime(under(v), out); }
int xGetLastError(sqlite3_vfs* v, int n, char* out) {
    // The base layer may leave this entry null, in which case it reports 0.
    return under(v)->xGetLastError ? under(v)->xGetLastError(under(v), n, out) : 0;
}
int xCurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* out) {
    return under(v)->xCurrentTimeInt64(under(v), out);
}

// Made the default layer before any test opens a file.
const bool registered = [] {
    static sqlite3_vfs vfs{};
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    vfs.iVersion = 2;
    // The extra bytes hold the inner file right after the header.
    vfs.szOsFile = int(sizeof(FaultFile)) + base->szOsFile;
    vfs.mxPathname = base->mxPathname;
    vfs.zName = "rz-failing-reads";
    vfs.pAppData = base;
    vfs.xOpen = xOpen;
    vfs.xDelete = xDelete;
    vfs.xAccess = xAccess;
    vfs.xFullPathname = xFullPathname;
    vfs.xDlOpen = xDlOpen;
    vfs.xDlError = xDlError;
    vfs.xDlSym = xDlSym;
    vfs.xDlClose = xDlClose;
    vfs.xRandomness = xRandomness;
    vfs.xSleep = xSleep;
    vfs.xCurrentTime = xCurrentTime;
    vfs.xGetLastError = xGetLastError;
    vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    // The 1 makes this layer the engine's default.
    return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
}();

}  // namespace

namespace {
// Armed afresh in `m`, with what that fault needs set by `set` meanwhile.
template <class Set>
void armAs(Mode m, Set set) {
    // Clearing first keeps the readers off the old fault while the parameters change.
    armed = false;
    mode = m;
    set();
    made = false;
    reads = 0;
    armed = true;
}
}  // namespace

void arm(Target t, long n, int c) {
    armAs(Mode::Reads, [&] {
        target = int(t);
        from = n;
        code = c;
    });
}

void armShortRead(Target t, long nth, Given g) {
    armAs(Mode::ShortRead, [&] {
        target = int(t);
        from = nth;
        given = g;
    });
}

// True only once shortRead has cut a read since the last arm.
bool shortened() { return made; }

void armFullSharedIndex(int error) {
    armAs(Mode::SharedIndex, [&] { noRoom = error; });
}

bool installed() { return registered; }

long disarm() {
    // Leaves mode and counters as they are, so the count can still be read.
    armed = false;
    return reads.load();
}

}  // namespace failingreads
