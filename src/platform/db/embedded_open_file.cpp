/*
 * Keeps, under one mutex, what the program knows of one open database file: for each connection
 * its verdict, whether it met damage, told it or was let go, and its two callbacks; and, for the
 * file, the first damage found and who found it. Connections join with a verdict and callbacks,
 * are read and marked by the queries below, and leave at their close. letGoBeforeOpening asks each
 * connection's own callback outside the lock and then runs the chosen letGo callbacks with no lock
 * held.
 */
#include "platform/db/embedded_open_file.h"

#include <utility>
#include <vector>

namespace ado {

OpenDatabaseFile::OpenDatabaseFile(FileKey key, DatabaseFile names) : key_(std::move(key)), names_(std::move(names)) {}

// A verdict the record lets go of may be the last hold on its check, whose
// end waits for the check's thread: it goes once the lock is released.
void OpenDatabaseFile::join(Connection c, std::shared_ptr<PageCheck> verdict, LetGo letGo,
                            HoldsReplaced holdsReplaced) {
    // Declared before the lock guard, so the replaced entry's verdict and callbacks are destroyed
    // after the mutex is released.
    Use before;
    std::lock_guard<std::mutex> lock(m_);
    Use& u = uses_[c];
    // A connection that joins again starts over: its met, told, letGo and replaced flags all
    // return to false.
    before = std::exchange(u, Use{});
    u.verdict = std::move(verdict);
    u.onLetGo = std::move(letGo);
    u.holdsReplaced = std::move(holdsReplaced);
}

void OpenDatabaseFile::leave(Connection c) {
    // Declared before the guard for the same reason as in join: the erased entry is destroyed
    // after the unlock.
    Use gone;
    std::lock_guard<std::mutex> lock(m_);
    if (const auto it = uses_.find(c); it != uses_.end()) {
        gone = std::move(it->second);
        uses_.erase(it);
    }
}

std::shared_ptr<PageCheck> OpenDatabaseFile::verdictBeforeWriting(Connection c) {
    std::shared_ptr<PageCheck> before;
    std::lock_guard<std::mutex> lock(m_);
    const auto it = uses_.find(c);
    // A connection with no entry goes by the file's damage, which is null while none is known.
    if (it == uses_.end()) return damage_;
    // The old verdict lands in `before` and is released after the unlock; with no damage known the
    // open's verdict stays.
    if (damage_) before = std::exchange(it->second.verdict, damage_);
    return it->second.verdict;
}

std::shared_ptr<PageCheck> OpenDatabaseFile::verdictOf(Connection c) const {
    std::lock_guard<std::mutex> lock(m_);
    const auto it = uses_.find(c);
    return it == uses_.end() ? nullptr : it->second.verdict;
}

void OpenDatabaseFile::metDamage(Connection c, bool byCheck) {
    std::lock_guard<std::mutex> lock(m_);
    const auto it = uses_.find(c);
    // Only the first meeting counts: a later call cannot change byCheck.
    if (it == uses_.end() || it->second.met) return;
    it->second.met = true;
    it->second.byCheck = byCheck;
}

bool OpenDatabaseFile::hasMetDamage(Connection c) const {
    std::lock_guard<std::mutex> lock(m_);
    const auto it = uses_.find(c);
    return it != uses_.end() && it->second.met;
}

bool OpenDatabaseFile::metDamageByCheck(Connection c) const {
    std::lock_guard<std::mutex> lock(m_);
    const auto it = uses_.find(c);
    return it != uses_.end() && it->second.met && it->second.byCheck;
}

bool OpenDatabaseFile::knowsDamage(Connection c) const {
    std::lock_guard<std::mutex> lock(m_);
    if (damage_) return true;
    const auto it = uses_.find(c);
    return it != uses_.end() && (it->second.met || it->second.letGo);
}

bool OpenDatabaseFile::firstTelling(Connection c) {
    std::lock_guard<std::mutex> lock(m_);
    const auto it = uses_.find(c);
    // Needs met first; the exchange makes this true at most once per connection, e.g. false, then
    // true, then false on repeat calls.
    return it != uses_.end() && it->second.met && !std::exchange(it->second.told, true);
}

std::shared_ptr<PageCheck> OpenDatabaseFile::damage() const {
    std::lock_guard<std::mutex> lock(m_);
    return damage_;
}

OpenDatabaseFile::Finder OpenDatabaseFile::foundBy() const {
    std::lock_guard<std::mutex> lock(m_);
    return foundBy_;
}

void OpenDatabaseFile::damageFound(std::shared_ptr<PageCheck> verdict, Finder by) {
    std::lock_guard<std::mutex> lock(m_);
    // A null verdict is ignored, and so is any damage after the first.
    if (damage_ || !verdict) return;
    damage_ = std::move(verdict);
    foundBy_ = by;
}

std::shared_ptr<PageCheck> OpenDatabaseFile::damageLifted() {
    std::lock_guard<std::mutex> lock(m_);
    foundBy_ = Finder::None;
    return std::exchange(damage_, nullptr);
}

void OpenDatabaseFile::letGoOf(Connection c) {
    std::lock_guard<std::mutex> lock(m_);
    if (const auto it = uses_.find(c); it != uses_.end()) it->second.letGo = true;
}

void OpenDatabaseFile::damageTold() {
    std::lock_guard<std::mutex> lock(m_);
    told_ = true;
}

void OpenDatabaseFile::letGoBeforeOpening() {
    // Callbacks are copied under the lock so they can run without it.
    std::vector<std::pair<Connection, HoldsReplaced>> held;
    {
        std::lock_guard<std::mutex> lock(m_);
        for (const auto& [c, u] : uses_)
            if (!u.letGo && u.holdsReplaced) held.emplace_back(c, u.holdsReplaced);
    }
    // The connections' own look, outside the lock (it runs their code).
    std::vector<LetGo> asked;
    for (const auto& [c, holdsReplaced] : held) {
        // This runs the connection's own code, so the entry is looked up afresh after it, because
        // the connection may have left meanwhile.
        if (!holdsReplaced()) continue;
        std::lock_guard<std::mutex> lock(m_);
        // The exchange lets each connection be asked only once, even if it was let go meanwhile by
        // another path.
        if (const auto it = uses_.find(c); it != uses_.end() && !std::exchange(it->second.letGo, true)) {
            // Not replaced when the damage was told since the last round; replaced otherwise,
            // including when no damage was ever told.
            it->second.replaced = !told_;
            if (it->second.onLetGo) asked.push_back(it->second.onLetGo);
        }
    }
    // told_ is reset only when some connection was actually let go in this round.
    if (!asked.empty()) {
        std::lock_guard<std::mutex> lock(m_);
        told_ = false;
    }
    for (const auto& letGo : asked) letGo();
}

bool OpenDatabaseFile::letGoReplaced(Connection c) const {
    std::lock_guard<std::mutex> lock(m_);
    const auto it = uses_.find(c);
    return it != uses_.end() && it->second.letGo && it->second.replaced;
}

bool OpenDatabaseFile::letGo(Connection c) const {
    std::lock_guard<std::mutex> lock(m_);
    const auto it = uses_.find(c);
    return it != uses_.end() && it->second.letGo;
}

}  // namespace ado
