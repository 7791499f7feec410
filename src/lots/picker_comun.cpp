// Shared helpers of the lot pickers: the pair mark and the cell numbers.
#include "lots/picker_comun.h"

#include "platform/runtime/locale.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"

namespace pickers {

const std::string& MarcaPar() {
    static const std::string marca = vbrt::utf8(U'\u00FF');
    return marca;
}

std::string ClavePar(std::string_view lote, std::string_view serie) {
    return vbrt::trim(lote) + MarcaPar() + vbrt::trim(serie);
}

// UTF-8 is self-synchronising: the mark's bytes are found only where the
// mark itself stands.
std::string LoteDePar(std::string_view par) {
    const size_t p = par.find(MarcaPar());
    return std::string(p == std::string_view::npos ? par : par.substr(0, p));
}

std::string SerieDePar(std::string_view par) {
    const size_t p = par.find(MarcaPar());
    return p == std::string_view::npos ? std::string() : std::string(par.substr(p + MarcaPar().size()));
}

double NumeroInicial(std::string_view texto) {
    std::string t(texto);
    const std::string sep = vbrt::currentLocale().decimalText();
    if (sep != ".") {
        const size_t p = t.find(sep);
        if (p != std::string::npos) t.replace(p, sep.size(), ".");
    }
    return vbrt::val(t);
}

std::string TextoNumero(double v) { return vbrt::cstr(v); }

bool Iguales(std::string_view a, std::string_view b) {
    return vbrt::equalsText(a, b);
}

}  // namespace pickers
