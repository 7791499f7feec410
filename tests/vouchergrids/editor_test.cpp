// The cell-editor settings: which field, length and lookup a box gets for a
// column, decided by the box's name.
#include "grids_fixture.h"

namespace {

// Each case names a box and a column, then gives the DataField, MaxLength and Tag lookup the box
// should end with. A field of "" with length 0 means the column binds nothing.
struct Caso {
    const char* caja;
    int32_t col;
    const char* campo;
    int largo;
    const char* consulta;
};

// Box names match regardless of case and surrounding blanks. Columns between bound ones, such as
// 16, 39, 41, 92 and 94, clear everything, and unknown boxes such as TxtEdit4 and TXTAUX get
// nothing.
TEST(TextPropiedades, BindingTable) {
    const Caso casos[] = {
        {"TxtEdit", 0, "IdTarea", 4, "v_ta_tareas"},
        {"TxtEdit", 2, "HorasEstimadas", 0, ""},
        {"TxtEdit", 4, "Total", 0, ""},
        {"TxtEdit", 5, "", 0, ""},
        {"TXTEDIT", 1, "Descripcion", 0, ""},
        {"txtEdit2", 0, "IdArticulo", 35, "v_ma_articulos"},
        {" TxtEdit2 ", 1, "Descripcion", 50, ""},
        {"TXTAUX1", 2, "IdListaPrecioArticulo", 4, "V_MA_PRECIOS"},
        {"txtaux2", 5, "IdUnidad", 4, "V_TA_UNIDAD"},
        {"TXTAUX3", 6, "IdDepositoArt", 4, "V_TA_DEPOSITO"},
        {"TxtEdit2", 7, "Cantidad", 0, ""},
        {"TxtEdit2", 9, "IdUnidadEquiv", 4, "V_TA_UNIDAD"},
        {"TxtEdit2", 12, "Ud_Pr", 4, "V_TA_UNIDAD"},
        {"TxtEdit2", 15, "Total", 0, ""},
        {"TxtEdit2", 16, "", 0, ""},
        {"TxtEdit2", 39, "", 0, ""},
        {"TxtEdit2", 40, "Impuestos", 0, ""},
        {"TxtEdit2", 41, "", 0, ""},
        {"TxtEdit2", 92, "", 0, ""},
        {"TxtEdit2", 93, "ITC", 0, ""},
        {"TxtEdit2", 94, "", 0, ""},
        {"TxtEdit3", 0, "OCDescripcion", 200, "MA_CUENTAS/SOLOIMPUTABLES"},
        {"txtedit3", 2, "OCImporte", 0, ""},
        {"TxtEdit3", 3, "", 0, ""},
        {"TxtEdit4", 0, "", 0, ""},
        {"TXTAUX", 0, "", 0, ""},
    };
    gridtest::FrmMedida f;
    for (const auto& c : casos) {
        // A new box with a fresh ClsCmnCptes per case keeps the cases independent.
        ui::TextBox caja(&f, c.caja);
        // What an earlier binding left must not survive.
        caja.setDataField("viejo");
        caja.setMaxLength(9);
        caja.setTag("viejo");
        ClsCmnCptes().TextPropiedades(caja, c.col);
        const std::string donde = std::string(c.caja) + " " + std::to_string(c.col);
        EXPECT_EQ(caja.DataField(), c.campo) << donde;
        EXPECT_EQ(caja.MaxLength(), c.largo) << donde;
        EXPECT_EQ(caja.Tag(), c.consulta) << donde;
    }
}

// Column 1 has no lookup, so the Tag set by column 0 must be emptied. Column 30 binds nothing and
// empties the field and the length as well.
TEST(TextPropiedades, RebindingClearsTheEarlierColumn) {
    gridtest::FrmMedida f;
    ui::TextBox caja(&f, "txtEdit2");
    ClsCmnCptes c;
    c.TextPropiedades(caja, 0);
    c.TextPropiedades(caja, 1);
    EXPECT_EQ(caja.DataField(), "Descripcion");
    EXPECT_EQ(caja.MaxLength(), 50);
    EXPECT_EQ(caja.Tag(), "");
    c.TextPropiedades(caja, 30);
    EXPECT_EQ(caja.DataField(), "");
    EXPECT_EQ(caja.MaxLength(), 0);
}

}  // namespace
