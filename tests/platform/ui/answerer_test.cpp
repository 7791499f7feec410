// Message and input boxes through the scripted answerer, and the desktop's box
// built from the same flags.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "platform/ui/answerer.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/scripted_answerer.h"

namespace {

// A ScriptedAnswerer, while alive, answers MsgBox calls from its queue in order and logs every box
// in shown. A box without a title takes the application title, which is why that title is set
// first. The first box logs the flag sum 308.
TEST(MsgBox, ScriptedAnswersAreReturnedAndEveryBoxIsLogged) {
    ui::setApplicationTitle("Rive ro Zudov");
    ui::ScriptedAnswerer op;
    op.answer(ui::vbNo).answer(ui::vbRetry);
    EXPECT_EQ(ui::MsgBox("Confirma la baja de este Viaje?", ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2,
                         "Atención!"),
              ui::vbNo);
    EXPECT_EQ(ui::MsgBox("Ha ocurrido el Siguiente Error", 18), ui::vbRetry);
    // done() confirms every queued answer was consumed.
    EXPECT_TRUE(op.done());
    ASSERT_EQ(op.shown.size(), 2u);
    EXPECT_EQ(op.shown[0].title, "Atención!");
    EXPECT_EQ(op.shown[0].buttons, 308);
    EXPECT_EQ(op.shown[1].title, "Rive ro Zudov") << "no title of its own: the application's";
}

// An OK-only box offers no Yes, so the queued vbYes cannot answer it and MsgBox throws instead of
// returning it.
TEST(MsgBox, AnAnswerTheBoxDoesNotOfferFailsTheTest) {
    ui::ScriptedAnswerer op;
    op.answer(ui::vbYes);
    EXPECT_THROW(ui::MsgBox("Comprobante ya cargado", ui::vbOKOnly + ui::vbInformation, "Atencion"),
                 ui::UnansweredPrompt);
}

// With nothing queued, the exception text contains the box's prompt, so the failure names the
// unexpected box.
TEST(MsgBox, AnUnscriptedBoxFailsTheTestWithItsPrompt) {
    ui::ScriptedAnswerer op;
    try {
        ui::MsgBox("Debe seleccionar un comprobante");
        FAIL();
    } catch (const ui::UnansweredPrompt& e) {
        EXPECT_NE(std::string(e.what()).find("Debe seleccionar un comprobante"), std::string::npos);
    }
}

// Setting Unanswered replaces the throw with a report; the box then returns its Esc answer, which
// is Cancel for Yes/No/Cancel.
TEST(MsgBox, UnansweredCanBeReportedWithoutThrowing) {
    ui::ScriptedAnswerer op;
    std::vector<std::string> failures;
    op.Unanswered = [&](const std::string& what) { failures.push_back(what); };
    EXPECT_EQ(ui::MsgBox("x", ui::vbYesNoCancel), ui::vbCancel);  // as Esc would
    EXPECT_EQ(failures.size(), 1u);
}

// An escape answer of 0 means the box cannot be escaped, as with flags 18 and 308, which offer no
// Cancel. The Enter answer follows the DefaultButton flag, and vbDefaultButton2 on a single-button
// box falls back to OK.
TEST(MsgBox, ButtonSetsEscapeAndDefaultAnswers) {
    struct Case {
        int flags;
        std::vector<int> buttons;
        int escape, enter;
    };
    const Case cases[] = {
        {ui::vbOKOnly, {ui::vbOK}, ui::vbOK, ui::vbOK},
        {ui::vbOKCancel, {ui::vbOK, ui::vbCancel}, ui::vbCancel, ui::vbOK},
        {18, {ui::vbAbort, ui::vbRetry, ui::vbIgnore}, 0, ui::vbAbort},
        {ui::vbYesNoCancel + ui::vbDefaultButton3, {ui::vbYes, ui::vbNo, ui::vbCancel}, ui::vbCancel, ui::vbCancel},
        {308, {ui::vbYes, ui::vbNo}, 0, ui::vbNo},
        {ui::vbRetryCancel, {ui::vbRetry, ui::vbCancel}, ui::vbCancel, ui::vbRetry},
        {ui::vbOKOnly + ui::vbDefaultButton2, {ui::vbOK}, ui::vbOK, ui::vbOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(ui::buttonsOf(c.flags), c.buttons);
        EXPECT_EQ(ui::escapeAnswer(c.flags), c.escape);
        EXPECT_EQ(ui::defaultAnswer(c.flags), c.enter);
    }
}

// CR LF counts as one break and a lone CR as another, so four lines come out.
TEST(MsgBox, BothLineBreakFormsShowAsLineBreaks) {
    EXPECT_EQ(ui::normalizeLineBreaks("a\r\nb\rc\nd"), "a\nb\nc\nd");
}

// A cancelled InputBox returns "" rather than its default "3"; the log keeps the prompt of each
// box.
TEST(InputBox, TypedTextOrEmptyWhenCancelled) {
    ui::ScriptedAnswerer op;
    op.input("12").cancelInput();
    EXPECT_EQ(ui::InputBox("Ingrese la Cantidad del Articulo...", "Carga de Datos", "3"), "12");
    EXPECT_EQ(ui::InputBox("Ingrese la Cantidad del Articulo...", "Carga de Datos", "3"), "");
    EXPECT_EQ(op.shown[1].prompt, "Ingrese la Cantidad del Articulo...");
}

// Unused is a shared hook called when an answerer is destroyed with answers left, so it is saved
// and restored around the test. In the first answerer, an input answer cannot answer a message
// box, so MsgBox throws; together with the later vbNo, both leftovers are reported in one message.
// The second answerer used all its answers and reports nothing.
TEST(ScriptedAnswerer, AnswersOfTheWrongKindFailAndAnswersNeverAskedForAreTold) {
    const auto anterior = ui::ScriptedAnswerer::Unused;
    std::vector<std::string> sinUsar;
    ui::ScriptedAnswerer::Unused = [&](const std::string& what) { sinUsar.push_back(what); };
    {
        ui::ScriptedAnswerer op;
        op.input("x");
        EXPECT_THROW(ui::MsgBox("y"), ui::UnansweredPrompt);
        op.answer(ui::vbNo);
    }
    {
        ui::ScriptedAnswerer op;
        op.answer(ui::vbYes);
        EXPECT_EQ(ui::MsgBox("z", ui::vbYesNo), ui::vbYes);
    }
    ui::ScriptedAnswerer::Unused = anterior;
    ASSERT_EQ(sinUsar.size(), 1u) << "an answerer whose answers were all used says nothing";
    EXPECT_EQ(sinUsar[0], "2 scripted answer(s) never asked for: input box \"x\" message box 7");
}

// Answerers stack: each one constructed becomes ui::answerer(), and its destruction restores the
// one it replaced, so nested scopes unwind in reverse order.
TEST(ScriptedAnswerer, PutsBackTheAnswererItReplaced) {
    ui::Answerer& before = ui::answerer();
    {
        ui::ScriptedAnswerer outer;
        {
            ui::ScriptedAnswerer inner;
            EXPECT_EQ(&ui::answerer(), &inner);
        }
        EXPECT_EQ(&ui::answerer(), &outer);
    }
    EXPECT_EQ(&ui::answerer(), &before);
}

}  // namespace

namespace {

// The desktop box follows the same flags: the lone CR becomes a line break, the exclamation flag
// gives the Warning icon, and the second button (No) is the default. Esc leaves the box open and
// answer() stays 0 until a button is clicked; codes maps each button to its answer.
TEST(DesktopMessageBox, ButtonsDefaultAndEscapeFollowTheFlags) {
    ui::MessageBoxView v("Confirma la baja de este Viaje?\rSí o no", 308, "Atención!");
    EXPECT_EQ(v.box.text(), "Confirma la baja de este Viaje?\nSí o no");
    EXPECT_EQ(v.box.windowTitle(), "Atención!");
    EXPECT_EQ(v.box.icon(), QMessageBox::Warning);
    ASSERT_EQ(v.box.buttons().size(), 2);
    EXPECT_EQ(v.codes.at(static_cast<QAbstractButton*>(v.box.defaultButton())), ui::vbNo);
    v.box.show();
    QTest::keyClick(&v.box, Qt::Key_Escape);
    EXPECT_TRUE(v.box.isVisible()) << "a Yes/No box cannot be escaped";
    EXPECT_EQ(v.answer(), 0);
    for (auto [button, code] : v.codes)
        if (code == ui::vbYes) button->click();
    EXPECT_EQ(v.answer(), ui::vbYes);
}

// Where the box has Cancel, Esc closes it and answers Cancel; the question flag gives the Question
// icon.
TEST(DesktopMessageBox, EscGivesCancelWhereTheBoxHasIt) {
    ui::MessageBoxView v("x", ui::vbYesNoCancel + ui::vbQuestion, "t");
    EXPECT_EQ(v.box.icon(), QMessageBox::Question);
    v.box.show();
    QTest::keyClick(&v.box, Qt::Key_Escape);
    EXPECT_FALSE(v.box.isVisible());
    EXPECT_EQ(v.answer(), ui::vbCancel);
}

}  // namespace
