// The status notice: a small window of its own that shows one line until it
// is cleared, or a sink that receives the changes instead.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/status_notice.h"

namespace {

QLabel* noticeWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<QLabel*>(w); l && l->isVisible()) return l;
    return nullptr;
}

TEST(StatusNotice, ShowsItsLineOnAWindowUntilCleared) {
    ui::showStatusNotice("La base de datos X está ocupada");
    EXPECT_EQ(ui::statusNotice(), "La base de datos X está ocupada");
    QLabel* w = noticeWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text().toStdString(), "La base de datos X está ocupada");
    ui::clearStatusNotice();
    EXPECT_EQ(ui::statusNotice(), "");
    EXPECT_EQ(noticeWindow(), nullptr);
}

// While the notice shows and a wait keeps it drawn, no timer fires and no
// work posted to the program's thread runs: they run once the wait is over
// (also before the program's loop runs, as at start-up).
TEST(StatusNotice, KeepingItDrawnRunsNoTimerNorTheProgramsPostedWork) {
    bool fired = false, ran = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] { fired = true; });
    timer.start(0);
    ui::postToProgramThread([&] { ran = true; });
    ui::showStatusNotice("La base de datos X está ocupada");
    for (int i = 0; i < 3; ++i) {
        // Past the pause between two rounds of the window system's events.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        ui::keepStatusNoticeDrawn();
    }
    EXPECT_FALSE(fired);
    EXPECT_FALSE(ran);
    ui::clearStatusNotice();
    for (int i = 0; i < 3 && !(fired && ran); ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(fired);
    EXPECT_TRUE(ran);
}

TEST(StatusNotice, ASinkReceivesTheChangesInsteadOfTheWindow) {
    std::vector<std::string> got;
    auto before = ui::setStatusNoticeSink([&](const std::string& t) { got.push_back(t); });
    ui::showStatusNotice("uno");
    EXPECT_EQ(noticeWindow(), nullptr);
    ui::clearStatusNotice();
    ui::clearStatusNotice();  // nothing shown: nothing to tell
    ui::setStatusNoticeSink(before);
    EXPECT_EQ(got, (std::vector<std::string>{"uno", ""}));
}

}  // namespace
