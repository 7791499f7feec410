#pragma once
// What one embedded database file is, as the engine knows it: the path it
// opens (every symbolic link followed, as the engine follows them: the name
// in the data folder may be a link to a file kept elsewhere), the names of
// its write-ahead log, shared index and rollback journal as the engine forms
// them from that path (beside the link's target, never beside the link), and
// the state of all that as the system tells it. Every road that looks for a
// file's log or journal, or remembers what a file was found to be, takes them
// from here, so a file reached through a link is the plain file.
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <tuple>
#include <utility>

namespace ado {

struct DatabaseFile {
    std::filesystem::path path;         // the file the engine opens
    std::filesystem::path log;          // its write-ahead log
    std::filesystem::path sharedIndex;  // the log's shared index
    std::filesystem::path journal;      // its rollback journal
};

// The file the engine opens for `named` (a name in the data folder, a link
// maybe), and its side files.
DatabaseFile databaseFile(const std::filesystem::path& named);

// A file's device, inode, size, time of modification and time of change (both
// in nanoseconds): every way the system tells that a file changed.
using FileStat = std::tuple<uint64_t, uint64_t, int64_t, int64_t, int64_t>;
// A write-ahead log's device, inode, size and time of modification, and its
// header's checkpoint count and salt (changed each time the log starts over).
// Its time of change is left out: the engine changes it at every open of the
// log when the program runs as the superuser (it gives the log the database
// file's owner again).
using LogHeader = std::array<unsigned char, 12>;  // the header's bytes 12 to 23
using LogState = std::tuple<uint64_t, uint64_t, int64_t, int64_t, LogHeader>;
// A database file's, and its write-ahead log's (none when it has no log or an
// empty one: the engine then reads the file alone).
using FileState = std::pair<FileStat, std::optional<LogState>>;
// A file's device and inode: the file whatever it holds.
using FileKey = std::pair<uint64_t, uint64_t>;

std::optional<FileStat> statOf(const std::filesystem::path& path);
inline FileKey keyOf(const FileStat& stat) { return {std::get<0>(stat), std::get<1>(stat)}; }

// The file behind the descriptor the engine opens while this lives, on this
// thread: made around the engine's open of a database (which opens the main
// file, and no other, at once), it gives the device and inode of the file the
// engine holds, whatever the name names by the time it is asked.
class OpenedFile {
public:
    OpenedFile();
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    // None when the engine looked at no descriptor (the open failed).
    std::optional<FileKey> key() const { return key_; }

private:
    static int noteDescriptor(int fd, struct stat* st);
    OpenedFile* outer_;
    std::optional<FileKey> key_;
};

// The file and its log as they stand now; nothing when that cannot be told
// (the file cannot be looked at, or its log is there but its header could
// not be read whole): what is remembered of the file does not hold for it
// then, and it is checked again. The log's size, times and header are taken
// from one descriptor, so they are of the same file.
std::optional<FileState> stateOf(const DatabaseFile& file);

}  // namespace ado
