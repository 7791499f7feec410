/*
 * Builds embedded SQLite database files from folders of SQL scripts and brings older files up to
 * date. A database name is checked and mapped to a file in the data folder. Creation makes the
 * file, sets WAL mode, and removes the file again if that fails. Scripts run in file-name order:
 * each is optionally filtered (date marks expanded), split at GO lines into batches that remember
 * their first line, and each batch goes to a runner whose errors are reworded to name the script
 * and line. addMissingIndexes lexes the same scripts to find plain CREATE INDEX statements and
 * runs those the file lacks. buildEmbeddedDatabase chains these steps and deletes the file if any
 * of them throws.
 */
#include "platform/db/schema_loader.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/tsql_batch.h"
#include "platform/db/tsql_lexer.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/process.h"

#ifndef RIVE_SCHEMA_DIR
// Used only when the RIVE_SCHEMA_DIR environment variable is empty; a relative path, so it
// resolves against the working directory.
#define RIVE_SCHEMA_DIR "schema"
#endif

namespace ado {
namespace fs = std::filesystem;

namespace {

// Raised by createEmbeddedDatabase when the file exists and replace is false.
constexpr int32_t kFileAlreadyExists = 58;

std::string_view trimmed(std::string_view s) {
    // Carriage return counts as blank, so "GO\r" from a CRLF script is still a separator line.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool isGoLine(std::string_view line) {
    const std::string_view t = trimmed(line);
    // Exactly two characters after trimming, so "GO;" or "GO 2" are kept as batch text, not
    // separators.
    return t.size() == 2 && std::toupper(static_cast<unsigned char>(t[0])) == 'G' &&
           std::toupper(static_cast<unsigned char>(t[1])) == 'O';
}

// Nothing but blanks and whole-line -- comments.
bool isEmptyBatch(std::string_view text) {
    std::size_t pos = 0;
    // The test uses <= so the line after a final newline is still examined and an empty text is
    // reported empty; for "x", end is 1, the line "x" is found and false is returned.
    while (pos <= text.size()) {
        // find gives npos on the last line; min clamps it to the text's end.
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = trimmed(text.substr(pos, end - pos));
        if (!line.empty() && !line.starts_with("--")) return false;
        pos = end + 1;
    }
    return true;
}

// A database name becomes a file name in the data folder: it may not be
// empty, name a folder or climb out of the data folder.
void checkDatabaseName(std::string_view name) {
    // Path separators, the drive colon and NUL are refused so the name cannot reach another
    // folder; "." and ".." contain no separator, so they are refused by name.
    const bool bad = trimmed(name).empty() || name == "." || name == ".." ||
                     name.find_first_of("/\\:") != std::string_view::npos ||
                     name.find('\0') != std::string_view::npos;
    if (bad) vbrt::raise(vbrt::err::InvalidCall, "Nombre de base de datos no válido: \"" + std::string(name) + "\"");
}

std::string readFile(const fs::path& file) {
    // Binary mode keeps the bytes as written; any CR is dropped later by trimmed.
    std::ifstream in(file, std::ios::binary);
    if (!in) vbrt::raise(vbrt::err::FileNotFound, "No se puede leer el archivo " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

fs::path embeddedDatabasePath(std::string_view name) {
    checkDatabaseName(name);
    return fs::path(vbrt::dataDir()) / (std::string(name) + ".sqlite");
}

bool embeddedDatabaseExists(std::string_view name) {
    std::error_code ec;
    // The error_code overload makes an unreadable path count as missing instead of throwing.
    return fs::exists(embeddedDatabasePath(name), ec);
}

void removeEmbeddedDatabase(std::string_view name) {
    const fs::path file = embeddedDatabasePath(name);
    // The empty suffix removes the database itself first. A missing file is no error, but the
    // first real failure stops the loop, leaving any later side files in place.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ec;
        fs::remove(fs::path(file.string() + suffix), ec);
        if (ec) vbrt::raise(vbrt::err::PathFileAccess, "No se puede borrar " + file.string() + suffix + ": " + ec.message());
    }
}

void createEmbeddedDatabase(std::string_view name, bool replace) {
    const fs::path file = embeddedDatabasePath(name);
    if (replace) {
        removeEmbeddedDatabase(name);
    } else if (std::error_code ec; fs::exists(file, ec)) {
        vbrt::raise(kFileAlreadyExists, "La base de datos ya existe: " + file.string());
    }
    // The file is made first, its owner's only: the engine's side files
    // (write-ahead log, shared memory) take the database file's permissions.
    if (const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              vbrt::inDataFolder(file.string()) ? 0600 : 0666);
        fd >= 0)
        ::close(fd);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    // Writing the journal mode gives the file its header, so it is a database
    // from now on and not an empty file.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // The message is read before sqlite3_close, which ends the handle; db is null only when SQLite
    // could not allocate a handle.
    const std::string message = db ? sqlite3_errmsg(db) : "sin memoria";
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        std::error_code ec;
        // The half-made file is removed before raising; an error from that removal is ignored.
        fs::remove(file, ec);
        vbrt::raise(vbrt::err::PathFileAccess, "No se puede crear la base de datos " + file.string() + ": " + message);
    }
}

std::string embeddedConnectionText(std::string_view name) {
    // Checked here too, because the connection text is built without going through
    // embeddedDatabasePath.
    checkDatabaseName(name);
    return "PROVIDER=SQLOLEDB;Server=(embedded);Database =" + std::string(name) + ";UId=sa;Pwd=;";
}

fs::path schemaFolder() {
    const std::string fromEnv = vbrt::environVar("RIVE_SCHEMA_DIR");
    return fromEnv.empty() ? fs::path(RIVE_SCHEMA_DIR) : fs::path(fromEnv);
}

std::vector<ScriptBatch> splitScript(std::string_view script) {
    std::vector<ScriptBatch> batches;
    ScriptBatch current;
    int lineNo = 1;
    std::size_t pos = 0;
    // Drops a batch that is only blanks or comments, then starts a new batch at nextLine. For
    // "A\nGO\nB" this gives {"A\n", 1} and {"B", 3}.
    const auto flush = [&](int nextLine) {
        if (!isEmptyBatch(current.text)) batches.push_back(std::move(current));
        current = ScriptBatch{{}, nextLine};
    };
    while (pos < script.size()) {
        std::size_t end = script.find('\n', pos);
        // The last line gets no newline, so batch text matches the script. A script ending in "\n"
        // stops with pos at its end and adds no empty line.
        const bool last = end == std::string_view::npos;
        if (last) end = script.size();
        const std::string_view line = script.substr(pos, end - pos);
        if (isGoLine(line)) {
            flush(lineNo + 1);
        } else {
            current.text.append(line);
            if (!last) current.text.push_back('\n');
        }
        pos = end + 1;
        ++lineNo;
    }
    // Keeps whatever follows the last GO; the line passed here is never used.
    flush(lineNo);
    return batches;
}

std::vector<fs::path> scriptFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // An error opening or walking the folder ends the loop quietly, so a missing folder yields an
    // empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".sql") files.push_back(it->path());
    }
    // Plain path order: "10_x.sql" sorts before "2_x.sql", so numbered names need zero padding to
    // run in number order.
    std::sort(files.begin(), files.end());
    return files;
}

void runScript(std::string_view text, const std::string& scriptName, const BatchRunner& run) {
    for (const ScriptBatch& batch : splitScript(text)) {
        try {
            run(batch.text);
        } catch (const vbrt::Error& e) {
            // Keeps the error number and source. Exceptions other than vbrt::Error pass through
            // unchanged.
            throw vbrt::Error(e.number, scriptName + ", línea " + std::to_string(batch.line) + ": " + e.description,
                              e.source);
        }
    }
}

void runScripts(const fs::path& folder, const BatchRunner& run, const ScriptFilter& filter) {
    for (const fs::path& file : scriptFiles(folder)) {
        std::string text = readFile(file);
        // The filter sees the whole file before it is split, so line numbers in errors refer to
        // the filtered text.
        if (filter) text = filter(std::move(text));
        runScript(text, file.filename().string(), run);
    }
}

void runScript(Connection& connection, std::string_view text, const std::string& scriptName) {
    runScript(text, scriptName, [&connection](const std::string& batch) { connection.Execute(batch); });
}

void runScripts(Connection& connection, const fs::path& folder, const ScriptFilter& filter) {
    runScripts(folder, [&connection](const std::string& batch) { connection.Execute(batch); }, filter);
}

namespace {

// In upper case as the engine's UPPER() writes it (ASCII letters only).
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

struct SchemaIndex {
    std::string name, table, create;
};

bool isName(const tsql::Token& t) {
    // A quoted or bracketed identifier, or a word the lexer does not mark as a keyword.
    return t.type == tsql::TokType::QIdent || (t.type == tsql::TokType::Word && !t.keyword);
}

// The index one statement makes, when it is CREATE [CLUSTERED | NONCLUSTERED]
// INDEX name ON [owner.]table (...): its name and table without brackets or
// owner, and the statement's own text in the batch.
std::optional<SchemaIndex> plainIndex(std::string_view batch, const std::vector<tsql::Token>& s) {
    using tsql::Kw;
    const auto is = [&](size_t i, Kw kw) { return i < s.size() && s[i].kw == kw; };
    if (!is(0, Kw::Create)) return std::nullopt;
    size_t p = 1;
    // A unique index is left out: rows an older file holds could refuse it.
    if (is(p, Kw::Clustered) || is(p, Kw::Nonclustered)) ++p;
    // For CREATE NONCLUSTERED INDEX IX ON dbo.T (...), p is 2 here: IX sits at p+1 and ON at p+2.
    if (!is(p, Kw::Index) || p + 2 >= s.size() || !isName(s[p + 1]) || !is(p + 2, Kw::On)) return std::nullopt;
    SchemaIndex index;
    index.name = s[p + 1].name();
    // Steps over name "." name pairs. Each name overwrites the last, so dbo.T gives T; the loop
    // stops at the first name not followed by a dot.
    for (p += 3; p < s.size() && isName(s[p]); p += 2) {
        index.table = s[p].name();
        if (p + 1 >= s.size() || !s[p + 1].isOp(".")) break;
    }
    if (index.table.empty()) return std::nullopt;
    // Cut from the first token's start to the last token's end, so surrounding comments and the
    // separator token are left out.
    index.create = std::string(batch.substr(s.front().begin, s.back().end - s.front().begin));
    return index;
}

// The plain indexes a batch makes, read as the engine reads the batch: its
// statements cut where the engine cuts them, comments and quoted text passed
// over. A batch that cannot be read gives none (the engine would run none of it).
void indexesOf(std::string_view batch, std::vector<SchemaIndex>& out) {
    std::vector<SchemaIndex> found;
    std::vector<tsql::Token> statement;
    const auto take = [&] {
        if (auto index = plainIndex(batch, statement)) found.push_back(std::move(*index));
        statement.clear();
    };
    tsql::Lexer lexer(batch);
    tsql::StatementCutter cutter;
    tsql::Token t;
    try {
        while (lexer.next(t)) {
            const auto cut = cutter.feed(t);
            // A cut ends the statement collected so far; a separator token is dropped, and any
            // other cutting token starts the next statement.
            if (cut != tsql::StatementCutter::Cut::None) take();
            if (cut != tsql::StatementCutter::Cut::Separator) statement.push_back(t);
        }
    } catch (const tsql::LexError&) {
        // Nothing from this batch is kept, because found is copied into out only after the whole
        // batch lexes.
        return;
    }
    // The statement after the last cut.
    take();
    for (auto& index : found) out.push_back(std::move(index));
}

// The plain indexes the schema scripts make, each with the text of its own
// CREATE INDEX statement as written there.
std::vector<SchemaIndex> schemaIndexes(const fs::path& schema) {
    std::vector<SchemaIndex> indexes;
    for (const fs::path& file : scriptFiles(schema))
        for (const ScriptBatch& batch : splitScript(readFile(file))) indexesOf(batch.text, indexes);
    return indexes;
}

// The names of the file's tables or indexes, in upper case.
std::vector<std::string> namesInFile(Connection& connection, const char* type) {
    std::vector<std::string> names;
    // UPPER makes every later comparison case-insensitive; type is a fixed literal from the
    // callers.
    RecordsetPtr rs = connection.Execute(std::string("SELECT UPPER(name) AS N FROM sqlite_schema WHERE type = '") +
                                         type + "'");
    for (; rs && !rs->Eof(); rs->MoveNext()) names.push_back(vbrt::cstr(rs->Fields(0).Value()));
    if (rs) rs->Close();
    return names;
}

bool holds(const std::vector<std::string>& names, const std::string& name) {
    // The sought name is upper-cased the same way as the names read from the file.
    return std::find(names.begin(), names.end(), upper(name)) != names.end();
}

}  // namespace

bool hasIndex(Connection& connection, std::string_view name) {
    return holds(namesInFile(connection, "index"), std::string(name));
}

int addMissingIndexes(Connection& connection, const fs::path& schema) {
    int added = 0;
    const std::vector<std::string> tables = namesInFile(connection, "table");
    const std::vector<std::string> indexes = namesInFile(connection, "index");
    for (const SchemaIndex& index : schemaIndexes(schema)) {
        // Skips an index the file already has, and one whose table the file lacks.
        if (holds(indexes, index.name) || !holds(tables, index.table)) continue;
        try {
            connection.Execute(index.create);
            ++added;
        } catch (const vbrt::Error&) {
            // Another program starting on the same file may have added it first.
            if (!hasIndex(connection, index.name)) throw;
        }
    }
    return added;
}

std::string expandDateMarks(std::string text, vbrt::DateTime today) {
    static constexpr std::string_view kMark = "{HOY";
    // Keeps the last two digits, e.g. 7 gives "07".
    const auto twoDigits = [](int v) { return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)}; };
    std::size_t pos = 0;
    while ((pos = text.find(kMark, pos)) != std::string::npos) {
        std::size_t p = pos + kMark.size();
        int sign = 0;
        if (p < text.size() && (text[p] == '-' || text[p] == '+')) sign = text[p++] == '-' ? -1 : 1;
        const std::size_t digits = p;
        long count = 0;
        // At most five digits: a sixth digit is where the '}' is expected, so the mark is not well
        // formed.
        while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])) && p - digits < 5) {
            count = count * 10 + (text[p++] - '0');
        }
        // A sign needs digits and digits need a sign: "{HOY}" and "{HOY+2}" pass, while "{HOY-}"
        // and "{HOY5}" do not.
        const bool wellFormed = p < text.size() && text[p] == '}' && (sign == 0) == (p == digits);
        if (!wellFormed) {  // not a date mark: leave it
            // Only "{HOY" is skipped, so text right after it is scanned again.
            pos += kMark.size();
            continue;
        }
        // With today 05/03/2024, "{HOY-3}" gives day 2, month 3, year 2024, written as "02/03/24".
        const vbrt::DateTime d = vbrt::dateAdd(vbrt::Interval::Day, sign * count, today);
        const std::string date =
            twoDigits(vbrt::day(d)) + "/" + twoDigits(vbrt::month(d)) + "/" + twoDigits(vbrt::year(d) % 100);
        text.replace(pos, p + 1 - pos, date);
        // Scanning resumes after the inserted date.
        pos += date.size();
    }
    return text;
}

void buildEmbeddedDatabase(std::string_view name, const fs::path& schema, const fs::path& data,
                           vbrt::DateTime today) {
    // replace is true, so an old file and its side files are deleted first.
    createEmbeddedDatabase(name, true);
    try {
        ConnectionPtr connection = Connection::create();
        connection->Open(embeddedConnectionText(name));
        runScripts(*connection, schema);
        if (!data.empty()) {
            runScripts(*connection, data, [today](std::string text) { return expandDateMarks(std::move(text), today); });
        }
        connection->Close();
    } catch (...) {
        // Any exception, not only vbrt::Error, removes the partly built file before being rethrown
        // unchanged.
        removeEmbeddedDatabase(name);
        throw;
    }
}

}  // namespace ado
