#include "support/db_fixture.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace testsupport {
namespace fs = std::filesystem;

TempDataDir::TempDataDir() {
    if (const char* old = std::getenv("RIVE_DATA_DIR")) previous_ = old;
    std::string pattern = (fs::temp_directory_path() / "rive-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder");
    path_ = pattern;
    setenv("RIVE_DATA_DIR", path_.c_str(), 1);
}

TempDataDir::~TempDataDir() {
    if (previous_) {
        setenv("RIVE_DATA_DIR", previous_->c_str(), 1);
    } else {
        unsetenv("RIVE_DATA_DIR");
    }
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace testsupport
