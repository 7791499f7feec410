// Work the program does on its own, held until it may run: a piece posted to
// the program's thread still waits when a connection became busy before its
// event ran, and the program's end waits for each piece's gate before it runs
// it, running none whose gate shuts.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/quiet_time.h"

namespace quiettime {
namespace {

using Log = std::vector<std::string>;

// A gate that stands pending until it is waited for (or moved by the test).
class TestGate : public ado::Gate {
public:
    TestGate(Log& log, State onAwait) : log_(log), onAwait_(onAwait) {}
    State gateState() const override { return state; }
    bool awaitGate() override {
        log_.push_back("awaited");
        state = onAwait_;
        return state == State::Open;
    }
    State state = State::Pending;

private:
    Log& log_;
    State onAwait_;
};

// The program's thread as a queue of events the test runs; what is held is
// dropped, and no connection left busy, whatever way the case ends.
class QuietTime : public ::testing::Test {
protected:
    QuietTime() {
        previous_ = ado::setVerdictPoster([this](std::function<void()> run) { events_.push_back(std::move(run)); });
    }
    ~QuietTime() override {
        ado::setConnectionBusy(this, false);
        ado::dropHeld();
        ado::setVerdictPoster(previous_);
    }
    void runEvents() {
        while (!events_.empty()) {
            auto next = std::move(events_.front());
            events_.pop_front();
            next();
        }
    }
    size_t posted() const { return events_.size(); }

    Log log;

private:
    ado::Poster previous_;
    std::deque<std::function<void()>> events_;
};

TEST_F(QuietTime, APostedPieceWaitsForAConnectionThatBecameBusyMeanwhile) {
    auto gate = std::make_shared<TestGate>(log, ado::Gate::State::Open);
    ado::runWhenQuiet([this] { log.push_back("ran"); }, gate);
    EXPECT_EQ(posted(), 0u);
    gate->state = ado::Gate::State::Open;
    ado::gateMoved();
    ASSERT_EQ(posted(), 1u);
    // An operation starts before the piece's event runs.
    ado::setConnectionBusy(this, true);
    runEvents();
    EXPECT_EQ(log, Log{});
    ado::setConnectionBusy(this, false);
    runEvents();
    EXPECT_EQ(log, Log{"ran"});
}

// The end waits for a pending gate before anything runs; a gate that shuts
// then leaves its piece unrun.
TEST_F(QuietTime, TheEndRunsAHeldPieceOnlyOnceItsGateOpens) {
    struct Case {
        const char* name;
        ado::Gate::State comesTo;
        Log expected;
    };
    const Case cases[] = {
        {"the gate opens", ado::Gate::State::Open, {"awaited", "ran"}},
        {"the gate shuts", ado::Gate::State::Shut, {"awaited"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto gate = std::make_shared<TestGate>(log, c.comesTo);
        ado::runWhenQuiet([this] { log.push_back("ran"); }, gate);
        ado::runHeldNow([](const std::function<void()>& run) { run(); });
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(posted(), 0u);
    }
}

}  // namespace
}  // namespace quiettime
