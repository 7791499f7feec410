#include "platform/db/embedded_free_list.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace ado {
namespace {

namespace fs = std::filesystem;

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint32_t native32(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// ---- The layer over the engine's file layer ----------------------------
//
// Every call goes to the engine's own layer unchanged, and its answer comes
// back so, but for two the engine's layer gives in words that mislead (a read
// ended short inside the file, a shared index that found no room: below), and
// for a frame written to the log, which first makes room for its entry in the
// shared index (below); the
// main database file's handle also keeps the first region of the log's shared
// index and, each time the engine takes a read mark, a copy of the index
// header then.

// The layer of the check's connections, and of the program's own.
constexpr char kVfsName[] = "rz-page-check";
constexpr char kWorkVfsName[] = "rz-work";

constexpr int kReadMarks = 5;      // the engine's read marks, after its first three locks
constexpr int kFirstReadMark = 3;
constexpr size_t kIndexHeader = 48;

struct CheckFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool ofCheck;  // opened for a check (not for the program's work): notes headers, takes test faults
    bool log;      // the file's write-ahead log
    volatile void* region0;
    int regions;                          // regions of the shared index mapped through this handle
    CheckFile* ofLog;                     // of a log: the handle of its database file, when it is the layer's
    uint32_t logPageSize;                 // of a log: the page size its header gives (0: not read yet)
    sqlite3_int64 copyAt, copiesEnd;      // of a log: where the last commit's copies go, still to come
    const char* logName;                  // of a log: the name it was opened under (the engine keeps it)
    dev_t logDevice;                      // of a log: the file that stood under that name once opened
    ino_t logInode;
    bool logKnown;                        // of a log: that file could be told
    bool noted;                           // a header was noted since the last reset
    int mark;                             // the read mark taken with it
    unsigned notes;                       // how many were noted since the last reset
    unsigned char header[kIndexHeader];
};

// The engine keeps the layer's handle and the one under it in one block.
static_assert(sizeof(CheckFile) % 8 == 0);

CheckFile* checkFile(sqlite3_file* f) { return reinterpret_cast<CheckFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return checkFile(f)->real; }

int xClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    r->pMethods = nullptr;
    return rc;
}
int injectedFault(std::string_view call) { return detail::checkCallFault ? detail::checkCallFault(call) : SQLITE_OK; }

// The first read on this thread that failed other than by ending short (the
// engine reads past a file's end on purpose) since it was last taken. A
// connection opened by openForPageCheck is worked on one thread.
thread_local int readFailed = SQLITE_OK;

// The engine reads its log only where its shared index names a frame (or
// what the log's size says it holds): a read of the log that ends short
// found the log taken away or put anew under the index (a file restored in
// place while another connection of this process still holds the index of
// its old log). The engine is handed it as it came (it never takes a log's
// missing bytes for zeros), but the page it wanted was not read.
bool failedRead(const CheckFile& c, int rc) {
    return rc != SQLITE_OK && (rc != SQLITE_IOERR_SHORT_READ || c.log);
}

// A read that ended short of what the file holds there (a network or
// user-space file system that hiccupped) failed: the engine would take the
// missing bytes for zeros, and the page for damage. Only a read that reaches
// past the file's end as it stands now ends short by right.
int shortOrFailed(sqlite3_file* r, int n, sqlite3_int64 at) {
    sqlite3_int64 size = 0;
    if (r->pMethods->xFileSize(r, &size) != SQLITE_OK || at + n <= size) return SQLITE_IOERR_READ;
    return SQLITE_IOERR_SHORT_READ;
}

int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
    const CheckFile& c = *checkFile(f);
    int rc = c.ofCheck ? injectedFault("read") : SQLITE_OK;
    if (rc == SQLITE_OK) rc = real(f)->pMethods->xRead(real(f), p, n, at);
    if (rc == SQLITE_IOERR_SHORT_READ && !c.log) rc = shortOrFailed(real(f), n, at);
    if (failedRead(c, rc) && readFailed == SQLITE_OK) readFailed = rc;
    return rc;
}
// Makes room in the shared index for the frame whose header a write of the
// log is (below); SQLITE_OK when it is none, or there is room.
int roomInIndexFor(CheckFile* log, const unsigned char* p, int n, sqlite3_int64 at);

int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    if (CheckFile* c = checkFile(f); c->ofLog)
        if (const int rc = roomInIndexFor(c, static_cast<const unsigned char*>(p), n, at); rc != SQLITE_OK) return rc;
    return real(f)->pMethods->xWrite(real(f), p, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); }
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); }
int xLock(sqlite3_file* f, int l) {
    if (const int rc = checkFile(f)->ofCheck ? injectedFault("lock") : SQLITE_OK; rc != SQLITE_OK) return rc;
    return real(f)->pMethods->xLock(real(f), l);
}
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    sqlite3_file* r = real(f);
    if (r->pMethods->iVersion < 2 || !r->pMethods->xShmMap) return SQLITE_IOERR;
    errno = 0;
    int rc = r->pMethods->xShmMap(r, region, size, extend, out);
    // The engine's layer gives a write of the shared index that found no
    // room as any failed write (its own writes of the file, the log and the
    // journal it gives as a full disk): the number of the failed call is
    // still the thread's.
    if ((rc & 0xff) == SQLITE_IOERR && errno == ENOSPC) rc = SQLITE_FULL;
    if (rc == SQLITE_OK && *out) {
        CheckFile* c = checkFile(f);
        if (region == 0) c->region0 = *out;
        if (region >= c->regions) c->regions = region + 1;
    }
    return rc;
}

// ---- Room in the shared index before a frame of the log -------------------
//
// The engine writes all the frames of a transaction, its commit frame
// included, before it enters them in the shared index; a frame that needs a
// region of the index not made yet makes it then, and when the disk has no
// room for it the statement fails, but the frames stay in the log, where the
// engine's recovery (at the next open of the file with no other connection
// on it) takes the commit frame for a commit. So the region a frame will be
// entered in is made here, before the frame's header is written: a frame the
// index has no room for fails as the disk would fail it, with nothing of it
// in the log. The engine asks for the region again after the frames and finds
// it made.

constexpr sqlite3_int64 kLogHeader = 32;
constexpr int kFrameHeader = 24;
constexpr int kIndexRegion = 32768;
// The index's first region holds its header and the entries of the log's
// first 4062 frames; each region after it, the entries of 4096.
constexpr uint64_t kFramesOfRegion = 4096;
constexpr uint64_t kFramesOfFirstRegion = 4062;

int regionOfFrame(uint64_t frame) {
    return int((frame + kFramesOfRegion - kFramesOfFirstRegion - 1) / kFramesOfRegion);
}

int roomInIndexFor(CheckFile* log, const unsigned char* p, int n, sqlite3_int64 at) {
    sqlite3_file* r = log->real;
    if (at == 0 && n >= kLogHeader) {
        log->logPageSize = bigEndian32(p + 8);
        log->copyAt = log->copiesEnd = 0;
        return SQLITE_OK;
    }
    // Only a frame's header is looked at; the engine keeps the index in its
    // own memory (the file opened for one connection alone) when it maps none.
    CheckFile* file = log->ofLog;
    if (n != kFrameHeader || at < kLogHeader || !file->region0) return SQLITE_OK;
    if (log->logPageSize == 0) {
        unsigned char h[kLogHeader];
        if (r->pMethods->xRead(r, h, sizeof h, 0) != SQLITE_OK) return SQLITE_OK;
        log->logPageSize = bigEndian32(h + 8);
    }
    const sqlite3_int64 frameSize = kFrameHeader + sqlite3_int64(log->logPageSize);
    if (log->logPageSize == 0 || (at - kLogHeader) % frameSize != 0) return SQLITE_OK;
    const bool commit = bigEndian32(p + 4) != 0;
    // A copy of the commit's frame (below): its room was made with the commit's.
    if (commit && at == log->copyAt && at < log->copiesEnd) {
        log->copyAt += frameSize;
        return SQLITE_OK;
    }
    log->copyAt = log->copiesEnd = 0;
    uint64_t last = uint64_t((at - kLogHeader) / frameSize) + 1;
    // On a disk that may spoil the rest of a sector it writes (as the
    // database file's handle says), a commit's frame is followed by copies of
    // it until the log's next sector boundary is passed; they are entered in
    // the index after it, and need room there too.
    sqlite3_int64 copiesEnd = 0;
    if (commit && !(file->real->pMethods->xDeviceCharacteristics(file->real) & SQLITE_IOCAP_POWERSAFE_OVERWRITE)) {
        const int said = r->pMethods->xSectorSize(r);
        const sqlite3_int64 sector = said < 32 ? 512 : std::min(said, 65536);
        const sqlite3_int64 end = at + frameSize;
        copiesEnd = (end + sector - 1) / sector * sector;
        last += uint64_t((copiesEnd - end + frameSize - 1) / frameSize);
    }
    const int region = regionOfFrame(last);
    if (region >= file->regions) {
        volatile void* mapped = nullptr;
        if (const int rc = xShmMap(&file->base, region, kIndexRegion, 1, &mapped); rc != SQLITE_OK) return rc;
    }
    if (copiesEnd != 0) {
        log->copyAt = at + frameSize;
        log->copiesEnd = copiesEnd;
    }
    return SQLITE_OK;
}

int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    sqlite3_file* r = real(f);
    const int rc = r->pMethods->xShmLock(r, offset, n, flags);
    CheckFile* c = checkFile(f);
    if (c->ofCheck && rc == SQLITE_OK && n == 1 && flags == (SQLITE_SHM_LOCK | SQLITE_SHM_SHARED) &&
        offset >= kFirstReadMark && offset < kFirstReadMark + kReadMarks && c->region0) {
        // The engine compares the header with its own copy right after this
        // lock and starts over when they differ: the copy taken here, the
        // last one before the transaction stands, is the transaction's.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        const volatile unsigned char* shared = static_cast<const volatile unsigned char*>(c->region0);
        for (size_t i = 0; i < kIndexHeader; ++i) c->header[i] = shared[i];
        c->mark = offset - kFirstReadMark;
        c->noted = true;
        ++c->notes;
    }
    return rc;
}

void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }

int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    checkFile(f)->region0 = nullptr;
    checkFile(f)->regions = 0;
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}

int xFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    sqlite3_file* r = real(f);
    if (r->pMethods->iVersion < 3 || !r->pMethods->xFetch) {
        *out = nullptr;
        return SQLITE_OK;
    }
    return r->pMethods->xFetch(r, at, n, out);
}

int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    sqlite3_file* r = real(f);
    if (r->pMethods->iVersion < 3 || !r->pMethods->xUnfetch) return SQLITE_OK;
    return r->pMethods->xUnfetch(r, at, p);
}

const sqlite3_io_methods kMethods = {3,        xClose,       xRead,        xWrite,       xTruncate,
                                     xSync,    xFileSize,    xLock,        xUnlock,      xCheckReservedLock,
                                     xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
                                     xShmBarrier, xShmUnmap, xFetch, xUnfetch};

sqlite3_vfs* under(sqlite3_vfs* v) { return static_cast<sqlite3_vfs*>(v->pAppData); }

int xOpen(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    CheckFile* c = checkFile(f);
    std::memset(c, 0, sizeof *c);
    c->real = reinterpret_cast<sqlite3_file*>(c + 1);
    c->ofCheck = v->zName == std::string_view(kVfsName);
    c->log = (flags & SQLITE_OPEN_WAL) != 0;
    if (name && (flags & SQLITE_OPEN_WAL)) {
        sqlite3_file* file = sqlite3_database_file_object(name);
        if (file && file->pMethods == &kMethods) c->ofLog = checkFile(file);
    }
    const int rc = under(v)->xOpen(under(v), name, c->real, flags, outFlags);
    c->base.pMethods = c->real->pMethods ? &kMethods : nullptr;
    // Which file the log is, told from its name just after the engine opened
    // it (the engine's layer keeps its descriptor to itself).
    if (rc == SQLITE_OK && c->log && name) {
        struct stat st {};
        c->logName = name;
        c->logKnown = ::stat(name, &st) == 0;
        c->logDevice = st.st_dev;
        c->logInode = st.st_ino;
    }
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
    return under(v)->xGetLastError ? under(v)->xGetLastError(under(v), n, out) : 0;
}
int xCurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* out) {
    if (under(v)->iVersion >= 2 && under(v)->xCurrentTimeInt64) return under(v)->xCurrentTimeInt64(under(v), out);
    double d = 0;
    const int rc = under(v)->xCurrentTime(under(v), &d);
    *out = sqlite3_int64(d * 86400000.0);
    return rc;
}

const char* layer(bool ofCheck) {
    static std::once_flag once;
    static sqlite3_vfs vfs{}, work{};
    std::call_once(once, [] {
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        vfs.iVersion = 2;
        vfs.szOsFile = int(sizeof(CheckFile)) + base->szOsFile;
        vfs.mxPathname = base->mxPathname;
        vfs.zName = kVfsName;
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
        work = vfs;
        work.zName = kWorkVfsName;
        sqlite3_vfs_register(&vfs, 0);
        sqlite3_vfs_register(&work, 0);
    });
    return ofCheck ? kVfsName : kWorkVfsName;
}

// The main file's handle of a connection opened through the layer.
CheckFile* mainFileOf(sqlite3* db) {
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f ||
        f->pMethods != &kMethods)
        return nullptr;
    return checkFile(f);
}

std::atomic<unsigned> gWalksNotRead{0};

// The walk could not tell which state of the file its transaction reads (a
// writer changed what it reads, or the log's shared index could not be
// mapped): like another program's lock, that says nothing either way, and the
// check is made again.
std::nullopt_t notRead(int& rc) {
    ++gWalksNotRead;
    rc = SQLITE_BUSY_SNAPSHOT;
    return std::nullopt;
}

// ---- The pages of the transaction ----------------------------------------

// What the transaction reads from the log: its last frame and the log's
// salt then (none when it reads the file alone).
struct Snapshot {
    bool known = false;
    uint32_t lastFrame = 0;
    uint32_t pages = 0;     // the database's size then (0: the file's own)
    uint32_t pageSize = 0;
    unsigned char salt[8] = {};
};

// The index header noted for the transaction, when it holds: the engine's
// version, initialised, and its checksum (over native words) right.
Snapshot snapshotOf(const CheckFile& c) {
    Snapshot s;
    const unsigned char* h = c.header;
    if (native32(h) != 3007000 || h[12] != 1) return s;
    uint32_t s0 = 0, s1 = 0;
    for (size_t i = 0; i < 40; i += 8) {
        s0 += native32(h + i) + s1;
        s1 += native32(h + i + 4) + s0;
    }
    if (s0 != native32(h + 40) || s1 != native32(h + 44)) return s;
    uint16_t size;
    std::memcpy(&size, h + 14, 2);
    s.pageSize = (size & 0xfe00u) + ((size & 1u) << 16);
    s.lastFrame = c.mark == 0 ? 0 : native32(h + 16);
    s.pages = native32(h + 20);
    std::memcpy(s.salt, h + 32, 8);
    s.known = true;
    return s;
}

// A read of the walk: done, not the transaction's state (the log or the file
// ended short of it), or failed (the engine's code for a failed read).
struct Read {
    int rc = SQLITE_OK;
    bool done() const { return rc == SQLITE_OK; }
    bool failed() const { return rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ; }
};

class Pages {
public:
    // The file and its log are read through the engine's own handles of them
    // (under the check's layer, like every read of the check): closing another
    // handle of the file would let go of every lock this process holds on it,
    // and another program could then take the log away.
    Pages(sqlite3_file* file, sqlite3_file* log, uint32_t pageSize) : file_(file), log_(log), pageSize_(pageSize) {}

    // The newest copy of every page in the log up to the transaction's last
    // frame. Not done when the log is not the one the transaction reads.
    Read readLog(const Snapshot& s) {
        if (s.lastFrame == 0) return {};
        if (s.pageSize != pageSize_ || !log_ || !log_->pMethods) return {SQLITE_IOERR_SHORT_READ};
        unsigned char h[32];
        if (Read r = readAt(log_, h, sizeof h, 0); !r.done()) return r;
        if (std::memcmp(h + 16, s.salt, 8) != 0) return {SQLITE_IOERR_SHORT_READ};
        unsigned char f[24];
        for (uint32_t frame = 1; frame <= s.lastFrame; ++frame) {
            const uint64_t at = 32 + uint64_t(frame - 1) * (24 + uint64_t(pageSize_));
            if (Read r = readAt(log_, f, sizeof f, at); !r.done()) return r;
            if (std::memcmp(f + 8, s.salt, 8) != 0) return {SQLITE_IOERR_SHORT_READ};
            newest_[bigEndian32(f)] = at + 24;
        }
        return {};
    }

    Read read(uint32_t page, std::vector<unsigned char>& out) {
        out.assign(pageSize_, 0);
        if (const auto inLog = newest_.find(page); inLog != newest_.end())
            return readAt(log_, out.data(), pageSize_, inLog->second);
        return readAt(file_, out.data(), pageSize_, uint64_t(page - 1) * pageSize_);
    }

private:
    static Read readAt(sqlite3_file* f, void* out, size_t n, uint64_t at) {
        return {f->pMethods->xRead(f, out, int(n), sqlite3_int64(at))};
    }

    sqlite3_file* file_;
    sqlite3_file* log_;
    uint32_t pageSize_;
    std::unordered_map<uint32_t, uint64_t> newest_;
};

// One whole number the engine gives for the open transaction.
int64_t engineNumber(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* st = nullptr;
    int64_t v = 0;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            v = sqlite3_column_int64(st, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return v;
}

std::string engineText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* st = nullptr;
    std::string v;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            if (auto t = sqlite3_column_text(st, 0)) v = reinterpret_cast<const char*>(t);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return v;
}

struct Walk {
    std::optional<std::string> fault;
    bool sameState = true;  // the pages read are those of the transaction
};

Walk walkList(sqlite3* db, Pages& pages, uint32_t count, uint32_t pageSize, int& rc) {
    Walk w;
    const auto freePages = static_cast<uint32_t>(engineNumber(db, "PRAGMA freelist_count", rc));
    if (rc != SQLITE_OK) return w;
    std::vector<unsigned char> page;
    // A failed read says nothing of the file; one that ended short, that the
    // file is not the transaction's any more.
    auto unread = [&](const Read& r) {
        if (r.failed()) rc = r.rc;
        else w.sameState = false;
        return w;
    };
    if (const Read r = pages.read(1, page); !r.done()) return unread(r);
    if (bigEndian32(&page[36]) != freePages) {
        w.sameState = false;
        return w;
    }
    uint32_t trunk = bigEndian32(&page[32]);
    if (trunk == 0 && freePages == 0) return w;
    const uint32_t usable = pageSize - page[20];
    const bool autoVacuum = bigEndian32(&page[52]) != 0;
    // The page of the file's locking bytes is never used, nor are the
    // pointer-map pages of a file that vacuums itself.
    const uint32_t lockPage = uint32_t(1073741824u / pageSize) + 1;
    auto pointerMap = [&](uint32_t p) {
        const uint32_t every = usable / 5 + 1;
        uint32_t map = (p - 2) / every * every + 2;
        if (map == lockPage) ++map;
        return autoVacuum && map == p;
    };
    // The pages every table and index uses (their overflow pages included).
    std::vector<char> used(size_t(count) + 1, 0), named(size_t(count) + 1, 0);
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat", -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const int64_t p = sqlite3_column_int64(st, 0);
        if (p >= 1 && p <= count) used[size_t(p)] = 1;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return w;
    rc = SQLITE_OK;
    auto wrong = [&](uint32_t p) -> std::optional<std::string> {
        const std::string n = std::to_string(p);
        if (p < 2 || p > count) return "the free-page list names page " + n + ", outside the file's " +
                                       std::to_string(count) + " pages";
        if (p == lockPage || pointerMap(p)) return "the free-page list names page " + n + ", which is never used";
        if (used[p]) return "the free-page list names page " + n + ", which a table or an index uses";
        if (named[p]) return "the free-page list names page " + n + " twice";
        named[p] = 1;
        return std::nullopt;
    };
    uint32_t left = freePages;
    const uint32_t mostLeaves = usable / 4 - 2;
    while (trunk != 0) {
        if (left == 0) {
            w.fault = "the free-page list holds more pages than the file's header says (" + std::to_string(freePages) + ")";
            return w;
        }
        if ((w.fault = wrong(trunk))) return w;
        --left;
        if (const Read r = pages.read(trunk, page); !r.done()) return unread(r);
        const uint32_t leaves = bigEndian32(&page[4]);
        if (leaves > mostLeaves || leaves > left) {
            w.fault = "free-list page " + std::to_string(trunk) + " names " + std::to_string(leaves) +
                      " pages, more than it can hold or the list has";
            return w;
        }
        for (uint32_t i = 0; i < leaves; ++i)
            if ((w.fault = wrong(bigEndian32(&page[8 + 4 * size_t(i)])))) return w;
        left -= leaves;
        trunk = bigEndian32(&page[0]);
    }
    if (left != 0)
        w.fault = "the free-page list holds fewer pages than the file's header says (" + std::to_string(freePages) + ")";
    return w;
}

}  // namespace

int openForPageCheck(const fs::path& file, sqlite3** db, int flags) {
    return sqlite3_open_v2(file.c_str(), db, SQLITE_OPEN_READONLY | flags, layer(true));
}

int openForWork(const fs::path& file, sqlite3** db, int flags) {
    return sqlite3_open_v2(file.c_str(), db, flags, layer(false));
}

int beginPageCheck(sqlite3* db) {
    CheckFile* c = mainFileOf(db);
    if (!c) return SQLITE_MISUSE;
    c->noted = false;
    c->notes = 0;
    return sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
}

std::optional<std::string> freeListFault(sqlite3* db, int& rc) {
    rc = SQLITE_OK;
    CheckFile* c = mainFileOf(db);
    if (!c || sqlite3_get_autocommit(db)) {
        rc = SQLITE_MISUSE;
        return std::nullopt;
    }
    const unsigned notesBefore = c->notes;
    const bool inLog = engineText(db, "PRAGMA journal_mode", rc) == "wal";
    if (rc != SQLITE_OK) return std::nullopt;
    const auto count = static_cast<uint32_t>(engineNumber(db, "PRAGMA page_count", rc));
    if (rc != SQLITE_OK) return std::nullopt;
    const auto pageSize = static_cast<uint32_t>(engineNumber(db, "PRAGMA page_size", rc));
    if (rc != SQLITE_OK) return std::nullopt;
    Snapshot snapshot;
    if (inLog) {
        snapshot = c->noted ? snapshotOf(*c) : Snapshot{};
        // The transaction's state cannot be told apart from another: no
        // fault is claimed for it.
        if (!snapshot.known || (snapshot.lastFrame != 0 && snapshot.pages != count)) return notRead(rc);
    }
    sqlite3_file* log = nullptr;
    if (snapshot.lastFrame != 0 && sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK)
        log = nullptr;
    Pages pages(&c->base, log, pageSize);
    if (const Read r = pages.readLog(snapshot); r.failed()) {
        rc = r.rc;
        return std::nullopt;
    } else if (!r.done()) {
        return notRead(rc);
    }
    if (detail::beforeWalk) detail::beforeWalk();
    Walk w = walkList(db, pages, count, pageSize, rc);
    if (rc != SQLITE_OK) return std::nullopt;
    if (!w.sameState || c->notes != notesBefore) return notRead(rc);
    return w.fault;
}

int takeReadFailure() { return std::exchange(readFailed, SQLITE_OK); }

bool logTakenAway(sqlite3* db) {
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &f) != SQLITE_OK) return true;
    if (!f || !f->pMethods) return false;
    if (f->pMethods != &kMethods) return true;
    const CheckFile& c = *checkFile(f);
    if (!c.logKnown) return true;
    struct stat st {};
    return ::stat(c.logName, &st) != 0 || st.st_dev != c.logDevice || st.st_ino != c.logInode;
}

namespace detail {
unsigned walksNotRead() { return gWalksNotRead.load(); }
std::function<void()> beforeWalk;
std::function<int(std::string_view call)> checkCallFault;
}  // namespace detail

}  // namespace ado
