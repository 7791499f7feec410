// Helpers shared by the stock files of the voucher services class.
#include "stock/stock_detail.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "data/dialect.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variant.h"

namespace stock::detalle {

bool hayFila(const ado::RecordsetPtr& rs) { return rs && rs->State() == ado::adStateOpen && !rs->Eof(); }

std::string campo(const ado::RecordsetPtr& rs, const std::string& nombre) {
    return vbrt::cstr(Zentrax2::gUtil().ValorCampo(rs->Fields(nombre).Value()));
}

bool esNulo(const ado::RecordsetPtr& rs, const std::string& nombre) { return rs->Fields(nombre).Value().isNull(); }

// As the data access writes a value of each kind (DB_Dll::SQLValue with "'"
// and "@"), without going through a variant: a posting writes some forty of
// them per stock row.
std::string texto(const std::string& valor) {
    std::string t;
    t.reserve(valor.size() + 2);
    agregaTexto(t, valor);
    return t;
}

namespace {

// With a decimal comma or point, an amount's text read back is the same
// amount, so its form with a point can be written at once.
bool separadorComun() {
    const char32_t s = vbrt::currentLocale().decimalSep;
    return s == U',' || s == U'.';
}

// A plain figure: an optional minus, 1 to 14 digits, and optionally a point
// followed by at most four decimals. Its value in ten-thousandths is exact and
// the same as the general reading gives; anything else (blanks, a comma,
// grouping, exponents, more decimals) goes to the general reading.
bool ticksSimples(std::string_view s, int64_t& ticks) {
    std::size_t i = 0;
    const bool negativo = !s.empty() && s[0] == '-';
    if (negativo) ++i;
    const std::size_t desde = i;
    int64_t entero = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (i - desde == 14) return false;
        entero = entero * 10 + (s[i] - '0');
    }
    if (i == desde) return false;
    int64_t decimales = 0;
    int cifras = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            if (++cifras > 4) return false;
            decimales = decimales * 10 + (s[i++] - '0');
        }
    }
    if (i != s.size()) return false;
    for (; cifras < 4; ++cifras) decimales *= 10;
    ticks = entero * vbrt::Currency::kScale + decimales;
    if (negativo) ticks = -ticks;
    return true;
}

// An amount in ten-thousandths written as numberText writes it.
void agregaTicks(std::string& destino, int64_t ticks) {
    if (ticks == 0) {
        destino += '0';
        return;
    }
    uint64_t magnitud = static_cast<uint64_t>(ticks);
    if (ticks < 0) {
        destino += '-';
        magnitud = ~magnitud + 1;
    }
    char cifras[24];
    const auto fin = std::to_chars(cifras, cifras + sizeof cifras, magnitud / 10000).ptr;
    destino.append(cifras, fin);
    uint64_t decimales = magnitud % 10000;
    if (decimales == 0) return;
    char d[4];
    for (int i = 3; i >= 0; --i, decimales /= 10) d[i] = char('0' + decimales % 10);
    int n = 4;
    while (d[n - 1] == '0') --n;
    destino += '.';
    destino.append(d, n);
}

}  // namespace

std::string numero(const std::string& celda) {
    std::string t;
    agregaNumero(t, celda);
    return t;
}

std::string numero(double valor) {
    std::string t;
    agregaNumero(t, valor);
    return t;
}

void agregaNumero(std::string& destino, const std::string& celda) {
    int64_t ticks = 0;
    // A whole figure has no separator to write; one with decimals is written
    // at once when a point or a comma reads back as the same amount.
    if (ticksSimples(celda, ticks) && (ticks % vbrt::Currency::kScale == 0 || separadorComun())) {
        agregaTicks(destino, ticks);
        return;
    }
    const vbrt::Currency c = Zentrax2::gUtil().TextoAMoneda(celda);
    if (separadorComun()) {
        agregaTicks(destino, c.ticks());
        return;
    }
    std::string t = vbrt::cstr(c);
    std::replace(t.begin(), t.end(), ',', '.');
    destino += t;
}

void agregaNumero(std::string& destino, double valor) {
    const vbrt::Currency c = vbrt::Currency::fromDouble(valor);
    if (separadorComun() || c.ticks() % vbrt::Currency::kScale == 0) {
        agregaTicks(destino, c.ticks());
        return;
    }
    agregaNumero(destino, vbrt::cstr(c));
}

namespace {
// A code fitted as FormateaCodigo fits it: one as long as the width or longer
// stays as it is; a shorter one loses its blanks and is padded on the left to
// the width. Gives how many blanks go before `fijo`, seen in place.
std::size_t relleno(std::string_view codigo, int ancho, std::string_view& fijo) {
    fijo = codigo;
    if (vbrt::len(codigo) >= ancho) return 0;
    fijo = recorta(codigo);
    return static_cast<std::size_t>(ancho - vbrt::len(fijo));
}
}  // namespace

std::string ajusta(std::string_view codigo, int ancho) {
    std::string_view t;
    std::string fijo(relleno(codigo, ancho, t), ' ');
    fijo += t;
    return fijo;
}

void agregaTexto(std::string& destino, std::string_view valor) {
    destino += '\'';
    data::agregaEntreComillas(destino, valor);
    destino += '\'';
}

void agregaCodigo(std::string& destino, std::string_view codigo, int ancho) {
    std::string_view t;
    const std::size_t blancos = relleno(codigo, ancho, t);
    destino += '\'';
    destino.append(blancos, ' ');
    data::agregaEntreComillas(destino, t);
    destino += '\'';
}

vbrt::Currency importeCelda(const std::string& celda) {
    int64_t ticks = 0;
    if (ticksSimples(celda, ticks)) return vbrt::Currency::fromTicks(ticks);
    return Zentrax2::gUtil().TextoAMoneda(celda);
}

double monto(const std::string& celda) { return importeCelda(celda).toDouble(); }

double doble(const std::string& celda) {
    // Ten-thousandths held exactly by a double, divided once, round to the
    // same double as the full reading of the figure's digits.
    constexpr int64_t kExacto = int64_t(1) << 53;
    int64_t ticks = 0;
    if (ticksSimples(celda, ticks) && ticks < kExacto && ticks > -kExacto)
        return static_cast<double>(ticks) / vbrt::Currency::kScale;
    return Zentrax2::gUtil().TextoADoble(celda);
}

int32_t entero(const std::string& celda) {
    int64_t ticks = 0;
    if (ticksSimples(celda, ticks) && ticks % vbrt::Currency::kScale == 0) {
        const int64_t n = ticks / vbrt::Currency::kScale;
        if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(n);
    }
    return Zentrax2::gUtil().TextoAEntero(celda);
}

std::string_view recorta(std::string_view s) {
    const auto desde = s.find_first_not_of(' ');
    if (desde == std::string_view::npos) return {};
    return s.substr(desde, s.find_last_not_of(' ') + 1 - desde);
}

}  // namespace stock::detalle
