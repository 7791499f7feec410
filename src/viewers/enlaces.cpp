// Reading the links of the viewers' pages (see enlaces.h).
#include "viewers/enlaces.h"

#include "platform/runtime/text.h"

namespace viewers {

namespace {

// The markers a link is cut at, each found without regard to case by PosMarca, so "_tc_" matches
// "_TC_" as well.
constexpr std::string_view kTc = "_TC_";
constexpr std::string_view kAsiento = "_VER_ASIENTOTC_";
constexpr std::string_view kSucursal = "_SUCURSAL_";
constexpr std::string_view kNumero = "_NUMERO_";
constexpr std::string_view kLetra = "_LETRA_";
constexpr std::string_view kCuenta = "_CUENTA_";
constexpr std::string_view kCabCuenta = "_CABCUENTA_";
// Unlike the others this marker has no leading underscore; LeeEnlace cuts the code after
// "\ARTICULO_", or after the marker itself when the text starts with it.
constexpr std::string_view kArticulo = "ARTICULO_";

// Only a to z are raised, so the case-blind match holds for ASCII letters alone and every other
// byte must match exactly.
char mayuscula(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The piece between marker a and marker b ("" b: to the end).
std::string corta(std::string_view t, std::string_view a, std::string_view b) {
    const long pa = PosMarca(t, a);
    if (pa == 0) return {};
    const std::size_t inicio = static_cast<std::size_t>(pa - 1) + a.size();
    // A marker at the very end of the text leaves nothing after it, so the piece is empty.
    if (inicio >= t.size()) return {};
    if (b.empty()) return std::string(t.substr(inicio));
    // b is searched from the start of t, not after a; when b comes first, largo is zero or less
    // and the piece is empty.
    const long pb = PosMarca(t, b);
    const long largo = pb - pa - static_cast<long>(a.size());
    if (pb == 0 || largo <= 0) return {};
    return std::string(t.substr(inicio, static_cast<std::size_t>(largo)));
}

// An empty string passes, so callers must check emptiness or length on their own.
bool todos(std::string_view s, bool (*ok)(char)) {
    for (char c : s)
        if (!ok(c)) return false;
    return true;
}
bool digito(char c) { return c >= '0' && c <= '9'; }
bool letra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool alfanum(char c) { return digito(c) || letra(c); }
bool codigo(char c) { return alfanum(c) || c == '.' || c == '-'; }

// On the voucher-with-accounts viewer an account marker follows the letter, so the letter keeps
// one character; elsewhere it runs to the end and must be exactly one character to pass.
void piezas(Enlace& e, std::string_view t, std::string_view marcaTipo, bool letraSola) {
    e.tc = corta(t, marcaTipo, kSucursal);
    e.sucursal = corta(t, kSucursal, kNumero);
    e.numero = corta(t, kNumero, kLetra);
    if (letraSola) {
        e.letra = corta(t, kLetra, {}).substr(0, 1);
        e.cuenta = corta(t, e.tipo == TipoEnlace::Comprobante ? kCuenta : kCabCuenta, {});
    } else {
        e.letra = corta(t, kLetra, {});
    }
}

}  // namespace

// A plain scan of every start position; the result is 1-based, so "x_tc_" with "_TC_" gives 2, and
// 0 stays free to mean absent.
long PosMarca(std::string_view texto, std::string_view marca) {
    if (marca.empty() || marca.size() > texto.size()) return 0;
    for (std::size_t i = 0; i + marca.size() <= texto.size(); ++i) {
        std::size_t k = 0;
        while (k < marca.size() && mayuscula(texto[i + k]) == mayuscula(marca[k])) ++k;
        if (k == marca.size()) return static_cast<long>(i + 1);
    }
    return 0;
}

// Example: folder "C:\w\" trims to "C:\w"; "c:/w/_TC_x" gives "/_TC_x", while "C:\wx\_TC_" is
// returned whole because no separator follows the folder.
std::string ParteEnlace(std::string_view direccion, std::string_view carpeta) {
    std::string_view c = carpeta;
    while (!c.empty() && (c.back() == '\\' || c.back() == '/')) c.remove_suffix(1);
    if (c.empty() || direccion.size() <= c.size()) return std::string(direccion);
    auto igual = [](char a, char b) {
        if ((a == '\\' || a == '/') && (b == '\\' || b == '/')) return true;
        return mayuscula(a) == mayuscula(b);
    };
    for (std::size_t i = 0; i < c.size(); ++i)
        if (!igual(direccion[i], c[i])) return std::string(direccion);
    const char sep = direccion[c.size()];
    if (sep != '\\' && sep != '/') return std::string(direccion);
    return std::string(direccion.substr(c.size()));
}

Enlace LeeEnlace(Visor visor, std::string_view t) {
    Enlace e;
    // Article links are tested first and only in these two viewers; in every other viewer
    // "ARTICULO_" falls through to the voucher and entry tests.
    const bool articulos = visor == Visor::Recibo || visor == Visor::Asiento;
    if (articulos && PosMarca(t, kArticulo) > 0) {
        e.tipo = TipoEnlace::Articulo;
        e.articulo = corta(t, "\\ARTICULO_", {});
        if (e.articulo.empty() && PosMarca(t, kArticulo) == 1) e.articulo = std::string(t.substr(kArticulo.size()));
        return e;
    }
    const bool letraSola = visor == Visor::CbteCuentas;
    if (PosMarca(t, kTc) > 0) {
        e.tipo = TipoEnlace::Comprobante;
        piezas(e, t, kTc, letraSola);
    } else if (visor != Visor::Asiento && PosMarca(t, kAsiento) > 0) {
        e.tipo = TipoEnlace::Asiento;
        piezas(e, t, kAsiento, letraSola);
    }
    return e;
}

bool EnlaceValido(const Enlace& e) {
    if (e.tipo == TipoEnlace::Articulo)
        return !e.articulo.empty() && e.articulo.size() <= 25 && todos(e.articulo, codigo);
    // Voucher and entry links share these checks; the account may be empty and is empty unless the
    // voucher-with-accounts viewer cut one.
    return !e.tc.empty() && e.tc.size() <= 4 && todos(e.tc, alfanum) && e.sucursal.size() == 4 &&
           todos(e.sucursal, digito) && e.numero.size() == 8 && todos(e.numero, digito) && e.letra.size() == 1 &&
           letra(e.letra[0]) && e.cuenta.size() <= 20 && todos(e.cuenta, codigo);
}

}  // namespace viewers
