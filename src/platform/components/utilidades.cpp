/*
 * Implements the conversions and text helpers of ClsUtilidades. The numeric conversions share one
 * rule: text that parseDecimal cannot read gives zero, while a value that parses but does not fit
 * raises Overflow. The code and text helpers wrap vbrt string functions and handle empty or null
 * input explicitly.
 */
#include "platform/components/utilidades.h"

#include <QString>

#include <cmath>
#include <limits>

#include "platform/components/amounts.h"
#include "platform/runtime/text.h"

namespace Zentrax2 {
namespace {

bool isDigitText(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- conversions

vbrt::Currency ClsUtilidades::TextoAMoneda(std::string_view texto) const {
    auto d = parseDecimal(texto);
    // Unreadable text gives zero, not an error. scaleHalfEven to four places yields the currency's
    // ticks, and an empty result means the value does not fit.
    if (!d) return vbrt::Currency::fromTicks(0);
    auto ticks = scaleHalfEven(*d, 4);
    if (!ticks) vbrt::raise(vbrt::err::Overflow);
    return vbrt::Currency::fromTicks(*ticks);
}

double ClsUtilidades::TextoADoble(std::string_view texto) const {
    auto d = parseDecimal(texto);
    if (!d) return 0.0;
    double v = toDouble(*d);
    if (std::isinf(v)) vbrt::raise(vbrt::err::Overflow);
    return v;
}

int32_t ClsUtilidades::TextoAEntero(std::string_view texto) const {
    auto d = parseDecimal(texto);
    if (!d) return 0;
    auto v = scaleHalfEven(*d, 0);
    // The value is first scaled to zero decimals and then checked against the 32-bit range;
    // failing either step raises Overflow.
    if (!v || *v > std::numeric_limits<int32_t>::max() || *v < std::numeric_limits<int32_t>::min())
        vbrt::raise(vbrt::err::Overflow);
    return static_cast<int32_t>(*v);
}

bool ClsUtilidades::ValidaImporte(std::string_view texto) const {
    auto d = parseDecimal(texto);
    if (!d) return false;
    auto ticks = scaleHalfEven(*d, 4);
    // This uses the same parse and scaling as TextoAMoneda, but a value that does not fit returns
    // false instead of raising.
    return ticks.has_value();
}

vbrt::Variant ClsUtilidades::ValorCampo(const vbrt::Variant& valor) const {
    // Null becomes an empty string; every other value is returned as it is.
    if (valor.isNull()) return vbrt::Variant(std::string());
    return valor;
}

// ---------------------------------------------------------------- codes

std::string ClsUtilidades::FormateaCodigo(std::string_view codigo, int ancho) const {
    // Text at or beyond the width is returned untrimmed. Shorter text is trimmed before padding,
    // so " 12" at width 5 pads "12".
    if (vbrt::len(codigo) >= ancho) return std::string(codigo);
    return vbrt::padLeft(vbrt::trim(codigo), ancho);
}

std::string ClsUtilidades::LimpiaCodigo(std::string_view codigo) const { return vbrt::trim(codigo); }

bool ClsUtilidades::EsCodigoConLetras(std::string_view codigo) const {
    std::string t = vbrt::trim(codigo);
    // Any non-digit left after trimming counts, so "12-3" and "A1" give true, while "" and "0042"
    // give false.
    return !t.empty() && !isDigitText(t);
}

std::string ClsUtilidades::RellenaIzquierda(std::string_view texto, int ancho, char32_t relleno) const {
    return vbrt::padLeft(texto, ancho, relleno);
}

// ---------------------------------------------------------------- texts

std::string ClsUtilidades::CortaTexto(std::string_view texto, int n) const {
    // A zero or negative count gives an empty string.
    return n <= 0 ? std::string() : vbrt::left(texto, n);
}

std::string ClsUtilidades::QuitaCaracteres(std::string_view texto, std::string_view c1,
                                           std::string_view c2, std::string_view c3) const {
    // The three sets are joined and removed as code points, so every character of any set is
    // dropped wherever it occurs.
    return vbrt::removeChars(texto, vbrt::codePoints(std::string(c1) + std::string(c2) + std::string(c3)));
}

std::string ClsUtilidades::Reemplaza(std::string_view texto, std::string_view buscado,
                                     std::string_view nuevo) const {
    // An empty search text returns the input unchanged, so replace never runs with an empty
    // pattern.
    if (buscado.empty()) return std::string(texto);
    return vbrt::replace(texto, buscado, nuevo, vbrt::Compare::Binary);
}

std::string ClsUtilidades::ReemplazaTexto(std::string_view texto, std::string_view buscado,
                                          std::string_view nuevo) const {
    if (buscado.empty()) return std::string(texto);
    // This differs from Reemplaza only in matching by text comparison instead of binary.
    return vbrt::replace(texto, buscado, nuevo, vbrt::Compare::Text);
}

int ClsUtilidades::CuentaPalabras(std::string_view texto) const {
    int words = 0;
    bool inWord = false;
    for (char c : texto) {
        // Only space, tab, CR and LF separate words. A word is counted at each non-separator that
        // follows a separator or starts the text, so "  a b\tc " counts 3.
        const bool sep = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (!sep && !inWord) ++words;
        inWord = !sep;
    }
    return words;
}

std::string ClsUtilidades::DepuraTexto(std::string_view texto) const {
    const std::string t = vbrt::trim(texto);
    // The word NULL in any case means no value. Otherwise only letters, digits and underscore
    // survive, so "a-b c_1" becomes "abc_1".
    if (vbrt::equalsText(t, "NULL")) return {};
    QString out;
    for (QChar ch : QString::fromStdString(t))
        if (ch.isLetterOrNumber() || ch == QLatin1Char('_')) out += ch;
    return out.toStdString();
}

std::string ClsUtilidades::NormalizaCarpeta(std::string_view carpeta) const {
    std::string f(carpeta);
    // Backslashes are used only when the text has some and no forward slash. All trailing
    // separators are stripped and one is added back, so "C:\datos\\" becomes "C:\datos\" and an
    // empty folder becomes "/".
    const bool windowsStyle = f.find('\\') != std::string::npos && f.find('/') == std::string::npos;
    while (!f.empty() && (f.back() == '/' || f.back() == '\\')) f.pop_back();
    return f + (windowsStyle ? '\\' : '/');
}

bool ClsUtilidades::EstaEnLista(const vbrt::Variant& valor,
                                const std::vector<vbrt::Variant>& lista) const {
    for (const auto& v : lista)
        if (vbrt::compare(valor, vbrt::CmpOp::Eq, v, vbrt::Compare::Text) == vbrt::Tri::True) return true;
    return false;
}

bool ClsUtilidades::EstaEnLista(std::string_view valor,
                                std::initializer_list<std::string_view> lista) const {
    for (auto e : lista)
        if (vbrt::equalsText(valor, e)) return true;
    return false;
}

}  // namespace Zentrax2
