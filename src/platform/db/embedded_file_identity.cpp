#include "platform/db/embedded_file_identity.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

namespace ado {

namespace fs = std::filesystem;

DatabaseFile databaseFile(const fs::path& named) {
    // The engine's own file layer makes the path it opens, and the side
    // files' names from it (the engine adds the same endings to it).
    std::string path = named.string();
    if (sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr); vfs && vfs->xFullPathname) {
        std::vector<char> full(size_t(vfs->mxPathname) + 1, '\0');
        // A link followed is told apart from a plain path by an extended
        // code of success.
        if ((vfs->xFullPathname(vfs, path.c_str(), int(full.size()), full.data()) & 0xff) == SQLITE_OK)
            path = full.data();
    }
    return DatabaseFile{path, path + "-wal", path + "-shm", path + "-journal"};
}

namespace {

FileStat fileStatOf(const struct stat& st) {
    auto nanoseconds = [](const timespec& t) { return int64_t(t.tv_sec) * 1000000000LL + t.tv_nsec; };
    return FileStat{uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size), nanoseconds(st.st_mtim),
                    nanoseconds(st.st_ctim)};
}

// The log's state, read through one descriptor: its stat and its header are
// of the same file. None when it has no log or an empty one (the engine makes
// one at the first read, and a checkpoint at the last close takes it away):
// the engine reads the file alone. The header is read on a descriptor of the
// program's own: the engine locks the database file and the shared index,
// never the log. False when the log is there but could not be read.
bool logStateOf(const fs::path& log, std::optional<LogState>& out) {
    out.reset();
    const int fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    struct stat st {};
    bool known = ::fstat(fd, &st) == 0;
    if (known && st.st_size > 0) {
        LogHeader h{};
        known = ::pread(fd, h.data(), h.size(), 12) == ssize_t(h.size());
        const FileStat s = fileStatOf(st);
        if (known) out = LogState{std::get<0>(s), std::get<1>(s), std::get<2>(s), std::get<3>(s), h};
    }
    ::close(fd);
    return known;
}

}  // namespace

namespace {

// The engine's unix file layer looks at every descriptor it opens for a
// database through its own table of system calls: the look is noted here for
// the OpenedFile under way on the thread, the first one only (the main file's).
thread_local OpenedFile* noting = nullptr;
using Fstat = int (*)(int, struct stat*);
Fstat engineFstat = nullptr;

}  // namespace

int OpenedFile::noteDescriptor(int fd, struct stat* st) {
    const int rc = engineFstat(fd, st);
    if (rc == 0 && noting && !noting->key_) noting->key_ = FileKey{uint64_t(st->st_dev), uint64_t(st->st_ino)};
    return rc;
}

OpenedFile::OpenedFile() : outer_(noting) {
    static std::once_flag once;
    std::call_once(once, [] {
        // The unix layers share one table of system calls: set here, it
        // holds for the layer the engine opens files through.
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        if (!vfs || vfs->iVersion < 3 || !vfs->xSetSystemCall) return;
        const auto before = reinterpret_cast<Fstat>(vfs->xGetSystemCall(vfs, "fstat"));
        if (!before) return;
        engineFstat = before;
        vfs->xSetSystemCall(vfs, "fstat", reinterpret_cast<sqlite3_syscall_ptr>(&OpenedFile::noteDescriptor));
    });
    noting = this;
}

OpenedFile::~OpenedFile() { noting = outer_; }

std::optional<FileStat> statOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return fileStatOf(st);
}

std::optional<FileState> stateOf(const DatabaseFile& file) {
    const auto stat = statOf(file.path);
    if (!stat) return std::nullopt;
    std::optional<LogState> log;
    if (!logStateOf(file.log, log)) return std::nullopt;
    return FileState{*stat, log};
}

}  // namespace ado
