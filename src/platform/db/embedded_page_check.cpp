#include "platform/db/embedded_page_check.h"

#include <sys/resource.h>
#include <sys/stat.h>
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
}  // namespace detail

namespace {

namespace fs = std::filesystem;

struct Checks {
    std::mutex m;
    std::set<FileState> whole;  // files found whole, as they stood then
    // Files found damaged, as they stood then: refused for the rest of the
    // run, on their verdict and its telling, without reading them again.
    std::map<FileState, std::shared_ptr<PageCheck>> damaged;
    std::map<std::pair<uint64_t, uint64_t>, std::weak_ptr<PageCheck>> byFile;
    uint64_t largestAtOpen = 8u << 20;
};

// Never destroyed: a connection that goes after the program's statics still
// finds it (empty once the application ended).
Checks& checks() {
    static Checks* c = new Checks;
    return *c;
}

std::optional<FileState> stateOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileState{uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size),
                     int64_t(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

}  // namespace

std::optional<std::string> pageFault(sqlite3* db, int& rc) {
    // The indexes sort with the program's collation.
    rc = tsql::installFunctions(db, false);
    if (rc != SQLITE_OK) return std::nullopt;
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
    return rc == SQLITE_OK ? fault : std::nullopt;
}

PageCheck::PageCheck(fs::path file, std::string database, std::optional<FileState> state)
    : file_(std::move(file)), database_(std::move(database)), state_(std::move(state)) {}

PageCheck::~PageCheck() { stop(); }

void PageCheck::stop() {
    stopping_ = true;
    if (!thread_.joinable()) return;
    if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
    else thread_.join();
}

PageVerdict PageCheck::verdict() const {
    std::lock_guard<std::mutex> lock(m_);
    return verdict_;
}

PageVerdict PageCheck::awaitFor(std::chrono::milliseconds most) const {
    std::unique_lock<std::mutex> lock(m_);
    settled_.wait_for(lock, most, [this] { return ended_; });
    return verdict_;
}

PageVerdict PageCheck::await() const {
    std::unique_lock<std::mutex> lock(m_);
    settled_.wait(lock, [this] { return ended_; });
    return verdict_;
}

PageVerdict PageCheck::awaitTold() const {
    PageVerdict v = awaitFor(lockWaitNoticeDelay());
    if (v == PageVerdict::Pending) {
        tellCheckWait(true, database_);
        v = await();
        tellCheckWait(false, database_);
    }
    return v;
}

void PageCheck::whenWhole(std::function<void()> run) { runWhenQuiet(std::move(run), shared_from_this()); }

Gate::State PageCheck::gateState() const {
    switch (verdict()) {
    case PageVerdict::Whole: return State::Open;
    case PageVerdict::Damaged: return State::Shut;
    default: return State::Pending;
    }
}

bool PageCheck::awaitGate() { return awaitTold() == PageVerdict::Whole; }

bool PageCheck::claimTelling() {
    std::shared_ptr<PageCheck> first;
    if (state_) {
        std::lock_guard<std::mutex> lock(checks().m);
        if (auto it = checks().damaged.find(*state_); it != checks().damaged.end() && it->second.get() != this)
            first = it->second;
    }
    if (first) return first->claimTelling();
    std::lock_guard<std::mutex> lock(m_);
    return !std::exchange(told_, true);
}

void PageCheck::runHere() { check(); }

void PageCheck::runInBackground() {
    thread_ = std::thread([this] {
        // The window and the operator come first: the check takes the
        // processor they leave.
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
        if (detail::beforeBackgroundCheck) detail::beforeBackgroundCheck();
        check();
        if (const Poster poster = programPoster()) poster([self = weak_from_this()] {
            if (auto c = self.lock()) c->deliver();
        });
    });
}

void PageCheck::check() {
    sqlite3* db = nullptr;
    int rc = openForPageCheck(file_, &db, SQLITE_OPEN_NOMUTEX);
    // A check nobody waits for any more stops at the engine's next look,
    // between its statements as well as inside them.
    if (db)
        sqlite3_progress_handler(
            db, 1000, [](void* self) { return static_cast<PageCheck*>(self)->stopping_.load() ? 1 : 0; }, this);
    std::optional<std::string> fault;
    if (rc == SQLITE_OK) fault = pageFault(db, rc);
    sqlite3_close_v2(db);
    const int primary = rc & 0xff;
    if (fault || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_IOERR)
        return settle(PageVerdict::Damaged, false);
    if (primary == SQLITE_INTERRUPT) {
        // Stopped: nobody waits for this verdict any more.
        std::lock_guard<std::mutex> lock(m_);
        ended_ = true;
        settled_.notify_all();
        return;
    }
    // A failure that says nothing against the file (another program busy
    // with it, among others) lets the program work, as the engine would; the
    // file is checked again at the next open.
    settle(PageVerdict::Whole, rc == SQLITE_OK);
}

void PageCheck::settle(PageVerdict v, bool remember) {
    if (remember && state_) {
        std::lock_guard<std::mutex> lock(checks().m);
        checks().whole.insert(*state_);
    }
    // Kept once per state. A check nobody holds any more (its end waits for
    // its thread) is not: the next open checks the file again. The check's
    // own thread never holds the last hold on it.
    if (v == PageVerdict::Damaged && state_) {
        std::lock_guard<std::mutex> lock(checks().m);
        if (!checks().damaged.count(*state_))
            if (auto self = weak_from_this().lock()) checks().damaged.emplace(*state_, std::move(self));
    }
    std::lock_guard<std::mutex> lock(m_);
    verdict_ = v;
    ended_ = true;
    settled_.notify_all();
}

void PageCheck::deliver() {
    const PageVerdict v = verdict();
    gateMoved();
    if (v == PageVerdict::Damaged && claimTelling())
        tellDamage(database_, fileFailure(FileCheck{FileFault::Damaged}, database_, file_).errors.front());
}

std::shared_ptr<PageCheck> checkPages(const fs::path& file, const std::string& database) {
    const auto state = stateOf(file);
    std::shared_ptr<PageCheck> c;
    bool inBackground = false;
    {
        Checks& all = checks();
        std::lock_guard<std::mutex> lock(all.m);
        if (state)
            if (auto it = all.damaged.find(*state); it != all.damaged.end()) return it->second;
        if (state && all.whole.count(*state)) {
            c = std::make_shared<PageCheck>(file, database, state);
            c->settle(PageVerdict::Whole, false);
            return c;
        }
        std::erase_if(all.byFile, [](const auto& e) { return e.second.expired(); });
        if (state) {
            const auto key = std::make_pair(std::get<0>(*state), std::get<1>(*state));
            // A check under way, or one that found this file as it stands damaged.
            if (auto it = all.byFile.find(key); it != all.byFile.end())
                if (auto under = it->second.lock())
                    if (under->verdict() == PageVerdict::Pending || under->state() == state) return under;
            c = std::make_shared<PageCheck>(file, database, state);
            all.byFile[key] = c;
        } else {
            c = std::make_shared<PageCheck>(file, database, state);
        }
        inBackground = programPoster() && state && uint64_t(std::get<2>(*state)) > all.largestAtOpen;
    }
    if (inBackground) c->runInBackground();
    else c->runHere();
    return c;
}

std::shared_ptr<PageCheck> foundDamaged(const fs::path& file, const std::string& database) {
    const auto state = stateOf(file);
    if (state) {
        std::lock_guard<std::mutex> lock(checks().m);
        if (auto it = checks().damaged.find(*state); it != checks().damaged.end()) return it->second;
    }
    auto c = std::make_shared<PageCheck>(file, database, state);
    c->settle(PageVerdict::Damaged, false);
    return c;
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
    for (const auto& c : underWay) c->await();
}

void endPageChecks() {
    std::vector<std::shared_ptr<PageCheck>> underWay;
    std::map<FileState, std::shared_ptr<PageCheck>> damaged;
    {
        std::lock_guard<std::mutex> lock(checks().m);
        for (const auto& [key, check] : checks().byFile)
            if (auto c = check.lock()) underWay.push_back(std::move(c));
        checks().byFile.clear();
        checks().whole.clear();
        damaged.swap(checks().damaged);
    }
    for (const auto& c : underWay) c->stop();
    for (const auto& [state, c] : damaged) c->stop();
    dropHeld();
}

}  // namespace ado
