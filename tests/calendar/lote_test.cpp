// The tool's button: the batch over the work-order list file, as the operator
// runs it on the demo data.
#include <gtest/gtest.h>

#include <fstream>

#include "calendar_fixture.h"
#include "platform/runtime/process.h"
#include "platform/ui/system.h"

namespace {

using caltest::Filas;

class Lote : public ::testing::Test {
protected:
    // The global access id is reset before and after each test, so no test sees one left by
    // another.
    Lote() { ModGlobal::gIdAcceso = 0; }
    ~Lote() override { ModGlobal::gIdAcceso = 0; }

    // The list file as another program leaves it: CR LF line ends, its name in any case.
    void lista(const std::vector<std::string>& lineas, const char* nombre = "ot.TXT") {
        // Binary mode keeps the CR LF ends as written, with no text-mode translation.
        std::ofstream f(t.db.folder() / nombre, std::ios::binary);
        for (const auto& l : lineas) f << l << "\r\n";
    }
    int accesos() { return t.cuenta("SELECT COUNT(*) FROM CONTROL_ACCESO"); }

    // The demo data holds the work orders and plans that the expected occurrences below come from.
    caltest::Base t{{}, testsupport::EmbeddedDb::Contents::DemoData};
};

// Three monthly occurrences from 29 February 2024 at 09:00: 29 February, 29 March and 29 April,
// none tied to a voucher.
const Filas kMensual = {{"1", "29/02/2024 09:00:00", "0"}, {"2", "29/03/2024 09:00:00", "0"},
                        {"3", "29/04/2024 09:00:00", "0"}};
// Four occurrences fourteen days apart at 14:30, of which only the first is tied to a voucher.
const Filas kQuincenal = {{"1", "20/01/2026 14:30:00", "000100000012A"}, {"2", "03/02/2026 14:30:00", "0"},
                          {"3", "17/02/2026 14:30:00", "0"}, {"4", "03/03/2026 14:30:00", "0"}};

TEST_F(Lote, RoadTheOperatorRegeneratesTheListedWorkOrders) {
    // Besides the two work orders, the list holds a voucher with another letter, an empty line and
    // a text with quotes; none of these must write rows.
    lista({"000100000010A", "000100000001R", "", "x' OR '1'='1", "000100000011A"});
    Form1& f = Form1Form();
    f.Show();
    EXPECT_EQ(f.Caption(), "Form1");
    EXPECT_EQ(f.Command1.Caption(), "Command1");
    EXPECT_FALSE(f.Aceptar);
    const int antes = accesos();
    const int filasAntes = t.cuenta("SELECT COUNT(*) FROM V_MV_CRONOGRAMA");

    f.Command1.setValue(true);
    EXPECT_EQ(t.ocurrencias("000100000010A"), kMensual);
    EXPECT_EQ(t.ocurrencias("000100000011A"), kQuincenal);
    // The voucher that is no work order and the other lines wrote nothing.
    EXPECT_EQ(t.cuenta("SELECT COUNT(*) FROM V_MV_CRONOGRAMA"), filasAntes + 3 + 3);
    EXPECT_EQ(accesos(), antes + 1);  // every click starts the program's session again
    EXPECT_TRUE(f.Command1.Enabled());

    // A second run leaves the same occurrences and the same row count, so regenerating does not
    // pile up rows.
    f.Command1.setValue(true);
    EXPECT_EQ(t.ocurrencias("000100000010A"), kMensual);
    EXPECT_EQ(t.ocurrencias("000100000011A"), kQuincenal);
    EXPECT_EQ(t.cuenta("SELECT COUNT(*) FROM V_MV_CRONOGRAMA"), filasAntes + 3 + 3);
    EXPECT_EQ(accesos(), antes + 2);
    EXPECT_TRUE(t.op.shown.empty());
    f.Hide();
}

TEST_F(Lote, AMissingListIsReportedAndEndsTheBatch) {
    Form1& f = Form1Form();
    const int filasAntes = t.cuenta("SELECT COUNT(*) FROM V_MV_CRONOGRAMA");
    // The first message is answered with retry, which brings it up again, and the second with
    // abort.
    t.op.answer(ui::vbRetry).answer(ui::vbAbort);
    f.Command1_Click();
    ASSERT_EQ(t.op.shown.size(), 2u);
    for (const auto& s : t.op.shown) {
        EXPECT_NE(s.title.find("Command1_Click"), std::string::npos) << s.title;
        // Both messages carry the error number 53 in their prompt.
        EXPECT_NE(s.prompt.find("53"), std::string::npos) << s.prompt;
    }
    // Nothing is written, the button is enabled again and every scripted answer is used.
    EXPECT_EQ(t.cuenta("SELECT COUNT(*) FROM V_MV_CRONOGRAMA"), filasAntes);
    EXPECT_TRUE(f.Command1.Enabled());
    EXPECT_TRUE(t.op.done());
}

TEST_F(Lote, AClickWhileTheBatchRunsStartsNothing) {
    lista({"000100000010A"});
    Form1& f = Form1Form();
    f.Show();
    int clicks = 0;
    bool habilitado = true;
    // The hook runs while the batch yields: on its first call it records whether the button is
    // enabled and clicks it again.
    vbrt::setDoEventsHook([&] {
        if (clicks++ == 0) {
            habilitado = f.Command1.Enabled();
            f.Command1.setValue(true);
        }
    });
    const int antes = accesos();
    f.Command1.setValue(true);
    // The interface's own yield hook is put back so later tests do not run this one.
    ui::installDoEventsHook();
    EXPECT_FALSE(habilitado);
    // Only one session was started, so the click made during the run started no second batch.
    EXPECT_EQ(accesos(), antes + 1);
    EXPECT_EQ(t.ocurrencias("000100000010A"), kMensual);
    EXPECT_TRUE(f.Command1.Enabled());
    EXPECT_TRUE(t.op.shown.empty());
    f.Hide();
}

TEST_F(Lote, AFailedWorkOrderIsReportedAndTheListGoesOn) {
    // With no repetition count, the first order's regeneration fails and shows a message.
    t.db.execute("UPDATE V_MV_CRONOGRAMA SET Repeticiones = NULL WHERE IdComprobante = '000100000010A'");
    lista({"000100000010A", "000100000011A"});
    t.op.answer(ui::vbAbort);
    Form1Form().Command1_Click();
    ASSERT_EQ(t.op.shown.size(), 1u);
    EXPECT_NE(t.op.shown[0].title.find("GeneraCronograma"), std::string::npos) << t.op.shown[0].title;
    // The failed order gets no occurrences, while the next order in the list is still regenerated.
    EXPECT_TRUE(t.ocurrencias("000100000010A").empty());
    EXPECT_EQ(t.ocurrencias("000100000011A"), kQuincenal);
}

}  // namespace
