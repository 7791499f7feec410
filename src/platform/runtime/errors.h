#pragma once
// Run-time errors: one exception type carrying the error's number, as the
// handlers of the system branch on those numbers.
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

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
constexpr int32_t InvalidCall = 5, Overflow = 6, OutOfMemory = 7, SubscriptOutOfRange = 9,
                  DivisionByZero = 11, TypeMismatch = 13, BadFileNumber = 52, FileNotFound = 53, DiskFull = 61,
                  PathFileAccess = 75,
                  PathNotFound = 76, ObjectRequired = 424, InvalidUseOfNull = 94;
}

// The description the runtime gives its own error numbers (Spanish, as the operator reads them).
std::string defaultDescription(int32_t number);

// The run-time error a standard exception stands for: an Error as it is, a
// failed stream or file-system operation 75, exhausted memory 7, any other 5
// (each with its default description).
Error asError(const std::exception& e);

// Throws Error; an empty description takes the default one.
[[noreturn]] void raise(int32_t number, std::string description = {}, std::string source = {});

// The operator's answers of a message box, as the handlers compare them.
enum class Answer : int16_t { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// What a procedure's handler does with an error: Retry runs the failed step
// again, Ignore goes on with the next step, any other answer leaves.
using ErrorPolicy = std::function<Answer(const Error&)>;

// Every error is passed over (each step goes on after a failure).
ErrorPolicy ignoreAll();
// The listed numbers are passed over; any other error goes to `otherwise`
// (by default: leave).
ErrorPolicy ignoreNumbers(std::vector<int32_t> numbers, ErrorPolicy otherwise = {});

enum class StepsEnd { Completed, Left };

// Runs the steps in order under the policy. A standard exception a step throws
// is met as the run-time error asError gives. An error numbered 0 is no error:
// the policy is not asked and the next step runs. When the procedure is left,
// `failed` (if given) receives the error that made it leave.
StepsEnd runSteps(std::span<const std::function<void()>> steps, const ErrorPolicy& policy,
                  Error* failed = nullptr);
StepsEnd runSteps(std::initializer_list<std::function<void()>> steps, const ErrorPolicy& policy,
                  Error* failed = nullptr);

}  // namespace vbrt
