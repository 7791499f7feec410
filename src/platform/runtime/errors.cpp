/*
 * Maps run-time error numbers to their Spanish default texts, turns standard exceptions into
 * Error, and runs a procedure's steps under an error policy. runSteps catches a step's failure,
 * converts it through asError when needed, and asks the policy whether to run the step again, go
 * on with the next one or leave. ignoreAll and ignoreNumbers build such policies.
 */
#include "platform/runtime/errors.h"

#include <filesystem>
#include <ios>
#include <new>

namespace vbrt {

std::string defaultDescription(int32_t number) {
    switch (number) {
    case err::InvalidCall: return "Llamada a procedimiento o argumento no válido";
    case err::Overflow: return "Desbordamiento";
    case err::OutOfMemory: return "Memoria insuficiente";
    case err::SubscriptOutOfRange: return "El subíndice está fuera del intervalo";
    case err::DivisionByZero: return "División por cero";
    case err::TypeMismatch: return "No coinciden los tipos";
    case err::BadFileNumber: return "Nombre o número de archivo incorrecto";
    case err::FileNotFound: return "No se ha encontrado el archivo";
    case err::DiskFull: return "Disco lleno";
    case err::PathFileAccess: return "Error de acceso a la ruta o el archivo";
    case err::PathNotFound: return "No se ha encontrado la ruta de acceso";
    case err::InvalidUseOfNull: return "Uso no válido de Null";
    case err::ObjectRequired: return "Se requiere un objeto";
    // Numbers without a text of their own get the application-defined error text.
    default: return "Error definido por la aplicación o el objeto";
    }
}

Error asError(const std::exception& e) {
    // An Error passes through with its own number, description and source; only other exceptions
    // get a default description.
    if (const auto* error = dynamic_cast<const Error*>(&e)) return *error;
    int32_t number = err::InvalidCall;
    if (dynamic_cast<const std::ios_base::failure*>(&e) || dynamic_cast<const std::filesystem::filesystem_error*>(&e))
        number = err::PathFileAccess;
    else if (dynamic_cast<const std::bad_alloc*>(&e))
        number = err::OutOfMemory;
    return Error(number, defaultDescription(number));
}

void raise(int32_t number, std::string description, std::string source) {
    if (description.empty()) description = defaultDescription(number);
    throw Error(number, std::move(description), std::move(source));
}

ErrorPolicy ignoreAll() {
    return [](const Error&) { return Answer::Ignore; };
}

// numbers and otherwise are moved into the closure, so the policy owns them. An empty otherwise
// answers None, which makes runSteps leave.
ErrorPolicy ignoreNumbers(std::vector<int32_t> numbers, ErrorPolicy otherwise) {
    return [numbers = std::move(numbers), otherwise = std::move(otherwise)](const Error& e) {
        for (int32_t n : numbers)
            if (n == e.number) return Answer::Ignore;
        return otherwise ? otherwise(e) : Answer::None;
    };
}

StepsEnd runSteps(std::span<const std::function<void()>> steps, const ErrorPolicy& policy, Error* failed) {
    for (std::size_t i = 0; i < steps.size();) {
        try {
            // The inner try turns a standard exception into an Error so that one handler below
            // serves both. Error is caught first and rethrown as it is, because it also derives
            // from std::exception. An exception not derived from std::exception passes out of
            // runSteps.
            try {
                steps[i]();
            } catch (const Error&) {
                throw;
            } catch (const std::exception& otra) {
                throw asError(otra);
            }
            // i advances only after a step returns, so Retry, which continues without ++i, runs
            // the same step again each time the policy answers Retry.
            ++i;
        } catch (const Error& e) {
            if (e.number == 0) {
                ++i;
                continue;
            }
            Answer a = policy ? policy(e) : Answer::None;
            if (a == Answer::Retry) continue;
            if (a == Answer::Ignore) {
                ++i;
                continue;
            }
            if (failed) *failed = e;
            return StepsEnd::Left;
        }
    }
    return StepsEnd::Completed;
}

StepsEnd runSteps(std::initializer_list<std::function<void()>> steps, const ErrorPolicy& policy, Error* failed) {
    return runSteps(std::span<const std::function<void()>>(steps.begin(), steps.size()), policy, failed);
}

}  // namespace vbrt
