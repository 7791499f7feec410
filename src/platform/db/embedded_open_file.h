#pragma once
// One record for each embedded database file the program's connections have
// open: what the program knows of that file, kept in one place that every
// road asks (the open, the write's look before it writes, the check, a
// statement that finds damage, the damage notice, the close).
//
// The file is the one the engine opened: its device and inode are taken once,
// from the descriptor the engine opened for the connection that made the
// record (embedded_file_identity.h: OpenedFile), never from the name, which
// may name another file by then (a copy moved over it). Connections of the
// program on that same file share the record, as the engine shares what it
// knows of a file among a process's connections by its inode; a file made
// anew in its place may reuse the inode once no connection holds the record,
// so the record goes with its last connection. The record keeps the names the
// engine gives the file's log, shared index and journal.
//
// What the record knows:
// - each connection's verdict on the file's pages: the one of its open (a
//   connection already open goes on with it while nothing of the program
//   finds the file damaged), replaced for good by the damage it meets;
// - the damage known of the file and who found it (a check of its pages or a
//   statement), the first found holding for every connection on it until a
//   check reads the file whole again (it was restored in place);
// - for each connection, whether it met the damage itself (its statement
//   found it, or its write was refused for it: it sends nothing more), and
//   whether it let go of the file.
//
// Letting go. The damage is told by a notice (embedded_file_check.h) that
// asks the operator to restore the file from its copy, waits for the answer
// and ends the program, or by the refusal of an open on the check's verdict
// (the operator is told the open's failure). Before the notice is shown,
// the connection that met the damage lets go of the engine's handle of the
// file: it is closed untouched, without the engine's checkpoint (at once,
// or as its call ends when it runs inside another call of its own). The
// engine shares what it knows of a file (its shared index among it) among a
// process's connections by the file's inode, so a connection opened on a
// file restored in place, while another still holds the damaged one's,
// would read the restored file through the damaged one's index and fail on
// reads that never failed: the next open of the file lets go of every
// connection of the program still on it that holds a log or shared index no
// longer under its name (the file was restored in place, its side files
// removed: each connection's own look, embedded_file_layer.h), in the same
// way, before the engine opens it (those inside a call let go as the call
// ends; a file mended where it stands, its side files the same, is read again
// by the connections on it as by any other). Damage told or not: a file
// restored in place under connections that never met damage is let go of so
// too, and those connections read and write nothing more (823). The other connections keep their
// handle until then, and read (the program reads on while the notice is
// drawn); none of them writes. A file restored while the notice waits, by a
// copy over it or moved in its place, its side files removed, is thus left
// exactly as restored, and a connection opened on it reads it as any
// program would and writes it once its check finds it whole. A connection
// that let go writes nothing from then on (824); it reads on a handle
// opened anew that cannot write, when it is asked to read (the program
// reads on while the notice is drawn, and as it ends). A file restored in
// place while nothing of the program told it damaged is read, by a
// connection opened then, through the index the others still hold: a page
// that index names in a log that is gone is a failed read (823,
// embedded_file_layer.h: takeReadFailure), never damage, until they close.
//
// The close. A connection that knows the file damaged (met it, let go, or the
// record holds damage) never lets the engine make its checkpoint at the
// close, whatever the file system shows under the log's name: the engine
// checkpoints from the log it holds open, which may be one no longer in the
// folder. A connection whose verdict is not in, or said nothing, closes the
// same way when the log the engine holds has frames (embedded_provider.cpp).
//
// Locks. The record's lock is its own and guards all of the above; it is a
// leaf as far as the check's lock and the quiet-time lock go: it may be taken
// while the check's lock is held (a verdict changes the check's memory and
// the record at once: embedded_page_check.cpp), never the other way round,
// and neither the check's lock nor the quiet-time lock (quiet_time.cpp) is
// taken while it is held. A check's own lock (PageCheck) is never held while
// the record's is taken, and the record never calls into a check under its
// lock. Letting go runs the connections' own code, never under the lock.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/db/embedded_file_identity.h"

namespace ado {

class PageCheck;

class OpenDatabaseFile {
public:
    // A connection, by its own address.
    using Connection = const void*;
    // Asks a connection to let go of the engine's handle of the file (it
    // closes it untouched, now or when the call it is in ends).
    using LetGo = std::function<void()>;
    // Whether what stands under the file's names is no longer what the
    // connection's handle holds (embedded_file_layer.h: namesReplaced).
    using HoldsReplaced = std::function<bool()>;

    OpenDatabaseFile(FileKey key, DatabaseFile names);
    OpenDatabaseFile(const OpenDatabaseFile&) = delete;
    OpenDatabaseFile& operator=(const OpenDatabaseFile&) = delete;

    // The file the engine opened, and the names it gives its side files.
    const FileKey& key() const { return key_; }
    const DatabaseFile& names() const { return names_; }

    // A connection opened on the file with the verdict of its open; it leaves
    // at its close.
    void join(Connection c, std::shared_ptr<PageCheck> verdict, LetGo letGo, HoldsReplaced holdsReplaced = {});
    void leave(Connection c);

    // The verdict the connection goes by before it writes: the damage known
    // of the file, once there is any, replaces the one of its open for good.
    std::shared_ptr<PageCheck> verdictBeforeWriting(Connection c);
    // Its verdict as it stands (the one of its open, or the damage it met).
    std::shared_ptr<PageCheck> verdictOf(Connection c) const;

    // The connection met the damage: a statement of it found it
    // (`byCheck` false), or its write was refused on a damaged verdict.
    // It sends nothing more to the file.
    void metDamage(Connection c, bool byCheck);
    bool hasMetDamage(Connection c) const;
    bool metDamageByCheck(Connection c) const;
    // Whether the connection's close must leave the file untouched for its
    // damage: it met it, let go, or damage is known of the file.
    bool knowsDamage(Connection c) const;
    // The connection tells the damage it met once: true the first time.
    bool firstTelling(Connection c);

    // The damage known of the file (the verdict it is told by), and whether
    // a check found it; none once a check read the file whole again.
    enum class Finder { None, Check, Statement };
    std::shared_ptr<PageCheck> damage() const;
    Finder foundBy() const;
    // A check or a statement found the file damaged: the first damage found
    // holds. Taken under the check's lock (embedded_page_check.cpp).
    void damageFound(std::shared_ptr<PageCheck> verdict, Finder by);
    // A check read the file whole again: the damage known of it no longer
    // holds (connections that met it or let go still refuse). Gives the
    // verdict it was told by, for the caller to let go of once it holds no
    // lock (it may be the last hold on a check, whose end waits for the
    // check's thread).
    [[nodiscard]] std::shared_ptr<PageCheck> damageLifted();

    // The connection lets go of the engine's handle (it closes it itself).
    void letGoOf(Connection c);
    // The damage was told (before the notice is shown, or as an open is
    // refused for it).
    void damageTold();
    // A connection is about to be opened on the file: every connection still
    // on it that holds a file, log or shared index no longer under its name
    // (the file was restored in place, its side files removed: each asks
    // its own, embedded_file_layer.h) lets go of it first, on the program's
    // thread: the engine would have the new connection read the file through
    // what they hold. Where the damage was told since the last open let go
    // of the file, they let go as after the damage notice (they read on and
    // write nothing, 824); elsewhere the file they worked on is gone for them
    // (they read and write nothing, 823).
    void letGoBeforeOpening();
    // Whether the connection was asked to let go.
    bool letGo(Connection c) const;
    // Whether it was asked to let go because what it held was replaced under
    // its names (it reads and writes nothing more: the file it held is gone).
    bool letGoReplaced(Connection c) const;

private:
    struct Use {
        std::shared_ptr<PageCheck> verdict;
        bool met = false;       // it met the damage
        bool byCheck = false;   // on a check's verdict (else a statement of its own)
        bool told = false;      // it told the damage it met (or tried: it is told once)
        bool letGo = false;     // it was asked to let go of the engine's handle
        bool replaced = false;  // because what it held was replaced under the names
        LetGo onLetGo;
        HoldsReplaced holdsReplaced;
    };

    const FileKey key_;
    const DatabaseFile names_;
    mutable std::mutex m_;
    std::map<Connection, Use> uses_;
    std::shared_ptr<PageCheck> damage_;
    Finder foundBy_ = Finder::None;
    bool told_ = false;  // the damage was told since the last open let go of the file
};

// The record of the file with the identity `key` (its names `names`), shared
// while connections of the program hold it, made anew once none does. Kept
// with the check's memory, under its lock (embedded_page_check.cpp).
std::shared_ptr<OpenDatabaseFile> holdOpenFile(const FileKey& key, const DatabaseFile& names);
// The record of the file, when connections of the program hold it.
std::shared_ptr<OpenDatabaseFile> openFileOf(const FileKey& key);

}  // namespace ado
