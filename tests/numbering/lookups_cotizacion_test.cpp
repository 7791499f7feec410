// Exchange rates, accounts by code or optional code, and task rights.
#include <gtest/gtest.h>

#include "data/data_fixture.h"
#include "numbering/ast_lookups.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"

namespace {

// Dates are day-first. Rates exist on 1 and 10 March, and Moneda3 is Null on the 10th.
const char* kCotizaciones = R"(
INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2, Moneda3) VALUES ('01/03/2026', 1.25, 1000, 50)
INSERT INTO TA_COTIZACION (FECHA_HORA, Moneda1, Moneda2, Moneda3) VALUES ('10/03/2026', 1, 1100, NULL)
)";

vbrt::Currency moneda(double v) { return vbrt::Currency::fromDouble(v); }

class CotizacionTest : public ::testing::Test {
protected:
    datatest::BaseDePrueba base{kCotizaciones};

    vbrt::Currency cotiza(std::string m, std::string f) { return ast::ObtieneCotizacion(m, f); }
    // Returns the vbrt::Error number that ObtieneCotizacion throws, or 0 when nothing is thrown.
    int32_t errorDe(std::string m, std::string f) {
        try {
            ast::ObtieneCotizacion(m, f);
        } catch (const vbrt::Error& e) {
            return e.number;
        }
        return 0;
    }
};

// A date between rows takes the latest earlier row: "2" on 05/03 gets 1000 from 01/03. Blank and
// "1" currencies still give 1 before every row, and padded " 2 " matches column Moneda2.
TEST_F(CotizacionTest, TasaDelDiaOLaUltimaAnterior) {
    struct {
        const char* moneda;
        const char* fecha;
        double tasa;
    } casos[] = {
        {"  ", "10/03/2026", 1},      // no currency: no query
        {"1", "10/03/2026", 1},       // local currency on a day with rates
        {"1", "05/03/2026", 1.25},    // its rate of the latest earlier day
        {"1", "01/01/2026", 1},       // earlier than every rate
        {" 2 ", "10/03/2026", 1100},
        {"2", "05/03/2026", 1000},
        {"2", "31/12/2026", 1100},
        {"3", "05/03/2026", 50},
        {"7", "10/03/2026", 1},       // unknown currency on a day with rates
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.moneda) + " " + c.fecha);
        EXPECT_EQ(cotiza(c.moneda, c.fecha), moneda(c.tasa));
    }
}

// A Null rate, no row on or before the date, or an unknown column on 05/03 all throw
// kErrSinCotizacion. The message names the currency and the date.
TEST_F(CotizacionTest, UnaTasaFaltanteONulaSeRechaza) {
    EXPECT_EQ(errorDe("3", "10/03/2026"), ast::kErrSinCotizacion);  // Null rate
    EXPECT_EQ(errorDe("2", "01/01/2026"), ast::kErrSinCotizacion);  // no rate on or before
    EXPECT_EQ(errorDe("7", "05/03/2026"), ast::kErrSinCotizacion);  // no such rate column
    try {
        cotiza("3", "10/03/2026");
    } catch (const vbrt::Error& e) {
        EXPECT_NE(e.description.find("moneda 3"), std::string::npos);
        EXPECT_NE(e.description.find("10/03/2026"), std::string::npos);
    }
}

// A blank date is taken from the clock, written back without its time, and the currency is trimmed
// in place. A date carrying a quote fails conversion with TypeMismatch.
TEST_F(CotizacionTest, FechaEnBlancoEsHoyYFechaInvalidaSeRechaza) {
    vbrt::ScopedNow reloj(vbrt::cdate("10/03/2026 15:30"));
    std::string m = " 2";
    std::string f = "  ";
    EXPECT_EQ(ast::ObtieneCotizacion(m, f), moneda(1100));
    EXPECT_EQ(f, "10/03/2026");
    EXPECT_EQ(m, "2");
    EXPECT_EQ(errorDe("2", "10/03/2026' OR '1'='1"), vbrt::err::TypeMismatch);
}

// The O''Brien code stores one quote. The tasks cover modificavalor 1, 0 and Null.
const char* kCuentas = R"(
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional) VALUES ('1110101', 'Caja', 'EF')
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional) VALUES ('1120101', 'Banco', NULL)
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional) VALUES ('O''Brien', 'Con comilla', NULL)
INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, modificavalor) VALUES ('   5', 'Flete', 1)
INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, modificavalor) VALUES ('   6', 'Estiba', 0)
INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, modificavalor) VALUES ('   7', 'Sin dato', NULL)
)";

// An input found only as an optional code ("EF") finds its account and sets the flag. A code hit
// leaves the flag as given, and a miss leaves both the text and the flag unchanged. rs is set even
// on a miss and is closed on each pass.
TEST(BuscaCuentaTest, PorCodigoOPorCodigoOpcional) {
    datatest::BaseDePrueba base{kCuentas};
    struct {
        const char* tecleado;
        bool opcionalPrimero;
        bool encontrada;
        const char* cuenta;
        bool opcionalDespues;
    } casos[] = {
        {"1110101", false, true, "1110101", false},
        {"EF", false, true, "1110101", true},       // only an optional code: switches to it
        {"EF", true, true, "1110101", true},
        {"1120101", true, true, "1120101", true},   // only a code: the flag stays
        {"9999", false, false, "9999", false},
        {"9999", true, false, "9999", true},
        {"O'Brien", false, true, "O'Brien", false},
        {"x' OR '1'='1", false, false, "x' OR '1'='1", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        std::string cuenta = c.tecleado;
        bool opcional = c.opcionalPrimero;
        ado::RecordsetPtr rs;
        EXPECT_EQ(ast::BuscaCuenta(cuenta, rs, true, opcional), c.encontrada);
        EXPECT_EQ(cuenta, c.cuenta);
        EXPECT_EQ(opcional, c.opcionalDespues);
        ASSERT_TRUE(rs);
        if (c.encontrada) {
            EXPECT_EQ(vbrt::cstr(rs->Fields("Codigo").Value()), c.cuenta);
        }
        gDB().CierraRecordset(rs);
    }
}

// The id is trimmed, so " 5 " finds task 5. Unknown or quoted ids give false without a message.
// Only a Null right shows one, titled with the function's name.
TEST(PuedeModificarImporteTest, LeeElDerechoDeLaTarea) {
    datatest::BaseDePrueba base{kCuentas};
    EXPECT_TRUE(ast::PuedeModificarImporte("5"));
    EXPECT_TRUE(ast::PuedeModificarImporte(" 5 "));
    EXPECT_FALSE(ast::PuedeModificarImporte("6"));
    EXPECT_FALSE(ast::PuedeModificarImporte("99"));
    EXPECT_FALSE(ast::PuedeModificarImporte("5' OR '1'='1"));
    EXPECT_TRUE(base.op.shown.empty());

    base.op.answer(ui::vbIgnore);  // a Null right cannot be read: reported, then false
    EXPECT_FALSE(ast::PuedeModificarImporte("7"));
    ASSERT_EQ(base.op.shown.size(), 1u);
    EXPECT_NE(base.op.shown[0].title.find("PuedeModificarImporte"), std::string::npos);
}

}  // namespace
