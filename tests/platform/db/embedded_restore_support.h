#pragma once
// Helpers of the tests of a damaged embedded file restored from its copy
// while the program runs: the operator's restore, and connections that open
// the file and write it.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_page_check.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"

namespace restore {

inline std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The natives of the errors of an open of `database`; none when it opened.
inline std::vector<int32_t> refusalOf(ado::Connection& cn, const std::string& database) {
    try {
        cn.Open(dbtest::embeddedText(database));
    } catch (const vbrt::Error&) {
        std::vector<int32_t> natives;
        for (int i = 0; i < cn.Errors().Count(); ++i) natives.push_back(cn.Errors()[i].NativeError);
        return natives;
    }
    return {};
}

// A new connection opens the file and writes a row to T: the rows of T then,
// or the natives of the failure. The connection is kept open in `keep`, when
// given.
inline std::string opensAndWrites(const std::string& database, int a, ado::ConnectionPtr* keep = nullptr) {
    auto cn = ado::Connection::create();
    std::vector<int32_t> natives = refusalOf(*cn, database);
    if (natives.empty())
        natives = dbtest::failureOf(*cn, "INSERT INTO T (A, B) VALUES (" + std::to_string(a) + ", 'x')");
    if (!natives.empty()) {
        std::string out = "refused:";
        for (int32_t n : natives) out += " " + std::to_string(n);
        return out;
    }
    const std::string rows =
        dbtest::rowsOfT((std::filesystem::path(vbrt::dataDir()) / (database + ".sqlite")).string());
    if (keep) *keep = cn;
    else cn->Close();
    return rows;
}

inline void removeSideFiles(const std::filesystem::path& file) {
    for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(file.string() + side);
}

// As cp does: the file's own inode, written over; its log and shared index
// removed.
inline void restoreOver(const std::filesystem::path& file, const std::filesystem::path& copy) {
    std::filesystem::copy_file(copy, file, std::filesystem::copy_options::overwrite_existing);
    removeSideFiles(file);
}

// What one call of `cn` gave: "ok", or its errors' natives and the first
// one's words.
inline std::string outcomeOf(ado::Connection& cn, const std::function<void()>& call) {
    try {
        call();
        return "ok";
    } catch (const vbrt::Error&) {
        std::string out;
        for (int i = 0; i < cn.Errors().Count(); ++i) out += std::to_string(cn.Errors()[i].NativeError) + " ";
        if (cn.Errors().Count() > 0) out += cn.Errors()[0].Description;
        return out;
    }
}

// The damage told to the program while the object lives (the natives of the
// notices), and the checks of the files' pages ended when it goes.
struct DamageToldNoted {
    std::vector<int32_t> told;
    ado::DamageNotice before = ado::setDamageNotice(
        [this](const std::string&, const ado::Error& e) { told.push_back(e.NativeError); });
    DamageToldNoted() = default;
    ~DamageToldNoted() {
        ado::setDamageNotice(before);
        ado::endPageChecks();
    }
    DamageToldNoted(const DamageToldNoted&) = delete;
    DamageToldNoted& operator=(const DamageToldNoted&) = delete;
};

}  // namespace restore
