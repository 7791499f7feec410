#pragma once
// The engine's plan for a statement, as the tests that check which index a
// query reads look at it.
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The details of the engine's plan, one after another, for `text` translated
// as a connection translates a text opened with its literals as written, read
// on the embedded database file `file` (opened read-only). "" when the text
// is not one statement or the engine does not take it.
std::string literalsAsWrittenPlan(const std::filesystem::path& file, const std::string& text);

// One statement of a batch and the engine's plan for it.
struct StatementPlan {
    std::string statement;  // as the batch gave it
    std::string plan;       // the details one after another, each followed by "; "
};

// Every statement of `text` (a statement or a batch, as a connection's
// Execute takes it) translated as the connection translates it, its literals
// bound, with its plan read on the embedded database file `file` (opened
// read-only). A statement the engine does not take has an empty plan.
std::vector<StatementPlan> boundPlans(const std::filesystem::path& file, const std::string& text);

}  // namespace testsupport
