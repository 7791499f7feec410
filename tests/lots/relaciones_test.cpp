// The action log of a voucher, the vouchers made from a voucher, the real
// charges of an account and the caller's real-charges form.
#include <gtest/gtest.h>

#include "lots_fixture.h"
#include "platform/components/shared.h"
#include "platform/components/sistema.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/process.h"
#include "startup/ModGlobal_script.h"
#include "startup/ModGlobal_startup.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

using lotstest::Filas;

// Loads the vouchers and their derived vouchers, then fixes the logged-in user and the application
// name. The expected log rows read these back as Usuario and SYSTEMUSER.
class Relaciones : public ::testing::Test {
protected:
    Relaciones() : t(lotstest::comprobantes() + lotstest::derivados()) {
        ModGlobal::gUsuarioLogeado = "ana";
        vbrt::setAppExeName("rive-ro-zudov");
    }
    // Clears the application name so the value given for this suite does not carry over into later
    // tests.
    ~Relaciones() override { vbrt::setAppExeName(""); }

    // Reads the log in the order it was written, one row per ActualizaBuchon call that reached the
    // database.
    Filas acciones() {
        return t.db.rows("SELECT TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, Usuario, PC, SYSTEMUSER, "
                         "NUMEROASIENTO FROM V_MV_CPTEACCIONES ORDER BY ID");
    }
    // Counts only message boxes. Modal forms in the shown list do not make this true.
    bool hayMensaje() {
        return std::any_of(t.op.shown.begin(), t.op.shown.end(),
                           [](const auto& s) { return s.kind == ui::ScriptedAnswerer::Kind::Message; });
    }

    lotstest::Base t;
    // Holds the clock still so FECHAHORA can be predicted. The statement text carries it to the
    // minute with a two-digit year; the stored row reads back with seconds.
    vbrt::ScopedNow reloj{vbrt::makeDate(2026, 3, 9, 14, 5, 33)};
};

// When the sixth argument is true, ActualizaBuchon hands back the statement instead of running it.
// Alta wins over modificacion: true/true still gives 'A'. Only modificacion gives 'M', and neither
// gives 'B'. The type goes in fitted to four characters ('  FC'), and the complement goes in
// unquoted.
TEST_F(Relaciones, TheActionCodeFollowsTheTwoFlags) {
    struct Caso {
        bool alta, modificacion;
        const char* codigo;
    };
    const Caso casos[] = {{true, false, "'A'"}, {true, true, "'A'"}, {false, true, "'M'"}, {false, false, "'B'"}};
    ClsCmnCptes c;
    for (const Caso& caso : casos) {
        std::string sql = "sin tocar";
        c.ActualizaBuchon("FC", "000100000100A", "1", caso.alta, caso.modificacion, true, &sql);
        EXPECT_EQ(sql, " INSERT INTO V_MV_CPTEACCIONES (TC,IdComprobante,IdComplemento,Tipo_accion,FECHAHORA,Usuario,"
                       "PC,SYSTEMUSER,NUMEROASIENTO) VALUES ('  FC','000100000100A',1," + std::string(caso.codigo) +
                           ",'09/03/26 14:05','ana','" + Zentrax2::gSistema().NombreEquipo() +
                           "','rive-ro-zudov',0)");
    }
    // Handed back only: nothing is written.
    EXPECT_TRUE(acciones().empty());
    // Building the statement alone raises no message.
    EXPECT_FALSE(hayMensaje());
}

// When the sixth argument is false, the row is written at once and the out-string keeps its old
// text. The pending fields from AgregaCampo are cleared: one was added and none is left. The last
// argument becomes NUMEROASIENTO ("1234"); an empty one is stored as 0.
TEST_F(Relaciones, TheLogRowWrittenAtOnceAndTheFieldsLeftEmpty) {
    ModGlobal::AgregaCampo("Otro", "valor", "'", true);
    ClsCmnCptes c;
    std::string sql = "sin tocar";
    c.ActualizaBuchon(" RM ", "000100000001A", "0", false, true, false, &sql, "1234");
    EXPECT_EQ(sql, "sin tocar");
    EXPECT_EQ(ModGlobal::gCampos.count(), 0u);
    // Quotes in the texts are doubled, not lost.
    ModGlobal::gUsuarioLogeado = "o'neill";
    // Both the number with a quote and the user "o'neill" reach the table intact.
    c.ActualizaBuchon("FC", "0001'0000100", "2", true, false, false, nullptr, "");
    EXPECT_EQ(acciones(), (Filas{{"  RM", "000100000001A", "0", "M", "09/03/2026 14:05:00", "ana",
                                  Zentrax2::gSistema().NombreEquipo(), "rive-ro-zudov", "1234"},
                                 {"  FC", "0001'0000100", "2", "A", "09/03/2026 14:05:00", "o'neill",
                                  Zentrax2::gSistema().NombreEquipo(), "rive-ro-zudov", "0"}}));
    EXPECT_FALSE(hayMensaje());
}

// A complement that is not a number gives an empty statement, clears the pending fields, and
// raises one message titled with the method's name. The count of 18 shows that the appended DELETE
// never ran.
TEST_F(Relaciones, AComplementThatIsNoNumberStopsTheActionAndSaysSo) {
    ModGlobal::AgregaCampo("Otro", "valor", "'", true);
    // Queues the answer to the single report, so the message does not wait for an operator.
    t.op.answer(ui::vbOK);
    ClsCmnCptes c;
    std::string sql = "sin tocar";
    c.ActualizaBuchon("FC", "000100000100A", "0); DELETE FROM V_MV_CPTE; --", true, false, true, &sql);
    EXPECT_EQ(sql, "");
    EXPECT_EQ(ModGlobal::gCampos.count(), 0u);
    ASSERT_EQ(t.op.shown.size(), 1u);
    EXPECT_NE(t.op.shown[0].title.find("ActualizaBuchon"), std::string::npos) << t.op.shown[0].title;
    EXPECT_EQ(t.db.rows("SELECT COUNT(*) FROM V_MV_CPTE").at(0).at(0), "18");
}

// Dropping the log table makes the insert fail, and that failure must come back as one message
// naming ActualizaBuchon.
TEST_F(Relaciones, ALogRowTheDatabaseRefusesIsReported) {
    t.db.execute("DROP TABLE V_MV_CPTEACCIONES");
    t.op.answer(ui::vbOK);
    ClsCmnCptes c;
    c.ActualizaBuchon("FC", "000100000100A", "0", true, false, false);
    ASSERT_EQ(t.op.shown.size(), 1u);
    EXPECT_NE(t.op.shown[0].title.find("ActualizaBuchon"), std::string::npos) << t.op.shown[0].title;
}

// The type and number match after trimming and without regard to case. The complement must match
// exactly: complement 2 of the same voucher has no derived voucher. Annulled derived vouchers
// count only when the fourth argument is true. A quote in the number gives false and no message.
TEST_F(Relaciones, DerivedVouchersByComplementAndWithAnnulled) {
    struct Caso {
        const char *tc, *numero, *complemento;
        bool anulados, esperado;
    };
    const Caso casos[] = {
        // The origin type stored fitted ('  FC') or unpadded ('FC') alike.
        {"FC", "000100000100A", "0", false, true},
        {" fc ", " 000100000100A ", "1", false, true},
        {"FC", "000100000100A", "2", false, false},
        {"NC", "000100000100A", "0", false, false},
        // The only voucher made from the delivery note is annulled.
        {"RM", "000100000001A", "0", false, false},
        {"RM", "000100000001A", "0", true, true},
        {"RM", "000100000001A'--", "0", true, false},
    };
    ClsCmnCptes c;
    for (const Caso& caso : casos)
        EXPECT_EQ(c.EstaRelacionadoAOtroComprobante(caso.tc, caso.numero, caso.complemento, caso.anulados),
                  caso.esperado)
            << caso.tc << " " << caso.numero << " " << caso.complemento;
    // With the defaults, the complement-0 invoice is still found to have a derived voucher.
    EXPECT_TRUE(c.EstaRelacionadoAOtroComprobante("FC", "000100000100A"));
    EXPECT_FALSE(hayMensaje());
}

// Adds the amounts of the derived vouchers across every complement. A derived voucher without an
// amount adds nothing, and a voucher with none gives a zero Currency.
TEST_F(Relaciones, AmountOfTheDerivedVouchersOfEveryComplement) {
    ClsCmnCptes c;
    // 40 (complement 0) + 10 (complement 1) + a voucher without amount.
    EXPECT_EQ(c.ObtieneImporteCptesAsociados("FC", "000100000100A"), vbrt::Currency::fromDouble(50));
    EXPECT_EQ(c.ObtieneImporteCptesAsociados("RM", "000100000001A"), vbrt::Currency());
    EXPECT_EQ(c.ObtieneImporteCptesAsociados("OT", "000100000200A"), vbrt::Currency());
    EXPECT_FALSE(hayMensaje());
}

// The account is trimmed before matching: " 000101 " sums 100.5 + 20.25 = 120.75. An unknown
// account gives zero. An account with a quote gives zero and raises no message.
TEST_F(Relaciones, RealChargesOfAnAccount) {
    t.db.execute("INSERT INTO V_MV_CargosAplicados (CUENTA, SALDO) VALUES ('000101', 100.5)\n"
                 "INSERT INTO V_MV_CargosAplicados (CUENTA, SALDO) VALUES ('000101', 20.25)\n"
                 "INSERT INTO V_MV_CargosAplicados (CUENTA, SALDO) VALUES ('000102', 7)\n");
    ClsCmnCptes c;
    EXPECT_EQ(c.ImporteCargosReales(" 000101 "), vbrt::Currency::fromDouble(120.75));
    EXPECT_EQ(c.ImporteCargosReales("000103"), vbrt::Currency());
    EXPECT_EQ(c.ImporteCargosReales("O'BRIEN"), vbrt::Currency());
    EXPECT_FALSE(hayMensaje());
}

TEST_F(Relaciones, RealChargesThatCannotBeReadAreReported) {
    t.db.execute("DROP TABLE V_MV_CargosAplicados");
    // The two answers are taken in order: the first by the failing open, the second by the
    // method's own report.
    t.op.answer(ui::vbIgnore);  // the open's own report: go on with the recordset closed
    t.op.answer(ui::vbAbort);   // the method's report: leave
    ClsCmnCptes c;
    EXPECT_EQ(c.ImporteCargosReales("000101"), vbrt::Currency());
    ASSERT_EQ(t.op.shown.size(), 2u);
    // The second report's title carries the method name followed by '@'.
    EXPECT_NE(t.op.shown[1].title.find("ImporteCargosReales@"), std::string::npos) << t.op.shown[1].title;
    EXPECT_TRUE(t.op.done());
}

// The form is built from three callables. Each call sets the customer, then the registration, then
// shows the form with 1. When no registration is given, an empty one is passed.
TEST_F(Relaciones, TheCallersRealChargesFormGetsCustomerAndRegistration) {
    std::vector<std::string> llamadas;
    FormularioCargosReales form{
        [&](const std::string& v) { llamadas.push_back("Cliente=" + v); },
        [&](const std::string& v) { llamadas.push_back("Matricula=" + v); },
        [&](int modal) { llamadas.push_back("Show " + std::to_string(modal)); },
    };
    ClsCmnCptes c;
    c.ControlDeCargosReales(form, "000101", "AB123CD");
    c.ControlDeCargosReales(form, "000102");
    EXPECT_EQ(llamadas, (std::vector<std::string>{"Cliente=000101", "Matricula=AB123CD", "Show 1",
                                                  "Cliente=000102", "Matricula=", "Show 1"}));
    // A form without a member fails to the caller, as a late-bound call would.
    FormularioCargosReales incompleto{form.setCliente, nullptr, form.Show};
    // A form missing its registration setter must raise vbrt::Error 438 to the caller rather than
    // skip the step.
    try {
        c.ControlDeCargosReales(incompleto, "000101");
        ADD_FAILURE() << "no error";
    } catch (const vbrt::Error& e) {
        EXPECT_EQ(e.number, 438);
    }
}

}  // namespace
