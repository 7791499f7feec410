// Linked into every test and benchmark program: the program works in a fresh
// temporary data folder of its own, removed when it ends, whatever
// RIVE_DATA_DIR said, so that the user's data folder (by default under HOME)
// is never read nor written by a test or a benchmark. Tests make their own
// folders inside it or beside it as they need.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct OwnDataFolder {
    std::string path;
    OwnDataFolder() {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "rive-data-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();  // nowhere safe to work
        path = pattern;
        ::setenv("RIVE_DATA_DIR", path.c_str(), 1);
    }
    ~OwnDataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const OwnDataFolder gOwnDataFolder;

}  // namespace
