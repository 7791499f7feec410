// Amounts in words for receipts (ClsUtilidades::FormateaImporte).
#include <array>
#include <cstdint>
#include <string>

#include "platform/components/utilidades.h"

namespace Zentrax2 {
namespace {

// Indexes 0..29 hold the numbers Spanish writes as one word, so below1000 looks up any remainder
// under 30 directly.
const std::array<const char*, 30> kUnits = {
    "CERO",       "UNO",        "DOS",       "TRES",        "CUATRO",     "CINCO",
    "SEIS",       "SIETE",      "OCHO",      "NUEVE",       "DIEZ",       "ONCE",
    "DOCE",       "TRECE",      "CATORCE",   "QUINCE",      "DIECISÉIS",  "DIECISIETE",
    "DIECIOCHO",  "DIECINUEVE", "VEINTE",    "VEINTIUNO",   "VEINTIDÓS",  "VEINTITRÉS",
    "VEINTICUATRO", "VEINTICINCO", "VEINTISÉIS", "VEINTISIETE", "VEINTIOCHO", "VEINTINUEVE"};
// Indexes 0 to 2 stay empty because tens below thirty come from kUnits.
const std::array<const char*, 10> kTens = {"",        "",        "",        "TREINTA", "CUARENTA",
                                           "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
const std::array<const char*, 10> kHundreds = {
    "",           "CIENTO",      "DOSCIENTOS", "TRESCIENTOS", "CUATROCIENTOS",
    "QUINIENTOS", "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};

// 1..999 in words; `apocope` turns a final "UNO" into "UN" (before MIL, MILLONES).
std::string below1000(int n, bool apocope) {
    std::string out;
    const int h = n / 100, rest = n % 100;
    // Exactly one hundred is "CIEN"; 101 to 199 start with "CIENTO".
    if (h == 1 && rest == 0) return "CIEN";
    if (h > 0) out = kHundreds[static_cast<std::size_t>(h)];
    if (rest > 0) {
        if (!out.empty()) out += ' ';
        std::string r;
        if (rest < 30) {
            r = kUnits[static_cast<std::size_t>(rest)];
        } else {
            r = kTens[static_cast<std::size_t>(rest / 10)];
            if (rest % 10) r += std::string(" Y ") + kUnits[static_cast<std::size_t>(rest % 10)];
        }
        // Apocope cuts the last letter of a trailing "UNO": 31 becomes "TREINTA Y UN" and 1
        // becomes "UN". 21 takes the accented "VEINTIÚN", so 121 becomes "CIENTO VEINTIÚN".
        if (apocope) {
            if (r == "VEINTIUNO") r = "VEINTIÚN";
            else if (r.size() >= 3 && r.ends_with("UNO")) r.resize(r.size() - 1);
        }
        out += r;
    }
    return out;
}

// 1..999999 in words.
std::string below1e6(uint64_t n, bool apocope) {
    const int th = static_cast<int>(n / 1000), low = static_cast<int>(n % 1000);
    std::string w;
    // One thousand is "MIL" alone, and larger counts of thousands use the apocope, so 21000 gives
    // "VEINTIÚN MIL". The low part keeps the caller's flag and adds nothing when zero, so 0 gives
    // an empty string.
    if (th == 1) w = "MIL";
    else if (th > 1) w = below1000(th, true) + " MIL";
    if (low) w += (w.empty() ? "" : " ") + below1000(low, apocope);
    return w;
}

// Long scale: a billion is a million millions.
std::string inWords(uint64_t n) {
    if (n == 0) return "CERO";
    // The number splits into millions of millions, millions below that, and the last six digits:
    // 2000001 gives millions 2 and rest 1, so "DOS MILLONES UNO".
    const uint64_t billions = n / 1000000000000ULL, millions = n / 1000000ULL % 1000000ULL,
                   rest = n % 1000000ULL;
    std::string out;
    auto add = [&out](const std::string& w) {
        if (w.empty()) return;
        if (!out.empty()) out += ' ';
        out += w;
    };
    // A count of exactly one takes the singular with "UN". Zero groups add nothing, because add
    // skips empty words, so 1000000 gives "UN MILLÓN".
    if (billions == 1) add("UN BILLÓN");
    else if (billions > 1) add(below1e6(billions, true) + " BILLONES");
    if (millions == 1) add("UN MILLÓN");
    else if (millions > 1) add(below1e6(millions, true) + " MILLONES");
    add(below1e6(rest, false));
    return out;
}

}  // namespace

std::string ClsUtilidades::FormateaImporte(std::string_view importe, std::string_view moneda,
                                           std::string_view prefijo, bool conCentavos) const {
    const int64_t ticks = TextoAMoneda(importe).round(2).ticks();
    const bool negative = ticks < 0;
    // The magnitude is computed as -(ticks+1)+1 so that the most negative int64 is never negated
    // directly.
    const uint64_t magnitude = negative ? static_cast<uint64_t>(-(ticks + 1)) + 1 : static_cast<uint64_t>(ticks);
    // Ticks keep four decimal places after rounding to two: 1234.50 gives 12345000 ticks, whole
    // 1234, and cents 5000/100 = 50.
    const uint64_t whole = magnitude / 10000, cents = magnitude % 10000 / 100;
    std::string out;
    auto add = [&out](std::string_view w) {
        if (w.empty()) return;
        if (!out.empty()) out += ' ';
        out += w;
    };
    // Example: prefijo "SON", moneda "PESOS" and 1234.50 with cents give "SON PESOS MIL DOSCIENTOS
    // TREINTA Y CUATRO CON 50/100". An empty prefix or currency leaves no extra space, and text
    // that does not parse counts as zero, "CERO".
    add(prefijo);
    add(moneda);
    if (negative) add("MENOS");
    add(inWords(whole));
    if (conCentavos) {
        // Cents are always two digits: 5 is written "05".
        const std::string cc = (cents < 10 ? "0" : "") + std::to_string(cents);
        add("CON " + cc + "/100");
    }
    return out;
}

}  // namespace Zentrax2
