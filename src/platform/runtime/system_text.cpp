/*
 * Turns bytes from the system into UTF-8. fromSystemText gets the locale's codeset from the
 * environment; a UTF-8 or ASCII name, or none at all, goes to fromUtf8, which keeps valid
 * sequences and puts U+FFFD in place of each other byte. Any other encoding is converted by iconv,
 * 256 bytes of output at a time. An encoding iconv cannot open falls back to the UTF-8 path.
 */
#include "platform/runtime/system_text.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdint>

#include "platform/runtime/text.h"

namespace vbrt {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Taken by value so the upper-casing leaves the caller's text alone; an empty name (no codeset
// found) counts as UTF-8.
bool isUtf8Name(std::string name) {
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name == "UTF-8" || name == "UTF8" || name == "ANSI_X3.4-1968" || name == "ASCII" ||
           name == "US-ASCII" || name.empty();
}

// The length of the valid UTF-8 sequence at p (1..4), or 0 when none starts there.
size_t validSequence(const unsigned char* p, size_t left) {
    const unsigned char b = p[0];
    if (b < 0x80) return 1;
    size_t n = 0;
    char32_t c = 0, min = 0;
    // C0 and C1 could only start overlong two-byte forms, and F5 and above would exceed U+10FFFF,
    // so they start nothing.
    if (b >= 0xC2 && b <= 0xDF) n = 2, c = b & 0x1F, min = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) n = 3, c = b & 0x0F, min = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) n = 4, c = b & 0x07, min = 0x10000;
    else return 0;
    if (left < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    // min rejects overlong forms: E0 80 80 decodes to 0, below 0x800, so it gives 0.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

std::string fromUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < bytes.size();) {
        const size_t n = validSequence(p + i, bytes.size() - i);
        if (n == 0) {
            appendUtf8(out, kReplacement);
            // One replacement per bad byte: "\xC3A" gives U+FFFD then "A".
            ++i;
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string systemEncoding() {
    locale_t loc = newlocale(LC_CTYPE_MASK, "", nullptr);
    if (!loc) return {};
    const char* name = nl_langinfo_l(CODESET, loc);
    std::string out = name ? name : "";
    freelocale(loc);
    return out;
}

}  // namespace

std::string fromSystemText(std::string_view bytes, const std::string& encoding) {
    if (isUtf8Name(encoding)) return fromUtf8(bytes);
    iconv_t cd = iconv_open("UTF-8", encoding.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return fromUtf8(bytes);
    std::string out;
    // A copy, because iconv takes a non-const char**.
    std::string in(bytes);
    char* src = in.data();
    size_t srcLeft = in.size();
    char buffer[256];
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (r == static_cast<size_t>(-1)) {
            // E2BIG only means the buffer is full; its bytes are already appended, so the loop
            // continues with an empty buffer.
            if (errno == E2BIG) continue;
            // A byte that starts no character of the encoding (or a cut one at the end).
            appendUtf8(out, kReplacement);
            // One byte is skipped per replacement, and a cut sequence at the end goes the same
            // way.
            ++src;
            --srcLeft;
        }
    }
    iconv_close(cd);
    return out;
}

std::string fromSystemText(std::string_view bytes) { return fromSystemText(bytes, systemEncoding()); }

}  // namespace vbrt
