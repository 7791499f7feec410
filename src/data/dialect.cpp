#include "data/dialect.h"

#include <algorithm>

#include "platform/runtime/text.h"

namespace data {
namespace {

constexpr std::string_view kMarca = "@admin_";

bool esDeNombre(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || c == '_' || c == '@' ||
           c == '#' || c == '$' || u >= 0x80;
}

// Names are compared letter by letter without regard to case; a name that is
// not plain ASCII never matches the ASCII names compared here.
bool mismoNombre(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

bool empiezaConMarca(std::string_view nombre) {
    return nombre.size() > kMarca.size() && nombre[0] == '@' && mismoNombre(nombre.substr(0, kMarca.size()), kMarca);
}

// Where the piece that starts at i ends when it is a quoted value, a comment or
// a bracketed or double-quoted name; i itself when it is none of them.
size_t finDeBloque(std::string_view s, size_t i) {
    const char c = s[i];
    if (c == '\'' || c == '"' || c == '[') {
        const char cierre = c == '[' ? ']' : c;
        size_t p = i + 1;
        while (p < s.size()) {
            if (s[p] == cierre) {
                if (p + 1 < s.size() && s[p + 1] == cierre) {
                    p += 2;
                    continue;
                }
                return p + 1;
            }
            ++p;
        }
        return s.size();
    }
    if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
        size_t p = s.find('\n', i);
        return p == std::string_view::npos ? s.size() : p;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
        size_t p = s.find("*/", i + 2);
        return p == std::string_view::npos ? s.size() : p + 2;
    }
    return i;
}

// A name as written, with the marker handled and the table turned into its view.
std::string_view nombreReescrito(std::string_view nombre, const std::vector<VistaRestringida>& vistas) {
    if (empiezaConMarca(nombre)) return nombre.substr(kMarca.size());
    for (const auto& v : vistas)
        if (mismoNombre(nombre, v.tabla)) return v.vista;
    return nombre;
}

// Walks the statement: names go through `nombre`, everything else is copied.
template <class F>
std::string recorre(std::string_view s, F&& nombre) {
    std::string out;
    out.reserve(s.size() + 16);
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        size_t fin = finDeBloque(s, i);
        if (fin != i) {
            if ((c == '[' || c == '"') && fin - i >= 2 && s[fin - 1] == (c == '[' ? ']' : '"')) {
                out += c;
                out += nombre(s.substr(i + 1, fin - i - 2));
                out += s[fin - 1];
            } else {
                out.append(s.substr(i, fin - i));
            }
            i = fin;
        } else if (esDeNombre(c)) {
            size_t p = i;
            while (p < s.size() && esDeNombre(s[p])) ++p;
            out += nombre(s.substr(i, p - i));
            i = p;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

// Folding case keeps ASCII letters in ASCII and every other character out of
// it, so an ASCII word is looked for byte by byte (a batch of a save runs to
// hundreds of kilobytes, and is asked several times).
bool contieneTexto(std::string_view texto, std::string_view buscado) {
    const auto mayuscula = [](unsigned char c) {
        return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
    };
    const bool ascii =
        std::all_of(buscado.begin(), buscado.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii || buscado.empty()) return vbrt::inStr(texto, buscado, vbrt::Compare::Text) > 0;
    if (buscado.size() > texto.size()) return false;
    const auto igualDesde = [&](size_t i) {
        for (size_t k = 1; k < buscado.size(); ++k) {
            const auto a = static_cast<unsigned char>(texto[i + k]), b = static_cast<unsigned char>(buscado[k]);
            if (mayuscula(a) != mayuscula(b)) return false;
        }
        return true;
    };
    // The first letter in either case, found by the library's own search.
    const char alta = static_cast<char>(mayuscula(static_cast<unsigned char>(buscado[0])));
    const char baja = alta >= 'A' && alta <= 'Z' ? static_cast<char>(alta + 32) : alta;
    const size_t ultimo = texto.size() - buscado.size();  // the last place the word can start
    size_t enAlta = texto.find(alta), enBaja = alta == baja ? std::string_view::npos : texto.find(baja);
    for (;;) {
        const size_t i = std::min(enAlta, enBaja);
        if (i == std::string_view::npos || i > ultimo) return false;
        if (igualDesde(i)) return true;
        if (i == enAlta) enAlta = texto.find(alta, i + 1);
        else enBaja = texto.find(baja, i + 1);
    }
}

std::string aplicaVistas(std::string_view sql, const std::vector<VistaRestringida>& vistas) {
    // Nearly every statement names none of the tables and has no marker: a
    // name can only be rewritten where its letters stand in the text, so a
    // text without any of them comes back as it is, unwalked.
    const bool nada = !contieneTexto(sql, kMarca) && std::none_of(vistas.begin(), vistas.end(), [&](const auto& v) {
        return contieneTexto(sql, v.tabla);
    });
    if (nada) return std::string(sql);
    return recorre(sql, [&](std::string_view n) { return nombreReescrito(n, vistas); });
}

std::string quitaMarcasAdmin(std::string_view sql) {
    static const std::vector<VistaRestringida> ninguna;
    return aplicaVistas(sql, ninguna);
}

bool contieneFueraDeLiterales(std::string_view sql, std::string_view palabra) {
    // A word with no blank that stands nowhere in the text cannot stand outside
    // its values either (values and comments are read below as one blank).
    if (palabra.find(' ') == std::string_view::npos && !contieneTexto(sql, palabra)) return false;
    std::string visible;
    visible.reserve(sql.size());
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        size_t fin = finDeBloque(sql, i);
        if (fin != i) {
            // Names keep their text; values and comments are blanked out.
            if (c == '[' || c == '"')
                visible.append(sql.substr(i, fin - i));
            else
                visible += ' ';
            i = fin;
        } else {
            visible += c;
            ++i;
        }
    }
    return vbrt::inStr(visible, palabra, vbrt::Compare::Text) > 0;
}

void agregaEntreComillas(std::string& destino, std::string_view valor) {
    for (std::size_t desde = 0;;) {
        const auto comilla = valor.find('\'', desde);
        if (comilla == std::string_view::npos) {
            destino.append(valor, desde);
            return;
        }
        destino.append(valor, desde, comilla + 1 - desde);
        destino += '\'';
        desde = comilla + 1;
    }
}

std::string literalTexto(std::string_view valor) {
    std::string out;
    out.reserve(valor.size() + 2);
    out += '\'';
    agregaEntreComillas(out, valor);
    out += '\'';
    return out;
}

std::vector<ListaDeCodigos> listasDeCodigos(const std::vector<std::string>& codigos,
                                            const std::vector<std::string>& claves,
                                            const std::unordered_set<std::string>& leidos) {
    std::vector<ListaDeCodigos> listas;
    for (std::size_t i = 0; i < codigos.size(); ++i) {
        if (leidos.count(claves[i])) continue;
        if (listas.empty() || listas.back().claves.size() == kCodigosPorLista) listas.emplace_back();
        ListaDeCodigos& l = listas.back();
        l.lista += l.claves.empty() ? "'" : ",'";
        agregaEntreComillas(l.lista, codigos[i]);
        l.lista += '\'';
        l.claves.push_back(claves[i]);
    }
    return listas;
}

std::string valorConexion(std::string_view valor) {
    const bool simple = valor.find_first_of(";=\"'{}") == std::string_view::npos &&
                        (valor.empty() || (valor.front() != ' ' && valor.back() != ' '));
    if (simple) return std::string(valor);
    std::string out = "\"";
    for (char c : valor) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string reemplazaFueraDeLiterales(std::string_view sql, std::string_view buscado, std::string_view nuevo) {
    std::string out;
    size_t i = 0, tramo = 0;
    auto cierraTramo = [&](size_t hasta) {
        if (hasta > tramo) out += vbrt::replace(sql.substr(tramo, hasta - tramo), buscado, nuevo, vbrt::Compare::Text);
    };
    while (i < sql.size()) {
        if (sql[i] == '\'') {
            cierraTramo(i);
            const size_t fin = finDeBloque(sql, i);
            out.append(sql.substr(i, fin - i));
            i = tramo = fin;
        } else {
            ++i;
        }
    }
    cierraTramo(sql.size());
    return out;
}

namespace {

constexpr std::string_view kPalabrasClave[] = {"INSERT ", "DELETE ", "UPDATE ", "CREATE ", "DROP ", "ALTER ",
                                               "SET TRANSACTION", "COMMIT", "ROLLBACK", "IF NOT EXIST",
                                               "IF EXIST", "GRANT "};

// The position of the first keyword at or after `desde` that begins a word outside
// quoted values; npos when none.
size_t proximaPalabraClave(std::string_view s, size_t desde) {
    size_t i = desde;
    while (i < s.size()) {
        if (s[i] == '\'' || s[i] == '"' || s[i] == '[') {
            i = finDeBloque(s, i);
            continue;
        }
        // A keyword inside a block comment cuts nothing.
        if (s.compare(i, 2, "/*") == 0) {
            const size_t fin = s.find("*/", i + 2);
            i = fin == std::string_view::npos ? s.size() : fin + 2;
            continue;
        }
        if (i == 0 || !esDeNombre(s[i - 1])) {
            for (auto k : kPalabrasClave) {
                if (i + k.size() > s.size() || !vbrt::equalsText(s.substr(i, k.size()), k)) continue;
                // A keyword that does not end in a blank must end the word too
                // ("COMMITTED" is a name), except the EXIST of "EXISTS".
                const size_t tras = i + k.size();
                const bool abierta = k.back() == ' ' || k.ends_with("EXIST");
                if (abierta || tras == s.size() || !esDeNombre(s[tras])) return i;
            }
        }
        ++i;
    }
    return std::string_view::npos;
}

}  // namespace

std::vector<std::string> sentenciasDeLote(std::string_view lote) {
    const std::string cr = "\r", lf = "\n";
    std::string s(lote);
    const std::pair<std::string, std::string> normaliza[] = {
        {"SET NOCOUNT ON", ""}, {"SET NOCOUNT OFF", ""}, {" GO ", " "}, {cr + lf + "GO ", " "},
        {cr + lf + "GO ", " "}, {cr + lf + "GO" + cr + lf, " "}, {cr, " "}, {lf, " "},
        {"BEGIN TRANSACTION", "SET TRANSACTION"}, {"BEGIN TRANS", "SET TRANSACTION"},
        {"COMMIT TRANSACTION", "COMMIT"}, {"COMMIT TRANS", "COMMIT"},
        {"ROLLBACK TRANSACTION", "ROLLBACK"}, {"ROLLBACK TRANS", "ROLLBACK"},
    };
    for (const auto& [buscado, nuevo] : normaliza) s = reemplazaFueraDeLiterales(s, buscado, nuevo);
    std::vector<std::string> sentencias;
    size_t inicio = proximaPalabraClave(s, 0);
    while (inicio != std::string::npos) {
        const size_t fin = proximaPalabraClave(s, inicio + 1);
        sentencias.push_back(vbrt::trim(s.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio)));
        inicio = fin;
    }
    return sentencias;
}

}  // namespace data
