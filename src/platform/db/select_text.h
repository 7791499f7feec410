#pragma once
// What the recordset needs to know of a query text to write its rows back:
// the one table it reads, and a form of it that also fetches the key columns.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ado {

// The table a SELECT reads when it reads exactly one (no join, no comma list,
// no union); the name without brackets or owner. Nothing otherwise.
std::optional<std::string> singleTableOf(std::string_view select);

// The same SELECT with the given columns placed first in its select list.
// Nothing when the text does not start with SELECT.
std::optional<std::string> withLeadingColumns(std::string_view select,
                                              const std::vector<std::string>& columns);

}  // namespace ado
