// Letting events run through the runtime's hook, suspending a list's repaint,
// the locale's currency digits, and a picture box drawing a progress bar.
#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>
#include <clocale>

#include "platform/runtime/process.h"
#include "platform/ui/form.h"
#include "platform/ui/frame.h"
#include "platform/ui/listview.h"
#include "platform/ui/system.h"
#include "platform/ui/units.h"

namespace {

TEST(DoEvents, TheRuntimesHookRunsWaitingEvents) {
    ui::installDoEventsHook();
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    vbrt::doEvents();
    EXPECT_TRUE(ran);
}

class Holder : public ui::Form {
public:
    Holder() : Form("frmHolder") {}
    ui::ListView List{this, "ListView1"};
    ui::PictureBox PicMsg{this, "PicMsg"};

protected:
    void design() override {
        List.ColumnHeaders().Add("Zonas Pendientes", 2000);
        PicMsg.Move(0, 0, 3000, 300);
        PicMsg.setBackColor(ui::White);
        PicMsg.setForeColor(ui::Black);
    }
};

TEST(Repaint, ValidateStopsAndInvalidateResumesPainting) {
    Holder f;
    f.Show();
    ui::ValidateRect(f.List);
    EXPECT_FALSE(f.List.widget()->updatesEnabled());
    for (int i = 0; i < 50; ++i) f.List.ListItems().Add(-1, {}, "zona " + std::to_string(i));
    ui::InvalidateRect(f.List);
    EXPECT_TRUE(f.List.widget()->updatesEnabled());
    ui::ValidateRect(f.List);  // headless lists take it too
    Holder hidden;
    ui::ValidateRect(hidden.List);
    ui::InvalidateRect(hidden.List);
}

TEST(Locale, CurrencyDigitsOfTheOperatorsLocale) {
    const std::string before = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(ui::localeCurrencyDigits(), 0) << "the C locale does not tell";
    if (locale_t es = newlocale(LC_MONETARY_MASK, "es_AR.UTF-8", nullptr)) {
        freelocale(es);  // only asked whether the locale is there
        setenv("LC_ALL", "es_AR.UTF-8", 1);
        EXPECT_EQ(ui::localeCurrencyDigits(), 2);
    }
    if (before.empty()) unsetenv("LC_ALL");
    else setenv("LC_ALL", before.c_str(), 1);
}

TEST(PictureBox, ProgressBarInvertsTheLabelUnderIt) {
    Holder f;
    auto& p = f.PicMsg;
    p.setAutoRedraw(true);
    p.setScaleWidth(100);
    p.Cls();
    p.setDrawMode(ui::vbNotXorPen);
    p.Line(0, 0, 40, p.ScaleHeight(), ui::Blue, true, true);
    // Under the bar, not-XOR of blue over white gives blue; past the bar, white stays.
    EXPECT_EQ(p.Point(10, p.ScaleHeight() / 2), int64_t(ui::Blue));
    EXPECT_EQ(p.Point(80, p.ScaleHeight() / 2), int64_t(ui::White));
    EXPECT_EQ(p.Point(101, 0), -1);
    p.setCurrentX(50 - p.TextWidth("40 %") / 2);
    p.setCurrentY(0);
    p.Print("40 %");
    EXPECT_GT(p.CurrentY(), 0);
    EXPECT_NEAR(p.ScaleWidth(), 100, 1e-9);
}

}  // namespace
