/*
 * ConnectionText splits a connection text into key/value items, keeping their order and any
 * duplicates. Lookups compare keys trimmed and without regard to case, and the earliest matching
 * item wins. kind() reads the provider and a few keys to choose the engine. text() and
 * textWithoutPassword() join the items again, quoting values that need it. odbcItem formats one
 * item in ODBC's brace style.
 */
#include "platform/db/connection_text.h"

#include <algorithm>
#include <cctype>

namespace ado {
namespace {

// Strips whatever std::isspace counts as blank from both ends.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool sameKey(std::string_view a, std::string_view b) {
    a = trimmed(a);
    b = trimmed(b);
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Slides a window of what's length over text, e.g. "SQLOLEDB.1" contains "sqloledb".
bool containsNoCase(std::string_view text, std::string_view what) {
    if (what.size() > text.size()) return false;
    for (size_t i = 0; i + what.size() <= text.size(); ++i)
        if (sameKey(text.substr(i, what.size()), what)) return true;
    return false;
}

}  // namespace

ConnectionText::ConnectionText(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        size_t eq = text.find('=', i);
        size_t semi = text.find(';', i);
        // An item with no "=" before its ";" is skipped, so "abc;Server=x" keeps only Server. With
        // no "=" left at all, parsing stops.
        if (eq == std::string_view::npos || (semi != std::string_view::npos && semi < eq)) {
            // An item without "=": nothing to keep.
            if (semi == std::string_view::npos) break;
            i = semi + 1;
            continue;
        }
        std::string key(trimmed(text.substr(i, eq - i)));
        size_t v = eq + 1;
        while (v < text.size() && text[v] == ' ') ++v;
        std::string value;
        // Example: Pwd="a""b" reads a"b, and {x}}y} reads x}y. A quote that never closes takes the
        // rest of the text.
        if (v < text.size() && (text[v] == '"' || text[v] == '\'' || text[v] == '{')) {
            // Quoted value: the closing mark doubled stands for itself.
            char close = text[v] == '{' ? '}' : text[v];
            size_t p = v + 1;
            for (; p < text.size(); ++p) {
                if (text[p] == close) {
                    if (p + 1 < text.size() && text[p + 1] == close) {
                        value += close;
                        ++p;
                        continue;
                    }
                    break;
                }
                value += text[p];
            }
            // The next ";" is searched from the closing mark, so anything between the mark and ";"
            // is dropped: Pwd="ab"cd;x=1 reads ab.
            semi = text.find(';', std::min(p, text.size()));
        } else {
            // Unquoted values run to the next ";" and are trimmed, so "Server = h ;" reads h.
            size_t end = semi == std::string_view::npos ? text.size() : semi;
            value = std::string(trimmed(text.substr(v, end - v)));
        }
        // Items with empty keys are dropped; duplicates are kept in order.
        if (!key.empty()) items_.emplace_back(std::move(key), std::move(value));
        if (semi == std::string_view::npos) break;
        i = semi + 1;
    }
}

// The outer loop runs over the items, so the earliest item wins rather than the first key listed:
// "Initial Catalog=A;Database=B" gives database() A.
std::optional<std::string> ConnectionText::get(std::initializer_list<std::string_view> keys) const {
    for (const auto& [k, v] : items_)
        for (auto want : keys)
            if (sameKey(k, want)) return v;
    return std::nullopt;
}

// Only the first matching item is replaced, and it is the one get() reads.
void ConnectionText::set(std::string_view key, std::string_view value) {
    for (auto& [k, v] : items_)
        if (sameKey(k, key)) {
            v = std::string(value);
            return;
        }
    items_.emplace_back(std::string(key), std::string(value));
}

// Removes every item matching any of the keys, duplicates included.
void ConnectionText::remove(std::initializer_list<std::string_view> keys) {
    std::erase_if(items_, [&](const auto& item) {
        return std::any_of(keys.begin(), keys.end(),
                           [&](std::string_view k) { return sameKey(item.first, k); });
    });
}

std::string ConnectionText::server() const {
    return value({"server", "data source", "address", "addr", "network address"});
}
std::string ConnectionText::database() const { return value({"database", "initial catalog"}); }
std::string ConnectionText::user() const { return value({"uid", "user id", "user"}); }
std::string ConnectionText::password() const { return value({"pwd", "password"}); }

// Oracle provider names win first. With no provider or MSDASQL, any DRIVER, DSN or FILEDSN item
// means Odbc, and no provider with none of server, address or addr means Unknown. Any other
// provider that is not a SQL Server one is Unknown. Otherwise "Server=(embedded)" gives Embedded,
// and any other server gives SqlServer.
ProviderKind ConnectionText::kind() const {
    const std::string prov(trimmed(provider()));
    if (containsNoCase(prov, "oraoledb") || containsNoCase(prov, "msdaora")) return ProviderKind::Oracle;
    if (prov.empty() || containsNoCase(prov, "msdasql")) {
        if (get({"driver", "dsn", "filedsn"})) return ProviderKind::Odbc;
        if (prov.empty() && !get({"server", "address", "addr"})) return ProviderKind::Unknown;
    } else if (!containsNoCase(prov, "sqloledb") && !containsNoCase(prov, "sqlncli") &&
               !containsNoCase(prov, "msoledbsql")) {
        return ProviderKind::Unknown;
    }
    if (sameKey(server(), kEmbeddedServer)) return ProviderKind::Embedded;
    return ProviderKind::SqlServer;
}

bool isPasswordKey(std::string_view key) {
    return sameKey(key, "pwd") || sameKey(key, "password");
}

// A value holding ; " or ', or with an edge blank, is wrapped in double quotes with " doubled, so
// ab;c becomes "ab;c".
static std::string quotedIfNeeded(std::string_view value) {
    bool needs = value.find_first_of(";\"'") != std::string_view::npos ||
                 (!value.empty() && (value.front() == ' ' || value.back() == ' '));
    if (!needs) return std::string(value);
    std::string out = "\"";
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Keys are written as stored, trimmed; an empty value gives "k=;".
std::string ConnectionText::text() const {
    std::string out;
    for (const auto& [k, v] : items_) out += k + "=" + quotedIfNeeded(v) + ";";
    return out;
}

std::string ConnectionText::textWithoutPassword() const {
    std::string out;
    for (const auto& [k, v] : items_)
        if (!isPasswordKey(k)) out += k + "=" + quotedIfNeeded(v) + ";";
    return out;
}

// Values holding ; { } or =, or with an edge blank, go inside braces with } doubled, so a}b
// becomes {a}}b}.
std::string odbcItem(std::string_view key, std::string_view value) {
    std::string out(key);
    out += '=';
    bool needs = value.find_first_of(";{}=") != std::string_view::npos ||
                 (!value.empty() && (value.front() == ' ' || value.back() == ' '));
    if (!needs) return out + std::string(value) + ";";
    out += '{';
    for (char c : value) {
        if (c == '}') out += '}';
        out += c;
    }
    return out + "};";
}

}  // namespace ado
