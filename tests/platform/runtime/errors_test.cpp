#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/errors.h"

using namespace vbrt;

namespace {

// Three steps; the second fails with `number` the first `failures` times it runs.
struct Procedure {
    int number = 13;
    int failures = 1;
    std::vector<int> ran;
    std::vector<std::function<void()>> steps() {
        return {
            [this] { ran.push_back(1); },
            [this] {
                ran.push_back(2);
                if (failures-- > 0) vbrt::raise(number);
            },
            [this] { ran.push_back(3); },
        };
    }
};

ErrorPolicy answer(Answer a, int* asked = nullptr) {
    return [a, asked](const Error&) {
        if (asked) ++*asked;
        return a;
    };
}

}  // namespace

TEST(RunSteps, RetryRunsTheFailedStepAgainIgnoreGoesOnAnythingElseLeaves) {
    struct Case { Answer answer; std::vector<int> ran; StepsEnd end; };
    const std::vector<Case> cases = {
        {Answer::Retry, {1, 2, 2, 3}, StepsEnd::Completed},
        {Answer::Ignore, {1, 2, 3}, StepsEnd::Completed},
        {Answer::Abort, {1, 2}, StepsEnd::Left},
        {Answer::Cancel, {1, 2}, StepsEnd::Left},
        {Answer::Ok, {1, 2}, StepsEnd::Left},
        {Answer::None, {1, 2}, StepsEnd::Left},
    };
    for (const auto& c : cases) {
        Procedure p;
        auto steps = p.steps();
        Error failed;
        EXPECT_EQ(runSteps(steps, answer(c.answer), &failed), c.end) << static_cast<int>(c.answer);
        EXPECT_EQ(p.ran, c.ran) << static_cast<int>(c.answer);
        EXPECT_EQ(failed.number, c.end == StepsEnd::Left ? 13 : 0);
    }
}

TEST(RunSteps, PoliciesThatPassOverChosenNumbers) {
    {
        Procedure p;
        p.number = 5;
        auto steps = p.steps();
        EXPECT_EQ(runSteps(steps, ignoreNumbers({5})), StepsEnd::Completed);
        EXPECT_EQ(p.ran, (std::vector<int>{1, 2, 3}));
    }
    {
        Procedure p;
        auto steps = p.steps();
        EXPECT_EQ(runSteps(steps, ignoreNumbers({5})), StepsEnd::Left);
        EXPECT_EQ(p.ran, (std::vector<int>{1, 2}));
    }
    {
        Procedure p;
        p.failures = 2;
        auto steps = p.steps();
        int asked = 0;
        EXPECT_EQ(runSteps(steps, ignoreNumbers({5}, answer(Answer::Retry, &asked))), StepsEnd::Completed);
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(p.ran, (std::vector<int>{1, 2, 2, 2, 3}));
    }
    {
        Procedure p;
        auto steps = p.steps();
        EXPECT_EQ(runSteps(steps, ignoreAll()), StepsEnd::Completed);
        EXPECT_EQ(p.ran, (std::vector<int>{1, 2, 3}));
    }
}

TEST(RunSteps, ErrorZeroIsNoErrorAndOtherExceptionsPassThrough) {
    Procedure p;
    p.number = 0;
    auto steps = p.steps();
    int asked = 0;
    EXPECT_EQ(runSteps(steps, answer(Answer::Abort, &asked)), StepsEnd::Completed);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(p.ran, (std::vector<int>{1, 2, 3}));

    std::vector<int> ran;
    EXPECT_THROW(runSteps({[&] { ran.push_back(1); }, [] { throw std::runtime_error("x"); }, [&] { ran.push_back(3); }},
                          ignoreAll()),
                 std::runtime_error);
    EXPECT_EQ(ran, (std::vector<int>{1}));
}

TEST(Errors, RaiseCarriesNumberDescriptionAndSource) {
    try {
        vbrt::raise(6);
    } catch (const Error& e) {
        EXPECT_EQ(e.number, 6);
        EXPECT_EQ(e.description, defaultDescription(6));
        EXPECT_FALSE(e.description.empty());
    }
    try {
        vbrt::raise(-2147467259, "falló", "DB");
    } catch (const Error& e) {
        EXPECT_EQ(e.number, -2147467259);
        EXPECT_STREQ(e.what(), "falló");
        EXPECT_EQ(e.source, "DB");
    }
}
