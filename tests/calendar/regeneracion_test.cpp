// One work order's calendar regenerated from its plan: the steps, the limits,
// the two modes and the reports.
#include <gtest/gtest.h>

#include "calendar_fixture.h"
#include "platform/db/provider.h"
#include "platform/runtime/dates.h"
#include "support/file_size_limit.h"

namespace {

using caltest::Filas;
using caltest::ocurrencia;
using caltest::ordenDeTrabajo;
using caltest::plan;

const std::string kOT = "000100000010A";

void genera(const std::string& numero, bool automatico = false) {
    std::string nro = numero;
    Form1 f;
    f.GeneraCronograma(nro, automatico);
    EXPECT_EQ(nro, numero);
}

TEST(Regeneracion, MonthlyFromTheLastOfJanuaryStepsFromEachOccurrence) {
    caltest::Base t(plan(kOT, "'31/01/2012 10:30'", "'M'", "1", "3", "000104") +
                    plan("000100000011A", "'31/01/2013 08:15'", "'m'", "1", "3"));
    genera(kOT);
    genera("000100000011A");
    EXPECT_EQ(t.ocurrencias(kOT), (Filas{{"1", "29/02/2012 10:30:00", "0"},
                                        {"2", "29/03/2012 10:30:00", "0"},
                                        {"3", "29/04/2012 10:30:00", "0"}}));
    EXPECT_EQ(t.ocurrencias("000100000011A"), (Filas{{"1", "28/02/2013 08:15:00", "0"},
                                                    {"2", "28/03/2013 08:15:00", "0"},
                                                    {"3", "28/04/2013 08:15:00", "0"}}));
    // Every occurrence copies the plan; its own fields are those of a new row.
    EXPECT_EQ(t.db.rows("SELECT DISTINCT Cuenta, CodigoMant, Frecuencia, Cada, Repeticiones, Principal "
                        "FROM V_MV_CRONOGRAMA WHERE IdComprobanteOrigen = '" + kOT + "'"),
              (Filas{{"000104", "", "M", "1", "3", "0"}}));
    EXPECT_TRUE(t.op.shown.empty());
}

TEST(Regeneracion, LimitsOfThePlan) {
    struct Caso {
        const char* nombre;
        std::string inicio, frecuencia, cada, repeticiones;
        int filas;
    };
    const Caso casos[] = {
        {"1500 repetitions are cut to 999", "'01/01/2010'", "'D'", "1", "1500", 999},
        {"0 repetitions still give the first", "'01/01/2010'", "'D'", "1", "0", 1},
        {"negative repetitions still give the first", "'01/01/2010'", "'S'", "2", "-4", 1},
        {"Cada 0 gives none", "'01/01/2010'", "'D'", "0", "5", 0},
        {"negative Cada gives none", "'01/01/2010'", "'D'", "-1", "5", 0},
        {"null Cada gives none", "'01/01/2010'", "'D'", "NULL", "5", 0},
        {"another letter gives none", "'01/01/2010'", "'x'", "1", "5", 0},
        {"a null letter gives none", "'01/01/2010'", "NULL", "1", "5", 0},
        {"a first step on the floor gives none", "'30/12/2009'", "'D'", "1", "5", 0},
        {"a first step before the floor gives none", "'15/11/2009'", "'M'", "1", "5", 0},
        {"a first step after the floor", "'31/12/2009'", "'D'", "1", "2", 2},
        {"years past the two-digit window", "'10/05/2085 07:00'", "'A'", "1", "2", 2},
    };
    for (const Caso& c : casos) {
        caltest::Base t(plan(kOT, c.inicio, c.frecuencia, c.cada, c.repeticiones));
        genera(kOT);
        EXPECT_EQ(t.cuenta("SELECT COUNT(*) FROM V_MV_CRONOGRAMA WHERE IdComprobanteOrigen = '" + kOT + "'"), c.filas)
            << c.nombre;
        EXPECT_EQ(t.cuenta("SELECT COUNT(*) FROM V_MV_CRONOGRAMA WHERE IdComprobanteOrigen = '" + kOT +
                           "' AND (Repeticiones <> " + (c.repeticiones == "NULL" ? "0" : c.repeticiones) +
                           " OR Total_Repeticiones < 1 OR Total_Repeticiones > " + std::to_string(c.filas) + ")"),
                  0)
            << c.nombre;
        EXPECT_TRUE(t.op.shown.empty()) << c.nombre;
    }
}

TEST(Regeneracion, FarYearsAreWrittenAsThemselves) {
    caltest::Base t(plan(kOT, "'10/05/2085 07:00'", "'A'", "1", "2"));
    genera(kOT);
    EXPECT_EQ(t.ocurrencias(kOT), (Filas{{"1", "10/05/2086 07:00:00", "0"}, {"2", "10/05/2087 07:00:00", "0"}}));
}

TEST(Regeneracion, OnlyAPrincipalRowStartsAPlan) {
    caltest::Base t(plan(kOT, "'01/01/2015'", "'D'", "1", "3", "000101", "0") +
                    plan("000100000011A", "'01/01/2015'", "'D'", "1", "3", "000101", "NULL"));
    genera(kOT);
    genera("000100000011A");
    genera("000100000099A");  // no calendar at all
    EXPECT_EQ(t.cuenta("SELECT COUNT(*) FROM V_MV_CRONOGRAMA"), 2);
    EXPECT_TRUE(t.op.shown.empty());
}

TEST(Regeneracion, ManualModeRebuildsTheOccurrencesStillOpen) {
    // Occurrence 1 is still open with a stale date; occurrence 2 was given a
    // voucher and moved to the 20th; the plan has since become monthly.
    caltest::Base t(plan(kOT, "'10/01/2015 09:00'", "'M'", "1", "3") + ocurrencia(kOT, 1, "01/01/2000") +
                    ocurrencia(kOT, 2, "20/03/2015 11:00", "000100000050A", "S", 2, 9) +
                    ocurrencia("000100000011A", 1, "05/05/2015"));
    genera(kOT);
    EXPECT_EQ(t.ocurrencias(kOT), (Filas{{"1", "10/02/2015 09:00:00", "0"},
                                        {"2", "20/03/2015 11:00:00", "000100000050A"},
                                        {"3", "20/04/2015 09:00:00", "0"}}));
    EXPECT_EQ(t.db.rows("SELECT Frecuencia, Cada, Repeticiones FROM V_MV_CRONOGRAMA WHERE IdComprobante = "
                        "'000100000050A'"),
              (Filas{{"M", "1", "3"}}));
    // Another plan's open occurrence is left alone.
    EXPECT_EQ(t.ocurrencias("000100000011A"), (Filas{{"1", "05/05/2015", "0"}}));
    EXPECT_TRUE(t.op.shown.empty());
}

TEST(Regeneracion, AutomaticModeAddsOnlyWhatIsMissingUpToAYearAhead) {
    vbrt::ScopedNow hoy(vbrt::makeDate(2020, 6, 15, 12, 0));
    caltest::Base t(plan(kOT, "'01/06/2020 08:00'", "'M'", "1", "500") + ocurrencia(kOT, 1, "03/07/2020"));
    genera(kOT, true);
    const Filas primera = t.ocurrencias(kOT);
    // The open occurrence 1 is kept as it is (nothing deleted); the next steps go from it,
    // up to the last day on or before 15/06/2021 12:00.
    ASSERT_EQ(primera.size(), 12u);
    EXPECT_EQ(primera.front(), (std::vector<std::string>{"1", "03/07/2020", "0"}));
    EXPECT_EQ(primera[1], (std::vector<std::string>{"2", "03/08/2020 08:00:00", "0"}));
    EXPECT_EQ(primera.back(), (std::vector<std::string>{"12", "03/06/2021 08:00:00", "0"}));
    genera(kOT, true);
    EXPECT_EQ(t.ocurrencias(kOT), primera);
    // A month later, one more is due.
    vbrt::ScopedNow despues(vbrt::makeDate(2020, 7, 15, 12, 0));
    genera(kOT, true);
    EXPECT_EQ(t.ocurrencias(kOT).size(), 13u);
    EXPECT_TRUE(t.op.shown.empty());
}

TEST(Regeneracion, QuotesInNumbersAndValuesStayInsideTheirTexts) {
    caltest::Base t(plan("0001''0000010", "'01/01/2015'", "'D'", "1", "2", "O''HARA"));
    genera("0001'0000010");
    EXPECT_EQ(t.ocurrencias("0001''0000010").size(), 2u);
    EXPECT_EQ(t.cuenta("SELECT COUNT(*) FROM V_MV_CRONOGRAMA WHERE Cuenta = 'O''HARA'"), 3);
    // A crafted number finds no plan and touches nothing.
    genera("x' OR IdComprobanteOrigen <> '");
    EXPECT_EQ(t.cuenta("SELECT COUNT(*) FROM V_MV_CRONOGRAMA"), 3);
    EXPECT_TRUE(t.op.shown.empty());
}

TEST(Regeneracion, ARejectedStatementRollsTheWholeRegenerationBack) {
    // A site rule that refuses two visits at the same moment; another plan's
    // visit takes the moment of one of this plan's occurrences.
    struct Caso {
        const char* nombre;
        const char* ocupada;
    };
    const Caso casos[] = {
        {"the first insert refused", "02/03/2015 10:00"},
        {"the last insert refused, after two written", "04/03/2015 10:00"},
    };
    for (const Caso& c : casos) {
        // Occurrence 1 is still open with a stale date; occurrence 5 was given a voucher.
        caltest::Base t(plan(kOT, "'01/03/2015 10:00'", "'D'", "1", "3") +
                        "CREATE UNIQUE INDEX IX_UNA_VISITA ON V_MV_CRONOGRAMA (Fecha_Inicio)\n" +
                        ocurrencia(kOT, 1, "01/01/2000") +
                        ocurrencia(kOT, 5, "20/03/2015 11:00", "000100000050A", "S", 2, 9) +
                        ocurrencia("000100000011A", 1, c.ocupada));
        const std::string todo = "SELECT IdComprobante, IdComprobanteOrigen, Total_Repeticiones, Fecha_Inicio, "
                                 "Frecuencia, Cada, Repeticiones, Principal FROM V_MV_CRONOGRAMA "
                                 "ORDER BY IdComprobanteOrigen, Total_Repeticiones, IdComprobante";
        const Filas antes = t.db.rows(todo);
        t.op.answer(ui::vbOK);
        genera(kOT);
        // Told once, with the database's reason and that nothing was written.
        ASSERT_EQ(t.op.shown.size(), 1u) << c.nombre;
        EXPECT_EQ(t.op.shown[0].buttons, ui::vbOKOnly) << c.nombre;
        EXPECT_EQ(t.op.shown[0].title, ui::applicationTitle()) << c.nombre;
        EXPECT_NE(t.op.shown[0].prompt.find("Violation of UNIQUE KEY"), std::string::npos) << t.op.shown[0].prompt;
        EXPECT_NE(t.op.shown[0].prompt.find("El cronograma de la orden de trabajo " + kOT + " no se modific"),
                  std::string::npos)
            << t.op.shown[0].prompt;
        // Neither the DELETE, the UPDATE nor any insert stayed.
        EXPECT_EQ(t.db.rows(todo), antes) << c.nombre;
        EXPECT_TRUE(t.op.done()) << c.nombre;
        // Once the other visit moves, the same regeneration writes the whole calendar.
        t.db.execute("DELETE FROM V_MV_CRONOGRAMA WHERE IdComprobanteOrigen = '000100000011A'");
        genera(kOT);
        EXPECT_EQ(t.op.shown.size(), 1u) << c.nombre;
        EXPECT_EQ(t.ocurrencias(kOT), (Filas{{"1", "02/03/2015 10:00:00", "0"},
                                            {"2", "03/03/2015 10:00:00", "0"},
                                            {"3", "04/03/2015 10:00:00", "0"},
                                            {"5", "20/03/2015 11:00:00", "000100000050A"}}))
            << c.nombre;
    }
}

TEST(Regeneracion, ACommitRefusedForWantOfRoomIsToldAsNothingWritten) {
    // Occurrence 1 is still open with a stale date: the manual mode would delete it.
    caltest::Base t(plan(kOT, "'01/03/2015 10:00'", "'D'", "1", "200") + ocurrencia(kOT, 1, "01/01/2000"));
    const std::string todo = "SELECT IdComprobante, IdComprobanteOrigen, Total_Repeticiones, Fecha_Inicio, "
                             "Frecuencia, Cada, Repeticiones FROM V_MV_CRONOGRAMA "
                             "ORDER BY IdComprobanteOrigen, Total_Repeticiones";
    const Filas antes = t.db.rows(todo);
    t.op.answer(ui::vbOK);
    {
        testsupport::LimiteDeArchivos lleno(1024);
        genera(kOT);
    }
    ASSERT_EQ(t.op.shown.size(), 1u);
    EXPECT_EQ(t.op.shown[0].buttons, ui::vbOKOnly);
    EXPECT_NE(t.op.shown[0].prompt.find("is full"), std::string::npos) << t.op.shown[0].prompt;
    EXPECT_NE(t.op.shown[0].prompt.find("El cronograma de la orden de trabajo " + kOT + " no se modific"),
              std::string::npos)
        << t.op.shown[0].prompt;
    EXPECT_EQ(t.db.rows(todo), antes);
    EXPECT_EQ(gDB().gCnn->provider().transactionCount(), 0);
    EXPECT_TRUE(t.op.done());
    // With room again the same regeneration writes the whole calendar, and says nothing.
    genera(kOT);
    EXPECT_EQ(t.op.shown.size(), 1u);
    EXPECT_EQ(t.cuenta("SELECT COUNT(*) FROM V_MV_CRONOGRAMA WHERE IdComprobanteOrigen = '" + kOT + "'"), 200);
}

TEST(Regeneracion, APlanWithoutStartIsReportedAndLeftAsItWas) {
    caltest::Base t(plan(kOT, "NULL", "'D'", "1", "3") + ocurrencia(kOT, 1, "02/03/2015", "000100000050A", "S", 2, 9));
    t.op.answer(ui::vbIgnore);
    genera(kOT);
    ASSERT_EQ(t.op.shown.size(), 1u);
    EXPECT_NE(t.op.shown[0].title.find("GeneraCronograma"), std::string::npos) << t.op.shown[0].title;
    EXPECT_NE(t.op.shown[0].prompt.find("94"), std::string::npos) << t.op.shown[0].prompt;
    // The regeneration writes all or nothing: the manual mode's own statements did not run either.
    EXPECT_EQ(t.db.rows("SELECT Frecuencia, Cada, Repeticiones FROM V_MV_CRONOGRAMA WHERE Total_Repeticiones = 1"),
              (Filas{{"S", "2", "9"}}));
    EXPECT_EQ(t.cuenta("SELECT COUNT(*) FROM V_MV_CRONOGRAMA"), 2);
}

}  // namespace
