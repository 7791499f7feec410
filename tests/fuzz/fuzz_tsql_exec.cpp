// The SQL Server dialect run on a fresh embedded database: any text must come
// back as rows or as the server's errors, in bounded time, without a crash.
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"

namespace {

struct Database {
    std::string folder;
    ado::ConnectionPtr cn;

    Database() {
        char name[] = "/tmp/rive-fuzz-XXXXXX";
        if (mkdtemp(name)) folder = name;
        setenv("RIVE_DATA_DIR", folder.c_str(), 1);
        sqlite3* db = nullptr;
        sqlite3_open((folder + "/FUZZ.sqlite").c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE RZ_SEMILLA (A)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        cn = ado::Connection::create();
        cn->CommandTimeout = 5;
        cn->Open("PROVIDER=SQLOLEDB;Server=(embedded);Database =FUZZ;UId=sa;Pwd=;");
        cn->Execute("CREATE TABLE T (K varchar(10) NOT NULL PRIMARY KEY, N int NULL, F datetime NULL, "
                    "M money NULL, B bit NOT NULL DEFAULT (0))");
        cn->Execute("CREATE INDEX IX_T_N ON T (N)");
        cn->Execute("INSERT INTO T (K, N, F) VALUES ('a', 1, '15/03/13')");
    }
    ~Database() {
        cn.reset();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Database d;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto rs = d.cn->Execute(text);
        if (rs && rs->State() != ado::adStateClosed)
            for (int n = 0; n < 100 && !rs->Eof(); ++n) rs->MoveNext();
    } catch (const vbrt::Error&) {
    }
    // A transaction an input left open ends with it.
    try {
        d.cn->Execute("ROLLBACK TRANSACTION");
    } catch (const vbrt::Error&) {
    }
    return 0;
}
