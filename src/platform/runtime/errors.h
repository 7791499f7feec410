#pragma once
// Run-time errors: one exception type carrying the error's number, as the
// handlers of the system branch on those numbers.
#include <cstdint>
#include <exception>
#include <string>

namespace vbrt {

struct Error : std::exception {
    int32_t number = 0;        // 32-bit signed; provider errors are negative HRESULTs
    std::string description;   // UTF-8
    std::string source;

    Error() = default;
    Error(int32_t n, std::string d, std::string s = {})
        : number(n), description(std::move(d)), source(std::move(s)) {}
    const char* what() const noexcept override { return description.c_str(); }
};

namespace err {
constexpr int32_t InvalidCall = 5, Overflow = 6, SubscriptOutOfRange = 9, DivisionByZero = 11,
                  TypeMismatch = 13, BadFileNumber = 52, FileNotFound = 53, PathFileAccess = 75,
                  PathNotFound = 76, ObjectRequired = 424, InvalidUseOfNull = 94;
}

// The description the runtime gives its own error numbers (Spanish, as the operator reads them).
std::string defaultDescription(int32_t number);

// Throws Error; an empty description takes the default one.
[[noreturn]] void raise(int32_t number, std::string description = {}, std::string source = {});

}  // namespace vbrt
