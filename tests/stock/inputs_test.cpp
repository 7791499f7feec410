// Production inputs: the inputs of an article, the spreading of a quantity
// over the lots of a depot, the proposed identity of a stock voucher, and the
// "PE" voucher a posting writes for the lines whose articles have inputs.
#include "stock_fixture.h"

#include "data/memo_lecturas.h"
#include "stock/Stock.h"

namespace {

using stocktest::Base;
using stocktest::f25;
using stocktest::linea;
using stocktest::lineaArticulo;
using stocktest::sentencias;

using Filas = std::vector<std::vector<std::string>>;

std::string fecha = "15/03/26";

std::string insumo(const std::string& art, const std::string& ins, const std::string& ud, const std::string& q) {
    return "INSERT INTO V_MA_INSUMOS (IdArticulo, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES ('" + f25(art) +
           "', '" + ins + "', " + ud + ", " + q + ")\n";
}

std::string lote(const std::string& art, const std::string& deposito, const std::string& lote, const std::string& q,
                 int sec) {
    return "INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, IdDeposito, IdArticulo, NroLote, Cantidad) VALUES "
           "('AJP', '000100000001X', " + std::to_string(sec) + ", '" + deposito + "', '" + f25(art) + "', '" +
           f25(lote) + "', " + q + ")\n";
}

std::string filasInsumos(const std::string& etiqueta = "*Etiqueta") {
    return stocktest::articulo("A4", "40") + stocktest::articulo("I1", "7") + stocktest::articulo("I2", "3") +
           stocktest::tipo(" AJP", "STOCK", "'E'") +
           "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, LETRAS, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, "
           "X_NRO_DESDE, X_NRO_HASTA) VALUES ('  PE', 1, 'STOCK', 'X', 1, 1, 125, 1, 99999999)\n" +
           insumo("A4", f25("I1"), "'  CJ'", "2") + insumo("A4", etiqueta, "NULL", "1") +
           insumo("A1", f25("I2"), "'  UN'", "0.5") + insumo("A1", f25("I1"), "'  CJ'", "2") +
           insumo("A1", f25("I3"), "NULL", "1") + lote("I1", "   1", "L1", "5", 1) +
           lote("I1", "   1", "L2", "3", 2) + lote("I1", "   1", "L3", "10", 3) + lote("I1", "   2", "L9", "50", 4);
}

class Insumos : public Base {
public:
    explicit Insumos(const std::string& etiqueta = "*Etiqueta", const std::string& mas = "")
        : Base(filasInsumos(etiqueta) + mas) {}
    Filas pe() {
        return stock("IdComprobante, Secuencia, IdDeposito, TRIM(IdArticulo), TRIM(IFNULL(NroLote, '-')), "
                     "CAST(Cantidad AS TEXT), Descripcion, IFNULL(IdUnidad, '-'), Tc_Origen, IdComprobante_Origen, "
                     "ControladoPor",
                     "TC = 'PE'");
    }
};

std::string lista(const std::vector<Stock::InsumoArticulo>& v) {
    std::string s;
    for (const auto& e : v)
        s += "[" + e.IdArticuloInsumo.str() + "|" + e.IdUnidadInsumo.str() + "|" + vbrt::cstr(e.Cantidad) + "]";
    return s;
}

TEST(InsumosArticulo, LeeLosInsumos) {
    Insumos b;
    std::vector<Stock::InsumoArticulo> v(5);
    EXPECT_FALSE(Stock::IdArticuloTieneInsumos("A2", v));
    EXPECT_EQ(lista(v), "[||0]");
    EXPECT_TRUE(Stock::IdArticuloTieneInsumos("A1", v, true));
    EXPECT_EQ(v.size(), 1u);
    ASSERT_TRUE(Stock::IdArticuloTieneInsumos("  A1 ", v));
    // Three inputs and the free entry; codes fitted to 25 and units to 4.
    ASSERT_EQ(v.size(), 4u);
    std::vector<std::string> codigos;
    for (size_t i = 0; i < 3; ++i) codigos.push_back(vbrt::trim(v[i].IdArticuloInsumo.str()));
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, (std::vector<std::string>{"I1", "I2", "I3"}));
    EXPECT_EQ(v[0].IdArticuloInsumo.str().size(), 25u);
    EXPECT_EQ(v[3].IdArticuloInsumo.str(), "");
    Stock::TextoFijo<4> u;
    u = "ABCDEF";
    EXPECT_EQ(u.str(), "ABCD");
    u = "K";
    EXPECT_EQ(u.str(), "K   ");
}

TEST(InsumosArticulo, RepartoEnLotes) {
    struct Caso {
        const char* deposito;
        double pedido;
        bool hay;
        const char* esperado;
    };
    const std::string L1 = f25("L1"), L2 = f25("L2"), L3 = f25("L3"), B = std::string(25, ' ');
    const Caso casos[] = {
        {"'   1'", 7, true, "L1 5,L2 2,"},
        {"'   1'", 8, true, "L1 5,L2 3,"},
        {"'   1'", 20, true, "L1 5,L2 3,L3 10,- 2,"},
        {"'   1'", 0, true, "L1 0,"},
        {"'   2'", 60, true, "L9 50,- 10,"},
        {"'   3'", 4, false, "- 4,"},
        {"NULL", 4, false, "- 4,"},
    };
    Insumos b;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.deposito) + " " + std::to_string(c.pedido));
        std::vector<Stock::InsumoArticulo> v(3);
        const double pedido = c.pedido;
        EXPECT_EQ(Stock::ArticuloTieneLotes("I1", c.deposito, v, pedido), c.hay);
        std::string s;
        for (const auto& e : v) {
            const std::string l = vbrt::trim(e.IdArticuloInsumo.str());
            s += (l.empty() ? "-" : l) + " " + vbrt::cstr(e.Cantidad) + ",";
            EXPECT_EQ(e.IdUnidadInsumo.str(), "    ");
        }
        EXPECT_EQ(s, c.esperado);
    }
    // Each line its own depot: nothing read, the list left as it was.
    std::vector<Stock::InsumoArticulo> v(2);
    EXPECT_FALSE(Stock::ArticuloTieneLotes("I1", "eldelgrid", v, 5));
    EXPECT_EQ(v.size(), 2u);
}

TEST(InsumosArticulo, NumeroDeComprobanteDeStock) {
    Insumos b;
    EXPECT_EQ(Stock::AsignarNumeroComprobante("PE", "0001", "X"), "000100000125X");
    b.db.execute("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Cantidad) VALUES ('PE', '000100000125X', "
                 "'x', 1)");
    b.db.execute("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Cantidad) VALUES ('PE', '000100000130X', "
                 "'x', 1)");
    b.db.execute("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Cantidad) VALUES ('PE', '000200000900X', "
                 "'x', 1)");
    EXPECT_EQ(Stock::AsignarNumeroComprobante("PE", "0001", "X"), "000100000131X");
}

// A save proposes the inputs voucher's number voucher after voucher while it
// keeps its reads: the book's counter, the accounting entries, the used-number
// records and the stock rows are still read anew each time, so what another
// dispatcher wrote in between is seen.
TEST(InsumosArticulo, NumeroDeComprobanteDeStockDuranteUnaGrabacion) {
    Insumos b;
    data::MemoLecturas memo;
    EXPECT_EQ(Stock::AsignarNumeroComprobante("PE", "0001", "X"), "000100000125X");
    b.db.execute("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Cantidad) VALUES ('PE', '000100000125X', "
                 "'x', 1)");
    EXPECT_EQ(Stock::AsignarNumeroComprobante("PE", "0001", "X"), "000100000126X");
    b.db.execute("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 140 WHERE CODIGO = '  PE'");
    EXPECT_EQ(Stock::AsignarNumeroComprobante("PE", "0001", "X"), "000100000140X");
    // An entry carries the number: one above the highest entry of the book.
    b.db.execute("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA) VALUES ('  PE', '0001', '00000140', 'X')\n"
                 "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA) VALUES ('  PE', '0001', '00000150', 'X')");
    EXPECT_EQ(Stock::AsignarNumeroComprobante("PE", "0001", "X"), "000100000151X");
    // ... and taken in stock as well: past the highest stock voucher.
    b.db.execute("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Cantidad) VALUES ('PE', '000100000151X', "
                 "'x', 1)");
    EXPECT_EQ(Stock::AsignarNumeroComprobante("PE", "0001", "X"), "000100000152X");
    // The proposed number's used-number record goes, any other stays.
    b.db.execute("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 160 WHERE CODIGO = '  PE'\n"
                 "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('  PE', '0001', '00000160', 'X')\n"
                 "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('  PE', '0001', '00000161', 'X')");
    EXPECT_EQ(Stock::AsignarNumeroComprobante("PE", "0001", "X"), "000100000160X");
    EXPECT_EQ(b.db.rows("SELECT NUMERO FROM V_MV_CTROL_CPTE"), Filas{{"00000161"}});
}

// The road's delivery note: a line of 4 of an article made of 2 lot-tracked
// inputs per unit and one free-text input, stored left- or right-aligned.
TEST(InsumosPosteo, ComprobantePEConLotesYNumeracion) {
    for (const std::string& etiqueta : {std::string("*Etiqueta"), std::string(16, ' ') + "*Etiqueta"}) {
        SCOPED_TRACE("[" + etiqueta + "]");
        Insumos b(etiqueta);
        lineaArticulo(b.g, 1, "A4", "4");
        auto a = Base::deLaCorrida();
        ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
        ASSERT_FALSE(a.HayError);
        // The numbering statement once, after the rows.
        const auto s = sentencias(a.SQLTemp);
        size_t numeracion = 0;
        for (const auto& x : s)
            if (x.find("V_TA_CPTE") != std::string::npos) ++numeracion;
        EXPECT_EQ(numeracion, 1u);
        ASSERT_TRUE(b.corre(a.SQLTemp));
        const std::string id = "000100000125X", rm = "000100000001R";
        EXPECT_EQ(b.pe(), (Filas{{id, "1", "   1", "I1", "L1", "-5", "Articulo I1", "  CJ", "RM", rm, "A4"},
                                 {id, "2", "   1", "I1", "L2", "-3", "Articulo I1", "  CJ", "RM", rm, "A4"},
                                 {id, "3", "   1", "*", "-", "-4", "Etiqueta", "-", "RM", rm, "A4"}}));
        // The book moved past the number, so the next proposal is the next one.
        EXPECT_EQ(Stock::AsignarNumeroComprobante("PE", "0001", "X"), "000100000126X");
        EXPECT_EQ(b.stock("COUNT(*)", "TC = 'RM'"), Filas{{"1"}});
    }
}

// Quantities and rows per kind of line.
TEST(InsumosPosteo, FilasPorClaseDeLinea) {
    Insumos b;
    lineaArticulo(b.g, 1, "A1", "4");  // inputs I2 0.5, I1 2 (lots), I3 1 (no master)
    linea(b.g, 1, {{6, "2"}});         // the line's own depot: its lots, not the posting's
    lineaArticulo(b.g, 2, "A2", "3");  // no inputs
    lineaArticulo(b.g, 3, "A4", "0");  // quantity 0: ignored
    lineaArticulo(b.g, 4, "A4", "10");
    // Composed by percentage: 2% and 1% of its 25 base units (a unit apart
    // from the base one, so the line's own row keeps column 74).
    linea(b.g, 4, {{68, "-1"}, {74, "25"}, {5, "UN"}});
    auto a = Base::deLaCorrida();
    ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
    ASSERT_FALSE(a.HayError);
    ASSERT_TRUE(b.corre(a.SQLTemp));
    auto f = b.stock("Secuencia, IdDeposito, TRIM(IdArticulo), TRIM(IFNULL(NroLote, '-')), CAST(Cantidad AS TEXT)",
                     "TC = 'PE'");
    // Inputs of a line come in the order the database returns them; compare as a set per line.
    ASSERT_EQ(f.size(), 6u);
    Filas linea1(f.begin(), f.begin() + 3);
    for (auto& x : linea1) x[0] = "";
    std::sort(linea1.begin(), linea1.end());
    EXPECT_EQ(linea1, (Filas{{"", "   2", "I1", "L9", "-8"}, {"", "   2", "I2", "-", "-2"}, {"", "   2", "I3", "-", "-4"}}));
    EXPECT_EQ(f[3], (std::vector<std::string>{"4", "   1", "A4", "-", "10"}));
    Filas linea4(f.begin() + 4, f.end());
    for (auto& x : linea4) x[0] = "";
    std::sort(linea4.begin(), linea4.end());
    EXPECT_EQ(linea4, (Filas{{"", "   1", "*", "-", "-0.25"}, {"", "   1", "I1", "L1", "-0.5"}}));
}

// No inputs row and no numbering: the setting off, types that consume none,
// lines without inputs.
TEST(InsumosPosteo, SinConsumo) {
    struct Caso {
        const char* nombre;
        const char* tc;
        const char* articulo;
        std::string clave;
    };
    const Caso casos[] = {
        {"setting SI", "RM", "A4", gridtest::clave("DescargaInsumosProduccion", "si")},
        {"adjustment", "AJP", "A4", ""},
        {"production order", "OP", "A4", ""},
        {"no article with inputs", "RM", "A2", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Insumos b("*Etiqueta", c.clave);
        lineaArticulo(b.g, 1, c.articulo, "4");
        auto a = Base::deLaCorrida();
        ClsCmnCptes().ActualizaStock(b.g, c.tc, "000100000001R", "0", fecha, a);
        EXPECT_EQ(a.SQLTemp.find("'PE'"), std::string::npos);
        EXPECT_EQ(a.SQLTemp.find("V_TA_CPTE"), std::string::npos);
    }
}

// Each line its own depot: no lot spreading, each row in its line's depot.
TEST(InsumosPosteo, DepositoDeCadaLinea) {
    Insumos b;
    lineaArticulo(b.g, 1, "A4", "4");
    linea(b.g, 1, {{6, "2"}});
    auto a = Base::deLaCorrida();
    a.IdDeposito = "ELDELGRID";
    ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
    ASSERT_TRUE(b.corre(a.SQLTemp));
    EXPECT_EQ(b.stock("IdDeposito, TRIM(IdArticulo), IFNULL(NroLote, '-'), CAST(Cantidad AS TEXT)", "TC = 'PE'"),
              (Filas{{"   2", "I1", "-", "-8"}, {"   2", "*", "-", "-4"}}));
}

// A read inside the posting that fails (here the lots' view is missing) and
// that the operator answers with any button but a successful retry: in batch
// mode the posting counts as failed, whatever rows it went on to build, so the
// voucher sends none of its statements. Executed at once it goes on as before.
TEST(InsumosPosteo, UnaLecturaFallidaMarcaElError) {
    const std::vector<std::vector<int>> respuestas = {
        {ui::vbAbort}, {ui::vbIgnore}, {ui::vbRetry, ui::vbAbort}, {ui::vbRetry, ui::vbIgnore}};
    for (const auto& r : respuestas) {
        for (const bool lote : {true, false}) {
            SCOPED_TRACE(std::to_string(r.front()) + "/" + std::to_string(r.size()) + (lote ? " batch" : " at once"));
            Insumos b;
            b.db.execute("DROP VIEW STK_SERIES_Y_LOTES");
            lineaArticulo(b.g, 1, "A4", "4");
            auto a = Base::deLaCorrida();
            a.GeneraSentenciaSQL = lote;
            for (int x : r) b.op.answer(x);
            ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
            EXPECT_TRUE(b.op.done());
            ASSERT_EQ(b.op.shown.size(), r.size());
            EXPECT_NE(b.op.shown[0].title.find("AbrirRecordset"), std::string::npos) << b.op.shown[0].title;
            EXPECT_EQ(a.HayError, lote);
        }
    }
}

// Executed at once: the rows and the numbering are written without a batch.
TEST(InsumosPosteo, ModoDirecto) {
    Insumos b;
    lineaArticulo(b.g, 1, "A4", "1");
    auto a = Base::deLaCorrida();
    a.GeneraSentenciaSQL = false;
    ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
    EXPECT_FALSE(a.HayError);
    EXPECT_EQ(b.stock("COUNT(*)", "TC = 'PE'"), Filas{{"2"}});
    EXPECT_EQ(Stock::AsignarNumeroComprobante("PE", "0001", "X"), "000100000126X");
}

}  // namespace

namespace {

// Executed at once, a row the database refuses stops the posting: the
// message, the failure flag, and no numbering of the inputs voucher.
TEST(InsumosPosteo, ModoDirectoConFilaRechazada) {
    Insumos b;
    b.db.execute("CREATE UNIQUE INDEX UX_PRUEBA ON V_MV_STOCK (TC, Descripcion)");
    b.db.execute("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Descripcion, Cantidad) VALUES "
                 "('PE', 'Z', 'x', 'Articulo I1', 1)");
    lineaArticulo(b.g, 1, "A4", "1");
    auto a = Base::deLaCorrida();
    a.GeneraSentenciaSQL = false;
    b.op.answer(ui::vbOK);
    ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
    EXPECT_TRUE(a.HayError);
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_EQ(b.op.shown[0].title, "Aviso al operador");
    EXPECT_NE(b.op.shown[0].prompt.find("UNIQUE"), std::string::npos);
    EXPECT_EQ(b.stock("COUNT(*)", "TC = 'PE'"), Filas{{"1"}});
    EXPECT_EQ(Stock::AsignarNumeroComprobante("PE", "0001", "X"), "000100000125X");
}

}  // namespace

namespace {

// Whether the grid's articles have inputs is first asked of all of them at
// once: a long grid whose only article with inputs comes late, and, while the
// operation keeps its reads, a voucher of articles without inputs followed by
// one that adds an article with inputs.
// Posts the grid as the given "RM" voucher and runs what the posting wrote.
void posteaYCorre(Insumos& b, const std::string& nro) {
    auto a = Base::deLaCorrida();
    ClsCmnCptes().ActualizaStock(b.g, "RM", nro, "0", fecha, a);
    ASSERT_FALSE(a.HayError);
    ASSERT_TRUE(b.corre(a.SQLTemp));
}

TEST(InsumosPosteo, LaGrillaEntera) {
    {
        SCOPED_TRACE("long grid");
        Insumos b;
        for (int r = 1; r <= 250; ++r) lineaArticulo(b.g, r, r == 240 ? "A4" : "X" + std::to_string(r), "4");
        lineaArticulo(b.g, 251, "A2", "4");
        ASSERT_NO_FATAL_FAILURE(posteaYCorre(b, "000100000001R"));
        EXPECT_EQ(b.stock("COUNT(*)", "TC = 'RM'"), Filas{{"251"}});
        EXPECT_EQ(b.stock("TRIM(IdArticulo), TRIM(IFNULL(NroLote, '-')), CAST(Cantidad AS TEXT)", "TC = 'PE'"),
                  (Filas{{"I1", "L1", "-5"}, {"I1", "L2", "-3"}, {"*", "-", "-4"}}));
    }
    {
        SCOPED_TRACE("kept reads");
        Insumos b;
        data::MemoLecturas memo;
        lineaArticulo(b.g, 1, "A2", "4");
        lineaArticulo(b.g, 2, "A2", "1");
        auto a = Base::deLaCorrida();
        ClsCmnCptes().ActualizaStock(b.g, "RM", "000100000001R", "0", fecha, a);
        ASSERT_FALSE(a.HayError);
        EXPECT_EQ(a.SQLTemp.find("'PE'"), std::string::npos);
        std::vector<Stock::InsumoArticulo> v(3);
        EXPECT_FALSE(Stock::IdArticuloTieneInsumos("A2", v));
        EXPECT_EQ(lista(v), "[||0]");
        lineaArticulo(b.g, 3, "A4", "4");
        ASSERT_NO_FATAL_FAILURE(posteaYCorre(b, "000100000002R"));
        EXPECT_EQ(b.stock("COUNT(*)", "TC = 'PE'"), Filas{{"3"}});
    }
}

}  // namespace
