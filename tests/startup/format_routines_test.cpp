/*
 * Tests the ModGlobal text and number helpers and the helpers that work on controls: truth words,
 * currency formatting under a chosen locale, hour parsing and formatting, completing a time typed
 * into a text box, list selection, grid row clearing, text cleaning and totalizer key lookup.
 * HoraForm supplies one text box, one extended multi-select list and one grid. ScopedLocale fixes
 * the decimal separator for a test.
 */
#include <gtest/gtest.h>

#include "platform/runtime/locale.h"
#include "platform/ui/listbox.h"
#include "platform/ui/textbox.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal.h"

namespace {

struct CasoLogico {
    const char* texto;
    bool porDefecto;
    bool esperado;
};

// Only words for the side opposite the default change the result: no, N, 0, falso or FALSE against
// true, and si, s, 1, verdadero or true against false. Case is ignored, but " NO" and "SI " with
// blanks keep the default.
TEST(ValorLogico, ReadsOnlyTheWordsOfTheOtherSide) {
    const CasoLogico casos[] = {
        {"no", true, false},    {"N", true, false},   {"0", true, false},  {"falso", true, false},
        {"", true, true},       {"x", true, true},    {" NO", true, true}, {"si", false, true},
        {"s", false, true},     {"1", false, true},   {"verdadero", false, true},
        {"", false, false},     {"SI ", false, false}, {"true", false, true}, {"FALSE", true, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ModGlobal::ValorLogico(c.texto, c.porDefecto), c.esperado)
            << '"' << c.texto << "\" default " << c.porDefecto;
}

TEST(FormatPatterns, AreTheFixedDayFirstPatterns) {
    EXPECT_EQ(ModGlobal::FormatoFechaHora(), "dd/mm/yy hh:mm");
    EXPECT_EQ(ModGlobal::FormatoFecha(), "dd/mm/yy");
    EXPECT_EQ(ModGlobal::FormatoHora(), "hh:mm");
}

class FmtMonedaTest : public ::testing::Test {
protected:
    // Clears the global after each test so no decimals setting leaks into the next one.
    void TearDown() override { ModGlobal::gCantidadDecimales.clear(); }
};

TEST_F(FmtMonedaTest, FixedDecimalsRoundHalvesToEvenWithTheLocaleSeparator) {
    vbrt::ScopedLocale coma(vbrt::Locale::comma());
    // Halves round to even: 2.125 gives 2,12 and 2.375 gives 2,38. The comma locale sets the
    // output separator, and an input written with a comma also parses.
    const std::pair<const char*, const char*> casos[] = {
        {"1234.5", "1234,50"}, {"2.125", "2,12"}, {"2.375", "2,38"}, {"-0.5", "-0,50"},
        {"1234567,891", "1234567,89"}, {"0", "0,00"},
    };
    for (const auto& [importe, esperado] : casos) EXPECT_EQ(ModGlobal::FmtMoneda(importe, 2), esperado) << importe;
}

TEST_F(FmtMonedaTest, CodeMinusThreeKeepsAnyText) {
    EXPECT_EQ(ModGlobal::FmtMoneda("no es un número", -3), "no es un número");
}

TEST_F(FmtMonedaTest, CodeMinusTwoHasNoDecimalsNorTrailingSeparator) {
    vbrt::ScopedLocale punto(vbrt::Locale::point());
    // Code -2 rounds to a whole number with no separator: 1234.56 gives 1235, and 2.5 gives 2 by
    // rounding half to even.
    EXPECT_EQ(ModGlobal::FmtMoneda("1234.56", -2), "1235");
    EXPECT_EQ(ModGlobal::FmtMoneda("2.5", -2), "2");
}

TEST_F(FmtMonedaTest, CodeMinusOneTakesTheSettingOrElseTheLocaleCurrencyDigits) {
    vbrt::Locale l = vbrt::Locale::comma();
    l.currencyDigits = 3;
    vbrt::ScopedLocale scoped(l);
    // An empty or "0" setting falls back to the locale's three currency digits. A setting of "1"
    // gives one digit, with 1.25 rounding to 1,2.
    ModGlobal::gCantidadDecimales = "";
    EXPECT_EQ(ModGlobal::FmtMoneda("1.5", -1), "1,500");
    ModGlobal::gCantidadDecimales = "0";
    EXPECT_EQ(ModGlobal::FmtMoneda("1.5", -1), "1,500");
    ModGlobal::gCantidadDecimales = "1";
    EXPECT_EQ(ModGlobal::FmtMoneda("1.25", -1), "1,2");
    // Code 0 also uses the locale's digits and ignores the setting.
    EXPECT_EQ(ModGlobal::FmtMoneda("1.5", 0), "1,500");
}

TEST(CalculaHoras, DurationsToMinutes) {
    // "1.5" is read as decimal hours (90), ":30" as minutes only and a bare "2" as hours (120).
    // Empty or unreadable text gives 0.
    const std::pair<const char*, double> casos[] = {
        {"1:30", 90}, {"0:45", 45}, {"1.5", 90}, {":30", 30}, {"2", 120}, {"", 0}, {"hhhh", 0},
    };
    for (const auto& [texto, esperado] : casos) EXPECT_DOUBLE_EQ(ModGlobal::CalculaHoras(texto), esperado) << texto;
}

TEST(CalculaHoras, NotADurationReadsTimesAndTheSeparateParts) {
    // With the last argument false, "10:15" reads as a time of day, 10*60+15 = 615. A blank first
    // argument uses the separate parts: 2 hours and 5 minutes give 125.
    EXPECT_DOUBLE_EQ(ModGlobal::CalculaHoras("10:15", "", "", false), 615);
    EXPECT_DOUBLE_EQ(ModGlobal::CalculaHoras(" ", "2", "5", false), 125);
    EXPECT_DOUBLE_EQ(ModGlobal::CalculaHoras("", "hhhh", "mm", false), 0);
}

TEST(FormateaHoras, WithoutTheKeyUsesAColon) {
    int32_t h = -1, m = -1;
    // With no database there is no separator key, so a colon is used and hours are zero-padded to
    // two digits. Past 99 they are not cut: 6000 minutes give "100:00".
    EXPECT_EQ(ModGlobal::FormateaHoras(90, h, m), "01:30");
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 30);
    EXPECT_EQ(ModGlobal::FormateaHoras(605, h, m), "10:05");
    EXPECT_EQ(ModGlobal::FormateaHoras(6000, h, m), "100:00");
}

class HoraForm : public ui::Form {
public:
    HoraForm() : ui::Form("frmHora") {}
    ui::TextBox txt{this, "txtHora"};
    ui::ListBox lst{this, "lstVendedores"};
    ui::MSFlexGrid grid{this, "grd"};

protected:
    // Extended multi-select lets several items be selected at once, which SelCount and setSelected
    // rely on.
    void design() override { lst.setMultiSelect(ui::vbMultiSelectExtended); }
};

TEST(ValidaTextoHora, TheSpaceBarCompletesTheBox) {
    HoraForm f;
    struct Caso {
        const char* antes;
        const char* despues;
        bool seleccion;
    };
    // "8" and "" are completed to full times. "123" keeps all its hour digits. In "7:75" the
    // minutes are out of range and are reset to 00. A valid "7:45" is left as it is, and its
    // selection is not checked.
    const Caso casos[] = {{"8", "08:00", true}, {"", "00:00", true}, {"123", "123:00", true},
                          {"7:75", "7:00", true}, {"7:45", "7:45", false}};
    for (const auto& c : casos) {
        f.txt.setText(c.antes);
        f.txt.setSelStart(0);
        // Key code 32 is the space bar. The routine consumes it by setting the code to 0.
        int16_t tecla = 32;
        ModGlobal::ValidaTextoHora(f.txt, tecla);
        EXPECT_EQ(tecla, 0);
        EXPECT_EQ(f.txt.Text(), c.despues) << c.antes;
        if (c.seleccion) {
            // After completion the minutes part is selected so the user can type over it.
            EXPECT_EQ(f.txt.SelText(), "00") << c.antes;
        }
    }
    f.txt.setText("8");
    // Any other key passes through unchanged and leaves the text alone.
    int16_t otra = 'a';
    ModGlobal::ValidaTextoHora(f.txt, otra);
    EXPECT_EQ(otra, 'a');
    EXPECT_EQ(f.txt.Text(), "8");
}

TEST(ListRoutines, SelectedItemsAndSelectAll) {
    HoraForm f;
    f.lst.AddItem("JUAN PEREZ      0001");
    f.lst.AddItem("ANA GOMEZ       0012");
    f.lst.AddItem("LUIS  ROJO      0100");
    std::vector<std::string> items{"viejo"};
    // With nothing selected, the call returns 0 and leaves the caller's vector untouched.
    EXPECT_EQ(ModGlobal::ListaSeleccionados(f.lst, items, 4, false), 0);
    EXPECT_EQ(items, std::vector<std::string>{"viejo"});

    f.lst.setListIndex(1);
    // Passing true selects every item without moving ListIndex.
    ModGlobal::SeleccionaItemLista(f.lst, true);
    EXPECT_EQ(f.lst.ListIndex(), 1);
    f.lst.setSelected(1, false);
    // With 4, each selected item yields its last four characters, and the vector is replaced with
    // these results. Here items 0 and 2 give "0001" and "0100".
    EXPECT_EQ(ModGlobal::ListaSeleccionados(f.lst, items, 4, false), 2);
    EXPECT_EQ(items, (std::vector<std::string>{"0001", "0100"}));
    // -1 returns each selected item's whole text.
    EXPECT_EQ(ModGlobal::ListaSeleccionados(f.lst, items, -1, false), 2);
    EXPECT_EQ(items[1], "LUIS  ROJO      0100");

    // Passing false clears every selection and moves ListIndex to the given index.
    ModGlobal::SeleccionaItemLista(f.lst, false, 2);
    EXPECT_EQ(f.lst.SelCount(), 0);
    EXPECT_EQ(f.lst.ListIndex(), 2);
}

TEST(LimpiaFilaGrilla, EmptiesFromTheFirstColumnOn) {
    HoraForm f;
    f.grid.setRows(3);
    f.grid.setCols(4);
    for (int c = 0; c < 4; ++c) f.grid.setTextMatrix(1, c, "x");
    // Clearing starts at the given column, so column 0 of the row is left as it is.
    ModGlobal::LimpiaFilaGrilla(f.grid, 1, 1);
    EXPECT_EQ(f.grid.TextMatrix(1, 0), "x");
    for (int c = 1; c < 4; ++c) EXPECT_EQ(f.grid.TextMatrix(1, c), "");
}

TEST(LimpiaTexto, DropsNulsFillersAndLineFeeds) {
    // The explicit length keeps the embedded NUL in the string. The NUL, the two-byte filler, the
    // line feed and the outer blanks are all removed. A number is turned into its digits.
    EXPECT_EQ(ModGlobal::LimpiaTexto(std::string("  AB\0C\n\xC3\xBF ", 10)), "ABC");
    EXPECT_EQ(ModGlobal::LimpiaTexto(int32_t(12)), "12");
}

}  // namespace

namespace {

// Campo values are compared after trimming, dropping the filler and ignoring case, and the first
// match wins. "BEB " finds index 1 before 3, blank or empty keys match the empty entry at 0, and
// an erased array gives -1.
TEST(BuscaClaveTotalizador, FirstMatchIgnoringCaseBlanksAndSeparators) {
    ModGlobal::gTotalizador.erase();
    EXPECT_EQ(ModGlobal::BuscaClaveTotalizador("A"), -1) << "an erased list finds nothing";

    ModGlobal::gTotalizador.redim(0, 3);
    ModGlobal::gTotalizador[0].Campo = "";
    ModGlobal::gTotalizador[1].Campo = std::string(" beb") + "\xC3\xBF";  // character 255 after the code
    ModGlobal::gTotalizador[2].Campo = "LIMP";
    ModGlobal::gTotalizador[3].Campo = "BEB";
    const struct {
        const char* clave;
        int32_t index;
    } cases[] = {{"BEB ", 1}, {"limp", 2}, {"  ", 0}, {"", 0}, {"OTRO", -1}};
    for (const auto& c : cases) EXPECT_EQ(ModGlobal::BuscaClaveTotalizador(c.clave), c.index) << c.clave;
    // Leaves the global array erased so other tests find it empty.
    ModGlobal::gTotalizador.erase();
}

}  // namespace
