// The summary grid of the voucher forms (one row per visible tab, article
// groups by rubro, type or article, the colours of each row kind) and the
// current line shown in the status bar.
#include "grids_fixture.h"

#include "platform/runtime/errors.h"
#include "platform/ui/sstab.h"
#include "platform/ui/statusbar.h"

namespace {

using Filas = std::vector<std::vector<std::string>>;

constexpr uint32_t kAmarillo = 0xC0FFFF, kNaranja = 0xC0E0FF, kAzul = 0xFF0000;

// Seed rows for the lookup tables: one article type, two rubros and one article, their keys padded
// with leading spaces while the tests write bare codes such as "1", "01" and "A1" into the grid;
// the expected group names show those bare codes still find these descriptions.
std::string filas() {
    return "INSERT INTO V_TA_TIPOARTICULO (IdTipo, Descripcion) VALUES ('   1', 'Mercaderia de reventa')\n"
           "INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('  01', 'Bebidas')\n"
           "INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('  02', 'Almacen')\n"
           "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion) VALUES ('                       A1', 'Agua')\n";
}

// Fixture with the four grids and the tab control the summary reads and writes; the extra text in
// mas is appended to the seed rows, as SeparadorDecimalDeHoras does with a configuration key.
class Resumen : public gridtest::Base {
public:
    explicit Resumen(const std::string& mas = "") : gridtest::Base(filas() + mas) {
        tareas.setCols(24);
        // Wide enough for the article columns the tests write: 7, 24 and 25.
        articulos.setCols(97);
        otros.setCols(7);
        resumen.setCols(3);
        // Header plus row 1, the one row FilasQueConservanSuTexto fills before any summary runs.
        resumen.setRows(2);
        // These captions are the names the summary writes into column 0 of each section row.
        for (int i = 0; i < 3; ++i) tab.setTabCaption(i, i == 0 ? "Tareas" : i == 1 ? "Articulos" : "Otros");
    }
    ui::MSFlexGrid tareas{nullptr, "MSFlexGrid1"}, articulos{nullptr, "MSFlexGrid2"}, otros{nullptr, "MSFlexGrid3"},
        resumen{nullptr, "MSFlexGrid4"};
    ui::SSTab tab{nullptr, "SSTab1"};

    // Only visible tabs get a section row in the summary.
    void visibles(bool t0, bool t1, bool t2) {
        tab.setTabVisible(0, t0);
        tab.setTabVisible(1, t1);
        tab.setTabVisible(2, t2);
    }
    // Writes one article line: code in column 0, quantity in 7, type in 24 and rubro in 25.
    void articulo(int32_t fila, const std::string& codigo, const std::string& cantidad, const std::string& tipo = "",
                  const std::string& rubro = "") {
        if (articulos.Rows() <= fila + 1) articulos.setRows(fila + 2);
        articulos.setTextMatrix(fila, 0, codigo);
        articulos.setTextMatrix(fila, 7, cantidad);
        articulos.setTextMatrix(fila, 24, tipo);
        articulos.setTextMatrix(fila, 25, rubro);
    }
    // The summary's texts and each row's colour (as hex), header left out.
    Filas texto() {
        Filas f;
        // Starts at 1 to skip the header row.
        for (int32_t r = 1; r < resumen.Rows(); ++r) {
            // CellBackColor reads the current cell, so row and column are moved there first; each
            // row's colour is taken from column 0.
            resumen.setRow(r);
            resumen.setCol(0);
            char color[16];
            std::snprintf(color, sizeof color, "%06X", resumen.CellBackColor());
            f.push_back({resumen.TextMatrix(r, 0), resumen.TextMatrix(r, 1), resumen.TextMatrix(r, 2), color});
        }
        return f;
    }
};

// texto() prints each colour with %06X, so expected colours are these six-digit strings: in the
// tests Y marks the section rows, N the "-" row and group rows, A the closing blank row.
const std::string Y = "C0FFFF", N = "C0E0FF", A = "FF0000";

// Grouping by type only (last flag true): three lines of type 1 give a section count of 3 and
// 2+3+5 = 10, and the single group row carries that 10 in column 2 with column 1 left empty.
TEST(Resumen, ArticulosPorTipo) {
    Resumen b;
    b.visibles(false, true, false);
    b.articulo(1, "A1", "2", "1");
    b.articulo(2, "A2", "3", "1");
    b.articulo(3, "A3", "5", "1");
    ClsCmnCptes().TotalizadorControl(b.tareas, b.articulos, b.otros, b.resumen, b.tab, false, true);
    EXPECT_EQ(b.texto(), (Filas{{"Articulos", "3", "10", Y},
                                {"-", "", "", N},
                                {"1-Mercaderia de reventa", "", "10", N},
                                {"", "", "", A}}));
    // Header, section row, "-" row, one group row and the closing blank row.
    EXPECT_EQ(b.resumen.Rows(), 5);
}

// Groups by rubro (also when both options are asked), and by article with
// the article's description; rows without a group add into the empty entry.
TEST(Resumen, GruposPorRubroYPorArticulo) {
    // Same data with the type flag off and on; the rubro flag wins both times: 1+2 = 3 for rubro
    // 01 and 4 for rubro 02.
    for (bool tipoTambien : {false, true}) {
        Resumen b;
        b.visibles(false, true, false);
        b.articulo(1, "A1", "1", "1", "01");
        b.articulo(2, "A2", "2", "1", "01");
        b.articulo(3, "A3", "4", "1", "02");
        ClsCmnCptes().TotalizadorControl(b.tareas, b.articulos, b.otros, b.resumen, b.tab, true, tipoTambien);
        EXPECT_EQ(b.texto(), (Filas{{"Articulos", "3", "7", Y},
                                    {"-", "", "", N},
                                    {"01-Bebidas", "", "3", N},
                                    {"02-Almacen", "", "4", N},
                                    {"", "", "", A}}));
    }
    Resumen b;
    b.visibles(false, true, false);
    // No flags: lines group by article code, so the two A1 lines add to 1+2 = 3.
    b.articulo(1, "A1", "1");
    b.articulo(2, "A1", "2");
    // A9 has no seed row, so its group shows the code with an empty description.
    b.articulo(3, "A9", "4");
    ClsCmnCptes().TotalizadorControl(b.tareas, b.articulos, b.otros, b.resumen, b.tab);
    EXPECT_EQ(b.texto(), (Filas{{"Articulos", "3", "7", Y},
                                {"-", "", "", N},
                                {"A1-Agua", "", "3", N},
                                {"A9-", "", "4", N},
                                {"", "", "", A}}));
    // Rows of a rubro without code go into the empty first entry.
    Resumen c;
    c.visibles(false, true, false);
    // The line with no rubro adds its 2 to the "-" entry that texto()[1] reads; the 3 of rubro 01
    // goes to its own group.
    c.articulo(1, "A1", "2", "", "");
    c.articulo(2, "A2", "3", "", "01");
    ClsCmnCptes().TotalizadorControl(c.tareas, c.articulos, c.otros, c.resumen, c.tab, true);
    EXPECT_EQ(c.texto()[1], (std::vector<std::string>{"-", "", "2", N}));
}

TEST(Resumen, TareasYOtrosConceptos) {
    Resumen b;
    b.visibles(true, true, true);
    b.tareas.setRows(4);
    b.tareas.setTextMatrix(1, 0, "T1");
    b.tareas.setTextMatrix(1, 2, "1:45");
    b.tareas.setTextMatrix(2, 0, "T2");
    b.tareas.setTextMatrix(2, 2, "1:45");
    b.otros.setRows(3);
    b.otros.setTextMatrix(1, 0, "O1");
    // Task times add hours and minutes apart with no carry: 1:45 + 1:45 gives 2:90. Two filled
    // task rows count 2, one other-concept row counts 1 with an empty total, and Articulos shows 0
    // and 0.
    ClsCmnCptes().TotalizadorControl(b.tareas, b.articulos, b.otros, b.resumen, b.tab);
    // No article line: no group rows.
    EXPECT_EQ(b.texto(), (Filas{{"Tareas", "2", "2:90", Y}, {"Articulos", "0", "0", Y}, {"Otros", "1", "", Y},
                                {"", "", "", A}}));
}

TEST(Resumen, SeparadorDecimalDeHoras) {
    // The configuration key setting "." as the hour separator is appended to the seed rows; with
    // it the single task "1.5" is expected to total "0:0".
    Resumen b(gridtest::clave("SeparadorHora", "."));
    b.visibles(true, false, false);
    b.tareas.setRows(2);
    b.tareas.setTextMatrix(1, 0, "T1");
    b.tareas.setTextMatrix(1, 2, "1.5");
    ClsCmnCptes().TotalizadorControl(b.tareas, b.articulos, b.otros, b.resumen, b.tab);
    EXPECT_EQ(b.texto()[0], (std::vector<std::string>{"Tareas", "1", "0:0", Y}));
}

// Row 1 keeps what an earlier fill wrote until a section writes it.
TEST(Resumen, FilasQueConservanSuTexto) {
    Resumen b;
    b.resumen.setTextMatrix(1, 0, "viejo");
    b.resumen.setTextMatrix(1, 2, "99");
    b.visibles(false, false, false);
    // With no tab visible, row 1 keeps its old text in columns 0 and 2, takes the closing colour,
    // and no section row is written.
    ClsCmnCptes().TotalizadorControl(b.tareas, b.articulos, b.otros, b.resumen, b.tab);
    EXPECT_EQ(b.texto(), (Filas{{"viejo", "", "99", A}}));
    b.visibles(false, false, true);
    // Otros writes its name and count into row 1 but no total, so the old 99 stays; a closing row
    // follows.
    ClsCmnCptes().TotalizadorControl(b.tareas, b.articulos, b.otros, b.resumen, b.tab);
    EXPECT_EQ(b.texto(), (Filas{{"Otros", "0", "99", Y}, {"", "", "", A}}));
}

// Fixture with a five-panel status bar and an article grid whose current row 1 is the line the
// detail methods show.
class Barra : public gridtest::Base {
public:
    Barra() {
        // Only the fifth panel is added with "STOCK", the panel the stock text goes to; the other
        // four get plain names.
        for (int i = 1; i <= 5; ++i) barra.Panels().Add(-1, i == 5 ? "STOCK" : "p" + std::to_string(i));
        g.setCols(97);
        g.setRows(3);
        // Code and description carry spaces around them; the expected "A1 - Agua" shows they are
        // trimmed.
        g.setTextMatrix(1, 0, " A1 ");
        g.setTextMatrix(1, 1, " Agua ");
        // Column 31 holds the stock value shown as "Stock: 12".
        g.setTextMatrix(1, 31, "12");
        // The detail methods read the grid's current row, so it is set to the filled line.
        g.setRow(1);
    }
    ui::StatusBar barra{nullptr, "StatB"};
    ui::MSFlexGrid g{nullptr, "MSFlexGrid2"};
    std::string panel(int i) { return barra.Panels()(i).Text(); }
};

TEST(BarraDeEstado, DetalleDeLaFilaActual) {
    Barra b;
    ClsCmnCptes c;
    c.MuestraDetalleArticulos(b.g, b.barra);
    // With no panel index the detail goes to panel 4 and the stock to panel 5.
    EXPECT_EQ(b.panel(4), "A1 - Agua");
    EXPECT_EQ(b.panel(5), "Stock: 12");
    c.MuestraDetalleArticulos(b.g, b.barra, 2);
    EXPECT_EQ(b.panel(2), "A1 - Agua");
    c.MuestraDetalleTareas(b.g, b.barra);
    EXPECT_EQ(b.panel(4), "A1 - Agua");
    c.MuestraDetalleOtrosConceptos(b.g, b.barra);
    // Other concepts show only the trimmed code.
    EXPECT_EQ(b.panel(4), "A1");
    c.MuestraDetalle("hola", b.barra, 1);
    EXPECT_EQ(b.panel(1), "hola");
    // Beyond the panels: the caller gets the error; the article detail goes on.
    EXPECT_THROW(c.MuestraDetalle("x", b.barra, 9), vbrt::Error);
    // Panel 9 does not exist, yet no error leaves this call and the stock panel is still written.
    c.MuestraDetalleArticulos(b.g, b.barra, 9);
    EXPECT_EQ(b.panel(5), "Stock: 12");

    // Without a "Stock" panel only the detail is written.
    ui::StatusBar sola{nullptr, "StatB"};
    for (int i = 1; i <= 4; ++i) sola.Panels().Add();
    c.MuestraDetalleArticulos(b.g, sola);
    EXPECT_EQ(sola.Panels()(4).Text(), "A1 - Agua");
    // Panels 1 to 3 are left untouched.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(sola.Panels()(i).Text(), "");
}

}  // namespace
