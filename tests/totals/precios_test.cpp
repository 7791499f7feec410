// List prices (classes, offers, currency, VAT taken out, the article master,
// the supplier cascade) and currency conversion, with the operator's messages.
#include "totales_fixture.h"

namespace {

using totaltest::Base;
using totaltest::C;
using totaltest::clave;
using totaltest::Grillas;
using vbrt::Currency;

// Right-aligns a code in a 25-character field, so "A1" becomes 23 spaces followed by "A1". The
// rows below are stored this way, while the tests pass the bare code to ImporteLista and still
// find them.
std::string art(const std::string& c) { return std::string(25 - c.size(), ' ') + c; }

// Builds the database script. It sets the offer class to 3 and adds three articles: A1 with class
// and offer prices, EX exempt, and SO whose PRECIO3 is 0. It adds three lists: 1 is a sales list
// with VAT, 2 is a net sales list, and 3 is a purchase list ('C'). It also adds the rates 850, 900
// and 0 for currency 2 on three consecutive days.
std::string datos(const std::string& extra = "") {
    // The extra settings go before the rows, so any key a test adds is present when the prices are
    // read.
    return totaltest::ajustesBase() + clave("ClasePrecioOferta", "3") + extra +
           "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, Costo, PRECIO1, PRECIO2, PRECIO3, Exento, "
           "Impuestos, Moneda) VALUES ('" + art("A1") + "', 'Uno', 40, 12.345, 0, 15, 0, 0, '1')\n"
           "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, Costo, PRECIO1, Exento, Moneda) VALUES ('" +
           art("EX") + "', 'Exento', 40, 50, 1, '1')\n"
           "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, Costo, PRECIO1, PRECIO2, PRECIO3, Exento, Moneda) "
           "VALUES ('" + art("SO") + "', 'Sin oferta', 40, 121, 242, 0, 0, '1')\n"
           "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, DESCRIPCION, CONIVA, MONEDA) VALUES ('   1', 'V', 'Con IVA', 1, '1')\n"
           "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, DESCRIPCION, CONIVA, MONEDA) VALUES ('   2', 'V', 'Neta', 0, '1')\n"
           "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, DESCRIPCION, CONIVA, MONEDA) VALUES ('   3', 'C', 'Compras', 0, '1')\n"
           "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, IDARTICULOPROVEEDOR, Moneda, COSTO, PRECIO1, "
           "PRECIO3, fhofertadesde, fhofertahasta) VALUES ('   1', 'V', '" + art("A1") +
           "', 'PRV-1', '1', 80, 121, 99, '01/03/2026', '31/03/2026')\n"
           "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, Moneda, PRECIO1) VALUES ('   1', 'V', '" +
           art("EX") + "', '1', 121)\n"
           "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, Moneda, PRECIO1, PRECIO3, fhofertadesde) "
           "VALUES ('   2', 'V', '" + art("A1") + "', '2', 10, 7, '01/06/2026')\n"
           "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, Moneda, PRECIO1, Impuestos) VALUES "
           "('   2', 'V', '" + art("SO") + "', '1', 50, 5)\n"
           "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, Moneda, PRECIO1, FhDtoDesde, FhDtoHasta, Dto4, "
           "Dto7, Rec1) VALUES ('   3', 'C', '" + art("A1") + "', '1', 100, '01/01/2000', '31/12/2099', 5, 0, 2)\n"
           "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, Moneda, PRECIO1, FhDtoDesde, Dto4, Dto7) "
           "VALUES ('   3', 'C', '" + art("SO") + "', '1', 100, '01/01/2000', 10, 10)\n"
           "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, Moneda, PRECIO1, Dto4, Dto7) "
           "VALUES ('   3', 'C', '" + art("EX") + "', '1', 100, 10, 10)\n"
           "INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('1', 'PESOS')\n"
           "INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('2', 'DOLARES')\n"
           "INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2) VALUES ('14/03/2026', 1, 850)\n"
           "INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2) VALUES ('15/03/2026', 1, 900)\n"
           "INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2) VALUES ('16/03/2026', 1, 0)\n";
}

// Customer options. The default date falls in February, before list 1's March offer window for A1.
OpcionesLista cliente(const char* fecha = "10/02/2026", double tasa = 21) {
    OpcionesLista o;
    o.FechaCPte = fecha;
    o.TasaIVA = tasa;
    return o;
}

// Classes 9 and -1 are both outside 1..8 and are not 0. Each one returns 0 and shows one error
// dialog.
TEST(ImporteLista, InvalidClassAndBlankArticle) {
    Base b(datos());
    clsTotales t;
    for (int16_t clase : {9, -1}) {
        // Each bad class shows one dialog, so one answer is queued per pass.
        b.op.answer(ui::vbOK);
        int16_t c = clase;
        std::string cod = "A1";
        EXPECT_EQ(t.ImporteLista("1", c, cod), C(0));
    }
    ASSERT_EQ(b.op.shown.size(), 2u);
    EXPECT_EQ(b.op.shown[0].title, "Error de Carga!!!");
    EXPECT_EQ(b.op.shown[0].prompt,
              "La Clase de Precio informada no es válida!!! (Debe ser de 1 a 8) y 0 para el costo");
    int16_t c = 1;
    std::string blanco = "  ";
    OpcionesLista o;
    // A blank code returns 0 without any dialog, yet the call still fills the date of the caller's
    // options.
    EXPECT_EQ(t.ImporteLista("1", c, blanco, o), C(0));
    EXPECT_FALSE(o.FechaCPte.empty());  // still filled in
    EXPECT_EQ(b.op.shown.size(), 2u);
}

// List 1 includes VAT. A1's 121 at 21 % gives 121 / 1.21 = 100, with PrecioConIVA 121. The offer
// price 99 gives 81.8182 and switches the class to 3, even from class 0. A time after midnight of
// the last day, or text that is not a date, gets no offer. List 2 is net and returns the stored
// price unchanged.
TEST(ImporteLista, VatTakenOutAndOffers) {
    struct Caso {
        const char* nombre;
        const char* lista;
        const char* articulo;
        int16_t clase;
        const char* fecha;
        double tasa;
        Currency precio, conIva;
        bool tieneIva;
        int16_t claseFinal;
    } casos[] = {
        {"VAT-inclusive list", "1", "A1", 1, "10/02/2026", 21, C(100), C(121), true, 1},
        {"exempt article", "1", "EX", 1, "10/02/2026", 21, C(121), C(0), false, 1},
        {"no rate: nothing taken out", "1", "A1", 1, "10/02/2026", 0, C(121), C(121), true, 1},
        {"offer on its first day", "1", "A1", 1, "01/03/2026", 21, C(81.8182), C(99), true, 3},
        {"offer on its last day", "1", "A1", 0, "31/03/2026", 21, C(81.8182), C(99), true, 3},
        {"offer ended at midnight", "1", "A1", 1, "31/03/2026 10:00:00", 21, C(100), C(121), true, 1},
        {"a date that is none: no offer", "1", "A1", 1, "ayer", 21, C(100), C(121), true, 1},
        {"offer without end", "2", "A1", 1, "01/01/2030", 21, C(7), C(5), false, 3},
        {"net list keeps the caller's values", "2", "A1", 1, "10/02/2026", 21, C(10), C(5), false, 1},
        {"final prices take the taxes out", "2", "SO", 1, "10/02/2026", 21, C(50), C(5), false, 1},
    };
    for (const auto& c : casos) {
        Base b(datos());
        clsTotales t;
        auto o = cliente(c.fecha, c.tasa);
        // PrecioConIVA is preset to 5 to show which cases overwrite it. Net lists and the exempt
        // article leave or zero it, as the table expects.
        o.PrecioConIVA = C(5);
        int16_t clase = c.clase;
        std::string cod = c.articulo;
        // Currency is not converted here: the fixture turns multiple currencies off, so A1's
        // currency-2 row on list 2 yields 10 as stored.
        EXPECT_EQ(t.ImporteLista(c.lista, clase, cod, o), c.precio) << c.nombre;
        EXPECT_EQ(o.PrecioConIVA, c.conIva) << c.nombre;
        EXPECT_EQ(o.TieneIVA, c.tieneIva) << c.nombre;
        EXPECT_EQ(clase, c.claseFinal) << c.nombre;
        EXPECT_TRUE(b.op.shown.empty()) << c.nombre;
    }
    // With PreciosFinales on, SO's row on list 2 has its Impuestos of 5 taken off the price: 50 -
    // 5 = 45.
    Base b(datos(clave("PreciosFinales", "SI")));
    clsTotales t;
    auto o = cliente();
    int16_t clase = 1;
    std::string cod = "SO";
    EXPECT_EQ(t.ImporteLista("2", clase, cod, o), C(45));
    // The same options are reused, so CodArtPro is overwritten by each call. It is empty for a row
    // without a supplier code and becomes A1's PRV-1 from list 1.
    EXPECT_EQ(o.CodArtPro, "");
    cod = "A1";
    t.ImporteLista("1", clase, cod, o);
    EXPECT_EQ(o.CodArtPro, "PRV-1");
}

TEST(ImporteLista, ArticleMaster) {
    struct Caso {
        const char* nombre;
        std::string ajustes;
        const char* articulo;
        int16_t clase;
        Currency precio;
        bool tieneIva;
        int16_t claseFinal;
    } casos[] = {
        {"offer column above 0 replaces the class", "", "A1", 1, C(15), false, 3},
        {"offer column 0 keeps the class", "", "SO", 1, C(121), false, 1},
        {"master with VAT", clave("MaestroArticuloConIVA", "SI"), "SO", 1, C(100), true, 1},
        {"class 2 with VAT", clave("Clase2ConIVA", "SI"), "SO", 2, C(200), true, 2},
        {"cost never takes VAT out", clave("MaestroArticuloConIVA", "SI"), "SO", 0, C(40), false, 0},
        {"no offer class", "UPDATE TA_CONFIGURACION SET Valor = '0' WHERE Clave = 'ClasePrecioOferta'\n", "A1", 1,
         C(12.345), false, 1},
    };
    for (const auto& c : casos) {
        // The settings are appended after the rows, so the UPDATE finds the ClasePrecioOferta row
        // that datos inserted.
        Base b(datos() + c.ajustes);
        clsTotales t;
        auto o = cliente();
        int16_t clase = c.clase;
        std::string cod = c.articulo;
        EXPECT_EQ(t.ImporteLista("", clase, cod, o), c.precio) << c.nombre;
        EXPECT_EQ(o.TieneIVA, c.tieneIva) << c.nombre;
        EXPECT_EQ(clase, c.claseFinal) << c.nombre;
    }
    // An unknown article in the master gives 0 and one message, and leaves PrecioConIVA at 100.
    // The caller's 10 % surcharge is not applied on this path.
    Base b(datos());
    clsTotales t;
    b.op.answer(ui::vbOK);
    int16_t clase = 1;
    std::string cod = "NADA";
    auto o = cliente();
    o.MPorcRecargo = 10;
    o.PrecioConIVA = C(100);
    EXPECT_EQ(t.ImporteLista("", clase, cod, o), C(0));
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_EQ(b.op.shown[0].prompt, "El Artículo informado no existe!!!");
    EXPECT_EQ(o.PrecioConIVA, C(100));  // the operation ended there
}

// List 9 does not exist, so A1 falls back to the master's PRECIO1 of 12.345, which is returned as
// 12.34 with two configured decimals.
TEST(ImporteLista, MissingFromTheList) {
    Base b(datos());
    clsTotales t;
    int16_t clase = 1;
    // In the master: its price, rounded to the configured decimals, after a notice.
    std::string cod = "A1";
    b.op.answer(ui::vbOK);
    auto o = cliente();
    EXPECT_EQ(t.ImporteLista("9", clase, cod, o), C(12.34));
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_EQ(b.op.shown[0].title, "Aviso al operador");
    EXPECT_EQ(b.op.shown[0].prompt,
              "El Artículo informado no existe en la lista de precios especificada, se tomaran los precios de la "
              "lista base");
    // For a supplier with SinMensajeError, the same fallback returns 0 and shows nothing more.
    o.SinMensajeError = true;
    o.esproveedores = true;
    EXPECT_EQ(t.ImporteLista("9", clase, cod, o), C(0));
    EXPECT_EQ(b.op.shown.size(), 1u);
    // In neither: M2, the price 0, and the caller's surcharge still applies.
    b.op.answer(ui::vbOK);
    // A code holding a quote still ends in the ordinary message that the article does not exist.
    // The surcharge is applied to PrecioConIVA even though the price is 0: 60.5 * 1.10 = 66.55.
    // done() checks that every queued answer was consumed.
    cod = "NADA'X";
    auto o2 = cliente();
    o2.MPorcRecargo = 10;
    o2.PrecioConIVA = C(60.5);
    EXPECT_EQ(t.ImporteLista("9", clase, cod, o2), C(0));
    EXPECT_EQ(b.op.shown.back().prompt, "El Artículo informado no existe!!!");
    EXPECT_EQ(o2.PrecioConIVA, C(66.55));
    EXPECT_TRUE(b.op.done());
}

// CompraSoloLoDeLista stops a supplier purchase from falling back to the master. It returns 0 with
// a message that names the list.
TEST(ImporteLista, SupplierOnlyFromTheList) {
    Base b(datos(clave("CompraSoloLoDeLista", "SI")));
    clsTotales t;
    b.op.answer(ui::vbOK);
    int16_t clase = 1;
    std::string cod = "A1";
    OpcionesLista o = cliente();
    o.esproveedores = true;
    o.TipoLista = "C";
    EXPECT_EQ(t.ImporteLista("9", clase, cod, o), C(0));
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_EQ(b.op.shown[0].prompt, "El Artículo informado no existe en la lista de precios especificada");
}

// Purchase list 3 has PRECIO1 100, and grid column 47 carries a 10 % line discount. For A1, whose
// discount period spans the date: 100 * 0.90 * 0.95 (Dto4) * 1.02 (Rec1) = 87.21. SO has only a
// start date, so only Dto7 applies: 100 * 0.9 * 0.9 = 81. EX has no period and gets both: 72.9.
// NoCalculaDescuentos drops one 10 % step, giving 81.
TEST(ImporteLista, SupplierCascade) {
    struct Caso {
        const char* nombre;
        const char* articulo;
        bool sinDtos;
        Currency precio;
    } casos[] = {
        {"line 10 %, Dto4 5 in period, Rec1 2", "A1", false, C(87.21)},
        {"only a start: Dto4 not applied, Dto7 applied", "SO", false, C(81)},
        {"no period: Dto4 applied", "EX", false, C(72.9)},
        {"without the unconditional discounts", "EX", true, C(81)},
    };
    for (const auto& c : casos) {
        Base b(datos());
        Grillas g;
        const int32_t f = g.articulo({{0, c.articulo}, {47, "10"}, {48, "0"}});
        g.MSFlexGrid2.setRow(f);
        clsTotales t;
        t.NoCalculaDescuentos = c.sinDtos;
        OpcionesLista o = cliente();
        o.esproveedores = true;
        o.TipoLista = "C";
        o.MsFlexGrid = &g.MSFlexGrid2;
        int16_t clase = 1;
        std::string cod = c.articulo;
        EXPECT_EQ(t.ImporteLista("3", clase, cod, o), c.precio) << c.nombre;
        // Precio_Lista keeps the row's gross price in every case.
        EXPECT_EQ(o.Precio_Lista, C(100)) << c.nombre;
    }
    // After pricing A1, its discounts are written into columns 50 to 58 of the row. Column 50 gets
    // 5 and column 56 gets 2, matching A1's Dto4 and Rec1; the rest get 0.
    Base b(datos());
    Grillas g;
    const int32_t f = g.articulo({{0, "A1"}, {47, "10"}});
    g.MSFlexGrid2.setRow(f);
    clsTotales t;
    OpcionesLista o = cliente();
    o.esproveedores = true;
    o.TipoLista = "C";
    o.MsFlexGrid = &g.MSFlexGrid2;
    int16_t clase = 1;
    std::string cod = "A1";
    t.ImporteLista("3", clase, cod, o);
    const char* esperado[] = {"5", "0", "0", "0", "0", "0", "2", "0", "0"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(g.MSFlexGrid2.TextMatrix(f, 50 + i), esperado[i]) << 50 + i;
}

// CompraImporteListaBruto returns the gross 100, ignoring the line discount and the caller's
// surcharge, and writes nothing into the discount columns.
TEST(ImporteLista, SupplierGrossListPrice) {
    Base b(datos(clave("CompraImporteListaBruto", "SI")));
    Grillas g;
    const int32_t f = g.articulo({{0, "A1"}, {47, "10"}});
    g.MSFlexGrid2.setRow(f);
    clsTotales t;
    OpcionesLista o = cliente();
    o.esproveedores = true;
    o.TipoLista = "C";
    o.MsFlexGrid = &g.MSFlexGrid2;
    o.MPorcRecargo = 10;
    int16_t clase = 1;
    std::string cod = "A1";
    EXPECT_EQ(t.ImporteLista("3", clase, cod, o), C(100));
    EXPECT_EQ(o.Precio_Lista, C(100));
    EXPECT_EQ(g.MSFlexGrid2.TextMatrix(f, 50), "");
}

TEST(ImporteLista, CallersSurchargeAndCurrency) {
    Base b(datos());
    clsTotales t;
    auto o = cliente();
    o.MPorcRecargo = 10;
    o.PrecioConIVA = C(60.5);
    int16_t clase = 1;
    std::string cod = "SO";
    // SO on list 2 is 50 plus the caller's 10 %, giving 55. PrecioConIVA 60.5 gets the same 10 %,
    // giving 66.55.
    EXPECT_EQ(t.ImporteLista("2", clase, cod, o), C(55));
    EXPECT_EQ(o.PrecioConIVA, C(66.55));

    // The Base constructor resets this flag for later tests. A1's list-2 price of 10 is in
    // currency 2; at the 900 rate of 15/03 it becomes 9000 for a currency-1 voucher and stays 10
    // for a currency-2 voucher.
    ModGlobal::gUsaMultilesMonedas = true;
    struct Caso {
        const char* monedaCpte;
        Currency precio;
    } casos[] = {{"1", C(9000)}, {"2", C(10)}};
    for (const auto& c : casos) {
        auto o2 = cliente("15/03/2026");
        o2.MonedaCpte = c.monedaCpte;
        int16_t clase2 = 1;
        std::string cod2 = "A1";
        EXPECT_EQ(t.ImporteLista("2", clase2, cod2, o2), c.precio) << c.monedaCpte;
    }
}

// With currency 1 the amount is kept and the rate becomes 1. A given rate of 900 converts 10 to
// 9000 and leaves the id at 7. A rate of -1 reads the stored rate for the date, and the id becomes
// that row's: 900 and 2 on 15/03. On 16/03 the stored rate is 0, so the result is 10 at rate 1
// with id 3.
TEST(ImporteMoneda, RatesGivenOrStored) {
    Base b(datos());
    clsTotales t;
    struct Caso {
        const char* moneda;
        Currency cotizacion;
        const char* fecha;
        Currency resultado, cotizacionFinal;
        int32_t id;
    } casos[] = {
        {"1", C(900), "15/03/2026", C(10), C(1), 7},
        {"2", C(900), "15/03/2026", C(9000), C(900), 7},
        {"2", C(-1), "15/03/2026", C(9000), C(900), 2},
        {"2", C(-1), "16/03/2026", C(10), C(1), 3},
    };
    for (const auto& c : casos) {
        bool error = false;
        Currency cot = c.cotizacion;
        int32_t id = 7;
        std::string fecha = c.fecha;
        EXPECT_EQ(t.ImporteMoneda(C(10), error, c.moneda, &cot, &id, &fecha), c.resultado) << c.moneda;
        EXPECT_EQ(cot, c.cotizacionFinal) << c.moneda;
        EXPECT_EQ(id, c.id) << c.moneda;
        EXPECT_FALSE(error);
    }
    EXPECT_TRUE(b.op.shown.empty());
    // No rate is stored for 01/01/2020. The call returns 0, sets the error flag, zeroes the id,
    // and names the currency and the date in the notice.
    b.op.answer(ui::vbOK);
    bool error = false;
    Currency cot = C(-1);
    int32_t id = 7;
    std::string fecha = "01/01/2020";
    EXPECT_EQ(t.ImporteMoneda(C(10), error, "2", &cot, &id, &fecha), C(0));
    EXPECT_TRUE(error);
    EXPECT_EQ(id, 0);
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_EQ(b.op.shown[0].title, "Aviso al operador!!!");
    EXPECT_EQ(b.op.shown[0].prompt,
              "No se ha informado la cotización de DOLARES, para el dia 01/01/2020 por favor carguelo y vuelvalo "
              "a intentar!!!");
    // An answer is queued because the server's date may have no stored rate, which would show the
    // notice.
    b.op.answer(ui::vbOK);
    std::string blanca;
    t.ImporteMoneda(C(10), error, "2", &cot, &id, &blanca);
    EXPECT_FALSE(blanca.empty());  // the server's date and time
}

}  // namespace
