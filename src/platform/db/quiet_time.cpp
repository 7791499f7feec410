#include "platform/db/quiet_time.h"

#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace ado {

namespace {

struct Quiet {
    std::mutex m;
    Poster poster;
    // Connections inside a call or a transaction, and what waits for none to be.
    std::set<const void*> busy;
    std::vector<std::pair<const void*, std::function<void()>>> kept;
    bool keptPosted = false;
};

Quiet& quiet() {
    static Quiet q;
    return q;
}

// On the program's thread, once no operation was under way.
void runKept() {
    std::vector<std::pair<const void*, std::function<void()>>> runs;
    {
        std::lock_guard<std::mutex> lock(quiet().m);
        quiet().keptPosted = false;
        if (!quiet().busy.empty()) return;
        runs.swap(quiet().kept);
    }
    for (auto& r : runs) runWhenQuiet(r.first, std::move(r.second));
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
    Poster poster;
    {
        std::lock_guard<std::mutex> lock(quiet().m);
        Quiet& all = quiet();
        if (busy) {
            all.busy.insert(connection);
            return;
        }
        all.busy.erase(connection);
        if (!all.busy.empty() || all.kept.empty() || all.keptPosted || !all.poster) return;
        all.keptPosted = true;
        poster = all.poster;
    }
    // Not here, at the end of the call of the operation that just ended, but
    // as an event of its own.
    poster([] { runKept(); });
}

void runWhenQuiet(const void* owner, std::function<void()> run) {
    {
        std::lock_guard<std::mutex> lock(quiet().m);
        if (!quiet().busy.empty()) {
            quiet().kept.emplace_back(owner, std::move(run));
            return;
        }
    }
    run();
}

void forgetHeld(const void* owner) {
    std::lock_guard<std::mutex> lock(quiet().m);
    std::erase_if(quiet().kept, [owner](const auto& w) { return w.first == owner; });
}

}  // namespace ado
