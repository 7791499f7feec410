#include "platform/db/embedded_free_list.h"

#include <cstdint>
#include <fstream>
#include <unordered_map>
#include <vector>

namespace ado {
namespace {

namespace fs = std::filesystem;

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint32_t littleEndian32(const unsigned char* p) {
    return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[0]);
}

// The running checksum of the write-ahead log, over whole pairs of words.
void logChecksum(const unsigned char* p, size_t n, bool bigEndianWords, uint32_t& s0, uint32_t& s1) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
        const uint32_t x0 = bigEndianWords ? bigEndian32(p + i) : littleEndian32(p + i);
        const uint32_t x1 = bigEndianWords ? bigEndian32(p + i + 4) : littleEndian32(p + i + 4);
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
}

// The write-ahead log up to its last whole commit, as the engine recovers it:
// the frames that carry the log's salt and whose running checksum holds.
struct Log {
    uint32_t salt1 = 0, salt2 = 0;
    uint64_t end = 0;  // bytes up to the end of the last commit's frame
    std::unordered_map<uint32_t, uint64_t> newest;  // page -> offset of its newest copy
    bool sameAs(const Log& o) const { return salt1 == o.salt1 && salt2 == o.salt2 && end == o.end; }
};

Log readLog(const fs::path& wal) {
    Log log;
    std::ifstream in(wal, std::ios::binary);
    unsigned char h[32];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return log;
    const uint32_t magic = bigEndian32(h);
    if ((magic & 0xFFFFFFFEu) != 0x377F0682u) return log;
    const bool bigEndianWords = (magic & 1) != 0;
    const uint32_t pageSize = bigEndian32(h + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return log;
    uint32_t s0 = 0, s1 = 0;
    logChecksum(h, 24, bigEndianWords, s0, s1);
    if (s0 != bigEndian32(h + 24) || s1 != bigEndian32(h + 28)) return log;
    log.salt1 = bigEndian32(h + 16);
    log.salt2 = bigEndian32(h + 20);
    std::vector<unsigned char> frame(24 + size_t(pageSize));
    std::unordered_map<uint32_t, uint64_t> uncommitted;
    uint64_t at = sizeof h;
    while (in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()))) {
        const unsigned char* f = frame.data();
        if (bigEndian32(f + 8) != log.salt1 || bigEndian32(f + 12) != log.salt2) break;
        logChecksum(f, 8, bigEndianWords, s0, s1);
        logChecksum(f + 24, pageSize, bigEndianWords, s0, s1);
        if (s0 != bigEndian32(f + 16) || s1 != bigEndian32(f + 20) || bigEndian32(f) == 0) break;
        uncommitted[bigEndian32(f)] = at + 24;
        at += frame.size();
        if (bigEndian32(f + 4) != 0) {  // a commit: the database's size after it
            for (const auto& [page, offset] : uncommitted) log.newest[page] = offset;
            uncommitted.clear();
            log.end = at;
        }
    }
    return log;
}

// A page as the engine reads it. The database file is read through the
// engine's own handle of it: closing another handle of the file would let go
// of every lock this process holds on it, and another program could then
// take the log away under the engine's feet. The log itself is never locked.
bool readPage(sqlite3* db, const fs::path& wal, const Log& log, uint32_t pageSize, uint32_t page,
              std::vector<unsigned char>& out) {
    out.assign(pageSize, 0);
    if (const auto inLog = log.newest.find(page); inLog != log.newest.end()) {
        std::ifstream in(wal, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(inLog->second));
        return bool(in.read(reinterpret_cast<char*>(out.data()), pageSize));
    }
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return false;
    return file->pMethods->xRead(file, out.data(), int(pageSize), sqlite3_int64(page - 1) * pageSize) == SQLITE_OK;
}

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

struct Walk {
    std::optional<std::string> fault;
    bool sameState = true;  // the pages read are those of the transaction's state
};

Walk walkList(sqlite3* db, const fs::path& wal, const Log& log, int& rc) {
    Walk w;
    const auto pages = static_cast<uint32_t>(engineNumber(db, "PRAGMA page_count", rc));
    if (rc != SQLITE_OK) return w;
    const auto pageSize = static_cast<uint32_t>(engineNumber(db, "PRAGMA page_size", rc));
    if (rc != SQLITE_OK) return w;
    const auto freePages = static_cast<uint32_t>(engineNumber(db, "PRAGMA freelist_count", rc));
    if (rc != SQLITE_OK) return w;
    std::vector<unsigned char> page;
    if (!readPage(db, wal, log, pageSize, 1, page)) {
        w.sameState = false;
        return w;
    }
    uint32_t trunk = bigEndian32(&page[32]);
    if (bigEndian32(&page[36]) != freePages) {
        w.sameState = false;  // the header read is not the transaction's
        return w;
    }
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
    std::vector<char> used(size_t(pages) + 1, 0), named(size_t(pages) + 1, 0);
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat", -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const int64_t p = sqlite3_column_int64(st, 0);
        if (p >= 1 && p <= pages) used[size_t(p)] = 1;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return w;
    rc = SQLITE_OK;
    auto wrong = [&](uint32_t p) -> std::optional<std::string> {
        const std::string n = std::to_string(p);
        if (p < 2 || p > pages) return "the free-page list names page " + n + ", outside the file's " +
                                       std::to_string(pages) + " pages";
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
        if (!readPage(db, wal, log, pageSize, trunk, page)) {
            w.sameState = false;
            return w;
        }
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

std::optional<std::string> freeListFault(sqlite3* db, const fs::path& file, int& rc) {
    const fs::path wal = file.string() + "-wal";
    rc = SQLITE_OK;
    // The log read before and after the transaction's state is taken: the
    // same log both times is the log of that state.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const Log before = readLog(wal);
        rc = sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return std::nullopt;
        }
        const Log log = readLog(wal);
        Walk w;
        if (log.sameAs(before)) w = walkList(db, wal, log, rc);
        else w.sameState = false;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return std::nullopt;
        if (w.sameState) return w.fault;
    }
    // Another program commits to the file all the while: its list cannot be
    // read as one state, and no fault is claimed for it.
    return std::nullopt;
}

}  // namespace ado
