// An exception that leaves an event's handler: the operator is shown a run-time
// error report and the program goes on taking clicks and keys.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <functional>
#include <ios>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/runtime/errors.h"
#include "platform/ui/answerer.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted_answerer.h"
#include "platform/ui/system.h"
#include "platform/ui/textbox.h"

namespace {

// A form whose Click and KeyPress handlers count each call and then run fail if it is set, so each
// test chooses what leaves the handler.
class Viewer : public ui::Form {
public:
    Viewer() : Form("FrmViewer") {
        CmdShow.Click = [this] {
            // Counted before fail runs, so the count shows the handler ran even when it throws.
            ++clicks;
            if (fail) fail();
        };
        TxtRuta.KeyPress = [this](int&) {
            ++keys;
            if (fail) fail();
        };
    }
    ui::CommandButton CmdShow{this, "CmdShow"};
    ui::TextBox TxtRuta{this, "TxtRuta"};
    int keys = 0;
    std::function<void()> fail;
    int clicks = 0;

protected:
    void design() override {
        Move(0, 0, 4000, 2000);
        CmdShow.Move(120, 120, 1800, 400);
        TxtRuta.Move(120, 720, 1800, 300);
    }
};

// Clicks 10 by 10 pixels inside the button, well within its 1800 by 400 twips.
void click(Viewer& f) { QTest::mouseClick(f.CmdShow.widget(), Qt::LeftButton, {}, QPoint(10, 10)); }

TEST(EventErrors, AnExceptionLeavingAClickIsReportedAndTheFormGoesOn) {
    // The reports rely on the running application object being a ui::Application; without one the
    // test stops here.
    ASSERT_NE(dynamic_cast<ui::Application*>(QCoreApplication::instance()), nullptr);
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::string report;
    };
    // Each case pairs an exception with the report the operator should see: a stream failure gives
    // 75, bad_alloc 7, any other standard exception 5, and a runtime error keeps its own number
    // and text.
    const Case cases[] = {
        {"a stream that failed (a folder read as a file)",
         [] { throw std::ios_base::failure("basic_filebuf::underflow error reading the file"); },
         "Se ha producido el error '75' en tiempo de ejecución:\n\nError de acceso a la ruta o el archivo"},
        {"the runtime's own error keeps its number and text",
         [] { vbrt::raise(vbrt::err::FileNotFound, "No se encuentra C:\\paginas\\x.htm"); },
         "Se ha producido el error '53' en tiempo de ejecución:\n\nNo se encuentra C:\\paginas\\x.htm"},
        {"memory", [] { throw std::bad_alloc(); },
         "Se ha producido el error '7' en tiempo de ejecución:\n\nMemoria insuficiente"},
        {"any other standard exception", [] { throw std::out_of_range("vector::at"); },
         "Se ha producido el error '5' en tiempo de ejecución:\n\nLlamada a procedimiento o argumento no válido"},
    };
    Viewer f;
    f.Show();
    ui::doEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh answerer per case with a single OK scripted, so each case's report is counted
        // apart and done() shows that OK was used.
        ui::ScriptedAnswerer op;
        op.answer(ui::vbOK);
        f.fail = c.fail;
        const int before = f.clicks;
        click(f);
        // The click still counts although its handler threw.
        EXPECT_EQ(f.clicks, before + 1);
        ASSERT_EQ(op.shown.size(), 1u);
        EXPECT_EQ(op.shown[0].prompt, c.report);
        // The report offers only an OK button, with the critical icon.
        EXPECT_EQ(op.shown[0].buttons, ui::vbOKOnly + ui::vbCritical);
        EXPECT_TRUE(op.done());
    }
    // The form still answers the operator.
    ui::ScriptedAnswerer quiet;
    f.fail = nullptr;
    click(f);
    // One click for each case plus this last one.
    EXPECT_EQ(f.clicks, int(std::size(cases)) + 1);
    EXPECT_TRUE(quiet.shown.empty());
}

TEST(EventErrors, AKeysHandlerIsReportedAndTheKeyTaken) {
    Viewer f;
    f.Show();
    ui::doEvents();
    ui::ScriptedAnswerer op;
    op.answer(ui::vbOK);
    f.fail = [] { throw std::ios_base::failure("basic_filebuf::xsgetn error reading the file"); };
    QTest::keyClick(f.TxtRuta.widget(), Qt::Key_A);
    EXPECT_EQ(f.keys, 1);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_NE(op.shown[0].prompt.find("'75'"), std::string::npos);
    // The KeyPress handler threw, so its key is taken and nothing reaches the box.
    EXPECT_EQ(f.TxtRuta.Text(), "") << "the failed key typed nothing";
    f.fail = nullptr;
    QTest::keyClick(f.TxtRuta.widget(), Qt::Key_B);
    // Key_B with no modifier types a lower-case letter.
    EXPECT_EQ(f.TxtRuta.Text(), "b");
}

TEST(EventErrors, ATimersHandlerIsReportedToo) {
    ui::ScriptedAnswerer op;
    op.answer(ui::vbOK);
    bool ran = false;
    // A handler run by the event loop from a timer, not by a control's event.
    QTimer::singleShot(0, [&ran] {
        ran = true;
        throw std::ios_base::failure("cannot write the page");
    });
    // Waits at most 20 rounds of 5 ms, about 100 ms, for the timer to fire.
    for (int i = 0; i < 20 && !ran; ++i) QTest::qWait(5);
    ASSERT_TRUE(ran);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_NE(op.shown[0].prompt.find("'75'"), std::string::npos);
}

}  // namespace
