#pragma once
// A file layer over the engine's own that fails reads as a failing disk or
// network share does: registered as the engine's default layer when the test
// program starts, so every connection reads through it, the program's check
// of a file's pages included (its own layer lies over the default one). It
// fails nothing until armed.
#include <atomic>
#include <string>

namespace failingreads {

// Which file's reads fail: the database file, or its write-ahead log.
enum class Target { File, Log };

// From the `from`th read (counting from 0) of `target` of any database file
// on, every read of it fails with `code`, until disarm(). Reads are counted
// from here.
void arm(Target target, long from, int code);
// Whether the layer is the engine's default one.
bool installed();
// Nothing fails from here on; gives how many reads of the target were made
// since arm().
long disarm();

}  // namespace failingreads
