#pragma once
// Fresh embedded databases for tests, built from the project's schema/ in a
// temporary data folder, plus the rows each test gives.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

// A temporary data folder: RIVE_DATA_DIR points to it for the object's life,
// then the previous value comes back and the folder is removed.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::optional<std::string> previous_;
};

}  // namespace testsupport
