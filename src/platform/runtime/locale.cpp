/*
 * Keeps one process-wide Locale in a function-local static, created with the comma defaults on
 * first use. currentLocale returns a reference to it and setLocale overwrites it. ScopedLocale
 * copies it and writes the copy back on destruction, so nested scopes must end in reverse order.
 */
#include "platform/runtime/locale.h"

#include <clocale>
#include <locale.h>

#include "platform/runtime/text.h"

namespace vbrt {

namespace {
Locale& current() {
    static Locale locale;
    return locale;
}

}  // namespace

std::string Locale::decimalText() const { return utf8(decimalSep); }

Locale Locale::comma() { return Locale{}; }

Locale Locale::point() {
    Locale l;
    l.decimalSep = U'.';
    l.groupSep = U',';
    return l;
}

Locale Locale::fromSystem() {
    Locale l;
    locale_t sys = newlocale(LC_NUMERIC_MASK | LC_MONETARY_MASK, "", static_cast<locale_t>(0));
    if (!sys) return l;
    // uselocale switches only this thread, so localeconv reads the system settings without
    // changing the process locale; the old one is restored before freeing.
    locale_t old = uselocale(sys);
    const lconv* conv = localeconv();
    // Only a single-character "." or "," is taken; any other separator keeps the comma default.
    if (conv && conv->decimal_point && (conv->decimal_point[0] == '.' || conv->decimal_point[0] == ',')
        && conv->decimal_point[1] == '\0') {
        l.decimalSep = static_cast<unsigned char>(conv->decimal_point[0]);
        l.groupSep = l.decimalSep == U',' ? U'.' : U',';
    }
    if (conv && conv->frac_digits >= 0 && conv->frac_digits <= 4) l.currencyDigits = conv->frac_digits;
    uselocale(old);
    freelocale(sys);
    return l;
}

const Locale& currentLocale() { return current(); }

void setLocale(const Locale& locale) { current() = locale; }

ScopedLocale::ScopedLocale(const Locale& locale) : saved_(current()) { current() = locale; }

ScopedLocale::~ScopedLocale() { current() = saved_; }

}  // namespace vbrt
