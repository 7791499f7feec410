#pragma once
// The engine's plan for a statement, as the tests that check which index a
// query reads look at it.
#include <filesystem>
#include <string>

namespace testsupport {

// The details of the engine's plan, one after another, for `text` translated
// as a connection translates a text opened with its literals as written, read
// on the embedded database file `file` (opened read-only). "" when the text
// is not one statement or the engine does not take it.
std::string literalsAsWrittenPlan(const std::filesystem::path& file, const std::string& text);

}  // namespace testsupport
