#pragma once
// The program's file layer over the engine's own: every connection the
// program opens on an embedded database file (its own work, and the check of
// the file's pages) reaches the disk through it. Each call goes to the
// engine's layer unchanged and its answer comes back so, but for what this
// contract names.
//
// What it notes of each name. The main file's handle keeps the name the
// engine opened it under (every symbolic link followed). Of the main file
// and the log, the layer notes which file the engine opened (fstat() of the
// descriptor it opened, its open standing in the engine's table of system
// calls; of a main file given a descriptor the engine kept from a handle of
// the process closed on that file while another held it, with no open made,
// the engine's own fstat() of that descriptor, its fstat standing there
// too); never what stands under the name once the engine's open returned.
// Of the shared index, which file the memory the engine maps is a
// mapping of (fstat() of the descriptor it mapped, its mmap standing there
// too: the engine shares one mapping among a process's connections on the
// same file, so the name may name another file by then). A look compares
// each with stat() of its name: the system's word for the same file through
// the same kind of call, on any file system (a btrfs subvolume's files and
// an overlay's have a device or inode of their own, which only stat() and
// fstat() give).
//
// When it looks. Before the connection begins a transaction (the engine
// takes a read mark of the shared index, a write too; with no log, the
// file's shared lock), before a transaction's commit frame is written to the
// log (the transaction may have begun before a restore; with no log, the
// file's exclusive lock), and before every checkpoint (the index's
// checkpoint lock, and the file's exclusive lock the engine takes to
// checkpoint at its close), it compares what stands under the three names
// with what it holds: a stat() of each. Inside one call of the program's
// (lookOnce), with no wait between, a look that found them held stands for
// the call's later transactions too: a statement that opens several reads
// is looked at once. Commits and checkpoints are looked at each time.
//
// What it refuses, and why. A connection whose file, log or shared index was
// removed or replaced under its name (a copy restored over the file or moved
// into its place, its side files removed or put back) would read and write a
// file that is no longer the database: its reads give answers neither file
// holds, or look like damage; its writes are told done and lost; its
// checkpoint copies the old log into the restored file or removes what now
// stands under the side files' names. From then on it begins no transaction
// (a failed read or write the engine hands the statement as an input/output
// error, nothing of it written: namesReplaced tells why) and makes no
// checkpoint (the engine passes it over as it passes over one another
// program holds); it closes with the file and what stands under the side
// files' names untouched. A look that could not be made (the system refused
// to tell) refuses that one call the same way, and says nothing of the file.
// A file copied over in place while its old log and shared index stay is
// not seen: nothing under the names changed.
//
// What else it takes from the engine's words: a read that ended short inside
// the file is a failed read, never zeros; a read of the log that ended short
// is failed (takeReadFailure); a write of the shared index that found no room
// is a full disk; a frame is written to the log only once the shared index
// has room for its entry (openForWork).
#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string_view>

namespace ado {

// Opens `file` read-only for the check of its pages (as sqlite3_open_v2 does,
// with `flags` added to SQLITE_OPEN_READONLY). Its handle of the main file
// notes the index header each time the engine takes a read mark (below).
int openForPageCheck(const std::filesystem::path& file, sqlite3** db, int flags = 0);

// Opens `file` for the program's own work, as sqlite3_open_v2 does with
// `flags`: a read of it that fails is known (takeReadFailure), whatever the
// engine makes of it. On both, a write of the log's shared index that found
// no room on the disk (or over the user's quota) fails as the engine's own
// writes of the file, the log and the journal do then, with SQLITE_FULL.
//
// A transaction refused for want of room leaves nothing in the log that a
// later open would take for a commit. The engine writes a transaction's
// frames, its commit frame included, before it enters them in the shared
// index; were the index to find no room for a new region only then, the
// statement would fail but the commit frame would stay in the log, and the
// engine's recovery (at the next open with no other connection on the file,
// after a close that could not fold the log into the file) would keep it. So
// before a frame's header is written to the log, the layer makes the region
// of the index the frame will be entered in (the first region holds the
// entries of the log's first 4062 frames, each later one those of 4096),
// through the same mapping as the engine's; where a commit's frame is to be
// followed by copies of it up to the log's next sector boundary (a disk that
// may spoil the rest of a sector it writes, as the database file's handle
// says), the region of the last copy too. A frame whose region finds no room
// fails as a full disk, before any byte of it is written; the engine then
// rolls the transaction back as after any failed write of its log, and the
// connection writes again once there is room. The page size the frame's
// place is counted with is the log header's, whoever wrote it; a header that
// gives a page size the engine cannot have (a foreign or damaged log) is a
// failed read, before any region is counted from it. Nothing of this is done
// for a file whose index the engine keeps in its own memory (it maps none).
int openForWork(const std::filesystem::path& file, sqlite3** db, int flags);

// The first read of a file or of its log, made on this thread through a
// connection opened by openForPageCheck or openForWork since the last call,
// that failed (an input/output error of the disk or the network share): its
// code, else SQLITE_OK. A read of the file that ended short because it
// reached past the file's end (as the engine's reads do on purpose) is none;
// one that ended short of what the file holds there is failed, for the engine
// too (it is handed SQLITE_IOERR_READ, never the missing bytes as zeros). A
// read of the log that ended short is failed: the engine reads the log only
// where its shared index names a frame, and a log shorter than that was taken
// away or put anew under the index. The engine hands its statements some
// failed reads as damage (SQLITE_CORRUPT), and its own check reports a page
// it could not read as a fault: damage is believed only when no read of what
// was judged failed.
int takeReadFailure();

// What stands under the names of `db`'s file (opened through the layer) is no
// longer what the connection holds: the file, the log the engine holds open
// or the shared index it maps was removed or replaced since. Looked at now,
// and once found, for good: the connection begins nothing more. False when
// the connection is not the layer's, or a name could not be looked at.
bool namesReplaced(sqlite3* db);

// The transactions `db` begins from now until lookEachTime(db), or the next
// lookOnce(db), are one call's, with nothing run between them (no wait, no
// event): the first is looked at, and the others go by that look when it
// found the names held. Called again after each wait. Nothing when the
// connection is not the layer's.
void lookOnce(sqlite3* db);
void lookEachTime(sqlite3* db);

// The notes the check's handle of the main file keeps of the read marks the
// engine takes (openForPageCheck): the index header as it stood when the last
// mark was taken, and which mark. The engine compares the header with its own
// copy right after the lock and starts over when they differ: the copy taken
// at the last mark before a transaction stands is the transaction's.
struct ReadMarkNotes {
    bool noted = false;   // a header was noted since the notes were forgotten
    int mark = 0;         // the read mark taken with it
    unsigned notes = 0;   // how many were noted since
    std::array<unsigned char, 48> header{};
};
// The layer's handle of `db`'s main file and its notes; none when the
// connection is not the layer's.
sqlite3_file* mainFileHandle(sqlite3* db);
ReadMarkNotes* readMarkNotes(sqlite3* db);

namespace detail {
// Asked before each read of the file or its log ("read") and each lock of the
// file ("lock") that a connection opened by openForPageCheck makes: a code
// other than SQLITE_OK fails the call with it, as a failing disk or network
// share would (tests).
extern std::function<int(std::string_view call)> checkCallFault;
// Run right after the engine's layer opened the main file or the log (its
// name given) for any connection opened through the layer, before the layer
// notes anything of it (tests move a file under the name then).
extern std::function<void(std::string_view name)> afterEngineOpen;
}  // namespace detail

}  // namespace ado
