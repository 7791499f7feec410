#pragma once
// Creating embedded databases and filling them from SQL scripts: the
// project's schema folder (numbered files, batches separated by GO lines),
// the demo data and the rows tests give.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/dates.h"

namespace ado {

class Connection;

// The name of the statistics database, beside the business database.
inline constexpr const char* kStatsDatabase = "ZO_ZEVUDOVARIDE";

// The file of an embedded database: <data folder>/<name>.sqlite.
// Throws vbrt::Error (5) for a name that is empty or could leave the folder.
std::filesystem::path embeddedDatabasePath(std::string_view name);
bool embeddedDatabaseExists(std::string_view name);

// Creates an empty embedded database file. An existing one is an error
// (vbrt::Error 58, file already exists) unless replace is true, in which case
// it is deleted first together with its journal files.
void createEmbeddedDatabase(std::string_view name, bool replace = false);

// Deletes an embedded database file and its journal files; a missing one is no error.
void removeEmbeddedDatabase(std::string_view name);

// The connection text that opens an embedded database.
std::string embeddedConnectionText(std::string_view name);

// The schema folder: $RIVE_SCHEMA_DIR when set, else the source tree's schema/.
std::filesystem::path schemaFolder();

struct ScriptBatch {
    std::string text;
    int line = 1;  // the script line the batch starts on
};

// Cuts a script at its GO lines (a line holding only GO, in any case).
// Batches holding nothing but blanks and -- comments are dropped.
std::vector<ScriptBatch> splitScript(std::string_view script);

// The .sql files directly in a folder, in name order (subfolders are not read).
// A missing folder gives none.
std::vector<std::filesystem::path> scriptFiles(const std::filesystem::path& folder);

using BatchRunner = std::function<void(const std::string& batch)>;
using ScriptFilter = std::function<std::string(std::string text)>;

// Runs every batch of a script through run, in order. An error thrown by run
// comes back as vbrt::Error with the same number and a description that
// names the script and the line of the failing batch; later batches do not run.
void runScript(std::string_view text, const std::string& scriptName, const BatchRunner& run);

// Runs the scripts of a folder in name order; filter, when given, rewrites
// each script's text before it is split.
void runScripts(const std::filesystem::path& folder, const BatchRunner& run,
                const ScriptFilter& filter = {});

// Data scripts write dates relative to the day they are loaded: "{HOY}",
// "{HOY-n}" and "{HOY+n}" become that day, or n days before or after it, as
// the program writes dates ('dd/mm/yy'). Anything else is left as it is.
std::string expandDateMarks(std::string text, vbrt::DateTime today);

// Creates (or recreates) an embedded database and runs the scripts of the
// schema folder, then those of the data folder (when given) with their date
// marks expanded for today. A failure removes the file and throws vbrt::Error.
void buildEmbeddedDatabase(std::string_view name, const std::filesystem::path& schema,
                           const std::filesystem::path& data = {}, vbrt::DateTime today = vbrt::today());

// The same through a connection's Execute (each batch runs as one execution).
void runScript(Connection& connection, std::string_view text, const std::string& scriptName);
void runScripts(Connection& connection, const std::filesystem::path& folder, const ScriptFilter& filter = {});

// The indexes the schema gained after embedded files were first made: those
// of an earlier build lack them. The scripts are read as the engine reads
// them (comments, quoted text, [bracketed] names and the statements of a
// batch cut where the engine cuts them); each plain index they make (CREATE
// [CLUSTERED | NONCLUSTERED] INDEX; a unique one is left out, as rows an
// older file holds could refuse it) on a table the file has and that the
// file lacks is made on an embedded database's connection by its own
// statement, as the script writes it, without the rest of its batch (written
// only then; one another program adds meanwhile counts as there). Gives how
// many it added. Throws vbrt::Error when the engine refuses one.
int addMissingIndexes(Connection& connection, const std::filesystem::path& schema = schemaFolder());

// Whether the embedded database on `connection` has the index `name`.
bool hasIndex(Connection& connection, std::string_view name);

}  // namespace ado
