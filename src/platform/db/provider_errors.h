#pragma once
// The provider error collection of a connection: what the server said about the
// last operation, in order, each with its number, state and native number.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace ado {

struct Error {
    int32_t Number = 0;        // the class of the failure (an HRESULT such as 80040E2F)
    std::string Description;   // the server's message, UTF-8
    std::string Source;
    std::string SQLState;      // five characters, e.g. "23000"
    int32_t NativeError = 0;   // the server's own number, e.g. 2627
};

class Errors {
public:
    long Count() const { return static_cast<long>(items_.size()); }
    // 0-based; out of range raises 3265.
    const Error& Item(long index) const;
    const Error& operator[](long index) const { return Item(index); }
    void Clear() { items_.clear(); }

    void add(Error e) { items_.push_back(std::move(e)); }
    void assign(std::vector<Error> items) { items_ = std::move(items); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Error> items_;
};

// Thrown by a provider when an operation fails: the collection it leaves and
// the error number raised to the caller (the first record's class).
struct ProviderFailure : std::exception {
    int32_t number = 0;
    std::vector<Error> errors;
    ProviderFailure(int32_t n, std::vector<Error> e) : number(n), errors(std::move(e)) {}
    const char* what() const noexcept override {
        return errors.empty() ? "provider failure" : errors.front().Description.c_str();
    }
};

}  // namespace ado
