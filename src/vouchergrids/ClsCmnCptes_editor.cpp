// The cell-editor settings per column: before the edit box is laid over a
// cell, it is told the field it edits, the longest text it takes and the
// lookup of the column. The box's own name says which grid it serves.
#include <string>

#include "platform/runtime/text.h"
#include "platform/ui/textbox.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

// One column's editor setting: the grid column it applies to, the field given to setDataField, the
// maximum length (0 keeps the limit of 0 set on reset), and the lookup text put in the tag (""
// puts none).
struct Ajuste {
    int32_t col;
    const char* campo;
    int largo;
    const char* consulta;
};

constexpr Ajuste kTareas[] = {
    {0, "IdTarea", 4, "v_ta_tareas"}, {1, "Descripcion", 0, ""}, {2, "HorasEstimadas", 0, ""},
    {3, "ValorHora", 0, ""},          {4, "Total", 0, ""},
};

// Entries are matched by their col value, not by position, so columns 40 and 93 follow 15 and any
// column not listed gets no setting.
constexpr Ajuste kArticulos[] = {
    {0, "IdArticulo", 35, "v_ma_articulos"},
    {1, "Descripcion", 50, ""},
    {2, "IdListaPrecioArticulo", 4, "V_MA_PRECIOS"},
    {3, "Espesor", 0, ""},
    {4, "Ancho", 0, ""},
    {5, "IdUnidad", 4, "V_TA_UNIDAD"},
    {6, "IdDepositoArt", 4, "V_TA_DEPOSITO"},
    {7, "Cantidad", 0, ""},
    {8, "Largo", 0, ""},
    {9, "IdUnidadEquiv", 4, "V_TA_UNIDAD"},
    {10, "CantidadEquiv", 0, ""},
    {11, "PorcDtoArticulo", 0, ""},
    {12, "Ud_Pr", 4, "V_TA_UNIDAD"},
    {13, "Importe_Ud", 0, ""},
    {14, "ArtImporte", 0, ""},
    {15, "Total", 0, ""},
    {40, "Impuestos", 0, ""},
    {93, "ITC", 0, ""},
};

constexpr Ajuste kOtrosConceptos[] = {
    {0, "OCDescripcion", 200, "MA_CUENTAS/SOLOIMPUTABLES"},
    {1, "OCImporteSinIva", 0, ""},
    {2, "OCImporte", 0, ""},
};

// Linear scan that returns the first entry whose col matches, or nullptr when none does.
template <size_t N>
const Ajuste* busca(const Ajuste (&tabla)[N], int32_t col) {
    for (const auto& a : tabla)
        if (a.col == col) return &a;
    return nullptr;
}

const Ajuste* ajusteDe(const std::string& caja, int32_t col) {
    const auto es = [&](const char* n) { return vbrt::equalsText(caja, n); };
    if (es("TxtEdit")) return busca(kTareas, col);
    // The three auxiliary boxes share the article table with TxtEdit2.
    if (es("TxtEdit2") || es("TXTAUX1") || es("TXTAUX2") || es("TXTAUX3")) return busca(kArticulos, col);
    if (es("TxtEdit3")) return busca(kOtrosConceptos, col);
    return nullptr;
}

}  // namespace

// A box name or column with no entry leaves the box with no field, a maximum length of 0 and an
// empty tag.
void ClsCmnCptes::TextPropiedades(ui::TextBox& Texto, int32_t Columna) {
    // Resetting first means a box moved to another column never keeps the previous column's field,
    // length or lookup.
    Texto.setDataField("");
    Texto.setMaxLength(0);
    Texto.setTag("");
    const Ajuste* a = ajusteDe(vbrt::trim(Texto.Name()), Columna);
    if (!a) return;
    Texto.setDataField(a->campo);
    if (a->largo != 0) Texto.setMaxLength(a->largo);
    if (*a->consulta) Texto.setTag(a->consulta);
}
