/*
 * Builds the two embedded demo databases from the schema folder and its demo data, replacing
 * existing ones only once each new file is complete. Unless forced, a target that is a symbolic
 * link whose chain cannot be followed is refused first; the mode then decides what an existing
 * business database means. The statistics database is built before the business one, each under
 * its name plus "_NUEVA", then renamed into place together with any -wal or -shm file beside it.
 */
#include "demo_database.h"

#include <filesystem>
#include <system_error>

#include "platform/db/schema_loader.h"
#include "platform/runtime/errors.h"

namespace demo {
namespace fs = std::filesystem;

namespace {

// Error number raised by Create for an existing business database; main prints it after the
// message.
constexpr int32_t kFileAlreadyExists = 58;

// Moves a complete database file (and any journal left beside it) to its name.
void moveInto(const std::string& work, const std::string& name) {
    // The old database under the final name goes before the new files are renamed onto it.
    ado::removeEmbeddedDatabase(name);
    const std::string from = ado::embeddedDatabasePath(work).string();
    const std::string to = ado::embeddedDatabasePath(name).string();
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ec;
        // With an error code, exists reports false on failure, so an unreadable path is skipped
        // like a missing one.
        if (!fs::exists(from + suffix, ec)) continue;
        fs::rename(from + suffix, to + suffix, ec);
        if (ec) vbrt::raise(vbrt::err::PathFileAccess, "No se puede renombrar " + from + suffix + ": " + ec.message());
    }
}

// Stops when the database `name` is a symbolic link that cannot be followed to
// its end: the message names the link, its target as the link writes it and,
// for a link to a link, the name where the chain stops.
void refuseUnreachableLink(const std::string& name) {
    const fs::path link = ado::embeddedDatabasePath(name);
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(link, ec))) return;
    // status follows the whole chain; a reachable end leaves nothing to refuse.
    if (fs::status(link, ec).type() != fs::file_type::not_found && !ec) return;
    const std::string why = ec ? ec.message() : "no existe";
    const fs::path target = fs::read_symlink(link, ec);
    // Relative targets resolve against the link's folder; an absolute target replaces that prefix
    // unchanged.
    const fs::path first = (link.parent_path() / target).lexically_normal();
    fs::path end = first;
    // At most 40 hops, so a link loop ends; the walk stops at the first path that is not a link or
    // cannot be read.
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(end, ec)); ++hop) {
        const fs::path next = fs::read_symlink(end, ec);
        if (ec) break;
        end = (end.parent_path() / next).lexically_normal();
    }
    std::string names = "es un enlace a " + target.string();
    // Example: link to a, a to a missing b adds "(que lleva a b)"; a chain that ends at its first
    // target or comes back to the link adds nothing.
    if (end != first && end != link) names += " (que lleva a " + end.string() + ")";
    vbrt::raise(vbrt::err::PathFileAccess,
                "La base de datos " + link.string() + " " + names + ", que no se puede alcanzar (" + why +
                    "). No se borró ni se creó nada: monte la carpeta a la que lleva el enlace y vuelva a "
                    "empezar, o use --force para reemplazar el enlace por una base de datos de demostración nueva");
}

}  // namespace

Outcome createDemoDatabases(Mode mode, vbrt::DateTime today) {
    if (mode != Mode::Force) refuseUnreachableLink(kBusinessDatabase);
    if (ado::embeddedDatabaseExists(kBusinessDatabase)) {
        if (mode == Mode::IfMissing) return Outcome::LeftAsItWas;
        if (mode == Mode::Create) {
            vbrt::raise(kFileAlreadyExists, "La base de datos " + ado::embeddedDatabasePath(kBusinessDatabase).string() +
                                                " ya existe; use --force para crearla de nuevo");
        }
    }
    if (mode != Mode::Force) refuseUnreachableLink(ado::kStatsDatabase);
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
