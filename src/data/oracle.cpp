#include "data/oracle.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

#include "data/DB_Dll.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"

namespace data::oracle {
namespace {

// ---- pieces the rewriting never looks into
//
// Quoted values, bracketed and double-quoted names and comments are taken out
// of the statement and replaced by a mark (\x01, the piece's number in the
// characters \x10..\x1F, \x02) that no rule can match; the rules then work on
// the remaining text, and the pieces come back at the end. The empty text ''
// stays in place: the empty-text rule needs to see it and nothing else can
// change it. A marker byte found in the statement itself is a piece of its own,
// so the masked text holds no mark but the rewriting's: the input cannot forge
// one, and every byte of it comes back as it was.

constexpr char kAbre = '\x01', kCierra = '\x02';

struct Pieza {
    enum class Tipo { Valor, Nombre, Intacta } tipo;
    std::string texto;   // as written, delimiters included
    bool conN = false;   // a value written N'...'
};

struct Enmascarado {
    std::string texto;
    std::vector<Pieza> piezas;
};

bool esDeNombre(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || c == '_' || c == '@' ||
           c == '#' || c == '$' || u >= 0x80;
}

bool esBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string marca(size_t n) {
    std::string digitos;
    do {
        digitos.insert(digitos.begin(), static_cast<char>(0x10 + n % 16));
        n /= 16;
    } while (n > 0);
    return kAbre + digitos + kCierra;
}

// The end of a piece delimited by `cierre` (a doubled `cierre` stands for
// itself), or npos when the text ends first.
size_t cierreDe(std::string_view s, size_t i, char cierre) {
    for (size_t p = i + 1; p < s.size(); ++p) {
        if (s[p] != cierre) continue;
        if (p + 1 < s.size() && s[p + 1] == cierre) {
            ++p;
            continue;
        }
        return p + 1;
    }
    return std::string_view::npos;
}

Enmascarado enmascara(std::string_view s) {
    Enmascarado r;
    r.texto.reserve(s.size());
    auto guarda = [&](Pieza::Tipo tipo, size_t desde, size_t hasta, bool conN = false) {
        r.texto += marca(r.piezas.size());
        r.piezas.push_back({tipo, std::string(s.substr(desde, hasta - desde)), conN});
    };
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        const char sig = i + 1 < s.size() ? s[i + 1] : '\0';
        size_t fin = i;
        if (c == '\'') {
            fin = cierreDe(s, i, '\'');
            if (fin == std::string_view::npos)
                vbrt::raise(vbrt::err::InvalidCall, "Texto entre comillas sin cerrar en la sentencia");
            if (fin == i + 2) {
                r.texto += "''";
            } else {
                const size_t n = r.texto.size();
                const bool conN = n > 0 && (r.texto[n - 1] == 'N' || r.texto[n - 1] == 'n') &&
                                  (n == 1 || !esDeNombre(r.texto[n - 2]));
                guarda(Pieza::Tipo::Valor, i, fin, conN);
            }
        } else if (c == '[' || c == '"') {
            fin = cierreDe(s, i, c == '[' ? ']' : '"');
            if (fin == std::string_view::npos) fin = s.size();
            guarda(c == '[' ? Pieza::Tipo::Nombre : Pieza::Tipo::Intacta, i, fin);
        } else if (c == '-' && sig == '-') {
            fin = s.find('\n', i);
            if (fin == std::string_view::npos) fin = s.size();
            guarda(Pieza::Tipo::Intacta, i, fin);
        } else if (c == kAbre || c == kCierra) {
            fin = i + 1;
            guarda(Pieza::Tipo::Intacta, i, fin);
        } else if (c == '/' && sig == '*') {
            fin = s.find("*/", i + 2);
            fin = fin == std::string_view::npos ? s.size() : fin + 2;
            guarda(Pieza::Tipo::Intacta, i, fin);
        } else {
            r.texto += c;
            fin = i + 1;
        }
        i = fin;
    }
    return r;
}

// A quoted value that reads as a date (and holds a date, not only a time of
// day): the Oracle date it stands for.
std::optional<std::string> comoFecha(const Pieza& p) {
    if (p.conN) return std::nullopt;
    const std::string valor = vbrt::replace(p.texto.substr(1, p.texto.size() - 2), "''", "'");
    if (valor.find('/') == std::string::npos && valor.find('-') == std::string::npos) return std::nullopt;
    const auto fecha = vbrt::parseDate(valor);
    if (!fecha) return std::nullopt;
    char buf[80];
    if (vbrt::timeOnly(*fecha).serial == 0) {
        std::snprintf(buf, sizeof buf, "TO_DATE('%02d/%02d/%04d','DD/MM/YYYY')", vbrt::day(*fecha),
                      vbrt::month(*fecha), vbrt::year(*fecha));
    } else {
        std::snprintf(buf, sizeof buf, "TO_DATE('%02d/%02d/%04d %02d:%02d:%02d','DD/MM/YYYY HH24:MI:SS')",
                      vbrt::day(*fecha), vbrt::month(*fecha), vbrt::year(*fecha), vbrt::hour(*fecha),
                      vbrt::minute(*fecha), vbrt::second(*fecha));
    }
    return std::string(buf);
}

std::string restaura(const std::string& texto, const std::vector<Pieza>& piezas, bool fechas) {
    std::string out;
    out.reserve(texto.size() + 32);
    size_t i = 0;
    while (i < texto.size()) {
        if (texto[i] != kAbre) {
            out += texto[i++];
            continue;
        }
        size_t n = 0, p = i + 1;
        bool valida = true;
        for (; p < texto.size() && texto[p] != kCierra; ++p) {
            const auto d = static_cast<unsigned char>(texto[p]);
            valida = valida && d >= 0x10 && d <= 0x1F && n < piezas.size();
            n = n * 16 + (d & 0x0F);
        }
        if (!valida || p >= texto.size() || n >= piezas.size()) {
            // Only the rewriting writes marks; a broken one is a fault of a rule.
            vbrt::raise(vbrt::err::InvalidCall, "Marca de la reescritura para Oracle dañada");
        }
        i = p + 1;
        const Pieza& pieza = piezas[n];
        if (pieza.tipo == Pieza::Tipo::Nombre) {
            // [a name] -> "a name": "]]" stands for "]", and a double quote inside doubles.
            std::string nombre = pieza.texto.substr(1);
            if (!nombre.empty() && nombre.back() == ']') nombre.pop_back();
            out += '"' + vbrt::replace(vbrt::replace(nombre, "]]", "]"), "\"", "\"\"") + '"';
        } else if (pieza.tipo == Pieza::Tipo::Valor && fechas) {
            const auto fecha = comoFecha(pieza);
            out += fecha ? *fecha : pieza.texto;
        } else {
            out += pieza.texto;
        }
    }
    return out;
}

// ---- matching on the masked text
//
// A pattern is a list of elements separated by blanks ("ORDER BY", "LEN (");
// any white space, or none, may stand between two elements of the text, and an
// element that is a word must be a whole word.

size_t saltaBlancos(const std::string& m, size_t i) {
    while (i < m.size() && esBlanco(m[i])) ++i;
    return i;
}

// The end of the pattern's match at i, or npos.
size_t coincide(const std::string& m, size_t i, std::string_view patron) {
    size_t p = i;
    bool primero = true;
    while (!patron.empty()) {
        const size_t corte = patron.find(' ');
        const std::string_view elem = patron.substr(0, corte);
        patron = corte == std::string_view::npos ? std::string_view{} : patron.substr(corte + 1);
        if (!primero) p = saltaBlancos(m, p);
        if (p + elem.size() > m.size() || !vbrt::equalsText(std::string_view(m).substr(p, elem.size()), elem))
            return std::string::npos;
        if (esDeNombre(elem.front()) && p > 0 && esDeNombre(m[p - 1])) return std::string::npos;
        if (esDeNombre(elem.back()) && p + elem.size() < m.size() && esDeNombre(m[p + elem.size()]))
            return std::string::npos;
        p += elem.size();
        primero = false;
    }
    return p;
}

size_t busca(const std::string& m, std::string_view patron, size_t desde = 0) {
    for (size_t i = desde; i < m.size(); ++i)
        if (coincide(m, i, patron) != std::string::npos) return i;
    return std::string::npos;
}

// The first match in [desde, hasta) outside parentheses opened in that range.
size_t buscaEnNivel(const std::string& m, std::string_view patron, size_t desde, size_t hasta) {
    int nivel = 0;
    for (size_t i = desde; i < hasta; ++i) {
        if (m[i] == '(') ++nivel;
        else if (m[i] == ')') --nivel;
        else if (nivel == 0 && coincide(m, i, patron) != std::string::npos) return i;
    }
    return std::string::npos;
}

// Where the parenthesis opened before `desde` closes (or the end of the text).
size_t finDeNivel(const std::string& m, size_t desde) {
    int nivel = 0;
    for (size_t i = desde; i < m.size(); ++i) {
        if (m[i] == '(') ++nivel;
        else if (m[i] == ')' && nivel-- == 0) return i;
    }
    return m.size();
}

std::string reemplazaPatron(const std::string& m, std::string_view patron, std::string_view nuevo) {
    std::string out;
    size_t i = 0;
    while (i < m.size()) {
        const size_t fin = coincide(m, i, patron);
        if (fin != std::string::npos) {
            out += nuevo;
            i = fin;
        } else {
            out += m[i++];
        }
    }
    return out;
}

std::string recorta(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && esBlanco(s[a])) ++a;
    while (b > a && esBlanco(s[b - 1])) --b;
    return std::string(s.substr(a, b - a));
}

// ---- the rules

// TOP n of the query whose TOP stands at p. The query runs to the parenthesis
// that closes around it, or to the end of the text. Without a clause that acts
// after the rows are read, a ROWNUM filter is added to the query's own WHERE (or
// starts one); otherwise Oracle would number the rows before sorting, grouping
// or removing duplicates, so the query is filtered from outside instead.
// Returns nullopt when no count follows TOP.
std::optional<std::string> reescribeTop(const std::string& m, size_t p) {
    const std::string cabeza = m.substr(0, p);
    const size_t inicio = saltaBlancos(m, p + 3);
    size_t finN = inicio;
    while (finN < m.size() && !esBlanco(m[finN])) ++finN;
    const std::string n = m.substr(inicio, finN - inicio);
    // A count is a number or a parenthesised expression; anything else (a name
    // that happens to be "top") is no TOP clause.
    if (n.empty() || !(std::isdigit(static_cast<unsigned char>(n[0])) || n[0] == '(')) return std::nullopt;
    const size_t cuerpo = finN < m.size() ? finN + 1 : finN;
    const size_t fin = std::max(finDeNivel(m, cuerpo), cuerpo);
    const std::string consulta = m.substr(cuerpo, fin - cuerpo), resto = m.substr(fin);

    size_t select = std::string::npos;
    for (size_t i = busca(cabeza, "SELECT"); i != std::string::npos; i = busca(cabeza, "SELECT", i + 1)) select = i;
    bool desdeAfuera = select != std::string::npos && busca(cabeza, "DISTINCT", select) != std::string::npos;
    for (auto clausula : {"ORDER BY", "GROUP BY", "HAVING", "UNION", "OR"})
        desdeAfuera = desdeAfuera || buscaEnNivel(m, clausula, cuerpo, fin) != std::string::npos;

    if (desdeAfuera && select != std::string::npos) {
        std::string consultaFin = consulta;
        while (!consultaFin.empty() && esBlanco(consultaFin.back())) consultaFin.pop_back();
        return cabeza.substr(0, select) + "SELECT * FROM (" + cabeza.substr(select) + consultaFin +
               ") WHERE ROWNUM <= " + n + resto;
    }
    const bool conWhere = buscaEnNivel(m, "WHERE", cuerpo, fin) != std::string::npos;
    const std::string filtro = (conWhere ? " AND ROWNUM <= " : " WHERE ROWNUM <= ") + n;
    return cabeza + " " + consulta + " " + filtro + "  " + resto;
}

size_t buscaTop(const std::string& m, size_t desde) {
    for (size_t i = busca(m, "TOP", desde); i != std::string::npos; i = busca(m, "TOP", i + 1))
        if (i + 3 < m.size() && (esBlanco(m[i + 3]) || m[i + 3] == '(')) return i;
    return std::string::npos;
}

std::string reglaTop(std::string m) {
    size_t desde = 0;
    for (size_t p = buscaTop(m, desde); p != std::string::npos; p = buscaTop(m, desde)) {
        auto nuevo = reescribeTop(m, p);
        if (nuevo) m = std::move(*nuevo);
        else desde = p + 3;
    }
    return m;
}

// CHARINDEX(sought, text[, start]) -> InStr(text, sought[, start]): Oracle takes
// the text searched first. The innermost calls are rewritten first.
std::string reglaCharindex(std::string m) {
    for (;;) {
        size_t ultimo = std::string::npos;
        for (size_t i = busca(m, "CHARINDEX ("); i != std::string::npos; i = busca(m, "CHARINDEX (", i + 1))
            ultimo = i;
        if (ultimo == std::string::npos) return m;
        const size_t args = coincide(m, ultimo, "CHARINDEX (");
        std::vector<std::string> partes;
        int nivel = 0;
        size_t desde = args, cierre = std::string::npos;
        for (size_t i = args; i < m.size() && cierre == std::string::npos; ++i) {
            if (m[i] == '(') ++nivel;
            else if (m[i] == ')' && nivel-- == 0) cierre = i;
            if ((m[i] == ',' && nivel == 0) || i == cierre) {
                partes.push_back(recorta(std::string_view(m).substr(desde, i - desde)));
                desde = i + 1;
            }
        }
        if (cierre == std::string::npos || partes.size() < 2 || partes.size() > 3) {
            m = m.substr(0, ultimo) + "InStr(" + m.substr(args);
            continue;
        }
        std::string llamada = "InStr(" + partes[1] + ", " + partes[0];
        if (partes.size() == 3) llamada += ", " + partes[2];
        m = m.substr(0, ultimo) + llamada + ")" + m.substr(cierre + 1);
    }
}

// From the first WHERE on, a comparison with the empty text tests for null
// (Oracle keeps an empty text as null). "<= ''", ">= ''" and "!= ''" are no
// equality and stay.
std::string reglaTextoVacio(const std::string& m) {
    const size_t w = busca(m, "WHERE");
    if (w == std::string::npos) return m;
    std::string out = m.substr(0, w);
    size_t i = w;
    while (i < m.size()) {
        size_t largo = 0;
        if (m.compare(i, 4, "= ''") == 0) largo = 4;
        else if (m.compare(i, 3, "=''") == 0) largo = 3;
        if (largo > 0 && (i == 0 || (m[i - 1] != '<' && m[i - 1] != '>' && m[i - 1] != '!'))) {
            out += " IS NULL ";
            i += largo;
        } else {
            out += m[i++];
        }
    }
    return out;
}

// A style 103 given to TO_CHAR is the date format dd/mm/yyyy.
std::string reglaEstilo103(std::string m) {
    for (size_t k = m.find("103"); k != std::string::npos; k = m.find("103", k + 1)) {
        if ((k > 0 && esDeNombre(m[k - 1])) || (k + 3 < m.size() && esDeNombre(m[k + 3]))) continue;
        int nivel = 0;
        size_t abre = std::string::npos;
        for (size_t i = k; i-- > 0;) {
            if (m[i] == ')') ++nivel;
            else if (m[i] == '(' && nivel-- == 0) {
                abre = i;
                break;
            }
        }
        if (abre == std::string::npos || abre < 7 || !vbrt::equalsText(std::string_view(m).substr(abre - 7, 8), "TO_CHAR("))
            continue;
        m.replace(k, 3, "'DD/MM/YYYY'");
    }
    return m;
}

}  // namespace

std::string reescribe(std::string_view sql) {
    const Enmascarado e = enmascara(sql);
    std::string m = reglaTop(e.texto);
    m = reemplazaPatron(m, "WITH ( NOLOCK )", "");
    m = reemplazaPatron(m, "LEN (", "LENGTH(");
    m = reglaCharindex(std::move(m));
    m = reemplazaPatron(m, "CONVERT ( NVARCHAR ,", "TO_CHAR(");
    m = reemplazaPatron(m, "CONVERT ( INT ,", "TO_NUMBER(");
    m = reglaTextoVacio(m);
    m = reglaEstilo103(std::move(m));
    m = reemplazaPatron(m, "SUBSTRING (", "SUBSTR(");
    m = reemplazaPatron(m, "ISNULL (", "NVL(");
    return restaura(m, e.piezas, true);
}

std::string adaptaTop(std::string_view sql) {
    const Enmascarado e = enmascara(sql);
    const std::string& m = e.texto;
    const size_t p = buscaTop(m, 0);
    if (p == std::string::npos) return std::string(sql);
    const size_t estrella = m.find('*', p + 3);
    if (estrella == std::string::npos)
        vbrt::raise(vbrt::err::InvalidCall, "La cantidad de TOP no va seguida de \"*\"");
    // A query with clauses of its own gets the full TOP rewrite: an appended
    // WHERE would follow them and break the statement.
    for (auto clausula : {"WHERE", "ORDER BY", "GROUP BY", "HAVING", "UNION"})
        if (buscaEnNivel(m, clausula, estrella, m.size()) != std::string::npos)
            return restaura(reglaTop(m), e.piezas, false);
    const std::string r = m.substr(0, p) + " * " + m.substr(estrella + 1) + " WHERE ROWNUM <= " +
                          m.substr(p + 3, estrella - p - 3);
    return restaura(r, e.piezas, false);
}

}  // namespace data::oracle

std::string DB_Dll::ORACLE_Dicc(const std::string& Valor) {
    if (vbrt::inStr(gConnString, "ORACLE", vbrt::Compare::Text) == 0) return Valor;
    if (util().CuentaPalabras(Valor) < 2) return vbrt::ucase(Valor) == "LEN" ? "LENGTH" : Valor;
    return data::oracle::reescribe(Valor);
}

namespace ModGlobal {

std::string AdaptaSQL(const std::string& Sentencia) {
    if (vbrt::inStr(gDB().gConnString, "oracle", vbrt::Compare::Text) == 0) return Sentencia;
    if (Zentrax2::gUtil().CuentaPalabras(Sentencia) < 2) return vbrt::ucase(Sentencia) == "LEN" ? "LENGTH" : Sentencia;
    return data::oracle::adaptaTop(Sentencia);
}

}  // namespace ModGlobal
