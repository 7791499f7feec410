#include "platform/db/embedded_page_check.h"

#include <sys/resource.h>
#include <unistd.h>

#include <map>
#include <set>

#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_free_list.h"
#include "platform/db/lock_wait.h"
#include "platform/db/quiet_time.h"
#include "platform/db/sqlite_functions.h"

namespace ado {

namespace detail {
std::function<void()> beforeBackgroundCheck;
std::function<void()> whileKeepingDamage;
}  // namespace detail

namespace {

namespace fs = std::filesystem;

struct Checks {
    std::mutex m;
    std::set<FileState> whole;  // files found whole, as they stood then
    // Files found damaged, as they stood then: refused for the rest of the
    // run, on their verdict and its telling, without reading them again.
    std::map<FileState, std::shared_ptr<PageCheck>> damaged;
    std::map<FileKey, std::weak_ptr<PageCheck>> byFile;
    // The records of the files connections of the program have open
    // (embedded_open_file.h), changed with the memory above at once.
    std::map<FileKey, std::weak_ptr<OpenDatabaseFile>> open;
    uint64_t largestAtOpen = 8u << 20;
};

// Never destroyed: a connection that goes after the program's statics still
// finds it (empty once the application ended).
Checks& checks() {
    static Checks* c = new Checks;
    return *c;
}

// The file, and its log, as they stand now (embedded_file_identity.h).
std::optional<FileState> stateOf(const fs::path& file) { return ado::stateOf(databaseFile(file)); }

}  // namespace

std::optional<std::string> pageFault(sqlite3* db, int& rc) {
    // The indexes sort with the program's collation.
    rc = tsql::installFunctions(db, false);
    if (rc != SQLITE_OK) return std::nullopt;
    takeReadFailure();
    // Every step reads the one state of the file that this transaction sees:
    // the engine's check, its page statistics and the free-page list.
    rc = beginPageCheck(db);
    std::optional<std::string> fault;
    std::string verdict;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(
            db, "PRAGMA quick_check(1)",
            [](void* out, int, char** values, char**) {
                // The first line is the verdict: "ok" or the first fault.
                auto& v = *static_cast<std::string*>(out);
                if (v.empty()) v = values[0] ? values[0] : "?";
                return 0;
            },
            &verdict, nullptr);
    if (rc == SQLITE_OK) {
        if (verdict != "ok") fault = verdict;
        else fault = freeListFault(db, rc);
    }
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // A read that failed says nothing of the file, whatever the engine made
    // of it: a row of its check ("unable to get the page"), or damage
    // (SQLITE_CORRUPT, as it hands a read the disk failed to its statements).
    if (const int failed = takeReadFailure(); failed != SQLITE_OK) {
        rc = failed;
        return std::nullopt;
    }
    return rc == SQLITE_OK ? fault : std::nullopt;
}

PageCheck::PageCheck(fs::path file, std::string database, std::optional<FileState> state)
    : file_(std::move(file)), database_(std::move(database)), state_(std::move(state)) {}

PageCheck::~PageCheck() { stop(); }

// Never on the check's own thread, which holds no hold on it (header): its
// end waits for it.
void PageCheck::stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
}

PageVerdict PageCheck::verdict() const {
    std::lock_guard<std::mutex> lock(m_);
    return verdict_;
}

// A check that runs on the waiter's own thread (asked from inside its wait)
// cannot end while that thread waits for it: it has not read the file yet.
PageVerdict PageCheck::awaitFor(std::chrono::milliseconds most) const {
    std::unique_lock<std::mutex> lock(m_);
    const auto here = std::this_thread::get_id();
    settled_.wait_for(lock, most, [&] { return ended_ || checkingOn_ == here; });
    return !ended_ && checkingOn_ == here ? PageVerdict::NotRead : verdict_;
}

PageVerdict PageCheck::await() const {
    std::unique_lock<std::mutex> lock(m_);
    const auto here = std::this_thread::get_id();
    settled_.wait(lock, [&] { return ended_ || checkingOn_ == here; });
    return !ended_ ? PageVerdict::NotRead : verdict_;
}

void PageCheck::awaitHandedOn() const {
    std::unique_lock<std::mutex> lock(m_);
    settled_.wait(lock, [&] { return !handingOn_; });
}

int PageCheck::failure() const {
    std::lock_guard<std::mutex> lock(m_);
    return failure_;
}

std::optional<FileState> PageCheck::state() const {
    std::lock_guard<std::mutex> lock(m_);
    return state_;
}

// The wait is told in the words of what it waits for: the check's while the
// check reads, another program's lock's while the check waits for that lock.
PageVerdict PageCheck::awaitTold() const {
    PageVerdict v = awaitFor(lockWaitNoticeDelay());
    if (v == PageVerdict::Pending) {
        auto tell = [this](bool forLock, bool waiting) {
            if (forLock) tellLockWait(waiting, database_);
            else tellCheckWait(waiting, database_);
        };
        bool forLock = waitingForLock_.load();
        tell(forLock, true);
        while ((v = awaitFor(std::chrono::milliseconds(20))) == PageVerdict::Pending) {
            if (const bool now = waitingForLock_.load(); now != forLock) {
                tell(forLock, false);
                tell(forLock = now, true);
            }
            tellWaitGoesOn();
        }
        tell(forLock, false);
    }
    return v;
}

void PageCheck::whenWhole(std::function<void()> run) { runWhenQuiet(std::move(run), shared_from_this()); }

// A check that could not read opens the gate too: what waited for it writes
// through a connection, whose every write checks the file again first.
Gate::State PageCheck::gateState() const {
    switch (verdict()) {
    case PageVerdict::Whole:
    case PageVerdict::NotRead: return State::Open;
    case PageVerdict::Damaged: return State::Shut;
    default: return State::Pending;
    }
}

bool PageCheck::awaitGate() {
    const PageVerdict v = awaitTold();
    return v == PageVerdict::Whole || v == PageVerdict::NotRead;
}

// The verdict the damage is told by: the one kept for the file while
// connections of the program hold it, else the one kept for the file as it
// stood.
bool PageCheck::claimTelling() {
    const auto state = this->state();
    std::optional<FileKey> key;
    {
        std::lock_guard<std::mutex> lock(m_);
        key = key_;
    }
    std::shared_ptr<PageCheck> first;
    {
        std::lock_guard<std::mutex> lock(checks().m);
        if (auto it = key ? checks().open.find(*key) : checks().open.end(); it != checks().open.end())
            if (auto held = it->second.lock()) first = held->damage();
        if (!first && state)
            if (auto it = checks().damaged.find(*state); it != checks().damaged.end()) first = it->second;
    }
    PageCheck& teller = first ? *first : *this;
    std::lock_guard<std::mutex> lock(teller.m_);
    return !std::exchange(teller.told_, true);
}

namespace {
std::optional<std::chrono::steady_clock::time_point> deadlineAfter(std::chrono::seconds wait) {
    if (wait.count() <= 0) return std::nullopt;
    return std::chrono::steady_clock::now() + wait;
}
}  // namespace

void PageCheck::runHere(std::chrono::seconds wait) {
    {
        std::lock_guard<std::mutex> lock(m_);
        deadline_ = deadlineAfter(wait);
        tellsWait_ = true;
        checkingOn_ = std::this_thread::get_id();
    }
    check();
    std::lock_guard<std::mutex> lock(m_);
    checkingOn_ = {};
}

void PageCheck::runInBackground(std::chrono::seconds wait) {
    {
        std::lock_guard<std::mutex> lock(m_);
        handingOn_ = true;
    }
    thread_ = std::thread([this, wait] {
        // The window and the operator come first: the check takes the
        // processor they leave.
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
        if (detail::beforeBackgroundCheck) detail::beforeBackgroundCheck();
        {
            std::lock_guard<std::mutex> lock(m_);
            deadline_ = deadlineAfter(wait);
        }
        check();
        postVerdict();
        std::lock_guard<std::mutex> lock(m_);
        handingOn_ = false;
        settled_.notify_all();
    });
}

PageVerdict PageCheck::checkAgain(std::optional<std::chrono::steady_clock::time_point> deadline) {
    {
        std::unique_lock<std::mutex> lock(m_);
        const auto here = std::this_thread::get_id();
        settled_.wait(lock, [&] { return ended_ || checkingOn_ == here; });
        if (!ended_) return PageVerdict::NotRead;
        if (verdict_ != PageVerdict::NotRead) return verdict_;
        verdict_ = PageVerdict::Pending;
        ended_ = false;
        deadline_ = deadline;
        tellsWait_ = true;
        checkingOn_ = here;
    }
    // The file as it stands now is the one read, and the one the verdict is
    // remembered by.
    const auto now = stateOf(file_);
    {
        std::lock_guard<std::mutex> lock(m_);
        state_ = now;
    }
    check();
    PageVerdict v;
    {
        std::lock_guard<std::mutex> lock(m_);
        checkingOn_ = {};
        v = ended_ && verdict_ != PageVerdict::Pending ? verdict_ : PageVerdict::NotRead;
    }
    // Made on the program's thread: without a poster the verdict is given here.
    if (!postVerdict()) deliver();
    return v;
}

// The file's pages read once, on a connection of the check's own, in one
// read transaction: the fault found; gives the engine's failure when it could
// not read on.
int PageCheck::readPages(std::optional<std::string>& fault) {
    sqlite3* db = nullptr;
    int rc = openForPageCheck(file_, &db, SQLITE_OPEN_NOMUTEX);
    if (db) {
        // A check nobody waits for any more stops at the engine's next look,
        // between its statements as well as inside them. A look is made
        // while the engine reads: the check waits for no lock then.
        sqlite3_progress_handler(
            db, 1000,
            [](void* self) {
                auto* check = static_cast<PageCheck*>(self);
                check->waitingForLock_ = false;
                return check->stopping_.load() ? 1 : 0;
            },
            this);
        sqlite3_busy_handler(db, &PageCheck::onBusy, this);
    }
    if (rc == SQLITE_OK) fault = pageFault(db, rc);
    sqlite3_close_v2(db);
    return rc;
}

// Another program holds the file's lock: the engine's first call for it
// starts a wait of its own, as a statement's does.
int PageCheck::onBusy(void* self, int count) {
    auto* check = static_cast<PageCheck*>(self);
    if (count == 0) check->lockWait_.restart();
    return check->waitForLock() ? 1 : 0;
}

// Another program holds the file's lock, or was changing what the check
// reads: the check waits as a statement waits (lock_wait.h), unless the time
// is out or nobody waits for the verdict any more.
bool PageCheck::waitForLock() {
    std::optional<std::chrono::steady_clock::time_point> deadline;
    {
        std::lock_guard<std::mutex> lock(m_);
        if (stopping_) return false;
        deadline = deadline_;
    }
    waitingForLock_ = true;
    return lockWait_.pause(database_, deadline);
}

void PageCheck::check() {
    {
        // Only a check on the program's own thread tells its wait, as any
        // wait for another program's lock is told. The failure of a check
        // before is no part of this one's.
        std::lock_guard<std::mutex> lock(m_);
        lockWait_ = LockWait(tellsWait_ ? WaitNotice::Lock : WaitNotice::None);
        failure_ = SQLITE_OK;
    }
    // Each try reads the file afresh, in a read transaction of its own.
    std::optional<std::string> fault;
    int rc = SQLITE_OK;
    for (;;) {
        fault.reset();
        rc = readPages(fault);
        const int primary = rc & 0xff;
        if (fault || (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || !waitForLock()) break;
    }
    waitingForLock_ = false;
    lockWait_.end(database_);
    // Only what the engine read and found wrong is damage, as for a
    // statement: an input/output error (a failed read or lock of a disk or a
    // network share) says nothing of what the file holds.
    const int primary = rc & 0xff;
    if (fault || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return settle(PageVerdict::Damaged, false);
    if (rc == SQLITE_OK) return settle(PageVerdict::Whole, true);
    // A failure that says nothing either way (another program's lock held
    // past the time-out, an input/output error, the check stopped, among
    // others): the file is neither whole nor damaged, and is checked again
    // before the program writes to it. A stopped check ends so too: whoever
    // still waits for its verdict gets one.
    {
        std::lock_guard<std::mutex> lock(m_);
        failure_ = rc;
    }
    settle(PageVerdict::NotRead, false);
}

void PageCheck::settle(PageVerdict v, bool remember, OpenDatabaseFile::Finder by) {
    const auto state = this->state();
    if (remember && state) {
        // The file read whole as it stands now: what was found damaged of it
        // before (it was restored since) no longer holds, unless a statement
        // found this very state damaged meanwhile (damage the check does not
        // read).
        std::shared_ptr<PageCheck> lifted;
        std::lock_guard<std::mutex> lock(checks().m);
        checks().whole.insert(*state);
        const auto it = checks().open.find(keyOf(state->first));
        if (it != checks().open.end() && !checks().damaged.count(*state))
            if (auto held = it->second.lock()) lifted = held->damageLifted();
    }
    // Kept once per state, and once per file. A check nobody holds any more
    // (its end waits for its thread) is not: the next open checks the file
    // again. The only hold made here on this check is the memory's for the
    // file as it stands, made in its place; the record of the file is given
    // the check kept for that state (this one, or the one of a statement
    // that found the same damage first), which the memory keeps meanwhile.
    // A hold of the check's own, let go here, would be the last one once its
    // connections closed meanwhile: the check would end on its own thread
    // (header). The record, held here a moment, may go here too (its
    // connections closed): the check it keeps is then the memory's. A check
    // without a state runs on its caller's thread, which holds it.
    if (v == PageVerdict::Damaged) {
        std::optional<FileKey> key;
        if (state) key = keyOf(state->first);
        else if (const auto now = statOf(databaseFile(file_).path)) key = keyOf(*now);
        {
            std::lock_guard<std::mutex> lock(m_);
            key_ = key;
        }
        std::lock_guard<std::mutex> lock(checks().m);
        std::shared_ptr<PageCheck> kept;
        if (state) {
            const auto [it, made] = checks().damaged.try_emplace(*state);
            if (made) it->second = weak_from_this().lock();
            if (it->second) kept = it->second;
            else checks().damaged.erase(it);
        } else {
            kept = weak_from_this().lock();
        }
        if (detail::whileKeepingDamage) detail::whileKeepingDamage();
        if (kept)
            if (auto it = key ? checks().open.find(*key) : checks().open.end(); it != checks().open.end())
                if (auto held = it->second.lock()) held->damageFound(std::move(kept), by);
    }
    std::lock_guard<std::mutex> lock(m_);
    verdict_ = v;
    ended_ = true;
    settled_.notify_all();
}

// The verdict taken to the program's thread by the poster; false without one.
bool PageCheck::postVerdict() {
    const Poster poster = programPoster();
    if (!poster) return false;
    poster([self = weak_from_this()] {
        if (auto c = self.lock()) c->deliver();
    });
    return true;
}

// On the program's thread. The record of the file learns that the damage is
// told: the next open lets go of it (embedded_open_file.h).
void PageCheck::deliver() {
    const PageVerdict v = verdict();
    gateMoved();
    if (v != PageVerdict::Damaged) return;
    std::optional<FileKey> key;
    {
        std::lock_guard<std::mutex> lock(m_);
        key = key_;
    }
    if (key)
        if (auto held = openFileOf(*key)) held->damageTold();
    if (claimTelling())
        tellDamage(database_, fileFailure(FileCheck{FileFault::Damaged}, database_, file_).errors.front());
}

std::shared_ptr<PageCheck> checkPages(const fs::path& file, const std::string& database, std::chrono::seconds wait) {
    const auto state = stateOf(file);
    std::shared_ptr<PageCheck> c, lifted;
    bool inBackground = false;
    {
        Checks& all = checks();
        std::lock_guard<std::mutex> lock(all.m);
        if (state)
            if (auto it = all.damaged.find(*state); it != all.damaged.end()) return it->second;
        if (state && all.whole.count(*state)) {
            // The file stands as it was read whole (a log the damage was in
            // was taken away): what was found damaged of it since no longer
            // holds, as when a check reads it whole again.
            if (auto it = all.open.find(keyOf(state->first)); it != all.open.end())
                if (auto held = it->second.lock()) lifted = held->damageLifted();
            c = std::make_shared<PageCheck>(file, database, state);
            c->settle(PageVerdict::Whole, false);
            return c;
        }
        std::erase_if(all.byFile, [](const auto& e) { return e.second.expired(); });
        if (state) {
            const auto key = keyOf(state->first);
            // A check under way, or one that found this file as it stands damaged.
            if (auto it = all.byFile.find(key); it != all.byFile.end())
                if (auto under = it->second.lock())
                    if (under->verdict() == PageVerdict::Pending || under->state() == state) return under;
            c = std::make_shared<PageCheck>(file, database, state);
            all.byFile[key] = c;
        } else {
            c = std::make_shared<PageCheck>(file, database, state);
        }
        inBackground = programPoster() && state && uint64_t(std::get<2>(state->first)) > all.largestAtOpen;
    }
    if (inBackground) c->runInBackground(wait);
    else c->runHere(wait);
    return c;
}

std::shared_ptr<PageCheck> foundDamaged(const fs::path& file, const std::string& database) {
    const auto state = stateOf(file);
    if (state) {
        std::lock_guard<std::mutex> lock(checks().m);
        if (auto it = checks().damaged.find(*state); it != checks().damaged.end()) return it->second;
    }
    auto c = std::make_shared<PageCheck>(file, database, state);
    c->settle(PageVerdict::Damaged, false, OpenDatabaseFile::Finder::Statement);
    return c;
}

std::shared_ptr<OpenDatabaseFile> holdOpenFile(const FileKey& key, const DatabaseFile& names) {
    std::lock_guard<std::mutex> lock(checks().m);
    std::erase_if(checks().open, [](const auto& e) { return e.second.expired(); });
    if (auto it = checks().open.find(key); it != checks().open.end()) return it->second.lock();
    auto h = std::make_shared<OpenDatabaseFile>(key, names);
    checks().open.emplace(key, h);
    return h;
}

std::shared_ptr<OpenDatabaseFile> openFileOf(const FileKey& key) {
    std::lock_guard<std::mutex> lock(checks().m);
    const auto it = checks().open.find(key);
    return it == checks().open.end() ? nullptr : it->second.lock();
}

uint64_t setLargestFileCheckedAtOpen(uint64_t bytes) {
    std::lock_guard<std::mutex> lock(checks().m);
    return std::exchange(checks().largestAtOpen, bytes);
}

void awaitPageChecks() {
    std::vector<std::shared_ptr<PageCheck>> underWay;
    {
        std::lock_guard<std::mutex> lock(checks().m);
        for (const auto& [key, check] : checks().byFile)
            if (auto c = check.lock()) underWay.push_back(std::move(c));
    }
    for (const auto& c : underWay) {
        c->await();
        c->awaitHandedOn();
    }
}

void endPageChecks() {
    std::vector<std::shared_ptr<PageCheck>> underWay, lifted;
    std::map<FileState, std::shared_ptr<PageCheck>> damaged;
    {
        std::lock_guard<std::mutex> lock(checks().m);
        for (const auto& [key, check] : checks().byFile)
            if (auto c = check.lock()) underWay.push_back(std::move(c));
        checks().byFile.clear();
        checks().whole.clear();
        for (const auto& [key, file] : checks().open)
            if (auto h = file.lock()) lifted.push_back(h->damageLifted());
        checks().open.clear();
        damaged.swap(checks().damaged);
    }
    for (const auto& c : underWay) c->stop();
    for (const auto& [state, c] : damaged) c->stop();
    for (const auto& c : lifted)
        if (c) c->stop();
    dropHeld();
}

}  // namespace ado
