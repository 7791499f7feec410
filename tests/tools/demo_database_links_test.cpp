// A demo database in the data folder that is a symbolic link the tool cannot
// follow to its end (a share not mounted yet): without --force the tool stops,
// naming the link and its target, and removes or makes nothing; --force
// replaces the link alone, never what it names nor the files beside that.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "demo_database.h"
#include "platform/db/connection.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/errors.h"
#include "support/db_fixture.h"

namespace demolinks {
namespace {
namespace fs = std::filesystem;

const vbrt::DateTime kDay = vbrt::makeDate(2026, 3, 2);

enum class Shape {
    MissingFile,    // to a file that is not there, its side files beside it
    MissingFolder,  // to a file in a folder that is not there (the share's mount point)
    LinkToLink,     // to a link whose target is not there
    Relative,       // written relative to the data folder, to a file that is not there
    Loop,           // to itself
};

const char* nameOf(Shape s) {
    switch (s) {
    case Shape::MissingFile: return "to a missing file";
    case Shape::MissingFolder: return "to an unmounted share";
    case Shape::LinkToLink: return "to a link to a missing file";
    case Shape::Relative: return "relative, to a missing file";
    case Shape::Loop: return "to itself";
    }
    return "?";
}

struct Case {
    const char* database;
    Shape shape;
};

const Case kCases[] = {
    {demo::kBusinessDatabase, Shape::MissingFile}, {demo::kBusinessDatabase, Shape::MissingFolder},
    {demo::kBusinessDatabase, Shape::LinkToLink},  {demo::kBusinessDatabase, Shape::Relative},
    {demo::kBusinessDatabase, Shape::Loop},        {ado::kStatsDatabase, Shape::MissingFile},
    {ado::kStatsDatabase, Shape::LinkToLink},
};

void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.flush()) << file;
}

// Every name under `root` with what it holds: a link's target as written, a
// file's bytes, or that it is a folder.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        const std::string name = e.path().lexically_relative(root).string();
        if (e.is_symlink()) {
            out[name] = "link to " + fs::read_symlink(e.path()).string();
        } else if (e.is_directory()) {
            out[name] = "folder";
        } else {
            std::ifstream in(e.path(), std::ios::binary);
            out[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return out;
}

// The link laid out in the data folder, with the share it names.
struct Laid {
    fs::path link;
    fs::path share;
    std::string target;  // as the link writes it
    std::string end;     // where a chain of links stops, when it is not the target
};

// The database `database` as a link of the shape `shape`, to a share of its own.
Laid layOut(const testsupport::TempDataDir& dir, const std::string& database, Shape shape) {
    Laid l;
    l.link = ado::embeddedDatabasePath(database);
    const std::string shareName = "compartida_" + database;
    l.share = dir.path() / shareName;
    fs::create_directories(l.share);
    const fs::path file = l.share / "REMOTA.sqlite";
    // What the engine left beside the file on the share.
    for (const char* side : {"-wal", "-shm", "-journal"}) writeFile(file.string() + side, std::string("lado") + side);
    fs::path target = file;
    switch (shape) {
    case Shape::MissingFile:
        break;
    case Shape::MissingFolder:
        target = l.share / "montaje" / "REMOTA.sqlite";
        break;
    case Shape::LinkToLink:
        target = l.share / "MEDIO.sqlite";
        fs::create_symlink(file, target);
        l.end = file.string();
        break;
    case Shape::Relative:
        target = fs::path(shareName) / "REMOTA.sqlite";
        break;
    case Shape::Loop:
        target = l.link;
        break;
    }
    fs::create_symlink(target, l.link);
    l.target = target.string();
    return l;
}

TEST(DemoDatabaseLinks, WithoutForceALinkThatLeadsNowhereStopsTheToolAndChangesNothing) {
    for (const Case& c : kCases) {
        for (const demo::Mode mode : {demo::Mode::IfMissing, demo::Mode::Create}) {
            SCOPED_TRACE(std::string(c.database) + " " + nameOf(c.shape) +
                         (mode == demo::Mode::IfMissing ? ", --if-missing" : ", no option"));
            testsupport::TempDataDir dir;
            const Laid l = layOut(dir, c.database, c.shape);
            const auto before = snapshot(dir.path());
            try {
                demo::createDemoDatabases(mode, kDay);
                ADD_FAILURE() << "a link that leads nowhere was taken for a missing database";
            } catch (const vbrt::Error& e) {
                EXPECT_EQ(e.number, vbrt::err::PathFileAccess);
                const std::string names = "La base de datos " + l.link.string() + " es un enlace a " + l.target +
                                          (l.end.empty() ? "" : " (que lleva a " + l.end + ")") +
                                          ", que no se puede alcanzar (";
                EXPECT_NE(e.description.find(names), std::string::npos) << e.description;
            }
            EXPECT_EQ(snapshot(dir.path()), before);
        }
    }
}

// Both databases are links at once, so that each run covers two shapes.
TEST(DemoDatabaseLinks, ForceReplacesTheLinkAloneNeverWhatItNames) {
    const std::pair<Shape, Shape> kRuns[] = {
        {Shape::MissingFile, Shape::LinkToLink},
        {Shape::LinkToLink, Shape::MissingFolder},
        {Shape::Relative, Shape::Loop},
    };
    for (const auto& [business, stats] : kRuns) {
        SCOPED_TRACE(std::string("business database ") + nameOf(business) + ", statistics database " + nameOf(stats));
        testsupport::TempDataDir dir;
        const Laid links[] = {layOut(dir, demo::kBusinessDatabase, business),
                              layOut(dir, ado::kStatsDatabase, stats)};
        std::vector<std::map<std::string, std::string>> shares;
        for (const Laid& l : links) shares.push_back(snapshot(l.share));
        EXPECT_EQ(demo::createDemoDatabases(demo::Mode::Force, kDay), demo::Outcome::Created);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(fs::symlink_status(links[i].link).type(), fs::file_type::regular) << links[i].link;
            EXPECT_EQ(snapshot(links[i].share), shares[i]) << links[i].share;
        }
        for (const char* name : {demo::kBusinessDatabase, ado::kStatsDatabase}) {
            ado::ConnectionPtr db = ado::Connection::create();
            db->Open(ado::embeddedConnectionText(name));
            EXPECT_NE(testsupport::queryRows(*db, "SELECT COUNT(*) FROM TA_CONFIGURACION"),
                      (std::vector<std::vector<std::string>>{{"0"}}))
                << name;
            db->Close();
        }
    }
}

}  // namespace
}  // namespace demolinks
