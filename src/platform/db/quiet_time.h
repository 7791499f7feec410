#pragma once
// What the program writes on its own rather than at an operator's request (the
// access-log row, the indexes an older file lacks, once the file's check found
// it whole) is held here until it may run, and never runs inside another
// operation:
// - it waits for its gate, when it has one (the verdict on the file's pages):
//   an open gate lets it run, a shut one drops it;
// - while a connection of the program is inside a call (a statement waiting
//   for a lock or for a verdict among them, which lets the program's events
//   through) or holds a transaction open, it waits for none to be.
// What may run then is posted to the program's thread, each piece as an event
// of its own: one that fails is told as any failed event of the program is,
// and the others still run. Nothing held is dropped because a connection
// closes; at the program's end, runHeldNow runs what is still held, waiting
// for its gate.
//
// The engine's connections say here, each under its own key, when they are
// busy. The program gives the poster that takes work to its own thread; the
// file checks' verdicts travel through it too.
#include <functional>
#include <memory>

namespace ado {

// Runs a function later on the program's own thread.
using Poster = std::function<void(std::function<void()>)>;
// One poster for the whole program; an empty one makes every check at the open.
// Gives the one before.
Poster setVerdictPoster(Poster poster);
// The poster set, empty when none is.
Poster programPoster();

// What held work waits for besides quiet time.
class Gate {
public:
    enum class State { Pending, Open, Shut };
    virtual ~Gate() = default;
    virtual State gateState() const = 0;
    // Waits until the gate opens or shuts, telling the wait as its owner does;
    // true when it opened.
    virtual bool awaitGate() = 0;
};

void setConnectionBusy(const void* connection, bool busy);

// Runs `run` once `gate` (when there is one) is open and no connection is
// busy: at once, on the caller's thread, when both hold now; else held and
// posted when they do. Never when the gate shuts.
void runWhenQuiet(std::function<void()> run, std::shared_ptr<Gate> gate = nullptr);
// A gate opened or shut: what waited for it is posted, or dropped.
void gateMoved();

// The program's end: everything still held runs now, on the caller's thread,
// oldest first, each through `runner` (which tells its failure), whether or
// not a connection is busy; a pending gate is waited for first.
void runHeldNow(const std::function<void(const std::function<void()>&)>& runner);
// Drops everything held, unrun (the application's end, after runHeldNow).
void dropHeld();

}  // namespace ado
