// Letting events run through the runtime's hook, suspending a list's repaint,
// the locale's currency digits, and a picture box drawing a progress bar
// over what lies under it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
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
    locale_t ar = newlocale(LC_MONETARY_MASK, "es_AR.UTF-8", nullptr);
    if (ar) {
        freelocale(ar);
        setenv("LC_ALL", "es_AR.UTF-8", 1);
        EXPECT_EQ(ui::localeCurrencyDigits(), 2);
    }
    if (before.empty()) unsetenv("LC_ALL");
    else setenv("LC_ALL", before.c_str(), 1);
    // scripts/test.sh generates the locale; a machine without it says so.
    if (!ar) GTEST_SKIP() << "the es_AR.UTF-8 locale is not generated here: its currency digits were not checked";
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

// The caption's measures are kept per font: a changed font is measured anew,
// and going back to the first font gives the first measures.
TEST(PictureBox, TextMeasuresFollowTheFont) {
    Holder f;
    f.Show();
    auto& p = f.PicMsg;
    p.setScaleWidth(100);
    const double ancho = p.TextWidth("Grabando Stock... 40%");
    const double alto = p.TextHeight("X");
    EXPECT_GT(ancho, 0);
    p.setFontSize(p.FontSize() * 2);
    EXPECT_GT(p.TextWidth("Grabando Stock... 40%"), ancho * 1.5);
    EXPECT_GT(p.TextHeight("X"), alto * 1.5);
    p.setFontSize(p.FontSize() / 2);
    EXPECT_DOUBLE_EQ(p.TextWidth("Grabando Stock... 40%"), ancho);
    EXPECT_DOUBLE_EQ(p.TextHeight("X"), alto);
}

// A progress bar over a list, as the run form shows its save's progress.
class Covered : public ui::Form {
public:
    Covered() : Form("frmCovered") {}
    ui::ListView List{this, "ListView1"};
    ui::PictureBox PicMsg{this, "PicMsg"};

protected:
    void design() override {
        List.Move(0, 0, 4000, 3000);
        List.ColumnHeaders().Add("Comprobante", 2000);
        PicMsg.Move(0, 1500, 4000, 300);
    }
};

// Counts the paint events of a widget and everything inside it.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* w) {
        w->installEventFilter(this);
        for (QWidget* c : w->findChildren<QWidget*>()) c->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The box covers what lies under it: redrawing it at every step of a long
// save paints the box alone, not the list under it.
TEST(PictureBox, RedrawingTheBoxPaintsNothingUnderIt) {
    Covered f;
    f.Show();
    for (int i = 0; i < 30; ++i) f.List.ListItems().Add(-1, {}, "RM 0001000000" + std::to_string(i));
    auto& p = f.PicMsg;
    p.setAutoRedraw(true);
    p.setScaleWidth(100);
    QApplication::processEvents();  // the window shown and painted as the list left it
    PaintCount lista(f.List.widget());
    PaintCount caja(p.widget());
    for (int paso = 1; paso <= 5; ++paso) {
        p.Line(0, 0, paso * 20, p.ScaleHeight(), ui::Blue, true, true);
        p.Refresh();
    }
    EXPECT_GE(caja.paints, 5);
    EXPECT_EQ(lista.paints, 0);
}

}  // namespace
