#pragma once
// Reading a connection text ("PROVIDER=SQLOLEDB;Server=...;Database =...;UId=...;Pwd=...;")
// and choosing the engine that serves it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ado {

enum class ProviderKind {
    Embedded,   // SQL Server text, server "(embedded)": the embedded engine
    SqlServer,  // SQL Server over ODBC
    Oracle,     // Oracle over ODBC
    Odbc,       // a plain ODBC text (DRIVER= or DSN=), handed to the driver manager as it is
    Unknown,    // a provider this program cannot reach
};

class ConnectionText {
public:
    ConnectionText() = default;
    explicit ConnectionText(std::string_view text);

    // The value of the first item whose key is one of keys (compared trimmed and without
    // regard to case); nullopt when none.
    std::optional<std::string> get(std::initializer_list<std::string_view> keys) const;
    std::string value(std::initializer_list<std::string_view> keys) const {
        return get(keys).value_or(std::string());
    }
    // Replaces (or appends) the item with the given key.
    void set(std::string_view key, std::string_view value);
    void remove(std::initializer_list<std::string_view> keys);

    std::string provider() const { return value({"provider"}); }
    std::string server() const;
    std::string database() const;
    std::string user() const;
    std::string password() const;
    ProviderKind kind() const;

    // The items joined again as "key=value;" (values quoted when they need it).
    std::string text() const;
    // The same without any password item.
    std::string textWithoutPassword() const;

    const std::vector<std::pair<std::string, std::string>>& items() const { return items_; }

private:
    std::vector<std::pair<std::string, std::string>> items_;  // keys as written, trimmed
};

inline constexpr std::string_view kEmbeddedServer = "(embedded)";

// The keys that carry a password; they never reach a message or a log.
bool isPasswordKey(std::string_view key);

// An ODBC connection text item: braces around values that need them.
std::string odbcItem(std::string_view key, std::string_view value);

}  // namespace ado
