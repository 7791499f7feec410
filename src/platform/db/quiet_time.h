#pragma once
// What the program writes on its own rather than at an operator's request (the
// access-log row, the indexes an older file lacks, once the file's check found
// it whole) never runs inside another operation: while a connection of the
// program is inside a call (a statement waiting for a lock or for a verdict
// among them, which lets the program's events through) or holds a transaction
// open, it is held, and posted to the program's thread once no connection is.
//
// The engine's connections say here, each under its own key, when they are
// busy. The program gives the poster that takes work to its own thread; the
// file checks' verdicts travel through it too.
#include <functional>

namespace ado {

// Runs a function later on the program's own thread.
using Poster = std::function<void(std::function<void()>)>;
// One poster for the whole program; an empty one makes every check at the open.
// Gives the one before.
Poster setVerdictPoster(Poster poster);
// The poster set, empty when none is.
Poster programPoster();

void setConnectionBusy(const void* connection, bool busy);

// Runs `run` now when no connection is busy; else holds it until none is.
void runWhenQuiet(const void* owner, std::function<void()> run);
// What `owner` left held is dropped.
void forgetHeld(const void* owner);

}  // namespace ado
