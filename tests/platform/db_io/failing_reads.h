#pragma once
// A file layer over the engine's own that fails reads as a failing disk or
// network share does (or ends one short, or finds no room for the shared
// index): registered as the engine's default layer when the test
// program starts, so every connection reads through it, the program's check
// of a file's pages included (its own layer lies over the default one). It
// fails nothing until armed.
#include <atomic>
#include <cerrno>
#include <string>

namespace failingreads {

// Which file's reads fail: the database file, or its write-ahead log.
enum class Target { File, Log };

// From the `from`th read (counting from 0) of `target` of any database file
// on, every read of it fails with `code`, until disarm(). Reads are counted
// from here.
void arm(Target target, long from, int code);
// How much a short read gives of what was asked.
enum class Given { Nothing, Half };
// The `nth` read (counting from 0) of `target` of any database file ends
// short, as a hiccup of a network or user-space file system does: it gives
// `given` of the bytes asked for and no error, the rest of the buffer zeros,
// as the engine's layer gives a read that reached the file's end. Only a read
// the file's size covers is made short; the reads after it work. Reads are
// counted from here.
void armShortRead(Target target, long nth, Given given);
// Whether the short read armed was made.
bool shortened();
// From here on the shared index of a database file in the write-ahead log
// mode cannot grow: the write that would add a region the file does not hold
// yet fails as on a full disk (ENOSPC), or as over the user's quota (EDQUOT),
// as the engine's layer gives it.
void armFullSharedIndex(int error = ENOSPC);
// Whether the layer is the engine's default one.
bool installed();
// Nothing fails from here on; gives how many reads of the target were made
// since arm() or armShortRead().
long disarm();

}  // namespace failingreads
