// The runtime's reading and writing of numbers and dates: the input's first
// line is the value, the rest the format pattern. Anything gives a result or
// the runtime's error, never a crash.
#include <cstdint>
#include <string>

#include "platform/runtime/dates.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/format.h"
#include "platform/runtime/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t cut = text.find('\n');
    const std::string value = text.substr(0, cut);
    const std::string pattern = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    try {
        const double v = vbrt::val(value);
        vbrt::str(v);
        vbrt::format(v, pattern);
    } catch (const vbrt::Error&) {
    }
    try {
        vbrt::format(vbrt::cdbl(value), pattern);
    } catch (const vbrt::Error&) {
    }
    try {
        if (const auto d = vbrt::parseDate(value)) vbrt::format(*d, pattern);
    } catch (const vbrt::Error&) {
    }
    try {
        vbrt::format(vbrt::cdate(value), pattern);
    } catch (const vbrt::Error&) {
    }
    try {
        vbrt::format(value, pattern);
    } catch (const vbrt::Error&) {
    }
    return 0;
}
