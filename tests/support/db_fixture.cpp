#include "support/db_fixture.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "platform/db/recordset.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/variant.h"

namespace testsupport {
namespace fs = std::filesystem;

namespace {

fs::path makeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "rive-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder");
    return pattern;
}

}  // namespace

DataDirSwitch::DataDirSwitch(const fs::path& folder) {
    if (const char* old = std::getenv("RIVE_DATA_DIR")) previous_ = old;
    setenv("RIVE_DATA_DIR", folder.c_str(), 1);
}

DataDirSwitch::~DataDirSwitch() {
    if (previous_) {
        setenv("RIVE_DATA_DIR", previous_->c_str(), 1);
    } else {
        unsetenv("RIVE_DATA_DIR");
    }
}

TempDataDir::TempDataDir() : path_(makeTempFolder()), switch_(path_) {}

TempDataDir::~TempDataDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

namespace {

// The databases of one kind, loaded once per test program into a folder of
// their own, which is removed when the program ends.
struct Template {
    fs::path path = makeTempFolder();
    Template(EmbeddedDb::Contents contents, vbrt::DateTime today) {
        DataDirSwitch use(path);
        const fs::path schema = ado::schemaFolder();
        const bool demo = contents == EmbeddedDb::Contents::DemoData;
        ado::buildEmbeddedDatabase(EmbeddedDb::kName, schema, demo ? schema / "demo" : fs::path(), today);
        ado::buildEmbeddedDatabase(ado::kStatsDatabase, schema / "stats",
                                   demo ? schema / "demo" / "stats" : fs::path(), today);
    }
    ~Template() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;
};

const fs::path& templateFolder(EmbeddedDb::Contents contents) {
    static std::mutex lock;
    static std::map<std::pair<EmbeddedDb::Contents, double>, std::unique_ptr<Template>> built;
    const vbrt::DateTime today = vbrt::today();
    std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<Template>& entry = built[{contents, today.serial}];
    if (!entry) entry = std::make_unique<Template>(contents, today);
    return entry->path;
}

void copyDatabase(const fs::path& from, const fs::path& to, const std::string& name) {
    for (const char* suffix : {".sqlite", ".sqlite-wal"}) {
        const fs::path source = from / (name + suffix);
        if (fs::exists(source)) fs::copy_file(source, to / (name + suffix), fs::copy_options::overwrite_existing);
    }
}

}  // namespace

EmbeddedDb::EmbeddedDb(std::string_view rows, std::string_view statsRows)
    : EmbeddedDb(Contents::Schema, rows, statsRows) {}

EmbeddedDb::EmbeddedDb(Contents contents, std::string_view rows, std::string_view statsRows) {
    const fs::path& source = templateFolder(contents);
    copyDatabase(source, dir_.path(), kName);
    copyDatabase(source, dir_.path(), ado::kStatsDatabase);
    if (!rows.empty()) execute(rows);
    if (!statsRows.empty()) ado::runScript(*openStats(), statsRows, "filas de prueba (estadísticas)");
}

EmbeddedDb::~EmbeddedDb() {
    if (connection_ && connection_->State() != ado::adStateClosed) connection_->Close();
}

std::string EmbeddedDb::connectionText() const { return ado::embeddedConnectionText(kName); }

std::string EmbeddedDb::statsConnectionText() const { return ado::embeddedConnectionText(ado::kStatsDatabase); }

const ado::ConnectionPtr& EmbeddedDb::connection() {
    if (!connection_) {
        connection_ = ado::Connection::create();
        connection_->Open(connectionText());
    }
    return connection_;
}

ado::ConnectionPtr EmbeddedDb::openStats() const {
    ado::ConnectionPtr stats = ado::Connection::create();
    stats->Open(statsConnectionText());
    return stats;
}

void EmbeddedDb::execute(std::string_view sql) { ado::runScript(*connection(), sql, "filas de prueba"); }

std::vector<std::vector<std::string>> EmbeddedDb::rows(std::string_view sql) { return queryRows(*connection(), sql); }

std::vector<std::vector<std::string>> queryRows(ado::Connection& connection, std::string_view sql) {
    std::vector<std::vector<std::string>> rows;
    ado::RecordsetPtr rs = connection.Execute(std::string(sql));
    if (!rs || rs->State() != ado::adStateOpen) return rows;
    while (!rs->Eof()) {
        std::vector<std::string> row;
        for (ado::Field& field : rs->Fields()) {
            const vbrt::Variant& v = field.Value();
            row.push_back(v.isNull() ? std::string("NULL") : vbrt::cstr(v));
        }
        rows.push_back(std::move(row));
        rs->MoveNext();
    }
    rs->Close();
    return rows;
}

}  // namespace testsupport
