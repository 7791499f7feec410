// The Oracle rewriting and the cutting of a batch into statements: any text
// gives a text or the invalid-argument error, and the rewriting's own marker
// bytes come out exactly as many times as they went in (input cannot forge a
// mark, nor lose one).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/dialect.h"
#include "data/oracle.h"
#include "platform/runtime/errors.h"

namespace {

void sameMarkers(const std::string& in, const std::string& out) {
    for (char m : {'\x01', '\x02'})
        if (std::count(in.begin(), in.end(), m) != std::count(out.begin(), out.end(), m)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        sameMarkers(text, data::oracle::reescribe(text));
    } catch (const vbrt::Error&) {
    }
    try {
        sameMarkers(text, data::oracle::adaptaTop(text));
    } catch (const vbrt::Error&) {
    }
    try {
        for (const auto& s : data::sentenciasDeLote(text))
            if (s.size() > text.size() + 64) std::abort();
    } catch (const vbrt::Error&) {
    }
    return 0;
}
