#include "platform/db/embedded_file_layer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>

namespace ado {
namespace {

namespace fs = std::filesystem;

uint32_t bigEndianWord(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The layer of the check's connections, and of the program's own.
constexpr char kVfsName[] = "rz-page-check";
constexpr char kWorkVfsName[] = "rz-work";

// The engine's locks of the shared index: its write lock, its checkpoint
// lock, then (after the recovery lock) its five read marks.
constexpr int kCheckpointLock = 1;
constexpr int kReadMarks = 5;
constexpr int kFirstReadMark = 3;

// A file as the system tells it apart from any other: its device and inode.
struct Identity {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
};

struct LayerFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool ofCheck;  // opened for a check (not for the program's work): notes headers, takes test faults
    bool log;      // the file's write-ahead log
    bool main;     // the database file itself
    const char* name;         // the name it was opened under (the engine keeps it)
    volatile void* region0;   // of a main file: the shared index's first region, once mapped
    int regions;              // regions of the shared index mapped through this handle
    LayerFile* ofLog;         // of a log: the handle of its database file, when it is the layer's
    LayerFile* openLog;       // of a main file: the log the engine holds open for it, when it is the layer's
    std::string* indexName;   // of a main file: its shared index's name
    Identity held;            // of a main file or a log: the file the engine opened
    Identity index;           // of a main file: the shared index the engine maps
    bool indexLooked;         // of a main file: the mapped index was looked up
    bool replaced;            // of a main file: what stands under its names is no longer what it holds
    bool oneLook;             // of a main file: its transactions are one call's, looked at once (lookOnce)
    bool looked;              // of a main file: looked at in that call, and found held
    uint32_t logPageSize;               // of a log: the page size its header gives (0: not read yet)
    sqlite3_int64 copyAt, copiesEnd;    // of a log: where the last commit's copies go, still to come
    ReadMarkNotes notes;                // of a check's main file
};

// The engine keeps the layer's handle and the one under it in one block.
constexpr int kHandleSize = int((sizeof(LayerFile) + 7) / 8 * 8);

LayerFile* layerFile(sqlite3_file* f) { return reinterpret_cast<LayerFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return layerFile(f)->real; }

int xClose(sqlite3_file* f) {
    LayerFile* c = layerFile(f);
    sqlite3_file* r = c->real;
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    r->pMethods = nullptr;
    if (c->ofLog && c->ofLog->openLog == c) c->ofLog->openLog = nullptr;
    delete c->indexName;
    c->indexName = nullptr;
    return rc;
}
int injectedFault(std::string_view call) { return detail::checkCallFault ? detail::checkCallFault(call) : SQLITE_OK; }

// ---- Which file the engine opened ----------------------------------------
//
// The engine's layer keeps its descriptors to itself, but makes its system
// calls through a table of its own that the program may fill. The layer's
// open, fstat and mmap stand there in front of the system's: the file a
// descriptor the engine opened is, and the file memory it mapped is a mapping
// of, are told by fstat() of that very descriptor. The engine may also give a
// main file's handle a descriptor it kept from a handle of the process closed
// on the same file while another still held it (its locks would go with the
// descriptor's close), with no open made: the first thing it does with it is
// an fstat() of its own (to find what it knows of that file), whose answer is
// the file's. A look then compares it with
// stat() of the name: both are the system's word for the same file through
// the same kind of call, on any file system (btrfs gives its subvolumes'
// files a device of their own, an overlay its own inodes: what the list of a
// process's mappings shows is the file under them, never what stat() says).

using OpenCall = int (*)(const char*, int, int);
using FstatCall = int (*)(int, struct stat*);
using MapCall = void* (*)(void*, size_t, int, int, int, off_t);
using UnmapCall = int (*)(void*, size_t);
OpenCall systemOpen = nullptr;
FstatCall systemFstat = nullptr;
MapCall systemMap = nullptr;
UnmapCall systemUnmap = nullptr;

Identity identityOf(int fd) {
    Identity id;
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0) {
        id.known = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
    }
    return id;
}

// The name a handle is being opened under on this thread, and where the
// file the engine opens under it is noted (xOpen).
thread_local const char* openingName = nullptr;
thread_local Identity* openedFile = nullptr;

int layerOpen(const char* name, int flags, int mode) {
    const int fd = systemOpen(name, flags, mode);
    if (fd >= 0 && openedFile && name && openingName && std::strcmp(name, openingName) == 0)
        *openedFile = identityOf(fd);
    return fd;
}

// A handle being opened that no open() gave a descriptor to was given one the
// engine kept: its first fstat() is of that descriptor. Nothing more than the
// system's answer is taken (no call of its own).
int layerFstat(int fd, struct stat* st) {
    const int rc = systemFstat(fd, st);
    if (rc == 0 && openedFile && !openedFile->known) {
        openedFile->known = true;
        openedFile->device = st->st_dev;
        openedFile->inode = st->st_ino;
    }
    return rc;
}

// The files mapped at the start of each mapping made at a file's start (the
// shared index's first region among them), until unmapped. The engine maps
// an index once for all the process's connections on the file.
std::mutex mappingsMutex;
std::vector<std::pair<const volatile void*, Identity>>& mappings() {
    static auto* m = new std::vector<std::pair<const volatile void*, Identity>>;
    return *m;
}

void* layerMap(void* at, size_t size, int protection, int flags, int fd, off_t offset) {
    void* p = systemMap(at, size, protection, flags, fd, offset);
    if (p == MAP_FAILED || fd < 0 || offset != 0) return p;
    const Identity id = identityOf(fd);
    std::lock_guard lock(mappingsMutex);
    auto& m = mappings();
    std::erase_if(m, [p](const auto& e) { return e.first == p; });
    m.emplace_back(p, id);
    return p;
}

int layerUnmap(void* at, size_t size) {
    {
        std::lock_guard lock(mappingsMutex);
        std::erase_if(mappings(), [at](const auto& e) { return e.first == at; });
    }
    return systemUnmap(at, size);
}

// The file the memory at `at` (the start of a mapping) is a mapping of; none
// when it is no file's (the engine keeps the index in its own memory) or was
// mapped before the layer stood in front of the system's calls.
Identity mappedFile(const volatile void* at) {
    std::lock_guard lock(mappingsMutex);
    for (const auto& [p, id] : mappings())
        if (p == at) return id;
    return {};
}

// Puts the layer's calls in front of the system's in the engine's table,
// once, before the layer opens anything.
void standInFront(sqlite3_vfs* base) {
    if (!base->xSetSystemCall || !base->xGetSystemCall) return;
    auto replace = [base](const char* call, auto mine, auto& system) {
        using Call = std::remove_reference_t<decltype(system)>;
        const sqlite3_syscall_ptr current = base->xGetSystemCall(base, call);
        if (!current) return false;
        system = reinterpret_cast<Call>(current);
        return base->xSetSystemCall(base, call, reinterpret_cast<sqlite3_syscall_ptr>(mine)) == SQLITE_OK;
    };
    replace("open", &layerOpen, systemOpen);
    replace("fstat", &layerFstat, systemFstat);
    // The unmap first: a mapping noted is always forgotten with it.
    if (replace("munmap", &layerUnmap, systemUnmap)) replace("mmap", &layerMap, systemMap);
}

// ---- What stands under the names -------------------------------------------

enum class Names { Held, Replaced, Unknown };

Names lookAt(const char* name, const Identity& held) {
    if (!held.known) return Names::Unknown;
    struct stat st {};
    if (::stat(name, &st) != 0) return errno == ENOENT || errno == ENOTDIR ? Names::Replaced : Names::Unknown;
    return st.st_dev == held.device && st.st_ino == held.inode ? Names::Held : Names::Replaced;
}

// Whether the file, the log the engine holds open and the shared index it
// maps still stand under their names. Once one does not, the connection
// holds what is no longer its database: it stays so. A name the system could
// not tell of says nothing of the file. Inside one call (lookOnce), a look
// that found them held stands for the call's next transactions too, when
// `mayGoBy`.
Names namesOf(LayerFile* db, bool mayGoBy = false) {
    if (db->replaced) return Names::Replaced;
    if (mayGoBy && db->oneLook && db->looked) return Names::Held;
    Names names = lookAt(db->name, db->held);
    if (names == Names::Held && db->openLog) names = lookAt(db->openLog->name, db->openLog->held);
    if (names == Names::Held && db->region0 && db->index.known && db->indexName)
        names = lookAt(db->indexName->c_str(), db->index);
    if (names == Names::Replaced) db->replaced = true;
    db->looked = db->oneLook && names == Names::Held;
    return names;
}

// The call that begins a transaction, or a checkpoint, is refused with
// `refusal` when the names no longer stand for what the connection holds.
int refusedUnlessHeld(LayerFile* db, int refusal, bool mayGoBy = false) {
    return namesOf(db, mayGoBy) == Names::Held ? SQLITE_OK : refusal;
}

// ---- Reads -------------------------------------------------------------------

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
bool failedRead(const LayerFile& c, int rc) {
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
    const LayerFile& c = *layerFile(f);
    int rc = c.ofCheck ? injectedFault("read") : SQLITE_OK;
    if (rc == SQLITE_OK) rc = real(f)->pMethods->xRead(real(f), p, n, at);
    if (rc == SQLITE_IOERR_SHORT_READ && !c.log) rc = shortOrFailed(real(f), n, at);
    if (failedRead(c, rc) && readFailed == SQLITE_OK) readFailed = rc;
    return rc;
}
// Makes room in the shared index for the frame whose header a write of the
// log is (below); SQLITE_OK when it is none, or there is room.
int roomInIndexFor(LayerFile* log, const unsigned char* p, int n, sqlite3_int64 at);

int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    if (LayerFile* c = layerFile(f); c->ofLog)
        if (const int rc = roomInIndexFor(c, static_cast<const unsigned char*>(p), n, at); rc != SQLITE_OK) return rc;
    return real(f)->pMethods->xWrite(real(f), p, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); }
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); }

// The file's shared lock begins every transaction of a file with no log (and
// the first of one with a log, held from then on); its exclusive lock is
// taken to write a file with no log, and by the engine's close before it
// folds the log into the file and removes the side files.
int xLock(sqlite3_file* f, int l) {
    LayerFile* c = layerFile(f);
    if (const int rc = c->ofCheck ? injectedFault("lock") : SQLITE_OK; rc != SQLITE_OK) return rc;
    if (c->main && (l == SQLITE_LOCK_SHARED || l == SQLITE_LOCK_EXCLUSIVE))
        if (const int rc = refusedUnlessHeld(c, SQLITE_IOERR_LOCK, l == SQLITE_LOCK_SHARED); rc != SQLITE_OK)
            return rc;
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
    // still the thread's. A user over his quota has no room either.
    if ((rc & 0xff) == SQLITE_IOERR && (errno == ENOSPC || errno == EDQUOT)) rc = SQLITE_FULL;
    if (rc == SQLITE_OK && *out) {
        LayerFile* c = layerFile(f);
        if (region == 0) c->region0 = *out;
        if (region >= c->regions) c->regions = region + 1;
        // The engine maps one index for all the process's connections on
        // the file, opened by the first: the file this connection reads
        // through is the mapping's, whatever its name names now.
        if (region == 0 && !c->indexLooked) {
            c->indexLooked = true;
            c->index = mappedFile(*out);
        }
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

// A page size the engine can have: a power of two from 512 to 65536.
bool enginePageSize(uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

int roomInIndexFor(LayerFile* log, const unsigned char* p, int n, sqlite3_int64 at) {
    sqlite3_file* r = log->real;
    if (at == 0 && n >= kLogHeader) {
        log->logPageSize = bigEndianWord(p + 8);
        log->copyAt = log->copiesEnd = 0;
        return SQLITE_OK;
    }
    // Only a frame's header is looked at; the engine keeps the index in its
    // own memory (the file opened for one connection alone) when it maps none.
    LayerFile* file = log->ofLog;
    if (n != kFrameHeader || at < kLogHeader || !file->region0) return SQLITE_OK;
    if (log->logPageSize == 0) {
        // Another connection started the log: its header says the size.
        unsigned char h[kLogHeader];
        if (const int rc = r->pMethods->xRead(r, h, sizeof h, 0); rc != SQLITE_OK)
            return rc == SQLITE_IOERR_SHORT_READ ? SQLITE_IOERR_READ : rc;
        log->logPageSize = bigEndianWord(h + 8);
    }
    // No frame's place can be counted from a size the engine never writes
    // (a foreign log, or a damaged header): the log cannot be read.
    if (!enginePageSize(log->logPageSize)) {
        log->logPageSize = 0;
        if (readFailed == SQLITE_OK) readFailed = SQLITE_IOERR_READ;
        return SQLITE_IOERR_READ;
    }
    const sqlite3_int64 frameSize = kFrameHeader + sqlite3_int64(log->logPageSize);
    if ((at - kLogHeader) % frameSize != 0) return SQLITE_OK;
    const bool commit = bigEndianWord(p + 4) != 0;
    // A copy of the commit's frame (below): its room was made with the commit's.
    if (commit && at == log->copyAt && at < log->copiesEnd) {
        log->copyAt += frameSize;
        return SQLITE_OK;
    }
    log->copyAt = log->copiesEnd = 0;
    // A commit whose transaction began before the file was replaced under
    // its names would be told done in a log that is no longer the file's.
    if (commit)
        if (const int rc = refusedUnlessHeld(file, SQLITE_IOERR_WRITE); rc != SQLITE_OK) return rc;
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

// A read mark begins a transaction (a write takes one first), the checkpoint
// lock a checkpoint (one passed over, as when another program holds it, when
// refused).
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    sqlite3_file* r = real(f);
    LayerFile* c = layerFile(f);
    const bool readMark = offset >= kFirstReadMark && offset < kFirstReadMark + kReadMarks;
    if (n == 1 && flags == (SQLITE_SHM_LOCK | SQLITE_SHM_SHARED) && readMark) {
        if (const int rc = refusedUnlessHeld(c, SQLITE_IOERR_READ, true); rc != SQLITE_OK) return rc;
    } else if (n == 1 && flags == (SQLITE_SHM_LOCK | SQLITE_SHM_EXCLUSIVE) && offset == kCheckpointLock) {
        if (const int rc = refusedUnlessHeld(c, SQLITE_BUSY); rc != SQLITE_OK) return rc;
    }
    const int rc = r->pMethods->xShmLock(r, offset, n, flags);
    if (c->ofCheck && rc == SQLITE_OK && n == 1 && flags == (SQLITE_SHM_LOCK | SQLITE_SHM_SHARED) && readMark &&
        c->region0) {
        // The engine compares the header with its own copy right after this
        // lock and starts over when they differ: the copy taken here, the
        // last one before the transaction stands, is the transaction's.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        const volatile unsigned char* shared = static_cast<const volatile unsigned char*>(c->region0);
        for (size_t i = 0; i < c->notes.header.size(); ++i) c->notes.header[i] = shared[i];
        c->notes.mark = offset - kFirstReadMark;
        c->notes.noted = true;
        ++c->notes.notes;
    }
    return rc;
}

void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }

int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    LayerFile* c = layerFile(f);
    c->region0 = nullptr;
    c->regions = 0;
    c->indexLooked = false;
    c->index = Identity{};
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
    LayerFile* c = new (f) LayerFile{};
    c->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kHandleSize);
    c->ofCheck = v->zName == std::string_view(kVfsName);
    c->log = (flags & SQLITE_OPEN_WAL) != 0;
    c->main = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    c->name = name;
    if (name && c->log) {
        sqlite3_file* file = sqlite3_database_file_object(name);
        if (file && file->pMethods == &kMethods) c->ofLog = layerFile(file);
    }
    // Which file the engine opens for the main file and the log, told from
    // the descriptor it opens (layerOpen), or from the one it kept from an
    // earlier handle on the same file and gives the main file's handle with
    // no open made (layerFstat): whatever stands under the name by the time
    // the engine's open returns.
    const bool noted = name && (c->main || c->log);
    if (noted) {
        openingName = name;
        openedFile = &c->held;
    }
    const int rc = under(v)->xOpen(under(v), name, c->real, flags, outFlags);
    if (noted) {
        openingName = nullptr;
        openedFile = nullptr;
    }
    c->base.pMethods = c->real->pMethods ? &kMethods : nullptr;
    if (rc != SQLITE_OK) return rc;
    if (noted && detail::afterEngineOpen) detail::afterEngineOpen(name);
    // Only when the layer could not stand in front of the engine's calls.
    if (noted && !c->held.known) {
        struct stat st {};
        c->held.known = ::stat(name, &st) == 0;
        c->held.device = st.st_dev;
        c->held.inode = st.st_ino;
    }
    if (c->main && name) c->indexName = new std::string(std::string(name) + "-shm");
    if (c->log && c->ofLog) c->ofLog->openLog = c;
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
        vfs.szOsFile = kHandleSize + base->szOsFile;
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
        standInFront(base);
        sqlite3_vfs_register(&vfs, 0);
        sqlite3_vfs_register(&work, 0);
    });
    return ofCheck ? kVfsName : kWorkVfsName;
}

// The main file's handle of a connection opened through the layer.
LayerFile* mainFileOf(sqlite3* db) {
    sqlite3_file* f = nullptr;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f ||
        f->pMethods != &kMethods)
        return nullptr;
    return layerFile(f);
}

}  // namespace

int openForPageCheck(const fs::path& file, sqlite3** db, int flags) {
    return sqlite3_open_v2(file.c_str(), db, SQLITE_OPEN_READONLY | flags, layer(true));
}

int openForWork(const fs::path& file, sqlite3** db, int flags) {
    return sqlite3_open_v2(file.c_str(), db, flags, layer(false));
}

int takeReadFailure() { return std::exchange(readFailed, SQLITE_OK); }

bool namesReplaced(sqlite3* db) {
    LayerFile* c = mainFileOf(db);
    return c && namesOf(c) == Names::Replaced;
}

void lookOnce(sqlite3* db) {
    if (LayerFile* c = mainFileOf(db)) {
        c->oneLook = true;
        c->looked = false;
    }
}

void lookEachTime(sqlite3* db) {
    if (LayerFile* c = mainFileOf(db)) c->oneLook = c->looked = false;
}

sqlite3_file* mainFileHandle(sqlite3* db) {
    LayerFile* c = mainFileOf(db);
    return c ? &c->base : nullptr;
}

ReadMarkNotes* readMarkNotes(sqlite3* db) {
    LayerFile* c = mainFileOf(db);
    return c ? &c->notes : nullptr;
}

namespace detail {
std::function<int(std::string_view call)> checkCallFault;
std::function<void(std::string_view name)> afterEngineOpen;
}  // namespace detail

}  // namespace ado
