#pragma once
// Cutting a batch of the server's dialect into its statements: where each
// begins and ends, found from the top-level statement keywords and semicolons
// (a batch needs no separators), reading the text token by token without
// keeping the tokens, so that a batch of thousands of statements is cut
// without holding them all.
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace ado::tsql {

// The source offsets [begin, end) of each statement of the batch. Throws
// SyntaxError for text that cannot be read (unclosed quote, comment, ...).
std::vector<std::pair<size_t, size_t>> statementRanges(std::string_view tsql);

}  // namespace ado::tsql
