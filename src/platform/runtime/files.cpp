/*
 * Provides the runtime's file operations on a POSIX system. Paths written with either slash are
 * resolved against the file system without regard to case. Files are opened through open and
 * fdopen with close-on-exec, owner-only when created in the data folder, and failed system calls
 * become the runtime's error numbers. TextFile writes and reads ANSI lines with CR LF endings and
 * quoted comma-separated fields, RandomFile reads and writes numbered fixed-length records, and
 * FixedRecord lays named fields over one record's bytes.
 */
#include "platform/runtime/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/runtime/process.h"
#include "platform/runtime/text.h"

namespace fs = std::filesystem;

namespace vbrt {

namespace detail {
// When set, it is called instead of std::fclose for files the program wrote, and it must return 0
// on success as fclose does.
std::function<int(std::FILE*)> closeWrittenFile;
}  // namespace detail

namespace {

// Closes a file the program wrote; its result as std::fclose gives it.
int closeWritten(std::FILE* f) { return detail::closeWrittenFile ? detail::closeWrittenFile(f) : std::fclose(f); }

std::string joinPath(const std::string& folder, std::string_view name) {
    // An empty folder gives the name alone, a relative path; a folder that ends in "/" gets no
    // second slash.
    if (folder.empty()) return std::string(name);
    if (folder.back() == '/') return folder + std::string(name);
    return folder + "/" + std::string(name);
}

bool pathExists(const std::string& p) {
    struct stat st;
    // lstat is used, so a symbolic link counts as existing even when its target does not.
    return ::lstat(p.c_str(), &st) == 0;
}

// The entry of `folder` named `name` without regard to case; the first in name
// order when several differ only in case. Empty when none.
std::string findWithoutCase(const std::string& folder, const std::string& name) {
    std::error_code ec;
    std::vector<std::string> matches;
    // An empty folder means the working directory. A folder that cannot be read, or an error while
    // iterating, ends the scan with what matched so far. min_element picks the byte-wise smallest
    // name, so the choice does not depend on directory order.
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (equalsText(entry, name)) matches.push_back(std::move(entry));
    }
    if (matches.empty()) return {};
    return *std::min_element(matches.begin(), matches.end());
}

std::string parentOf(const std::string& path) {
    // "a" gives ".", "/a" gives "/", and "x/y/z" gives "x/y".
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Raises the error an open of `path` that failed with `e` stands for.
[[noreturn]] void raiseOpenError(int e, const std::string& path) {
    // A missing file in an existing folder is 53, and a missing folder on the way is 76; any other
    // cause is 75.
    if (e == ENOENT || e == ENOTDIR)
        raise(isFolder(parentOf(path)) ? err::FileNotFound : err::PathNotFound, {}, path);
    raise(err::PathFileAccess, {}, path);
}

// Opens a file as fopen's mode says ("rb", "wb", "ab", "r+b", "w+b"; close
// on exec always). A file created in the data folder is its owner's only.
std::FILE* openFile(const std::string& path, std::string_view mode) {
    // The first letter of the mode picks the access and '+' makes it read-write; any letter other
    // than 'r' and 'w' is taken as append. The process umask still applies to 0600 and 0666.
    int flags = O_CLOEXEC;
    const bool update = mode.find('+') != std::string_view::npos;
    switch (mode.front()) {
    case 'r': flags |= update ? O_RDWR : O_RDONLY; break;
    case 'w': flags |= (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    default: flags |= (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    }
    const int fd = ::open(path.c_str(), flags, (flags & O_CREAT) && inDataFolder(path) ? 0600 : 0666);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, std::string(mode).c_str());
    // errno is saved across close, so the caller's raiseOpenError sees the cause of the fdopen
    // failure.
    if (!f) {
        const int e = errno;
        ::close(fd);
        errno = e;
    }
    return f;
}

std::FILE* openResolved(const std::string& path, const char* mode) {
    // A folder is refused with 75 before open is tried.
    if (isFolder(path)) raise(err::PathFileAccess, {}, path);
    std::FILE* f = openFile(path, mode);
    if (!f) raiseOpenError(errno, path);
    return f;
}

// One line of quoted fields separated by ",".
template <class Range>
std::string fieldsLine(const Range& fields) {
    std::string line;
    bool first = true;
    // Each field is quoted and an inner quote is doubled: a"b becomes "a""b".
    for (std::string_view field : fields) {
        if (!first) line += ',';
        first = false;
        line += '"';
        for (char c : field) {
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line;
}

}  // namespace

// ---------- paths ----------

std::string resolvePath(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.empty()) return p;

    // A leading slash keeps the path absolute; otherwise current starts empty and the first lookup
    // is in the working directory.
    std::string current = p.front() == '/' ? "/" : "";
    bool missing = false;
    std::size_t i = 0;
    while (i < p.size()) {
        const std::size_t slash = p.find('/', i);
        const std::size_t end = slash == std::string::npos ? p.size() : slash;
        const std::string name = p.substr(i, end - i);
        i = end + 1;
        if (name.empty()) continue;  // "//" or a leading "/"
        std::string next = joinPath(current, name);
        // Each component that does not exist as written is looked up without regard to case in the
        // folder reached so far, while "." and ".." are kept as they are. Once a component is not
        // found at all, the rest is appended as written. For example, "Data\Log.txt", with a
        // folder "data" that holds "LOG.TXT", gives "data/LOG.TXT".
        if (!missing && name != "." && name != ".." && !pathExists(next)) {
            const std::string found = findWithoutCase(current, name);
            if (found.empty()) missing = true;
            else next = joinPath(current, found);
        }
        current = std::move(next);
    }
    // A trailing slash of the input is kept.
    if (p.back() == '/' && current.back() != '/') current += '/';
    return current;
}

bool inDataFolder(std::string_view path) {
    std::error_code ec;
    // The folder of the absolute, normalised path is compared with the data folder, trailing
    // slashes stripped; a subfolder of the data folder counts too. A path that cannot be made
    // absolute does not count.
    const std::string folder = fs::absolute(std::string(path), ec).lexically_normal().parent_path().string();
    if (ec) return false;
    std::string data = fs::path(dataDir()).lexically_normal().string();
    while (data.size() > 1 && data.back() == '/') data.pop_back();
    return folder == data || folder.starts_with(data + "/");
}

void createForWriting(std::string_view path) {
    const std::string p = resolvePath(path);
    // Creates the file if it is missing, without truncating an existing one; a failed open is not
    // reported.
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, inDataFolder(p) ? 0600 : 0666);
    if (fd >= 0) ::close(fd);
}

std::string appFile(std::string_view name) { return resolvePath(joinPath(appPath(), name)); }
std::string dataFile(std::string_view name) { return resolvePath(joinPath(dataDir(), name)); }

bool fileExists(std::string_view path) { return isRegularFile(resolvePath(path)); }

bool canOpenForInput(std::string_view path) {
    const std::string p = resolvePath(path);
    if (!isRegularFile(p)) return false;
    // The "e" in the mode asks close-on-exec where the C library supports it.
    std::FILE* f = std::fopen(p.c_str(), "rbe");
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool canWrite(std::string_view path) {
    struct stat st {};
    const std::string p(path);
    // The path is used as given, not resolved. A file with no write bit at all is refused even
    // when access would allow the write.
    if (::stat(p.c_str(), &st) != 0) return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::access(p.c_str(), W_OK) == 0;
}

void killFile(std::string_view path) {
    const std::string p = resolvePath(path);
    // A folder or a missing entry is 53 when its parent folder exists, and 76 otherwise.
    if (!isRegularFile(p)) {
        if (!isFolder(parentOf(p))) raise(err::PathNotFound, {}, p);
        raise(err::FileNotFound, {}, p);
    }
    if (std::remove(p.c_str()) != 0) raise(err::PathFileAccess, {}, p);
}

void renameFile(std::string_view from, std::string_view to) {
    const std::string a = resolvePath(from);
    std::string b = resolvePath(to);
    if (!pathExists(a)) raise(isFolder(parentOf(a)) ? err::FileNotFound : err::PathNotFound, {}, a);
    // A target that differs from the source only in case resolves to the same existing file, so b
    // equals a. The target then takes the last component of `to` as typed. For example, "Log.txt"
    // renamed to "LOG.txt" gives the folder of a plus "LOG.txt".
    if (b == a) {
        // The same file under another case of its name: it takes the name as given.
        std::string given(to);
        std::replace(given.begin(), given.end(), '\\', '/');
        b = joinPath(parentOf(a), given.substr(given.find_last_of('/') + 1));
        if (b == a) return;
    } else if (pathExists(b)) {
        // An existing target with another name is refused rather than replaced.
        raise(err::FileAlreadyExists, "El archivo ya existe", b);
    }
    if (!isFolder(parentOf(b))) raise(err::PathNotFound, {}, b);
    if (std::rename(a.c_str(), b.c_str()) != 0) raise(err::PathFileAccess, {}, a);
}

int64_t fileLength(std::string_view path) {
    const std::string p = resolvePath(path);
    struct stat st;
    // A folder or a missing path is 53 when its parent folder exists, and 76 otherwise.
    if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        raise(isFolder(parentOf(p)) ? err::FileNotFound : err::PathNotFound, {}, p);
    return static_cast<int64_t>(st.st_size);
}

[[noreturn]] void raiseWriteError(int e, std::string_view path) {
    const std::string p(path);
    // A full disk, an exhausted quota or a file grown past its limit gives 61, with a message that
    // names the folder and the file; any other cause is 75.
    if (e == ENOSPC || e == EDQUOT || e == EFBIG)
        raise(err::DiskFull,
              "Disco lleno: no queda lugar en el disco de la carpeta " + parentOf(p) + " para escribir " + p +
                  ". Libere espacio en ese disco y vuelva a intentarlo.",
              p);
    raise(err::PathFileAccess, {}, p);
}

void writeWholeFile(std::string_view path, std::string_view bytes) {
    const std::string p = resolvePath(path);
    if (isFolder(p)) raise(err::PathFileAccess, {}, p);
    std::FILE* f = openFile(p, "wb");
    if (!f) raiseOpenError(errno, p);
    // Whatever fails first is the cause told; what was written goes.
    int e = 0;
    // errno ? errno : EIO keeps e non-zero when a call failed without setting errno.
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fflush(f) != 0) e = errno ? errno : EIO;
    if (closeWritten(f) != 0 && e == 0) e = errno ? errno : EIO;
    struct stat st {};
    // The size on disk must match the bytes given; a mismatch counts as an I/O failure.
    if (e == 0 && (::stat(p.c_str(), &st) != 0 || static_cast<std::size_t>(st.st_size) != bytes.size())) e = EIO;
    if (e != 0) {
        // The file is removed before the error is raised, so no partial file remains.
        std::remove(p.c_str());
        raiseWriteError(e, p);
    }
}

// ---------- text files ----------

TextFile TextFile::openOutput(std::string_view path) {
    std::string p = resolvePath(path);
    // Output truncates, Append writes at the end and Input needs an existing file; openResolved
    // raises the open errors.
    std::FILE* f = openResolved(p, "wb");
    return TextFile(f, Mode::Output, std::move(p));
}

TextFile TextFile::openAppend(std::string_view path) {
    std::string p = resolvePath(path);
    std::FILE* f = openResolved(p, "ab");
    return TextFile(f, Mode::Append, std::move(p));
}

TextFile TextFile::openInput(std::string_view path) {
    std::string p = resolvePath(path);
    std::FILE* f = openResolved(p, "rb");
    return TextFile(f, Mode::Input, std::move(p));
}

TextFile::TextFile(TextFile&& o) noexcept : file_(o.file_), mode_(o.mode_), path_(std::move(o.path_)) {
    // The source gives up its FILE, so only one destructor closes it.
    o.file_ = nullptr;
}

TextFile& TextFile::operator=(TextFile&& o) noexcept {
    if (this != &o) {
        // This close does not go through closeWritten and raises nothing.
        if (file_) std::fclose(file_);
        file_ = o.file_;
        mode_ = o.mode_;
        path_ = std::move(o.path_);
        o.file_ = nullptr;
    }
    return *this;
}

TextFile::~TextFile() {
    if (file_) std::fclose(file_);
}

std::FILE* TextFile::require(Mode wanted) const {
    if (!file_) raise(err::BadFileNumber, {}, path_);
    // Output and Append both count as writing. A writing call on an input file, or a reading call
    // on a writing one, raises the bad-file-mode error, and a closed file raises 52.
    const bool writing = mode_ != Mode::Input;
    if (writing != (wanted != Mode::Input)) raise(err::BadFileMode, "Modo de archivo incorrecto", path_);
    return file_;
}

void TextFile::writeRaw(std::string_view bytes) {
    std::FILE* f = require(Mode::Output);
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) raiseWriteError(errno, path_);
}

void TextFile::print(std::string_view text) {
    // line_ is reused for every line, and appendAnsi converts the text before it is written.
    line_.clear();
    appendAnsi(line_, text);
    // Lines end in CR LF.
    line_ += "\r\n";
    writeRaw(line_);
}

void TextFile::write(std::string_view text) {
    line_.clear();
    appendAnsi(line_, text);
    writeRaw(line_);
}

void TextFile::writeFields(std::initializer_list<std::string_view> fields) { print(fieldsLine(fields)); }

void TextFile::writeFields(const std::vector<std::string>& fields) { print(fieldsLine(fields)); }

bool TextFile::eof() const {
    // Peeks at one byte and pushes it back, so the read position does not move; only an input file
    // is accepted.
    std::FILE* f = require(Mode::Input);
    const int c = std::getc(f);
    if (c == EOF) return true;
    std::ungetc(c, f);
    return false;
}

std::string TextFile::lineInput() {
    std::FILE* f = require(Mode::Input);
    int c = std::getc(f);
    // Reading with no byte left raises the past-end error, while an empty line before the end
    // gives "".
    if (c == EOF) raise(err::InputPastEndOfFile, "Se ha intentado leer más allá del final del archivo", path_);
    std::string bytes;
    while (c != EOF && c != '\r' && c != '\n') {
        bytes += static_cast<char>(c);
        c = std::getc(f);
    }
    // A line ends at CR, LF or CR LF, and an LF right after the CR is taken with it: "a\r\nb"
    // reads "a" and then "b".
    if (c == '\r') {
        const int next = std::getc(f);
        if (next != '\n' && next != EOF) std::ungetc(next, f);
    }
    return fromAnsi(bytes);
}

// An empty line gives no fields. The line "x""y", 2 , gives x"y, then 2, then an empty last field.
std::vector<std::string> TextFile::inputFields() {
    const std::string line = lineInput();
    std::vector<std::string> fields;
    if (line.empty()) return fields;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::string field;
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            while (i < line.size() && line[i] != ',') ++i;  // what follows the closing quote
        } else {
            const std::size_t comma = line.find(',', i);
            const std::size_t end = comma == std::string::npos ? line.size() : comma;
            field = trim(line.substr(i, end - i));
            i = end;
        }
        fields.push_back(std::move(field));
        if (i >= line.size()) break;
        ++i;  // the comma
    }
    return fields;
}

void TextFile::close() {
    if (!file_) return;
    std::FILE* f = file_;
    // file_ is cleared first, so after a raise below the object is closed and its destructor
    // closes nothing again.
    file_ = nullptr;
    if (mode_ == Mode::Input) {
        std::fclose(f);
        return;
    }
    // What is still unwritten goes now, and the close is heard too: a share
    // or a quota may report a failed write only there. Whatever fails first
    // is the file's failure, not lost.
    int e = 0;
    if (std::fflush(f) != 0) e = errno ? errno : EIO;
    if (closeWritten(f) != 0 && e == 0) e = errno ? errno : EIO;
    if (e != 0) raiseWriteError(e, path_);
}

// ---------- fixed-length records ----------

RandomFile::RandomFile(std::string_view path, std::size_t recordLength) : length_(recordLength) {
    if (recordLength == 0) raise(err::BadRecordLength, "Longitud de registro incorrecta");
    const std::string p = resolvePath(path);
    if (isFolder(p)) raise(err::PathFileAccess, {}, p);
    // An existing file is opened for update. A new one is created only when the file does not
    // exist, so other open failures keep their own errno.
    file_ = openFile(p, "r+b");
    if (!file_ && errno == ENOENT) file_ = openFile(p, "w+b");
    if (!file_) raiseOpenError(errno, p);
    // path_ is set only once the open has worked.
    path_ = p;
}

RandomFile::RandomFile(RandomFile&& o) noexcept
    : file_(o.file_), length_(o.length_), eof_(o.eof_), path_(std::move(o.path_)) {
    o.file_ = nullptr;
}

RandomFile& RandomFile::operator=(RandomFile&& o) noexcept {
    if (this != &o) {
        if (file_) std::fclose(file_);
        file_ = o.file_;
        length_ = o.length_;
        eof_ = o.eof_;
        path_ = std::move(o.path_);
        o.file_ = nullptr;
    }
    return *this;
}

RandomFile::~RandomFile() {
    if (file_) std::fclose(file_);
}

std::FILE* RandomFile::require() const {
    if (!file_) raise(err::BadFileNumber);
    return file_;
}

namespace {
void seekRecord(std::FILE* f, long recordNumber, std::size_t length) {
    if (recordNumber < 1) raise(err::BadRecordNumber, "Número de registro incorrecto");
    // Records count from 1: record 3 of 10 bytes starts at offset 20. Seeking past the end is
    // allowed, and a write there extends the file.
    const auto offset = static_cast<off_t>(recordNumber - 1) * static_cast<off_t>(length);
    if (::fseeko(f, offset, SEEK_SET) != 0) raise(err::BadRecordNumber, "Número de registro incorrecto");
}
}  // namespace

void RandomFile::put(long recordNumber, std::string_view bytes) {
    std::FILE* f = require();
    // A longer record is refused, and a shorter one is padded with spaces to the record length.
    // Each record is flushed so that a failed write is raised by this call.
    if (bytes.size() > length_) raise(err::BadRecordLength, "Longitud de registro incorrecta");
    seekRecord(f, recordNumber, length_);
    std::string record(bytes);
    record.resize(length_, ' ');
    if (std::fwrite(record.data(), 1, record.size(), f) != record.size() || std::fflush(f) != 0)
        raiseWriteError(errno, path_);
}

std::string RandomFile::get(long recordNumber) {
    std::FILE* f = require();
    seekRecord(f, recordNumber, length_);
    std::string record(length_, '\0');
    // A short read, as past the end, leaves the rest of the record as zero bytes and sets eof_,
    // which eof() then reports.
    const std::size_t n = std::fread(record.data(), 1, length_, f);
    eof_ = n < length_;
    return record;
}

bool RandomFile::eof() const {
    require();
    return eof_;
}

int64_t RandomFile::lof() const {
    std::FILE* f = require();
    // The buffer is flushed first, so records that were put but not yet written count in the
    // length.
    std::fflush(f);
    struct stat st;
    if (::fstat(::fileno(f), &st) != 0) raise(err::PathFileAccess);
    return static_cast<int64_t>(st.st_size);
}

void RandomFile::close() {
    // Unlike TextFile::close, this raises nothing; buffered data goes out through fclose.
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

FixedRecord::FixedRecord(std::vector<FieldLayout> fields, std::size_t length)
    : fields_(std::move(fields)), bytes_(length, '\0') {
    // Every field must lie inside the record; the record's bytes start as zeros.
    for (const auto& f : fields_)
        if (f.offset + f.width > length) raise(err::InvalidCall, "El campo " + f.name + " no cabe en el registro");
}

const FieldLayout& FixedRecord::layoutOf(std::string_view field) const {
    // The first field with that name is used, and an unknown name raises 5.
    for (const auto& f : fields_)
        if (f.name == field) return f;
    raise(err::InvalidCall, "El registro no tiene el campo " + std::string(field));
}

void FixedRecord::setText(std::string_view field, std::string_view utf8Text) {
    // toAnsi converts the text before it is stored.
    setBytes(field, toAnsi(utf8Text));
}

std::string FixedRecord::text(std::string_view field) const { return fromAnsi(rawBytes(field)); }

void FixedRecord::setBytes(std::string_view field, std::string_view raw) {
    const FieldLayout& f = layoutOf(field);
    // A value longer than the field is cut to its width, and a shorter one is padded with spaces.
    std::string value(raw.substr(0, f.width));
    value.resize(f.width, ' ');
    bytes_.replace(f.offset, f.width, value);
}

std::string FixedRecord::rawBytes(std::string_view field) const {
    const FieldLayout& f = layoutOf(field);
    return bytes_.substr(f.offset, f.width);
}

void FixedRecord::load(std::string_view raw) {
    // Raw bytes longer than the record are cut and shorter ones are padded with zero bytes, so the
    // record length never changes.
    std::string b(raw.substr(0, bytes_.size()));
    b.resize(bytes_.size(), '\0');
    bytes_ = std::move(b);
}

void FixedRecord::clear() { std::fill(bytes_.begin(), bytes_.end(), '\0'); }

}  // namespace vbrt
