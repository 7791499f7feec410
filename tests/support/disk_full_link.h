#pragma once
// A disk with no room left as the system itself tells it (ENOSPC, where a
// limit on the size of files gives EFBIG): the file's name made a link to
// /dev/full, the device every write to which fails so. The program opens,
// writes, closes and removes the name as it would a file on a full disk; the
// device stays where it is. The folder holding the link is the one told.
#include <filesystem>
#include <system_error>

namespace testsupport {

// Makes `archivo` (absent) a link to the full device; false when it cannot be.
inline bool enlazaAlDiscoLleno(const std::filesystem::path& archivo) {
    std::error_code ec;
    if (!std::filesystem::is_character_file("/dev/full", ec)) return false;
    std::filesystem::create_symlink("/dev/full", archivo, ec);
    return !ec;
}

}  // namespace testsupport
