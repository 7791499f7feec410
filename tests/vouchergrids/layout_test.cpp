// The detail grid layouts: a table of voucher types, systems and settings
// checked column by column against the visible columns and widths the voucher
// forms show, widths as multiples of the measured letter X of a fixed font.
#include <map>
#include <vector>

#include "grids_fixture.h"
#include "platform/runtime/errors.h"

namespace {

using gridtest::Base;
using gridtest::clave;
using gridtest::FuenteFija;
using gridtest::Grillas;
using gridtest::tipo;

// A width: n letters X plus twips, or the width of a text.
struct Ancho {
    // An Ancho is x letters X plus twips; when texto is set, it is the measured width of that text
    // instead. All-zero, as in {}, is how con removes a column.
    int x = 0;
    int twips = 0;
    const char* texto = nullptr;
};

struct Caso {
    const char* nombre;
    std::string filas;  // configuration keys and voucher types
    std::string TC;
    bool maderera;
    std::map<int, Ancho> articulos;  // visible article columns; every other one is 0 wide
    std::vector<int> tareas;         // widths of task columns 0-4, in X
    std::vector<int> otros;          // widths of other-concepts columns 0-2, in X
    std::vector<int> intactas = {};  // article columns the layout leaves as they were
};

// These are the task widths in X for columns 0 to 4. Without amounts, the two 11-wide amount
// columns fold into the description (37+11+11) and drop to 0.
const std::vector<int> kTareasCompleta = {7, 37, 7, 11, 11};
const std::vector<int> kTareasSinImportes = {7, 37 + 11 + 11, 7, 0, 0};
// Without amounts, the detail column absorbs both 11-wide amount columns.
const std::vector<int> kOtrosCompleta = {49, 11, 11};
const std::vector<int> kOtrosSinImportes = {49 + 11 + 11, 0, 0};
// The article layout for an empty voucher type with no keys: seven visible columns, every other
// one 0 wide.
const std::map<int, Ancho> kArticulosVacio = {{0, {15}}, {1, {29}}, {5, {4}}, {7, {6}},
                                              {14, {11}}, {18, {10}}, {40, {10}}};

// Returns a copy of base with the changes applied. An all-zero Ancho removes the column, as {14,
// {}} does for timber, where column 14 drops to 0.
std::map<int, Ancho> con(std::map<int, Ancho> base, std::map<int, Ancho> cambios) {
    for (auto& [c, a] : cambios) {
        if (a.x == 0 && a.twips == 0 && !a.texto)
            base.erase(c);
        else
            base[c] = a;
    }
    return base;
}

// The type helper pads codes to 4 as stored, and system names match after trimming ("  STOCK ").
// V_DescuentoPorArticulos " SI " does not count, yet ComprasDescuentoPorArticulo " SI " does for
// COMPRAS. A type code with a trailing blank loses its special layout but still finds its system.
// STOCK gives the description 50 X less 480 twips. The depot column appears only with
// PideDepositoEnCptes, and never for OT or PR.
const Caso kCasos[] = {
    {"run form's call: empty type, no keys", "", "", false, kArticulosVacio, kTareasCompleta, kOtrosCompleta},
    {"empty type with the depot key", clave("PideDepositoEnCptes", "SI"), "", false,
     con(kArticulosVacio, {{6, {4}}}), kTareasCompleta, kOtrosCompleta},
    {"VENTAS with price list and sales discount",
     tipo("  FC", "VENTAS") + clave("V_ListaPreciosPorItemArticulos", "SI") + clave("V_DescuentoPorArticulos", "si"),
     "FC", false, con(kArticulosVacio, {{0, {13}}, {1, {23}}, {2, {4}}, {11, {5}}, {14, {10}}}), kTareasCompleta,
     kOtrosCompleta},
    {"VENTAS: the sales discount key is compared as read",
     tipo("  FC", "VENTAS") + clave("V_DescuentoPorArticulos", " SI "), "FC", false, kArticulosVacio,
     kTareasCompleta, kOtrosCompleta},
    {"VENTAS: the purchase discount key does not apply", tipo("  FC", "VENTAS") +
         clave("ComprasDescuentoPorArticulo", "SI"), "FC", false, kArticulosVacio, kTareasCompleta, kOtrosCompleta},
    {"COMPRAS with the purchase discount key between blanks",
     tipo(" FCC", "COMPRAS") + clave("ComprasDescuentoPorArticulo", " SI ") + clave("V_ListaPreciosPorItemArticulos", "SI"),
     "FCC", false, con(kArticulosVacio, {{0, {14}}, {1, {26}}, {11, {5}}, {14, {10}}}), kTareasCompleta,
     kOtrosCompleta},
    {"STOCK, discount keys set, column 93 left as the form made it",
     tipo(" AJP", "STOCK") + clave("V_DescuentoPorArticulos", "SI") + clave("ComprasDescuentoPorArticulo", "SI") +
         clave("TransporteCombustibles", "SI"),
     "AJP", false, {{0, {15}}, {1, {39 + 11, -480}}, {5, {8}}, {7, {13}}}, kTareasCompleta, kOtrosCompleta, {93}},
    {"STOCK with the depot key", tipo(" AJP", "  STOCK ") + clave("PideDepositoEnCptes", "SI"), "AJP", false,
     {{0, {15}}, {1, {39 + 11, -480}}, {5, {8}}, {7, {13}}, {6, {4}}}, kTareasCompleta, kOtrosCompleta, {93}},
    {"OP, system not STOCK", clave("PideDepositoEnCptes", "SI"), "OP", false,
     {{0, {15}}, {1, {29 + 11 + 10}}, {5, {4}}, {6, {4}}, {7, {6}}, {40, {10}}}, kTareasSinImportes,
     kOtrosSinImportes},
    {"op in small letters counts as OP", "", "op", false,
     {{0, {15}}, {1, {29 + 11 + 10}}, {5, {4}}, {7, {6}}, {40, {10}}}, kTareasSinImportes, kOtrosSinImportes},
    {"OP in a stock voucher: the amount column is already 0", tipo("  OP", "STOCK"), "OP", false,
     {{0, {15}}, {1, {39 + 11, -480}}, {5, {8}}, {7, {13}}}, kTareasSinImportes, kOtrosSinImportes, {93}},
    {"'OP ' with a trailing blank is no OP, yet its system is found", tipo("  OP", "STOCK"), "OP ", false,
     {{0, {15}}, {1, {39 + 11, -480}}, {5, {8}}, {7, {13}}}, kTareasCompleta, kOtrosCompleta, {93}},
    {"OT with NoMostrarImportesEnOT: amounts hidden, no depot",
     clave("NoMostrarImportesEnOT", "SI") + clave("PideDepositoEnCptes", "SI"), "OT", false,
     {{0, {15}}, {1, {29 + 11 + 10}}, {5, {4}}, {7, {6}}, {40, {10}}}, {7, 37 + 7 + 11 + 11, 0, 0, 0},
     kOtrosSinImportes},
    {"OT without the key: full layout, no depot", clave("PideDepositoEnCptes", "SI"), "OT", false,
     kArticulosVacio, kTareasCompleta, kOtrosCompleta},
    {"PR: no depot", clave("PideDepositoEnCptes", "SI"), "PR", false, kArticulosVacio, kTareasCompleta,
     kOtrosCompleta},
    {"DVPE shows lots and serials", "", "DVPE", false,
     con(kArticulosVacio, {{21, {0, 0, "Nro. de Lote"}}, {22, {0, 0, "Nro. de Serie"}}}), kTareasCompleta,
     kOtrosCompleta},
    {"dvpe in small letters counts as DVPE", "", "dvpe", false,
     con(kArticulosVacio, {{21, {0, 0, "Nro. de Lote"}}, {22, {0, 0, "Nro. de Serie"}}}), kTareasCompleta,
     kOtrosCompleta},
    {"'DVPE ' with a trailing blank does not", "", "DVPE ", false, kArticulosVacio, kTareasCompleta,
     kOtrosCompleta},
    {"timber VENTAS", tipo("  FC", "VENTAS"), "FC", true,
     con(kArticulosVacio, {{3, {7}}, {4, {7}}, {8, {7}}, {12, {4}}, {13, {9}}, {14, {}}, {87, {10}}}),
     kTareasCompleta, kOtrosCompleta},
    {"timber needs VENTAS", tipo(" FCC", "COMPRAS"), "FCC", true, kArticulosVacio, kTareasCompleta,
     kOtrosCompleta},
    {"timber with amounts hidden keeps the amount per unit", tipo("  OP", "VENTAS"), "OP", true,
     {{0, {15}}, {1, {29 + 11 + 10}}, {3, {7}}, {4, {7}}, {5, {4}}, {7, {6}}, {8, {7}}, {12, {4}}, {13, {9}},
      {40, {10}}, {87, {10}}},
     kTareasSinImportes, kOtrosSinImportes},
    {"fuel transport shows ITC; equivalent units", clave("TransporteCombustibles", "SI") +
         clave("ConfirmaUDEquiv", "Si"), "", false, con(kArticulosVacio, {{93, {10}}, {9, {7}}, {10, {9}}}),
     kTareasCompleta, kOtrosCompleta},
};

// Makes gtest print the case's name instead of dumping its bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

// The FuenteFija member holds the fixed font for the whole test. gMaderera is global and some
// cases set it, so the destructor puts it back to false.
class Disposicion : public ::testing::TestWithParam<Caso> {
protected:
    ~Disposicion() override { ModGlobal::gMaderera = false; }
    FuenteFija fuente;
};

TEST_P(Disposicion, VisibleColumnsAndWidths) {
    const Caso& c = GetParam();
    Base b(c.filas);
    // gMaderera is set before the grids are laid out, because InicializaGrids reads it during the
    // call.
    ModGlobal::gMaderera = c.maderera;
    Grillas g;
    const int32_t X = g.X();
    // Expected widths are multiples of X, which only holds if 66 letters measure exactly 66 single
    // X widths.
    ASSERT_EQ(g.form.TextWidth(std::string(66, 'X')), 66 * X) << "the test font must measure X additively";
    ClsCmnCptes cls;
    cls.InicializaGrids(&g.MSFlexGrid1, &g.MSFlexGrid2, &g.MSFlexGrid3, &g.TxtEdit, &g.txtEdit2, &g.txtEdit3,
                        &g.form, c.TC);

    // The article grid keeps its 97 columns and is cut back to 2 rows: the header and one empty
    // line.
    ASSERT_EQ(g.MSFlexGrid2.Cols(), 97);
    EXPECT_EQ(g.MSFlexGrid2.Rows(), 2);
    for (int col = 0; col < 97; ++col) {
        int32_t esperado = 0;
        // Columns listed in intactas, such as 93 in STOCK, must still have the grid's default
        // width. The layout sets them to nothing.
        if (std::find(c.intactas.begin(), c.intactas.end(), col) != c.intactas.end()) {
            esperado = ui::MSFlexGrid::kDefaultColWidth;
        } else if (auto it = c.articulos.find(col); it != c.articulos.end()) {
            const Ancho& a = it->second;
            // For example, the STOCK description {39 + 11, -480} expects 50 * X - 480.
            esperado = a.texto ? g.form.TextWidth(a.texto) : a.x * X + a.twips;
        }
        EXPECT_EQ(g.MSFlexGrid2.ColWidth(col), esperado) << "article column " << col;
    }
    ASSERT_EQ(g.MSFlexGrid1.Cols(), 24);
    EXPECT_EQ(g.MSFlexGrid1.Rows(), 2);
    for (int col = 0; col < 24; ++col) {
        // Task columns 0 to 4 come from the table. Columns 21 and 22 keep the default width, and
        // every other column is 0.
        const int32_t esperado = col < 5 ? c.tareas[col] * X
                                 : (col == 21 || col == 22) ? ui::MSFlexGrid::kDefaultColWidth
                                                            : 0;
        EXPECT_EQ(g.MSFlexGrid1.ColWidth(col), esperado) << "task column " << col;
    }
    ASSERT_EQ(g.MSFlexGrid3.Cols(), 7);
    EXPECT_EQ(g.MSFlexGrid3.Rows(), 2);
    for (int col = 0; col < 7; ++col) {
        // Other-concepts columns 0 to 2 come from the table, column 6 keeps the default width, and
        // columns 3 to 5 are 0.
        const int32_t esperado = col < 3 ? c.otros[col] * X : col == 6 ? ui::MSFlexGrid::kDefaultColWidth : 0;
        EXPECT_EQ(g.MSFlexGrid3.ColWidth(col), esperado) << "other-concepts column " << col;
    }
}

// Names tests by index, because the case names contain spaces and quotes that test names cannot
// hold.
INSTANTIATE_TEST_SUITE_P(Casos, Disposicion, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return "caso" + std::to_string(i.index); });

// Collects the header row (row 0) of every column.
std::vector<std::string> titulos(const ui::MSFlexGrid& g) {
    std::vector<std::string> t;
    for (int c = 0; c < g.Cols(); ++c) t.push_back(g.TextMatrix(0, c));
    return t;
}

TEST(Disposicion_, HeadersAlignmentAndBoxesOfTheRunFormsCall) {
    FuenteFija fuente;
    Base b;
    Grillas g;
    g.MSFlexGrid2.setTextMatrix(1, 0, "   100");  // a line loaded before
    // The extra rows and the stale header at column 21 show that the call cuts the task grid back
    // to 2 rows and rewrites its headers, leaving 21 empty.
    g.MSFlexGrid1.setRows(5);
    g.MSFlexGrid1.setTextMatrix(0, 21, "viejo");
    g.txtEdit3.setText("texto");
    ClsCmnCptes().InicializaGrids(&g.MSFlexGrid1, &g.MSFlexGrid2, &g.MSFlexGrid3, &g.TxtEdit, &g.txtEdit2,
                                  &g.txtEdit3, &g.form);

    // Columns not listed in the map are expected to have an empty header.
    std::vector<std::string> articulos(97);
    const std::map<int, const char*> conTitulo = {
        {0, "Código"}, {1, "Descripción"}, {2, "Lista"}, {5, "UD"}, {6, "Dep."}, {7, "Cant."},
        {8, "AuxCoeficiente"}, {11, "% Dto."}, {14, "Importe"}, {15, "Total"}, {16, "AuxEsExento"},
        {17, "AuxPrecioSinIVA"}, {18, "TOTAL"}, {19, "AuxPideSerie"}, {20, "AuxPidelote"}, {21, "AuxNroLote"},
        {22, "AuxNroSerie"}, {23, "AuxRestoPorAplicar"}, {24, "AuxTipoArticulo"}, {25, "AuxRubroArticulo"},
        {26, "AuxListaConIVA"}, {27, "AuxPrecioConIVA"}, {28, "AuxCantidadInsumo"},
        {29, "AuxImporteDescuentoArticulo"}, {30, "AuxTipoCoeficiente"}, {31, "AuxStockDisponible"},
        {32, "AuxStockMinimo"}, {33, "AuxTasaIVA"}, {34, "AuxCpteOrigen"}, {35, "AuxIdCpteOrigen"},
        {36, "Lote_Origen"}, {37, "Lote_Aduana"}, {40, "Impuestos"}, {83, "PideMedidas"}, {84, "LargoAnt"},
        {88, "EnComodato"}, {89, "MKBaseFamilia"}, {90, "CodError"}, {91, "Moneda"}, {92, "Cotizacion"},
        {93, "ITC"}, {95, "AuxSecuenciaOrigen"}, {96, "AuxCodigoPercepcion"}};
    for (auto& [c, t] : conTitulo) articulos[c] = t;
    EXPECT_EQ(titulos(g.MSFlexGrid2), articulos);
    // The line loaded before the call is cleared along with the extra rows.
    EXPECT_EQ(g.MSFlexGrid2.TextMatrix(1, 0), "");

    EXPECT_EQ(titulos(g.MSFlexGrid1),
              (std::vector<std::string>{"Código", "Descripción", "Cantidad", "Importe", "Total", "AuxEsExento",
                                        "ImporteSinIVA", "AuxObservAdic", "AuxFechaInicio", "AuxFechaFin",
                                        "AuxIdTecnico", "CodigoOriginal", "AuxFechaREALInicio", "AuxFechaREALFin",
                                        "AuxCuentaContable", "Prioridad", "Usuario", "AuxFhPresentacion",
                                        "AuxFhEmision", "AuxNroExp", "AuxFhEntrega", "", "", "AuxTasaIVA"}));
    EXPECT_EQ(g.MSFlexGrid1.Rows(), 2);
    EXPECT_EQ(titulos(g.MSFlexGrid3),
              (std::vector<std::string>{"Detalle", "Importe S/Iva", "Importe", "Cuenta", "", "", ""}));

    EXPECT_EQ(g.MSFlexGrid2.ColAlignment(0), 1);
    EXPECT_EQ(g.MSFlexGrid2.ColAlignment(1), 1);
    EXPECT_EQ(g.MSFlexGrid1.ColAlignment(1), 1);
    EXPECT_EQ(g.MSFlexGrid3.ColAlignment(0), 1);

    // The task and article boxes are hidden, while the other-concepts box stays visible with its
    // text emptied.
    EXPECT_FALSE(g.TxtEdit.Visible());
    EXPECT_FALSE(g.txtEdit2.Visible());
    EXPECT_TRUE(g.txtEdit3.Visible());  // emptied, not hidden
    EXPECT_EQ(g.txtEdit3.Text(), "");
}

// A blank NombreArticulos falls back to "Código". A value is shown capitalised word by word:
// "CODIGO DE PRODUCTO" becomes "Codigo De Producto". STOCK leaves columns 11, 18, 40 and 93
// without headers.
TEST(Disposicion_, StockHeadersAndArticleCaption) {
    FuenteFija fuente;
    struct {
        std::string clave;
        const char* titulo;
    } casos[] = {{"", "Código"}, {clave("NombreArticulos", " "), "Código"},
                 {clave("NombreArticulos", "CODIGO DE PRODUCTO"), "Codigo De Producto"}};
    for (const auto& c : casos) {
        Base b(tipo(" AJP", "STOCK") + c.clave);
        Grillas g;
        // Only the article grid and the form are passed; the null grids and boxes are passed over.
        ClsCmnCptes().InicializaGrids(nullptr, &g.MSFlexGrid2, nullptr, nullptr, nullptr, nullptr, &g.form, "AJP");
        EXPECT_EQ(g.MSFlexGrid2.TextMatrix(0, 0), c.titulo);
        for (int col : {11, 18, 40, 93}) EXPECT_EQ(g.MSFlexGrid2.TextMatrix(0, col), "") << col;
    }
}

TEST(Disposicion_, TimberAndDvpeHeaders) {
    FuenteFija fuente;
    Base b(tipo("  FC", "VENTAS"));
    Grillas g;
    // gMaderera is global, so it is reset right after the call to keep it from reaching later
    // tests.
    ModGlobal::gMaderera = true;
    ClsCmnCptes().InicializaGrids(nullptr, &g.MSFlexGrid2, nullptr, nullptr, nullptr, nullptr, &g.form, "FC");
    ModGlobal::gMaderera = false;
    for (auto [col, t] : std::map<int, const char*>{
             {3, "Espesor"}, {4, "Ancho"}, {8, "Largo"}, {12, "UD"}, {13, "Importe"}, {87, "ML/M2"}})
        EXPECT_EQ(g.MSFlexGrid2.TextMatrix(0, col), t) << col;
    // The DVPE call on the same grid shows the lot and serial headers and empties the timber
    // header at column 3, so each call rewrites the headers left by the one before.
    ClsCmnCptes().InicializaGrids(nullptr, &g.MSFlexGrid2, nullptr, nullptr, nullptr, nullptr, &g.form, "DVPE");
    EXPECT_EQ(g.MSFlexGrid2.TextMatrix(0, 21), "Nro. Lote");
    EXPECT_EQ(g.MSFlexGrid2.TextMatrix(0, 22), "Nro. Serie");
    EXPECT_EQ(g.MSFlexGrid2.TextMatrix(0, 3), "");
}

TEST(Disposicion_, SummaryGrid) {
    FuenteFija fuente;
    Base b;
    Grillas g;
    // The summary grid is the ninth argument. It gets 5 rows, 3 columns and widths of 50, 15 and
    // 10 X.
    ClsCmnCptes().InicializaGrids(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &g.form, "",
                                  &g.MSFlexGrid4);
    EXPECT_EQ(g.MSFlexGrid4.Rows(), 5);
    EXPECT_EQ(g.MSFlexGrid4.Cols(), 3);
    EXPECT_EQ(titulos(g.MSFlexGrid4), (std::vector<std::string>{"Descripcion", "Cantidad ITEM'S", "Cantidad"}));
    EXPECT_EQ(g.MSFlexGrid4.ColWidth(0), 50 * g.X());
    EXPECT_EQ(g.MSFlexGrid4.ColWidth(1), 15 * g.X());
    EXPECT_EQ(g.MSFlexGrid4.ColWidth(2), 10 * g.X());
    EXPECT_EQ(g.MSFlexGrid4.ColAlignment(0), 1);
}

// Every width, header and count of the four grids.
std::vector<std::string> foto(const Grillas& g) {
    std::vector<std::string> f;
    // For each grid it records "rows x cols", then every column's width followed by its header.
    for (const ui::MSFlexGrid* m : {&g.MSFlexGrid1, &g.MSFlexGrid2, &g.MSFlexGrid3, &g.MSFlexGrid4}) {
        f.push_back(std::to_string(m->Rows()) + "x" + std::to_string(m->Cols()));
        for (int c = 0; c < m->Cols(); ++c)
            f.push_back(std::to_string(m->ColWidth(c)) + " " + m->TextMatrix(0, c));
    }
    return f;
}

// A second call on the same grids must match the first. Widths folded into one column must not be
// added again, and no headers or rows may pile up.
TEST(Disposicion_, TheSameCallTwiceGivesTheSameLayout) {
    FuenteFija fuente;
    for (const char* tc : {"FC", "OP", "OT", "AJP"}) {
        Base b(tipo("  FC", "VENTAS") + tipo(" AJP", "STOCK") + clave("V_ListaPreciosPorItemArticulos", "SI") +
               clave("V_DescuentoPorArticulos", "SI") + clave("NoMostrarImportesEnOT", "SI"));
        Grillas g;
        ClsCmnCptes cls;
        auto llama = [&] {
            cls.InicializaGrids(&g.MSFlexGrid1, &g.MSFlexGrid2, &g.MSFlexGrid3, &g.TxtEdit, &g.txtEdit2,
                                &g.txtEdit3, &g.form, tc, &g.MSFlexGrid4);
        };
        llama();
        const auto primera = foto(g);
        llama();
        EXPECT_EQ(foto(g), primera) << tc;
    }
}

// A null TxtEdit raises error 91 once the task grid is done but before the article grid starts.
// The article grid keeps its defaults and txtEdit2 is still visible, which shows the order of the
// steps.
TEST(Disposicion_, AMissingTaskBoxFailsAfterTheTaskGrid) {
    FuenteFija fuente;
    Base b;
    Grillas g;
    try {
        ClsCmnCptes().InicializaGrids(&g.MSFlexGrid1, &g.MSFlexGrid2, &g.MSFlexGrid3, nullptr, &g.txtEdit2,
                                      &g.txtEdit3, &g.form);
        FAIL() << "no error";
    } catch (const vbrt::Error& e) {
        EXPECT_EQ(e.number, 91);
    }
    EXPECT_EQ(g.MSFlexGrid1.ColWidth(0), 7 * g.X());  // the task grid was laid out
    EXPECT_EQ(g.MSFlexGrid1.TextMatrix(0, 23), "AuxTasaIVA");
    EXPECT_EQ(g.MSFlexGrid2.ColWidth(0), ui::MSFlexGrid::kDefaultColWidth);  // the others were not
    EXPECT_EQ(g.MSFlexGrid2.TextMatrix(0, 0), "");
    EXPECT_TRUE(g.txtEdit2.Visible());

    // An absent article box is no error; an absent other-concepts box is.
    ClsCmnCptes().InicializaGrids(nullptr, &g.MSFlexGrid2, nullptr, nullptr, nullptr, nullptr, &g.form);
    // With no task grid, the article grid is laid out even though every box is null.
    EXPECT_EQ(g.MSFlexGrid2.ColWidth(0), 15 * g.X());
    // The other-concepts grid needs its box, so passing it without txtEdit3 throws.
    EXPECT_THROW(ClsCmnCptes().InicializaGrids(nullptr, nullptr, &g.MSFlexGrid3, nullptr, nullptr, nullptr, &g.form),
                 vbrt::Error);
}

}  // namespace
