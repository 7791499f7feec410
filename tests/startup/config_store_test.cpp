/*
 * Tests how ModGlobal::Cfg reads configuration values from TA_CONFIGURACION, how GrabaDfg writes
 * them, and how startup turns them into global settings. Each test builds an Arranque fixture
 * seeded with rows, and most open the connection with inicia before calling the routines. Reads go
 * by key after blanks are trimmed and case is ignored, and they report the auxiliary value through
 * an out-parameter. While a data::MemoLecturas object is in scope, each key is read from the
 * database only once until a write. The tests count queries through ado::setQueryObserver to check
 * this.
 */
#include <gtest/gtest.h>

#include "data/DB_Dll.h"
#include "data/memo_lecturas.h"
#include "platform/db/recordset.h"
#include "startup/ModGlobal.h"
#include "startup_fixture.h"

namespace {

using startuptest::Arranque;

// Seeds four keys: one with an auxiliary value, one whose value is NULL, one with brackets and a
// blank, and one whose name holds a quote, doubled as '' inside the SQL literal.
constexpr const char* kClaves = R"(
    INSERT INTO TA_CONFIGURACION (Clave, Valor, ValorAux) VALUES ('USACCOSTO', 'SI', 'aux')
    INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('NULA', NULL)
    INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('[FECHA HASTA]', '31/12/26')
    INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('COMILLA''S', 'x')
)";

TEST(ConfigStore, ReaderGivesValueBlankOrEmpty) {
    Arranque a(kClaves);
    a.inicia();
    std::string aux = "previo";
    // The mixed-case key still finds the USACCOSTO row, and aux is overwritten with that row's
    // ValorAux.
    EXPECT_EQ(ModGlobal::Cfg("UsaCCosto", aux), "SI");
    EXPECT_EQ(aux, "aux");
    // A missing key answers a single blank and empties aux. A key present with a NULL value
    // answers "" instead, so callers can tell the two apart.
    EXPECT_EQ(ModGlobal::Cfg("NOHAY", aux), " ");
    EXPECT_EQ(aux, "");
    EXPECT_EQ(ModGlobal::Cfg("NULA"), "");
    // Blanks around the key are dropped before the lookup.
    EXPECT_EQ(ModGlobal::Cfg("  USACCOSTO  "), "SI");
    EXPECT_EQ(ModGlobal::Cfg("[fecha hasta]"), "31/12/26");
    // Theme is not among the kClaves rows, yet it reads "1" once inicia has run.
    EXPECT_EQ(ModGlobal::Cfg("Theme"), "1");
    EXPECT_EQ(ModGlobal::Cfg("comilla's"), "x");
    // No read in this test showed a message to the operator.
    EXPECT_TRUE(a.op.shown.empty());
}

// Without inicia the connection is closed. The read answers "", not the missing-key blank, and aux
// keeps what the caller had put in it.
TEST(ConfigStore, ClosedConnectionGivesEmptyAndLeavesTheAuxiliaryValue) {
    Arranque a(kClaves);
    std::string aux = "previo";
    EXPECT_EQ(ModGlobal::Cfg("USACCOSTO", aux), "");
    EXPECT_EQ(aux, "previo");
}

TEST(ConfigStore, WriterAddsUpdatesAndKeepsTheAuxiliaryValue) {
    Arranque a(kClaves);
    a.inicia();
    // The key is trimmed and upper-cased to TOLM_TC and the value is trimmed to "FC;RM". With an
    // empty aux and the fourth argument false, ValorAux stays NULL.
    ModGlobal::GrabaDfg(" tolm_tc ", "  FC;RM  ", "", false, "DATOS", true);
    EXPECT_EQ(a.db.rows("SELECT Grupo, Clave, Valor, ValorAux FROM TA_CONFIGURACION WHERE Clave = 'TOLM_TC'"),
              (std::vector<std::vector<std::string>>{{"DATOS", "TOLM_TC", "FC;RM", "NULL"}}));
    // Updating an existing key with the fourth argument false leaves its ValorAux "aux" in place.
    ModGlobal::GrabaDfg("USACCOSTO", "NO", "", false, "DATOS", true);
    EXPECT_EQ(a.db.rows("SELECT Valor, ValorAux FROM TA_CONFIGURACION WHERE Clave = 'USACCOSTO'"),
              (std::vector<std::vector<std::string>>{{"NO", "aux"}}));
    // With the fourth argument true, the aux is written trimmed as "otro". With the last argument
    // false, the value keeps its blanks, whereas the call above with true trimmed it.
    ModGlobal::GrabaDfg("USACCOSTO", " SI ", " otro ", true, "DATOS", false);
    EXPECT_EQ(a.db.rows("SELECT Valor, ValorAux FROM TA_CONFIGURACION WHERE Clave = 'USACCOSTO'"),
              (std::vector<std::vector<std::string>>{{" SI ", "otro"}}));
    // The quote in the key is escaped on write, so the row is found under the upper-cased,
    // doubled-quote literal.
    ModGlobal::GrabaDfg("O'Brien", "1", "", false, "DATOS", true);
    EXPECT_EQ(a.db.rows("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'O''BRIEN'").size(), 1u);
}

// Within one operation (a run's save asks the same keys on every voucher line)
// a key is read from the database once; a write makes it read again, and
// outside an operation every call reads.
TEST(ConfigStore, AnOperationReadsEachKeyOnceUntilAKeyIsWritten) {
    Arranque a(kClaves);
    a.inicia();
    int consultas = 0;
    // Counts every query that names the table in either case, since Cfg and GrabaDfg may spell it
    // either way.
    ado::setQueryObserver([&](const std::string& q) {
        if (q.find("TA_CONFIGURACION") != std::string::npos || q.find("ta_configuracion") != std::string::npos)
            ++consultas;
    });
    // The destructor removes the observer when the test ends. Otherwise later tests would call a
    // lambda that holds a reference to this test's dead local counter.
    struct Quita {
        ~Quita() { ado::setQueryObserver(nullptr); }
    } quita;
    EXPECT_EQ(ModGlobal::Cfg("USACCOSTO"), "SI");
    EXPECT_EQ(ModGlobal::Cfg("USACCOSTO"), "SI");
    // Outside an operation, two reads of the same key cost two queries.
    EXPECT_EQ(consultas, 2);
    {
        data::MemoLecturas operacion;
        std::string aux;
        consultas = 0;
        for (int i = 0; i < 3; ++i) {
            aux = "previo";
            EXPECT_EQ(ModGlobal::Cfg("USACCOSTO", aux), "SI");
            EXPECT_EQ(aux, "aux");  // the auxiliary value comes back from memory too
            EXPECT_EQ(ModGlobal::Cfg("NOHAY", aux), " ");
            EXPECT_EQ(aux, "");
        }
        // Six calls over two keys cost two queries: one per key. The missing key's absence is
        // remembered as well.
        EXPECT_EQ(consultas, 2);
        // A write drops what the operation remembered, so the next read goes back to the database
        // and sees "NO".
        ModGlobal::GrabaDfg("USACCOSTO", "NO", "", false, "DATOS", true);
        consultas = 0;
        EXPECT_EQ(ModGlobal::Cfg("USACCOSTO"), "NO");
        EXPECT_EQ(consultas, 1);
    }
    // Once MemoLecturas is out of scope, each call queries again.
    consultas = 0;
    ModGlobal::Cfg("USACCOSTO");
    EXPECT_EQ(consultas, 1);
}

TEST(ConfigStore, AKeyNotReadIsNotKeptForTheOperation) {
    Arranque a(kClaves);
    data::MemoLecturas operacion;
    EXPECT_EQ(ModGlobal::Cfg("USACCOSTO"), "");  // the connection is not open yet
    a.inicia();
    // The empty answer given on the closed connection was not remembered by the operation, so this
    // read reaches the database.
    EXPECT_EQ(ModGlobal::Cfg("USACCOSTO"), "SI");
}

TEST(ConfigStore, SettingsTakeTheirDefaultsWhenKeysAreMissing) {
    Arranque a;
    a.inicia();
    // With no rows, gCantidadDecimales holds the missing-key blank rather than an empty string.
    EXPECT_EQ(ModGlobal::gCantidadDecimales, " ");
    EXPECT_EQ(ModGlobal::gColorFondo, 16776960);
    EXPECT_EQ(ModGlobal::gColorLetra, 0);
    EXPECT_EQ(ModGlobal::gCondIvaEmpresa, 1);
    EXPECT_EQ(ModGlobal::gTopDefault, "1000");
    EXPECT_TRUE(ModGlobal::gModuloOrdenDeTrabajo);
    EXPECT_FALSE(ModGlobal::gUsaCCosto);
    // The business-unit default is held left-padded to four characters.
    EXPECT_EQ(ModGlobal::gUNegocio, "   1");
    EXPECT_EQ(ModGlobal::gPeriodo, 0);
}

TEST(ConfigStore, SettingsFollowTheirConversions) {
    Arranque a(R"(
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('USACCOSTO', ' SI')
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('RAZONSOCIALPORUNEG', ' SI')
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('MADERERA', 'S')
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('MODULOORDENDETRABAJO', ' no ')
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('PERIODO', '2026.5')
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('MAXDTO', '12,5')
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('CFONDO', '0')
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('CLETRA', '255')
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('CONDIVAEMPRESA', '3')
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('TOP_DEFAULT', ' 50')
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('USAFACTURAPROFORMA', 'SI')
        INSERT INTO TA_USUARIOS (Nombre, UNegocio, VerProforma) VALUES ('D''ANGELO', '   5', 0)
    )");
    // The user name with a quote goes on the command line as written, while the seed row stores it
    // with the quote doubled.
    a.inicia(startuptest::comando("D'ANGELO"));
    // ' SI' with a leading blank reads false here, yet the same value for RAZONSOCIALPORUNEG below
    // reads true, so each setting applies its own conversion.
    EXPECT_FALSE(ModGlobal::gUsaCCosto);
    EXPECT_TRUE(ModGlobal::gRazonSocialPorUneg);
    EXPECT_TRUE(ModGlobal::gMaderera);
    EXPECT_FALSE(ModGlobal::gModuloOrdenDeTrabajo);
    // '2026.5' keeps only its integer part, 2026.
    EXPECT_EQ(ModGlobal::gPeriodo, 2026);
    // The comma in '12,5' is taken as the decimal separator.
    EXPECT_EQ(ModGlobal::gMaxDto, vbrt::Currency::fromDouble(12.5));
    // CFONDO '0' leaves the default colour in place, while CLETRA '255' is taken as given.
    EXPECT_EQ(ModGlobal::gColorFondo, 16776960);
    EXPECT_EQ(ModGlobal::gColorLetra, 255);
    EXPECT_EQ(ModGlobal::gCondIvaEmpresa, 3);
    // TOP_DEFAULT keeps its leading blank.
    EXPECT_EQ(ModGlobal::gTopDefault, " 50");
    // The business unit comes from the TA_USUARIOS row of the user named at startup.
    EXPECT_EQ(ModGlobal::gUNegocio, "   5");
    // Reads false although the key is 'SI'; this user's row has VerProforma 0.
    EXPECT_FALSE(ModGlobal::gUsaFacturaProforma);
}

TEST(ConfigStore, StatisticsTwinsWorkOnTheStatisticsDatabase) {
    Arranque a;
    a.inicia();
    ModGlobal::GrabaCfgVL("Prueba", "7", "", false, "BaseDeDatos", true);
    // A value written through the statistics twin reads back through CfgVL. Cfg on the business
    // database answers the missing-key blank, so the two stores are separate.
    EXPECT_EQ(ModGlobal::CfgVL("PRUEBA"), "7");
    EXPECT_EQ(ModGlobal::Cfg("PRUEBA"), " ");
}

}  // namespace
