#pragma once
// Fresh embedded databases for tests, built from the project's schema/ in a
// temporary data folder, plus the rows each test gives.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace testsupport {

// Points RIVE_DATA_DIR to a folder until the object ends, then restores it.
class DataDirSwitch {
public:
    explicit DataDirSwitch(const std::filesystem::path& folder);
    ~DataDirSwitch();
    DataDirSwitch(const DataDirSwitch&) = delete;
    DataDirSwitch& operator=(const DataDirSwitch&) = delete;

private:
    std::optional<std::string> previous_;
};

// A temporary data folder: RIVE_DATA_DIR points to it for the object's life,
// then the previous value comes back and the folder is removed.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    DataDirSwitch switch_;
};

// A fresh business database "RIVETEST" and statistics database, both built
// from schema/, in a temporary data folder of their own; with DemoData also
// filled with the demo data of schema/demo/, its dates relative to
// vbrt::today() (a test that fixes the clock gets data around its day).
// Each kind is loaded once per test program and copied for each object.
//
//   testsupport::EmbeddedDb db(R"(
//       INSERT INTO MA_VEHICULOS (PATENTE, cap_kilos, cap_m3) VALUES ('AB123CD', 8000, 30)
//   )");
//   auto rs = db.connection()->Execute("SELECT * FROM MA_VEHICULOS");
//
// Rows are SQL Server text as the program writes it (day-first dates
// included); batches may be separated by GO lines.
class EmbeddedDb {
public:
    static constexpr const char* kName = "RIVETEST";
    enum class Contents { Schema, DemoData };

    explicit EmbeddedDb(std::string_view rows = {}, std::string_view statsRows = {});
    explicit EmbeddedDb(Contents contents, std::string_view rows = {}, std::string_view statsRows = {});
    ~EmbeddedDb();
    EmbeddedDb(const EmbeddedDb&) = delete;
    EmbeddedDb& operator=(const EmbeddedDb&) = delete;

    const std::filesystem::path& folder() const { return dir_.path(); }
    std::string connectionText() const;       // of the business database
    std::string statsConnectionText() const;  // of the statistics database

    // An open connection to the business database (opened on first use).
    const ado::ConnectionPtr& connection();
    // A new connection to the statistics database.
    ado::ConnectionPtr openStats() const;

    // Runs more SQL Server text on the business database.
    void execute(std::string_view sql);
    // The rows of a query on the business database, as texts (see queryRows).
    std::vector<std::vector<std::string>> rows(std::string_view sql);

private:
    TempDataDir dir_;
    ado::ConnectionPtr connection_;
};

// Every row of a query, each field as the text of its value ("NULL" for a null).
std::vector<std::vector<std::string>> queryRows(ado::Connection& connection, std::string_view sql);

}  // namespace testsupport
