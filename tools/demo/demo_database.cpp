#include "demo_database.h"

#include <cctype>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/db/connection.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/errors.h"

namespace demo {
namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

constexpr int32_t kFileAlreadyExists = 58;

std::string twoDigits(unsigned v) {
    return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
}

std::string dayFirst(year_month_day d) {
    return twoDigits(static_cast<unsigned>(d.day())) + "/" + twoDigits(static_cast<unsigned>(d.month())) + "/" +
           twoDigits(static_cast<unsigned>(static_cast<int>(d.year()) % 100));
}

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

void build(const std::string& name, const fs::path& schema, const fs::path& data, const ado::ScriptFilter& filter) {
    const std::string work = name + "_NUEVA";
    ado::createEmbeddedDatabase(work, true);
    try {
        ado::ConnectionPtr connection = ado::Connection::create();
        connection->Open(ado::embeddedConnectionText(work));
        ado::runScripts(*connection, schema);
        ado::runScripts(*connection, data, filter);
        connection->Close();
    } catch (...) {
        ado::removeEmbeddedDatabase(work);
        throw;
    }
    moveInto(work, name);
}

}  // namespace

std::string expandDates(std::string text, year_month_day today) {
    static constexpr std::string_view kMark = "{HOY";
    std::size_t pos = 0;
    while ((pos = text.find(kMark, pos)) != std::string::npos) {
        std::size_t p = pos + kMark.size();
        int sign = 0;
        if (p < text.size() && (text[p] == '-' || text[p] == '+')) sign = text[p++] == '-' ? -1 : 1;
        const std::size_t digits = p;
        int count = 0;
        while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])) && p - digits < 5) {
            count = count * 10 + (text[p++] - '0');
        }
        const bool wellFormed = p < text.size() && text[p] == '}' && (sign == 0) == (p == digits);
        if (!wellFormed) {  // not a date mark: leave it
            pos += kMark.size();
            continue;
        }
        const std::string date = dayFirst(year_month_day{sys_days{today} + days{sign * count}});
        text.replace(pos, p + 1 - pos, date);
        pos += date.size();
    }
    return text;
}

year_month_day localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return year_month_day{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                          day{static_cast<unsigned>(local.tm_mday)}};
}

Outcome createDemoDatabases(Mode mode, year_month_day today) {
    if (ado::embeddedDatabaseExists(kBusinessDatabase)) {
        if (mode == Mode::IfMissing) return Outcome::LeftAsItWas;
        if (mode == Mode::Create) {
            vbrt::raise(kFileAlreadyExists, "La base de datos " + ado::embeddedDatabasePath(kBusinessDatabase).string() +
                                                " ya existe; use --force para crearla de nuevo");
        }
    }
    const ado::ScriptFilter dates = [today](std::string text) { return expandDates(std::move(text), today); };
    const fs::path schema = ado::schemaFolder();
    build(ado::kStatsDatabase, schema / "stats", schema / "demo" / "stats", dates);
    build(kBusinessDatabase, schema, schema / "demo", dates);
    return Outcome::Created;
}

}  // namespace demo
