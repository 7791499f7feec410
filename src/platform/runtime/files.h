#pragma once
// Files as the program keeps them: texts in Windows-1252 (one byte per
// character) with CR LF line ends, records of fixed length, and paths written
// with "\" or "/" whose names are found without regard to case, as users and
// the files shared with other programs of the suite spell them either way.
//
// Failures raise vbrt::Error with the classic numbers: 52 (file closed),
// 53 (file not found), 54 (wrong mode), 58 (file already exists), 59 (record
// too long), 61 (disk full: no room left to write, the folder named), 62
// (input past the end), 63 (bad record number), 75 (access), 76 (path not
// found). What a text file still holds unwritten is written by close(), which
// raises when it cannot be, or when the close itself reports a failure (a
// share or a quota may report a failed write only there); the destructor
// closes without a word.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/errors.h"

namespace vbrt {

namespace err {
constexpr int32_t BadFileMode = 54, FileAlreadyExists = 58, BadRecordLength = 59, InputPastEndOfFile = 62,
                  BadRecordNumber = 63;
}

// ---------- paths ----------

// The path with "\" read as "/", each name found in its folder without regard
// to case (an exact match wins). Names that do not exist are kept as given,
// so the result also serves to create a file.
std::string resolvePath(std::string_view path);
// A file name in the program's folder / in the data folder, resolved as above.
std::string appFile(std::string_view name);
std::string dataFile(std::string_view name);

// The path lies in the data folder or below it. Files the program creates
// there are readable and writable by their owner only.
bool inDataFolder(std::string_view path);

// Creates `path` empty, when missing, with the permissions the program gives
// its files (owner-only in the data folder), for a library that writes it
// next (an existing file keeps its permissions). Failures are left to that writer.
void createForWriting(std::string_view path);

bool fileExists(std::string_view path);         // a file (not a folder) is there
bool canOpenForInput(std::string_view path);    // it exists and can be read
// The file or folder exists and the program may write it: the system lets it,
// and it is not marked read-only (no write permission for anyone), a mark that
// a run with administrator rights respects too.
bool canWrite(std::string_view path);
void killFile(std::string_view path);           // missing -> 53
void renameFile(std::string_view from, std::string_view to);  // missing -> 53; `to` exists -> 58
int64_t fileLength(std::string_view path);      // bytes; missing -> 53

// Writes `bytes` as the whole of the file `path` (created as createForWriting
// does, or emptied), the write, its flush and the close checked, and the
// file's size then read back. Any failure removes the file and raises
// as raiseWriteError does: a file is either all written or not there. A
// failure the close alone reports (the flush passed) counts as any other.
void writeWholeFile(std::string_view path, std::string_view bytes);

// Raises what a write to `path` that failed with errno `e` stands for: a disk
// with no room left (or a file as large as it may grow) is 61, "Disco lleno",
// naming the folder; any other failure 75.
[[noreturn]] void raiseWriteError(int e, std::string_view path);

namespace detail {
// When set, closes every file the program wrote (writeWholeFile, a text file
// written) in place of std::fclose, and its result is taken as fclose's (EOF
// with errno set: a failed close). Tests make a close fail through it, as a
// file on a share or past a quota fails only at its close, after its flush
// passed. Nothing in the program sets it.
extern std::function<int(std::FILE*)> closeWrittenFile;
}  // namespace detail

// ---------- text files ----------

class TextFile {
public:
    enum class Mode { Input, Output, Append };

    static TextFile openOutput(std::string_view path);  // created, or emptied when it exists
    static TextFile openAppend(std::string_view path);  // created when missing, written at the end
    static TextFile openInput(std::string_view path);   // missing -> 53

    TextFile(TextFile&&) noexcept;
    TextFile& operator=(TextFile&&) noexcept;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    // The text followed by CR LF (the text is not looked into: one ending in CR gives CR CR LF).
    void print(std::string_view text);
    // The text without a line end.
    void write(std::string_view text);
    // Quoted fields separated by "," and CR LF: "table","w1|w2|". A quote inside a
    // field is doubled, so that inputFields gives the field back.
    void writeFields(std::initializer_list<std::string_view> fields);
    void writeFields(const std::vector<std::string>& fields);

    bool eof() const;
    // One line without its end; CR LF, a lone CR and a lone LF all end a line.
    // Nothing left -> 62.
    std::string lineInput();
    // The fields of one line as writeFields writes them; unquoted fields are trimmed.
    std::vector<std::string> inputFields();

    // Closing twice does nothing; any other use after closing -> 52.
    void close();
    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

private:
    TextFile(std::FILE* f, Mode m, std::string path) : file_(f), mode_(m), path_(std::move(path)) {}
    std::FILE* require(Mode wanted) const;
    void writeRaw(std::string_view bytes);

    std::FILE* file_ = nullptr;
    Mode mode_ = Mode::Input;
    std::string path_;
    std::string line_;  // the bytes of the line being written, kept to spare an allocation per line
};

// ---------- fixed-length records ----------

// A file of records of `recordLength` bytes, record n at byte (n - 1) x length.
class RandomFile {
public:
    RandomFile(std::string_view path, std::size_t recordLength);  // created when missing
    RandomFile(RandomFile&&) noexcept;
    RandomFile& operator=(RandomFile&&) noexcept;
    RandomFile(const RandomFile&) = delete;
    RandomFile& operator=(const RandomFile&) = delete;
    ~RandomFile();

    // Writes record n (from 1); a shorter text is padded with blanks, a longer one -> 59.
    // Writing past the end leaves a gap of zero bytes.
    void put(long recordNumber, std::string_view bytes);
    // The raw bytes of record n; past the end of the file the missing bytes are zero
    // and eof() becomes true.
    std::string get(long recordNumber);
    bool eof() const;
    int64_t lof() const;                // the file's length in bytes
    std::size_t recordLength() const { return length_; }
    void close();
    bool isOpen() const { return file_ != nullptr; }

private:
    std::FILE* require() const;

    std::FILE* file_ = nullptr;
    std::size_t length_ = 0;
    bool eof_ = false;
    std::string path_;
};

struct FieldLayout {
    std::string name;
    std::size_t offset = 0, width = 0;
};

// One record's bytes laid out in named fields. Texts go in as Windows-1252,
// cut to the field's width or padded with blanks; they come out converted back,
// untrimmed. A field never assigned holds zero bytes.
class FixedRecord {
public:
    FixedRecord(std::vector<FieldLayout> fields, std::size_t length);

    void setText(std::string_view field, std::string_view utf8);
    std::string text(std::string_view field) const;
    void setBytes(std::string_view field, std::string_view raw);  // cut or blank-padded
    std::string rawBytes(std::string_view field) const;

    const std::string& bytes() const { return bytes_; }
    std::size_t length() const { return bytes_.size(); }
    // Takes a record as read; a shorter one is completed with zero bytes.
    void load(std::string_view raw);
    void clear();  // every byte zero

private:
    const FieldLayout& layoutOf(std::string_view field) const;

    std::vector<FieldLayout> fields_;
    std::string bytes_;
};

}  // namespace vbrt
