#include "platform/runtime/process.h"

#include <cstdlib>
#include <filesystem>

namespace vbrt {

std::string environVar(std::string_view name) {
    const char* v = std::getenv(std::string(name).c_str());
    return v ? std::string(v) : std::string();
}

std::string dataDir() {
    std::string dir = environVar("RIVE_DATA_DIR");
    if (dir.empty()) {
        std::string home = environVar("HOME");
        dir = (home.empty() ? std::string(".") : home) + "/.local/share/rive-ro-zudov";
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

}  // namespace vbrt
