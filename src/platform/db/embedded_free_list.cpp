#include "platform/db/embedded_free_list.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/db/embedded_file_layer.h"

namespace ado {
namespace {

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint32_t native32(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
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
Snapshot snapshotOf(const ReadMarkNotes& c) {
    Snapshot s;
    const unsigned char* h = c.header.data();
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

int beginPageCheck(sqlite3* db) {
    ReadMarkNotes* c = readMarkNotes(db);
    if (!c) return SQLITE_MISUSE;
    c->noted = false;
    c->notes = 0;
    return sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
}

std::optional<std::string> freeListFault(sqlite3* db, int& rc) {
    rc = SQLITE_OK;
    ReadMarkNotes* c = readMarkNotes(db);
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
    Pages pages(mainFileHandle(db), log, pageSize);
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

namespace detail {
unsigned walksNotRead() { return gWalksNotRead.load(); }
std::function<void()> beforeWalk;
}  // namespace detail

}  // namespace ado
