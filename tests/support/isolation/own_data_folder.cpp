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
    bool owner = false;
    OwnDataFolder() {
        // A program started by a test program (a death test's child) works in
        // its parent's folder and leaves removing it to the parent.
        const char* inherited = std::getenv("RIVE_OWN_DATA_DIR");
        const char* current = std::getenv("RIVE_DATA_DIR");
        std::error_code ec;
        if (inherited && current && std::string(inherited) == current && std::filesystem::is_directory(current, ec)) {
            path = current;
            return;
        }
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "rive-data-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();  // nowhere safe to work
        path = pattern;
        owner = true;
        ::setenv("RIVE_DATA_DIR", path.c_str(), 1);
        ::setenv("RIVE_OWN_DATA_DIR", path.c_str(), 1);
    }
    ~OwnDataFolder() {
        std::error_code ec;
        if (owner) std::filesystem::remove_all(path, ec);
    }
};

const OwnDataFolder gOwnDataFolder;

}  // namespace
