// The button bar: keys, enabled flags in the bar's order, shortcut keys passed
// on by the form, clicks, the style, and properties set by name.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/ui/buttonbar.h"
#include "platform/ui/form.h"
#include "platform/ui/textbox.h"
#include "platform/ui/units.h"

using ui::UtilVel;

namespace {

struct Bar : ::testing::Test {
    UtilVel bar;
    std::vector<std::string> clicked;
    void SetUp() override {
        bar.ButtonClick = [&](std::string& key) { clicked.push_back(key); };
    }
};

int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vbrt::Error& e) {
        return e.number;
    }
    return 0;
}

}  // namespace

TEST_F(Bar, FlagsGovernTheButtonsInTheBarsOrder) {
    // The run form's detail switch: with the detail on, flags 8 and 7 off,
    // 1 and 3 on, 2 off; this must leave save and cancel usable, new, annul and
    // close not.
    bar.setBotonHabilitado8(false);
    bar.setBotonHabilitado7(false);
    bar.setBotonHabilitado1(true);
    bar.setBotonHabilitado3(true);
    bar.setBotonHabilitado2(false);
    const std::vector<std::pair<const char*, bool>> expected = {
        {"GRABAR", true}, {"CANCELAR", true}, {"NUEVO", false}, {"BORRAR", false}, {"CERRAR", false},
        {"CONSULTAR", true}, {"REPORTE", true}, {"PLANILLA", true}};
    for (const auto& [key, on] : expected) EXPECT_EQ(bar.keyEnabled(key), on) << key;
    // Flag 5 follows whether the focused header field has a lookup.
    bar.setBotonHabilitado5(false);
    EXPECT_FALSE(bar.keyEnabled("consultar"));
    EXPECT_EQ(errorOf([&] { bar.setBotonHabilitado(9, true); }), 5);
    EXPECT_EQ(errorOf([&] { (void)bar.BotonHabilitado(0); }), 5);
}

TEST_F(Bar, ShortcutsRaiseTheButtonKeyOnlyForEnabledButtons) {
    const std::vector<std::pair<int, const char*>> keys = {
        {113, "GRABAR"}, {114, "NUEVO"}, {115, "CANCELAR"}, {116, "CONSULTAR"},
        {117, "PLANILLA"}, {118, "REPORTE"}, {119, "BORRAR"}, {121, "CERRAR"}};
    for (const auto& [code, key] : keys) {
        clicked.clear();
        EXPECT_TRUE(bar.ProcesaTecla(code)) << key;
        EXPECT_EQ(clicked, std::vector<std::string>{key});
    }
    clicked.clear();
    for (int code : {13, 27, 9, 112, 120, 122, 123, 65, 0}) EXPECT_FALSE(bar.ProcesaTecla(code)) << code;
    EXPECT_TRUE(clicked.empty());
    bar.setBotonHabilitado(1, false);  // no save while the bar says so
    EXPECT_FALSE(bar.ProcesaTecla(113));
    bar.setEnabled(false);
    EXPECT_FALSE(bar.ProcesaTecla(114));
    EXPECT_TRUE(clicked.empty());
}

TEST_F(Bar, EachShortcutIsShownOnItsButtonAndIsUnique) {
    std::vector<int> codes;
    for (const auto& b : UtilVel::buttons()) {
        codes.push_back(b.shortcut);
        EXPECT_EQ(b.shortcut, 111 + std::stoi(std::string(b.shortcutName).substr(1))) << b.key;
    }
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());
    auto* w = bar.widget();
    for (const auto& b : UtilVel::buttons()) {
        auto* button = w->findChild<QToolButton*>(b.key);
        ASSERT_NE(button, nullptr) << b.key;
        EXPECT_TRUE(button->text().contains(b.shortcutName)) << b.key;
        EXPECT_TRUE(button->text().startsWith(QString::fromUtf8(b.caption))) << b.key;
    }
}

TEST_F(Bar, OperatorClicksRaiseTheKeyAndDisabledButtonsDoNot) {
    auto* w = bar.widget();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::mouseClick(w->findChild<QToolButton*>("NUEVO"), Qt::LeftButton);
    bar.setBotonHabilitado7(false);
    auto* borrar = w->findChild<QToolButton*>("BORRAR");
    EXPECT_FALSE(borrar->isEnabled());
    QTest::mouseClick(borrar, Qt::LeftButton);
    bar.pressButton("reporte");
    bar.pressButton("borrar");
    bar.pressButton("OTRA");
    EXPECT_EQ(clicked, (std::vector<std::string>{"NUEVO", "REPORTE"}));
}

TEST_F(Bar, AHandlerMayStartAnotherCommandFromInsideTheEvent) {
    // A save that fails may cancel from inside its own handler: nothing guards it.
    bar.ButtonClick = [&](std::string& key) {
        clicked.push_back(key);
        if (key == "GRABAR") bar.ProcesaTecla(115);
        key = "changed";
    };
    bar.ProcesaTecla(113);
    EXPECT_EQ(clicked, (std::vector<std::string>{"GRABAR", "CANCELAR"}));
}

TEST_F(Bar, PropertiesByNameAsTheFormDecorationAndSavedSettingsUseThem) {
    bar.setByName("StyleBar", 0);
    EXPECT_EQ(bar.StyleBar(), 0);
    bar.setByName("stylebar", 1);
    EXPECT_EQ(bar.StyleBar(), 1);
    bar.setByName("BotonHabilitado6", 0);
    EXPECT_FALSE(bar.keyEnabled("REPORTE"));
    EXPECT_EQ(bar.getByName("reporteenabled"), 0);
    bar.setByName("consultaenabled", -1);
    EXPECT_EQ(bar.getByName("BOTONHABILITADO5"), -1);
    bar.setByName("CerrarEnabled", 0);
    EXPECT_FALSE(bar.BotonHabilitado(8));
    EXPECT_EQ(errorOf([&] { bar.setByName("BotonHabilitado9", 1); }), 438);
    EXPECT_EQ(errorOf([&] { (void)bar.getByName("Caption"); }), 438);
}

TEST_F(Bar, FlatAndRaisedStylesRenderLegibly) {
    auto* w = bar.widget();
    bar.setBotonHabilitado7(false);
    bar.setBotonHabilitado8(false);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    for (int style : {0, 1}) {
        bar.setStyleBar(style);
        EXPECT_EQ(w->findChild<QToolButton*>("GRABAR")->autoRaise(), style != 0);
        const QImage image = w->grab().toImage();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QDir::temp().filePath(QString("rive-buttonbar-%1.png").arg(style))));
    }
    // Every caption fits its button, and the buttons the width the bar was
    // given: the bar never spills over the controls beside it.
    EXPECT_EQ(w->width(), ui::twipsToPixels(bar.Width()));
    for (auto* b : w->findChildren<QToolButton*>()) {
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text().section('\n', 0, 0))) << b->objectName().toStdString();
        EXPECT_LE(b->geometry().right(), w->contentsRect().right()) << b->objectName().toStdString();
    }
}

namespace {

// A form built like the run form: key preview on, every key handed to the bar.
class RunLikeForm : public ui::Form {
public:
    RunLikeForm() : Form("frmRunLike") {
        KeyDown = [this](int& keyCode, int) { UtilVel1.ProcesaTecla(keyCode); };
        UtilVel1.ButtonClick = [this](std::string& key) {
            keys.push_back(key);
            if (key == "NUEVO") UtilVel1.setBotonHabilitado2(false);
        };
    }
    ui::UtilVel UtilVel1{this, "UtilVel1"};
    ui::TextBox txtFields{this, "txtFields"};
    std::vector<std::string> keys;

protected:
    void design() override {
        setKeyPreview(true);
        Move(0, 0, 9000, 3000);
        txtFields.Move(240, 900, 2400);
        UtilVel1.setBotonHabilitado8(false);  // a design-time setting
    }
};

}  // namespace

TEST(BarOnAForm, KeysTypedInAFieldReachTheBarThroughTheForm) {
    RunLikeForm f;
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.widget()));
    f.txtFields.SetFocus();
    QWidget* field = f.txtFields.widget();
    QTest::keyClick(field, Qt::Key_F3);
    QTest::keyClick(field, Qt::Key_F3);  // new is off now
    QTest::keyClick(field, Qt::Key_F10);  // close is off by design
    QTest::keyClick(field, Qt::Key_F2);
    EXPECT_EQ(f.keys, (std::vector<std::string>{"NUEVO", "GRABAR"}));
    // Clicking the bar leaves the focus in the field.
    QTest::mouseClick(f.UtilVel1.widget()->findChild<QToolButton*>("REPORTE"), Qt::LeftButton);
    EXPECT_EQ(f.keys.back(), "REPORTE");
    EXPECT_TRUE(f.txtFields.HasFocus());
    // The form decoration finds the bar by name and sets its style.
    auto* bar = dynamic_cast<ui::UtilVel*>(f.control("utilvel1"));
    ASSERT_NE(bar, nullptr);
    bar->setByName("StyleBar", 0);
    EXPECT_FALSE(f.UtilVel1.widget()->findChild<QToolButton*>("GRABAR")->autoRaise());
    // Unloading puts the design-time flags back.
    ui::Unload(f);
    EXPECT_TRUE(f.UtilVel1.BotonHabilitado(2));
    EXPECT_FALSE(f.UtilVel1.BotonHabilitado(8));
    EXPECT_EQ(f.UtilVel1.StyleBar(), 1);
}
