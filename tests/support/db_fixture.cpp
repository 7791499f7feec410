/*
 * Gives each test its own copy of the embedded and stats databases. A template of each kind is
 * built once per day and schema. The template goes into a temporary folder, or into a shared
 * folder named by RIVE_TEST_DATABASES. It is built with RIVE_DATA_DIR pointed at it. EmbeddedDb
 * then copies the template's files into its own TempDataDir, runs the test's rows, and opens its
 * main connection lazily. queryRows turns any result set into rows of strings.
 */
#include "support/db_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
    // mkdtemp fills in the trailing Xs of `pattern` in place, and the result is the new folder's
    // path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder");
    return pattern;
}

}  // namespace

DataDirSwitch::DataDirSwitch(const fs::path& folder) {
    // The previous value is kept so that the destructor can restore it, or unset the variable when
    // there was none.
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
    // error_code overload: a folder that cannot be removed never throws from the destructor.
    fs::remove_all(path_, ec);
}

namespace {

void buildTemplate(const fs::path& folder, EmbeddedDb::Contents contents, vbrt::DateTime today) {
    // The builders place their files under RIVE_DATA_DIR, so it points at `folder` while they run.
    DataDirSwitch use(folder);
    const fs::path schema = ado::schemaFolder();
    const bool demo = contents == EmbeddedDb::Contents::DemoData;
    // An empty demo path builds the schema alone, with no demo rows.
    ado::buildEmbeddedDatabase(EmbeddedDb::kName, schema, demo ? schema / "demo" : fs::path(), today);
    ado::buildEmbeddedDatabase(ado::kStatsDatabase, schema / "stats", demo ? schema / "demo" / "stats" : fs::path(),
                               today);
}

// Names what the databases are built from: every file of schema/ by its
// path, size and time of change, so that a changed schema is never served
// from databases built before the change.
std::string schemaStamp() {
    std::size_t h = 0;
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(ado::schemaFolder()))
        if (e.is_regular_file()) files.push_back(e.path());
    // Sorting makes the stamp independent of the order the directory iteration yields.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        mix(std::hash<std::string>{}(f.string()));
        mix(static_cast<std::size_t>(fs::file_size(f)));
        mix(static_cast<std::size_t>(fs::last_write_time(f).time_since_epoch().count()));
    }
    char text[17];
    // The stamp is always 16 hexadecimal digits, zero-padded. The seventeenth byte holds the
    // terminator.
    std::snprintf(text, sizeof text, "%016zx", h);
    return text;
}

// The databases of one kind and day. With RIVE_TEST_DATABASES naming a folder
// (CTest names one for all the test programs of a run) they are built there
// once, by whichever program needs them first, and kept for the others: a
// program builds them in a folder of its own and renames it into place, so
// another never sees them half built. Without it they are loaded once per
// test program into a folder of their own, removed when the program ends.
struct Template {
    fs::path path;
    bool own = true;
    Template(EmbeddedDb::Contents contents, vbrt::DateTime today) {
        const char* shared = std::getenv("RIVE_TEST_DATABASES");
        if (!shared || !*shared) {
            path = makeTempFolder();
            buildTemplate(path, contents, today);
            return;
        }
        own = false;
        const fs::path folder = shared;
        fs::create_directories(folder);
        // The name carries the kind, the day's serial and the schema stamp. A change in any of
        // them gives a new folder, never a stale one.
        path = folder / ((contents == EmbeddedDb::Contents::DemoData ? "demo-" : "schema-") +
                         std::to_string(static_cast<long long>(today.serial)) + "-" + schemaStamp());
        // Another program already built these databases, so they are reused as they are.
        if (fs::exists(path)) return;
        std::string pattern = (folder / "building-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a folder for the test databases");
        const fs::path building = pattern;
        try {
            buildTemplate(building, contents, today);
        } catch (...) {
            std::error_code ec;
            fs::remove_all(building, ec);
            throw;
        }
        std::error_code ec;
        fs::rename(building, path, ec);  // fails when another program got there first: its copy serves
        // After a failed rename, this program's own copy is dropped.
        if (ec) fs::remove_all(building, ec);
    }
    ~Template() {
        if (!own) return;
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;
};

const fs::path& templateFolder(EmbeddedDb::Contents contents) {
    static std::mutex lock;
    // Templates are keyed by kind and day. A run that crosses midnight therefore builds a fresh
    // template for the new date.
    static std::map<std::pair<EmbeddedDb::Contents, double>, std::unique_ptr<Template>> built;
    const vbrt::DateTime today = vbrt::today();
    std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<Template>& entry = built[{contents, today.serial}];
    // Built under the lock, so two threads asking at once build the template only once.
    if (!entry) entry = std::make_unique<Template>(contents, today);
    return entry->path;
}

void copyDatabase(const fs::path& from, const fs::path& to, const std::string& name) {
    // The write-ahead log is copied too when present, because committed rows may still sit in it.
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
    // Stats rows run on a connection of their own, which closes when the returned pointer goes.
    if (!statsRows.empty()) ado::runScript(*openStats(), statsRows, "filas de prueba (estadísticas)");
}

EmbeddedDb::~EmbeddedDb() {
    // The connection is closed only if it was opened and is not already closed.
    if (connection_ && connection_->State() != ado::adStateClosed) connection_->Close();
}

std::string EmbeddedDb::connectionText() const { return ado::embeddedConnectionText(kName); }

std::string EmbeddedDb::statsConnectionText() const { return ado::embeddedConnectionText(ado::kStatsDatabase); }

const ado::ConnectionPtr& EmbeddedDb::connection() {
    // The first use opens the connection. Later calls return the same one.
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
    // A statement that returns no open result set, such as an INSERT, gives no rows.
    if (!rs || rs->State() != ado::adStateOpen) return rows;
    while (!rs->Eof()) {
        std::vector<std::string> row;
        for (ado::Field& field : rs->Fields()) {
            const vbrt::Variant& v = field.Value();
            // A NULL field comes back as the text "NULL", so it can be told apart from an empty
            // string.
            row.push_back(v.isNull() ? std::string("NULL") : vbrt::cstr(v));
        }
        rows.push_back(std::move(row));
        rs->MoveNext();
    }
    rs->Close();
    return rows;
}

}  // namespace testsupport
