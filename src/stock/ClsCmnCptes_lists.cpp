// The list texts of lots, serials and positions: "|L1|L2|" lists, whose items
// are closed by a bar, "position*quantity" items, and lot/serial pairs joined
// by the character U+00FF. Readers drop one leading bar, ignore blanks around
// the whole text and take no item from trailing text that no bar closes.
// Bars are single bytes in UTF-8, so splitting on them is safe on bytes; every
// other position (the first character, the pair mark) is counted in characters.
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "data/pasos.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"
#include "stock/stock_detail.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

const std::string kRutinaListas = "Cuenta_Series_Y_Lotes%";

// The items of the opening scan, untrimmed. `conBarra` tells whether what is
// left once the leading bar is dropped holds a bar at all.
struct Escaneo {
    std::vector<std::string> items;
    bool conBarra = false;
    std::string resto;  // the text after the leading bar
};

Escaneo escanea(const std::string& texto) {
    Escaneo e;
    e.resto = vbrt::trim(texto);
    if (!e.resto.empty() && e.resto[0] == '|') e.resto.erase(0, 1);
    const std::string& s = e.resto;
    e.conBarra = s.find('|') != std::string::npos;
    // One pass over the text: each bar closes the item before it, and the
    // scan ends where only blanks are left.
    for (std::size_t desde = 0;;) {
        const auto p = s.find('|', desde);
        if (p == std::string::npos) break;
        e.items.emplace_back(s, desde, p - desde);
        desde = p + 1;
        if (s.find_first_not_of(' ', desde) == std::string::npos) break;
    }
    return e;
}

bool igual(const std::string& a, const std::string& b) { return vbrt::equalsText(a, b); }

using pasos::Abandono;
using pasos::paso;

}  // namespace

void ClsCmnCptes::DescomponeSerieLote(const std::string& Serie_Lote, std::vector<std::string>& arreglo) {
    arreglo.assign(1, std::string());
    const std::string t = vbrt::trim(Serie_Lote);
    if (t.empty()) return;
    if (t.find('|') == std::string::npos) {
        arreglo.back() = t;
        arreglo.emplace_back();
        return;
    }
    for (const auto& item : escanea(t).items) {
        arreglo.back() = vbrt::trim(item);
        arreglo.emplace_back();
    }
}

int32_t ClsCmnCptes::Cantidad_Series_Lotes(const std::string& Pipes) {
    if (Pipes.empty()) return 0;
    std::vector<std::string> a;
    DescomponeSerieLote(Pipes, a);
    return int32_t(a.size()) - 1;
}

std::string ClsCmnCptes::ExtraeSerieLote(const std::string& Serie_Lote, int32_t QuePosicion) {
    if (QuePosicion < 1) return "";
    const std::vector<std::string> items = stock::detalle::itemsDeLista(Serie_Lote);
    if (QuePosicion > int32_t(items.size())) return "";
    return items[size_t(QuePosicion) - 1];
}

// A text with no bar after the leading one is a list of one item.
std::vector<std::string> stock::detalle::itemsDeLista(const std::string& lista) {
    Escaneo e = escanea(lista);
    if (!e.conBarra && !e.resto.empty()) e = escanea(e.resto + "|");
    return std::move(e.items);
}

int32_t ClsCmnCptes::Busca_Lotes_Series(const std::string& PipeSeriesLotes, const std::string& QueSerieLote) {
    const Escaneo e = escanea(PipeSeriesLotes);
    if (!e.conBarra) return 0;
    const std::string buscado = vbrt::trim(QueSerieLote);
    int32_t n = 1;
    for (const auto& item : e.items) {
        if (igual(vbrt::trim(item), buscado)) return n;
        ++n;
    }
    return n;
}

std::string ClsCmnCptes::StrSerieLote(const std::string& Serie_Lote) {
    const Escaneo e = escanea(Serie_Lote);
    if (!e.conBarra) return "";
    std::string resultado;
    std::vector<std::string> tomados;
    for (const auto& crudo : e.items) {
        const std::string item = vbrt::trim(crudo);
        if (item.empty()) continue;
        bool visto = false;
        for (const auto& t : tomados) visto = visto || igual(t, item);
        if (visto) continue;
        tomados.push_back(item);
        resultado += " " + item;
    }
    return resultado;
}

int32_t ClsCmnCptes::Cuenta_Series_Lotes(const std::string& PipeSeries, const std::string& PIPELotes,
                                         bool SinConsolidar) {
    std::vector<std::string> S, L;
    DescomponeSerieLote(PipeSeries, S);
    DescomponeSerieLote(PIPELotes, L);
    if (!PipeSeries.empty()) {
        L.assign(S.size(), std::string());
    } else if (!PIPELotes.empty()) {
        S.assign(L.size(), std::string());
    }
    if (SinConsolidar) return int32_t(S.size()) - 1;
    std::vector<std::string> claves;
    for (size_t i = 0; i < S.size(); ++i) {
        const std::string serie = vbrt::trim(S[i]);
        const std::string lote = i < L.size() ? vbrt::trim(L[i]) : std::string();
        if (vbrt::trim(serie + lote).empty()) continue;
        const std::string clave = serie + "|" + lote;
        bool vista = false;
        for (const auto& c : claves) vista = vista || igual(c, clave);
        if (!vista) claves.push_back(clave);
    }
    return int32_t(claves.size());
}

void ClsCmnCptes::DescomponePosicionCantidadLote(const std::string& Posicion_Lote, const std::string& PIPELotes,
                                                 std::vector<std::string>& ArrPosiciones,
                                                 std::vector<std::string>& ArrCantidades,
                                                 std::vector<std::string>& ArrLote) {
    ArrPosiciones.assign(1, std::string());
    ArrCantidades.assign(1, std::string());
    ArrLote.assign(1, std::string());
    try {
        const std::string t = vbrt::trim(Posicion_Lote);
        if (t.find('|') != std::string::npos) {
            for (const auto& item : escanea(t).items) {
                ArrPosiciones.back() = vbrt::trim(item);
                ArrPosiciones.emplace_back();
            }
        }
        const size_t n = ArrPosiciones.size() - 1;
        for (size_t i = 0; i < n; ++i) {
            paso(kRutinaListas, [&] {
                const std::string item = ArrPosiciones[i];
                const auto estrella = item.find('*');
                if (estrella == std::string::npos)
                    vbrt::raise(vbrt::err::InvalidCall, "Posición sin cantidad: " + item);
                ArrCantidades.back() = item.substr(estrella + 1);
                ArrPosiciones[i] = item.substr(0, estrella);
                ArrCantidades.emplace_back();
            });
            // An item passed over keeps both arrays of the same length.
            if (ArrCantidades.size() < i + 2) ArrCantidades.emplace_back();
        }
        DescomponeSerieLote(PIPELotes, ArrLote);
    } catch (const Abandono&) {
    }
}

std::string ClsCmnCptes::InsertaCHR255(const std::string& iPipe) {
    static const std::string kMarca = vbrt::utf8(U'\u00FF');
    std::string resultado = "|";
    if (iPipe.empty()) return resultado;
    std::size_t pos = 0;
    vbrt::nextCodePoint(iPipe, pos);  // the leading bar, taken as read
    for (std::size_t i = pos; i < iPipe.size(); ++i) {
        if (iPipe[i] == '|') resultado += kMarca;
        resultado += iPipe[i];
    }
    return resultado;
}
