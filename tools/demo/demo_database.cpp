#include "demo_database.h"

#include <filesystem>
#include <system_error>

#include "platform/db/schema_loader.h"
#include "platform/runtime/errors.h"

namespace demo {
namespace fs = std::filesystem;

namespace {

constexpr int32_t kFileAlreadyExists = 58;

// Moves a complete database file (and any journal left beside it) to its name.
void moveInto(const std::string& work, const std::string& name) {
    ado::removeEmbeddedDatabase(name);
    const std::string from = ado::embeddedDatabasePath(work).string();
    const std::string to = ado::embeddedDatabasePath(name).string();
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ec;
        if (!fs::exists(from + suffix, ec)) continue;
        fs::rename(from + suffix, to + suffix, ec);
        if (ec) vbrt::raise(vbrt::err::PathFileAccess, "No se puede renombrar " + from + suffix + ": " + ec.message());
    }
}

}  // namespace

Outcome createDemoDatabases(Mode mode, vbrt::DateTime today) {
    if (ado::embeddedDatabaseExists(kBusinessDatabase)) {
        if (mode == Mode::IfMissing) return Outcome::LeftAsItWas;
        if (mode == Mode::Create) {
            vbrt::raise(kFileAlreadyExists, "La base de datos " + ado::embeddedDatabasePath(kBusinessDatabase).string() +
                                                " ya existe; use --force para crearla de nuevo");
        }
    }
    const fs::path schema = ado::schemaFolder();
    const auto build = [today](const std::string& name, const fs::path& tables, const fs::path& rows) {
        const std::string work = name + "_NUEVA";
        ado::buildEmbeddedDatabase(work, tables, rows, today);
        moveInto(work, name);
    };
    build(ado::kStatsDatabase, schema / "stats", schema / "demo" / "stats");
    build(kBusinessDatabase, schema, schema / "demo");
    return Outcome::Created;
}

}  // namespace demo
