#include "platform/db/quiet_time.h"

#include <cstdint>
#include <list>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace ado {

namespace {

struct Held {
    uint64_t id;
    std::function<void()> run;
    std::shared_ptr<Gate> gate;
    bool posted = false;  // an event of its own is on its way
};

struct Quiet {
    std::mutex m;
    Poster poster;
    // Connections inside a call or a transaction.
    std::set<const void*> busy;
    std::list<Held> held;
    uint64_t nextId = 1;
};

// Never destroyed: a connection that goes after the program's statics still
// says here that it is no longer busy.
Quiet& quiet() {
    static Quiet* q = new Quiet;
    return *q;
}

Gate::State stateOf(const Held& h) { return h.gate ? h.gate->gateState() : Gate::State::Open; }

void runPosted(uint64_t id);

// Under the lock: marks what may run now, to be posted each as an event of
// its own, and takes out what its gate shut (destroyed by the caller, off the
// lock).
std::vector<uint64_t> readyToPost(std::list<Held>& shut) {
    Quiet& q = quiet();
    std::vector<uint64_t> ready;
    for (auto it = q.held.begin(); it != q.held.end();) {
        const Gate::State s = stateOf(*it);
        if (s == Gate::State::Shut) {
            auto gone = it++;
            shut.splice(shut.end(), q.held, gone);
            continue;
        }
        if (s == Gate::State::Open && q.busy.empty() && q.poster && !it->posted) {
            it->posted = true;
            ready.push_back(it->id);
        }
        ++it;
    }
    return ready;
}

// Posts what may run now; drops what its gate shut.
void postReady() {
    std::list<Held> shut;
    std::vector<uint64_t> ready;
    Poster poster;
    {
        std::lock_guard<std::mutex> lock(quiet().m);
        ready = readyToPost(shut);
        poster = quiet().poster;
    }
    for (const uint64_t id : ready) poster([id] { runPosted(id); });
}

// On the program's thread: the piece runs unless a connection became busy
// meanwhile (then it is posted again once none is).
void runPosted(uint64_t id) {
    std::function<void()> run;
    std::list<Held> gone;
    {
        std::lock_guard<std::mutex> lock(quiet().m);
        Quiet& q = quiet();
        for (auto it = q.held.begin(); it != q.held.end(); ++it) {
            if (it->id != id) continue;
            it->posted = false;
            if (!q.busy.empty() || stateOf(*it) == Gate::State::Pending) break;
            if (stateOf(*it) == Gate::State::Open) run = std::move(it->run);
            gone.splice(gone.end(), q.held, it);
            break;
        }
    }
    if (run) run();
}

}  // namespace

Poster setVerdictPoster(Poster poster) {
    std::lock_guard<std::mutex> lock(quiet().m);
    return std::exchange(quiet().poster, std::move(poster));
}

Poster programPoster() {
    std::lock_guard<std::mutex> lock(quiet().m);
    return quiet().poster;
}

void setConnectionBusy(const void* connection, bool busy) {
    {
        std::lock_guard<std::mutex> lock(quiet().m);
        if (busy) {
            quiet().busy.insert(connection);
            return;
        }
        if (!quiet().busy.erase(connection) || !quiet().busy.empty() || quiet().held.empty()) return;
    }
    // Not here, at the end of the call of the operation that just ended, but
    // as events of their own.
    postReady();
}

void runWhenQuiet(std::function<void()> run, std::shared_ptr<Gate> gate) {
    {
        std::lock_guard<std::mutex> lock(quiet().m);
        Quiet& q = quiet();
        const Gate::State s = gate ? gate->gateState() : Gate::State::Open;
        if (s == Gate::State::Shut) return;
        if (s == Gate::State::Pending || !q.busy.empty()) {
            q.held.push_back(Held{q.nextId++, std::move(run), std::move(gate)});
            return;
        }
    }
    run();
}

void gateMoved() { postReady(); }

void runHeldNow(const std::function<void(const std::function<void()>&)>& runner) {
    for (;;) {
        Held next;
        {
            std::lock_guard<std::mutex> lock(quiet().m);
            if (quiet().held.empty()) return;
            next = std::move(quiet().held.front());
            quiet().held.pop_front();
        }
        if (next.gate && !next.gate->awaitGate()) continue;
        runner(next.run);
    }
}

void dropHeld() {
    std::list<Held> gone;
    std::lock_guard<std::mutex> lock(quiet().m);
    gone.swap(quiet().held);
}

}  // namespace ado
