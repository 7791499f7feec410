/*
 * Tests runSteps, which runs steps in order and, when one raises, asks an ErrorPolicy for an
 * Answer: Retry runs that step again, Ignore goes on to the next, and every other answer stops
 * with StepsEnd::Left, copying the error to the optional out-parameter. ignoreNumbers and
 * ignoreAll build policies, and standard exceptions reach the policy as numbered Errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ios>
#include <string>
#include <system_error>
#include <vector>

#include "platform/runtime/errors.h"

using namespace vbrt;

namespace {

// Three steps; the second fails with `number` the first `failures` times it runs.
struct Procedure {
    // The number the second step raises.
    int number = 13;
    // How many runs of the second step fail before it succeeds.
    int failures = 1;
    std::vector<int> ran;
    std::vector<std::function<void()>> steps() {
        return {
            [this] { ran.push_back(1); },
            [this] {
                ran.push_back(2);
                // The post-decrement tests the old count, so with 2 the first two runs raise and
                // the third passes.
                if (failures-- > 0) vbrt::raise(number);
            },
            [this] { ran.push_back(3); },
        };
    }
};

// A policy giving the same answer every time, counting its calls in asked when given.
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
        // The out-parameter is filled only when the steps are left; otherwise its number stays 0.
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
        // Numbers not listed go to the second policy, asked once per failure: two failures of 13,
        // two retries.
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

TEST(RunSteps, ErrorZeroIsNoErrorAndStandardExceptionsMeetThePolicyAsErrors) {
    Procedure p;
    p.number = 0;
    auto steps = p.steps();
    int asked = 0;
    // Raising 0 counts as no error: the policy is never asked and all steps run.
    EXPECT_EQ(runSteps(steps, answer(Answer::Abort, &asked)), StepsEnd::Completed);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(p.ran, (std::vector<int>{1, 2, 3}));

    // runtime_error maps to err::InvalidCall; ios_base::failure and filesystem_error both map to
    // err::PathFileAccess, each with a non-empty description.
    const struct {
        const char* nombre;
        std::function<void()> lanza;
        int32_t numero;
    } casos[] = {
        {"runtime_error", [] { throw std::runtime_error("x"); }, err::InvalidCall},
        {"ios failure", [] { throw std::ios_base::failure("no se pudo leer"); }, err::PathFileAccess},
        {"filesystem error",
         [] { throw std::filesystem::filesystem_error("carpeta", std::make_error_code(std::errc::is_a_directory)); },
         err::PathFileAccess},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<int> ran;
        std::vector<Error> vistos;
        const ErrorPolicy ignora = [&](const Error& e) {
            vistos.push_back(e);
            return Answer::Ignore;
        };
        EXPECT_EQ(runSteps({[&] { ran.push_back(1); }, c.lanza, [&] { ran.push_back(3); }}, ignora),
                  StepsEnd::Completed);
        EXPECT_EQ(ran, (std::vector<int>{1, 3}));
        ASSERT_EQ(vistos.size(), 1u);
        EXPECT_EQ(vistos[0].number, c.numero);
        EXPECT_FALSE(vistos[0].description.empty());
        Error salida;
        // The same number reaches the out-parameter when the policy aborts.
        EXPECT_EQ(runSteps({c.lanza}, answer(Answer::Abort), &salida), StepsEnd::Left);
        EXPECT_EQ(salida.number, c.numero);
    }
}

TEST(Errors, RaiseCarriesNumberDescriptionAndSource) {
    try {
        // With only a number, the description comes from defaultDescription.
        vbrt::raise(6);
    } catch (const Error& e) {
        EXPECT_EQ(e.number, 6);
        EXPECT_EQ(e.description, defaultDescription(6));
        EXPECT_FALSE(e.description.empty());
    }
    try {
        // A given description becomes what(), the source is kept, and the negative number is
        // stored as given.
        vbrt::raise(-2147467259, "falló", "DB");
    } catch (const Error& e) {
        EXPECT_EQ(e.number, -2147467259);
        EXPECT_STREQ(e.what(), "falló");
        EXPECT_EQ(e.source, "DB");
    }
}
