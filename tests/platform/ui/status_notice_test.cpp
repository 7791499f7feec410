// The status notice: a small window of its own that shows one line until it
// is cleared, or a sink that receives the changes instead.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <string>
#include <vector>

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
