// Standard controls: which events fire when code (not the operator) changes a
// value, the limits the handlers rely on, and the operator's own clicks and keys.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QPalette>
#include <QLineEdit>
#include <QListWidget>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include "platform/runtime/errors.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/frame.h"
#include "platform/ui/keys.h"
#include "platform/ui/listbox.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/textbox.h"
#include "platform/ui/units.h"

#include "error_number.h"
#include "support/layout_check.h"

namespace {

using uitest::errorOf;

class Options : public ui::Form {
public:
    Options() : Form("FrmOptions") {
        ChkTipo.Created = [this](ui::CheckBox& c) { c.Click = [this, &c] { log.push_back("chk" + std::to_string(c.Index())); }; };
        OptDestino.Created = [this](ui::OptionButton& o) {
            o.Click = [this, &o] { log.push_back("opt" + std::to_string(o.Index())); };
        };
        TxtSearch.Change = [this] { log.push_back("change:" + TxtSearch.Text()); };
        CboTC.Click = [this] { log.push_back("cbo-click:" + std::to_string(CboTC.ListIndex())); };
        CmbSearch.Change = [this] { log.push_back("cmb-change:" + CmbSearch.Text()); };
        LstSellers.Click = [this] { log.push_back("lst-click:" + std::to_string(LstSellers.ListIndex())); };
    }
    ui::TextBox TxtSearch{this, "TxtSearch"};
    ui::Frame FraDestino{this, "FraDestino"};
    ui::ControlArray<ui::CheckBox> ChkTipo{this, "ChkTipo"};
    ui::ControlArray<ui::OptionButton> OptDestino{this, "OptDestino"};
    ui::ComboBox CboTC{this, "CboTC"};
    ui::ComboBox CmbSearch{this, "CmbSearch"};
    ui::ListBox LstSellers{this, "LstSellers"};
    std::vector<std::string> log;

protected:
    void design() override {
        for (int i = 0; i < 3; ++i) ChkTipo.add(i).Move(120, 120 + i * 300, 1800);
        for (int i = 0; i < 3; ++i) {
            auto& o = OptDestino.add(i);
            o.setContainer(i < 2 ? &FraDestino : nullptr);  // two groups: the frame's and the form's
            o.Move(120, 240 + i * 300, 1800);
        }
        CboTC.setStyle(ui::vbComboDropdownList);
        LstSellers.setMultiSelect(ui::vbMultiSelectExtended);
    }
};

TEST(EventsFromCode, TextChangeCheckAndOptionClickComboAndListClick) {
    struct Case {
        const char* what;
        std::function<void(Options&)> act;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"text set raises Change", [](Options& f) { f.TxtSearch.setText("abc"); }, {"change:abc"}},
        {"the same text raises nothing", [](Options& f) { f.TxtSearch.setText(""); }, {}},
        {"check value raises Click", [](Options& f) { f.ChkTipo(2).setValue(ui::vbChecked); }, {"chk2"}},
        {"greyed counts as a change", [](Options& f) { f.ChkTipo(1).setValue(ui::vbGrayed); }, {"chk1"}},
        {"the same value raises nothing", [](Options& f) { f.ChkTipo(0).setValue(ui::vbUnchecked); }, {}},
        {"option value raises Click", [](Options& f) { f.OptDestino(1).setValue(true); }, {"opt1"}},
        {"combo index raises Click",
         [](Options& f) {
             f.CboTC.AddItem("A");
             f.CboTC.AddItem("B");
             f.CboTC.setListIndex(1);
         },
         {"cbo-click:1"}},
        {"editable combo text raises Change", [](Options& f) { f.CmbSearch.setText("ro"); }, {"cmb-change:ro"}},
        {"list index raises Click",
         [](Options& f) {
             f.LstSellers.AddItem("x");
             f.LstSellers.setListIndex(0);
         },
         {"lst-click:0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Options f;
        ui::Load(f);
        f.log.clear();
        c.act(f);
        EXPECT_EQ(f.log, c.expected);
    }
}

TEST(OptionButton, OneChosenPerContainer) {
    Options f;
    f.OptDestino(0).setValue(true);
    f.OptDestino(2).setValue(true);  // another group
    EXPECT_TRUE(f.OptDestino(0).Value());
    f.OptDestino(1).setValue(true);
    EXPECT_FALSE(f.OptDestino(0).Value());
    EXPECT_TRUE(f.OptDestino(2).Value());
}

TEST(OptionButton, OperatorClickChoosesAndRaisesClickOnce) {
    Options f;
    f.Show();
    f.OptDestino(0).setValue(true);
    f.log.clear();
    QTest::mouseClick(f.OptDestino(1).widget(), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(f.log, std::vector<std::string>{"opt1"});
    EXPECT_FALSE(f.OptDestino(0).Value());
    EXPECT_FALSE(qobject_cast<QRadioButton*>(f.OptDestino(0).widget())->isChecked());
}

TEST(CheckBox, OperatorClickTogglesAndRaisesClick) {
    Options f;
    f.Show();
    f.ChkTipo(0).setValue(ui::vbGrayed);
    f.log.clear();
    QTest::mouseClick(f.ChkTipo(0).widget(), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(f.ChkTipo(0).Value(), ui::vbChecked);
    QTest::mouseClick(f.ChkTipo(0).widget(), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(f.ChkTipo(0).Value(), ui::vbUnchecked);
    EXPECT_EQ(f.log, (std::vector<std::string>{"chk0", "chk0"}));
    EXPECT_EQ(errorOf([&] { f.ChkTipo(0).setValue(3); }), 380);
}

TEST(TextBox, TypingRaisesChangeAndMaxLengthLimitsTypingOnly) {
    Options f;
    f.Show();
    f.TxtSearch.setText("123456");
    f.TxtSearch.setMaxLength(4);
    EXPECT_EQ(f.TxtSearch.Text(), "123456") << "setting the limit never cuts the text";
    f.TxtSearch.setText("");
    f.log.clear();
    f.TxtSearch.SetFocus();
    QTest::keyClicks(f.TxtSearch.widget(), "abcdef");
    EXPECT_EQ(f.TxtSearch.Text(), "abcd");
    EXPECT_EQ(f.log.back(), "change:abcd");
    EXPECT_EQ(f.log.size(), 4u);
}

TEST(TextBox, ANulCharacterIsDroppedWhetherTypedPastedOrSet) {
    const std::string nul(1, '\0');
    const std::string largo = "a" + nul + std::string(300, 'x');
    Options f;
    f.Show();
    f.TxtSearch.setText(largo);
    EXPECT_EQ(f.TxtSearch.Text(), "a" + std::string(300, 'x'));
    EXPECT_EQ(f.TxtSearch.Text().find('\0'), std::string::npos);
    f.TxtSearch.setText("");
    f.log.clear();
    auto* le = qobject_cast<QLineEdit*>(f.TxtSearch.widget());
    ASSERT_NE(le, nullptr);
    le->insert(QString::fromUtf8(("ab" + nul + "cd").data(), 5));
    EXPECT_EQ(f.TxtSearch.Text(), "abcd");
    EXPECT_EQ(le->text(), QString("abcd"));
    EXPECT_EQ(f.log.back(), "change:abcd");
}

// The operator pastes (Ctrl+V) a text of several lines into a one-line box,
// over a selected part of its text, or drops it at the end of the text: the
// box takes it as one line, each line break (CR LF, LF, a lone CR) and every
// other control character (a tab among them) one blank, and of that only
// what fits its length limit, the cursor after what it kept, and raises
// Change with that line. Text the program sets keeps them, and its length; a
// multi-line box keeps its lines.
TEST(TextBox, APasteIsOneLineInAOneLineBox) {
    struct Caso {
        const char* nombre;
        const char* pegado;
        const char* queda;  // in "ab[cd]ef" with "cd" selected; dropped: after "abcdef"
        int limite = 0;     // the box's MaxLength
        bool soltado = false;
    };
    const Caso casos[] = {
        {"LF", "x\ny", "abx yef"},
        {"CR LF", "x\r\ny", "abx yef"},
        {"lone CR", "x\ry", "abx yef"},
        {"several", "\r\nx\n\ny\r\r\n", "ab x  y  ef"},
        {"tab", "Linea tres\tcon tab", "abLinea tres con tabef"},
        {"tabs among line breaks", "\tx\t\r\ny\n\t", "ab x  y  ef"},
        {"other control characters", "x\v\f\x1b\x7fy", "abx    yef"},
        {"a control character past ASCII", "x\u0085y\u009fz", "abx y zef"},
        {"none", "x'\"%;--y", "abx'\"%;--yef"},
        {"past the limit", "0123456789", "ab012345ef", 10},
        {"past the limit once its line breaks are blanks", "x\r\ny\tz123456", "abx y z1ef", 10},
        {"up to the limit", "012345", "ab012345ef", 10},
        {"a character outside the basic plane is not cut in two", "01234\U0001F69A", "ab01234ef", 10},
        {"dropped", "x\ty", "abcdefx y", 0, true},
        {"dropped past the limit", "0123456789", "abcdef0123", 10, true},
        {"dropped past the limit once its line breaks are blanks", "\r\n12\n345", "abcdef 12 ", 10, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Options f;
        f.Show();
        f.widget()->activateWindow();
        f.TxtSearch.setText("abcdef");
        f.TxtSearch.setMaxLength(c.limite);
        f.TxtSearch.SetFocus();
        f.TxtSearch.setSelStart(2);
        f.TxtSearch.setSelLength(2);
        f.log.clear();
        auto* le = qobject_cast<QLineEdit*>(f.TxtSearch.widget());
        if (c.soltado) {
            // Dragged in from another program and dropped past the end of the text.
            QMimeData datos;
            datos.setText(QString::fromUtf8(c.pegado));
            const QPoint fin(le->width() - 4, le->height() / 2);
            QDragEnterEvent entra(fin, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
            QDropEvent suelta(QPointF(fin), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(le, &entra);
            QApplication::sendEvent(le, &suelta);
        } else {
            QApplication::clipboard()->setText(QString::fromUtf8(c.pegado));
            QTest::keyClick(le, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(f.TxtSearch.Text(), c.queda);
        EXPECT_EQ(le->text().toStdString(), c.queda);
        ASSERT_FALSE(f.log.empty());
        EXPECT_EQ(f.log.back(), std::string("change:") + c.queda);
        EXPECT_EQ(f.TxtSearch.SelStart(), int(QString::fromUtf8(c.queda).size()) - (c.soltado ? 0 : 2))
            << "the cursor after what was kept";
        f.TxtSearch.setText(c.pegado);
        EXPECT_EQ(f.TxtSearch.Text(), c.pegado) << "the program's own text stays as it sets it";
    }
}

// A text the program set is never cut, even past the box's limit; a paste
// into it keeps only what fits, so nothing of what it brought stays where the
// text is already past the limit, and the text's own characters before and
// after it stay whole. Over a selection, the selection goes as any paste
// replaces it, and of what was brought only what fits the limit stays.
TEST(TextBox, APasteIntoATextTheProgramSetPastTheLimitKeepsThatText) {
    class Cajas : public ui::Form {
    public:
        Cajas() : Form("FrmCajas") {}
        ui::TextBox TxtLinea{this, "TxtLinea"};
        ui::TextBox TxtNotas{this, "TxtNotas"};

    protected:
        void design() override {
            TxtLinea.Move(120, 120, 2400);
            TxtNotas.setMultiLine(true);
            TxtNotas.Move(120, 520, 2400, 900);
        }
    };
    struct Caso {
        const char* nombre;
        int selStart, selLength;  // in "abcdefgh", the box's limit 5
        const char* pegado;
        const char* queda;
        int cursor;  // after what was kept
        bool multiLinea = false;
    };
    const Caso casos[] = {
        {"at the end", 8, 0, "XY", "abcdefgh", 8},
        {"in the middle", 3, 0, "XY", "abcdefgh", 3},
        {"at the start", 0, 0, "XY", "abcdefgh", 0},
        {"over a selection", 4, 2, "XY", "abcdgh", 4},
        {"over a selection at the end", 6, 2, "XY", "abcdef", 6},
        {"over a selection that leaves room", 1, 6, "XYZW", "aXYZh", 4},
        {"in the middle of a multi-line box", 3, 0, "XY", "abcdefgh", 3, true},
        {"over a selection in a multi-line box", 4, 2, "X\nY", "abcdgh", 4, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Cajas f;
        f.Show();
        f.widget()->activateWindow();
        ui::TextBox& caja = c.multiLinea ? f.TxtNotas : f.TxtLinea;
        caja.setMaxLength(5);
        caja.setText("abcdefgh");
        ASSERT_EQ(caja.Text(), "abcdefgh") << "the program's own text stays as it sets it";
        caja.SetFocus();
        caja.setSelStart(c.selStart);
        caja.setSelLength(c.selLength);
        // The paste reaches the box's view (which then shows what was kept).
        int cambios = 0;
        if (auto* le = qobject_cast<QLineEdit*>(caja.widget()))
            QObject::connect(le, &QLineEdit::textChanged, [&] { ++cambios; });
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(caja.widget()))
            QObject::connect(pe, &QPlainTextEdit::textChanged, [&] { ++cambios; });
        QApplication::clipboard()->setText(QString::fromUtf8(c.pegado));
        // Ctrl+V as the keyboard gives it, its character the control code:
        // no typed letter, which the limit would stop.
        QTest::sendKeyEvent(QTest::Click, caja.widget(), Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
        EXPECT_GT(cambios, 0) << "the paste never reached the box";
        EXPECT_EQ(caja.Text(), c.queda);
        EXPECT_EQ(caja.SelStart(), c.cursor) << "the cursor after what was kept";
    }
}

TEST(TextBox, SelectionIsClampedAndWorksHeadless) {
    struct Case {
        bool shown;
    };
    for (auto c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.shown);
        Options f;
        if (c.shown) f.Show();
        f.TxtSearch.setText("12:45");
        f.TxtSearch.setSelStart(1000);
        EXPECT_EQ(f.TxtSearch.SelStart(), 5);
        f.TxtSearch.setSelStart(3);
        f.TxtSearch.setSelLength(2);
        EXPECT_EQ(f.TxtSearch.SelText(), "45");
        f.TxtSearch.setSelLength(99);
        EXPECT_EQ(f.TxtSearch.SelLength(), 2);
    }
}

TEST(TextBox, LockedStillTakesTheFocus) {
    Options f;
    f.TxtSearch.setLocked(true);
    f.TxtSearch.setText("x");
    f.Show();
    f.TxtSearch.SetFocus();
    EXPECT_TRUE(f.TxtSearch.HasFocus());
    QTest::keyClicks(f.TxtSearch.widget(), "yz");
    EXPECT_EQ(f.TxtSearch.Text(), "x");
}

// Fields that select their text as they take the focus, as the run form's do.
class Fields : public ui::Form {
public:
    Fields() : Form("FrmFields") {
        for (ui::TextBox* t : {&TxtSucursal, &TxtNumero, &TxtLetra})
            t->GotFocus = [t] {
                t->setSelStart(0);
                t->setSelLength(int(t->Text().size()));
            };
    }
    ui::TextBox TxtSucursal{this, "TxtSucursal"};
    ui::TextBox TxtNumero{this, "TxtNumero"};
    ui::TextBox TxtLetra{this, "TxtLetra"};

protected:
    void design() override {
        TxtSucursal.Move(120, 120, 1800);
        TxtNumero.Move(120, 520, 1800);
        TxtLetra.Move(120, 920, 1800);
        TxtSucursal.setText("0001");
        TxtNumero.setText("00000002");
        TxtLetra.setText("X");
    }
};

// The focus moves from field to field by code (the program's own moves, the
// Enter of a field that checks it and goes on) and by the operator's Tab, and
// boxes without the focus are given a selection by code: at every step only
// the focused box draws a text cursor, and each box keeps the selection the
// code gave it.
TEST(TextBox, OnlyTheFocusedBoxDrawsATextCursor) {
    Fields f;
    f.Show();
    f.widget()->activateWindow();
    (void)QTest::qWaitForWindowActive(f.widget(), 1000);
    ui::TextBox* cajas[] = {&f.TxtSucursal, &f.TxtNumero, &f.TxtLetra};
    auto soloEnFoco = [&](const char* paso) {
        SCOPED_TRACE(paso);
        QApplication::processEvents();
        for (ui::TextBox* t : cajas) {
            auto* e = qobject_cast<QLineEdit*>(t->widget());
            if (!e->hasFocus()) {
                EXPECT_FALSE(layoutcheck::dibujaCursor(e)) << t->Name();
            }
        }
    };
    f.TxtSucursal.SetFocus();
    soloEnFoco("at start");
    f.TxtNumero.SetFocus();
    soloEnFoco("moved by code");
    f.TxtLetra.SetFocus();
    f.TxtLetra.LostFocus = [&] { f.TxtLetra.setBackColor(0xFFFFFFu); };  // a change of colour as it leaves
    f.TxtSucursal.SetFocus();
    soloEnFoco("moved by code, the box left recoloured");
    QTest::keyClick(f.TxtSucursal.widget(), Qt::Key_Tab);
    ASSERT_TRUE(f.TxtNumero.widget()->hasFocus());
    soloEnFoco("the operator's Tab");
    f.TxtLetra.setSelStart(0);
    f.TxtLetra.setSelLength(1);
    f.TxtSucursal.setText("0003");
    f.TxtSucursal.setSelStart(1);
    soloEnFoco("selections set by code on boxes without the focus");
    EXPECT_EQ(f.TxtLetra.SelText(), "X");
    EXPECT_EQ(f.TxtSucursal.SelStart(), 1);
    f.TxtLetra.SetFocus();
    EXPECT_EQ(f.TxtLetra.SelText(), "X") << "the focus coming keeps it";
    QTest::keyClicks(f.TxtLetra.widget(), "Z");
    EXPECT_EQ(f.TxtLetra.Text(), "Z") << "typing replaces what the box had selected";
}

// The pixels of a box painted in the desktop's selection colour.
int selectionPixels(ui::TextBox& t) {
    QWidget* w = t.widget();
    const QImage img = w->grab().toImage();
    const QPalette def = QApplication::palette(w);
    const QRgb active = def.color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb inactive = def.color(QPalette::Inactive, QPalette::Highlight).rgb();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (const QRgb p = img.pixel(x, y) | 0xFF000000u; p == active || p == inactive) ++n;
    return n;
}

// The code moves the focus from field to field while a window is over the
// form (a message, a lookup); back on the form, only the field with the
// focus shows its text selected, and the selection follows the operator's Tab.
TEST(TextBox, OnlyTheFocusedBoxShowsItsSelection) {
    Fields f;
    f.Show();
    f.widget()->activateWindow();
    QApplication::processEvents();
    {
        QWidget encima;
        encima.setGeometry(600, 400, 200, 100);
        encima.show();
        encima.activateWindow();
        QApplication::processEvents();
        for (ui::TextBox* t : {&f.TxtSucursal, &f.TxtNumero, &f.TxtLetra}) t->SetFocus();
    }
    f.widget()->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(f.TxtLetra.widget()->hasFocus());
    EXPECT_EQ(f.TxtSucursal.SelLength(), 4) << "a box keeps its selection unseen";
    EXPECT_EQ(selectionPixels(f.TxtSucursal), 0);
    EXPECT_EQ(selectionPixels(f.TxtNumero), 0);
    EXPECT_GT(selectionPixels(f.TxtLetra), 0);
    QTest::keyClick(f.TxtLetra.widget(), Qt::Key_Tab);
    ASSERT_TRUE(f.TxtSucursal.widget()->hasFocus());
    EXPECT_GT(selectionPixels(f.TxtSucursal), 0);
    EXPECT_EQ(selectionPixels(f.TxtNumero), 0);
    EXPECT_EQ(selectionPixels(f.TxtLetra), 0);
}

TEST(ComboBox, EntriesIndexesAndErrors) {
    Options f;
    auto& c = f.CboTC;
    c.AddItem("SQL Server");
    c.AddItem("ORACLE");
    c.AddItem("Primero", 0);
    EXPECT_EQ(c.NewIndex(), 0);
    c.setItemData(2, 42);
    EXPECT_EQ(c.ListCount(), 3);
    EXPECT_EQ(c.List(1), "SQL Server");
    EXPECT_EQ(c.List(7), "");
    EXPECT_EQ(c.ItemData(2), 42);
    EXPECT_EQ(c.ListIndex(), -1);
    c.setText("oracle");
    EXPECT_EQ(c.ListIndex(), 2);
    EXPECT_EQ(c.Text(), "ORACLE");
    c.RemoveItem(0);
    EXPECT_EQ(c.ListIndex(), 1);
    EXPECT_EQ(errorOf([&] { c.setListIndex(2); }), 380);
    EXPECT_EQ(errorOf([&] { c.setText("Access"); }), 383);
    EXPECT_EQ(errorOf([&] { c.ItemData(5); }), 381);
    EXPECT_EQ(errorOf([&] { c.RemoveItem(5); }), 5);
    c.Clear();
    EXPECT_EQ(c.ListCount(), 0);
    EXPECT_EQ(c.ListIndex(), -1);
    EXPECT_EQ(c.Text(), "");
}

TEST(ComboBox, OperatorChoiceRaisesClick) {
    Options f;
    f.CboTC.AddItem("A");
    f.CboTC.AddItem("B");
    f.Show();
    f.log.clear();
    auto* cb = qobject_cast<QComboBox*>(f.CboTC.widget());
    f.CboTC.SetFocus();
    QTest::keyClick(cb, Qt::Key_Down);
    EXPECT_EQ(f.CboTC.ListIndex(), 0);
    EXPECT_EQ(f.log, std::vector<std::string>{"cbo-click:0"});
}

TEST(ComboBox, TypingInAnEditableComboRaisesChangeAndItsKeys) {
    Options f;
    std::vector<int> keys;
    f.CmbSearch.KeyDown = [&](int& k, int) {
        keys.push_back(k);
        if (k == ui::vk::F5) k = 0;
    };
    f.Show();
    f.CmbSearch.SetFocus();
    f.log.clear();
    QTest::keyClicks(f.CmbSearch.widget(), "ro");
    QTest::keyClick(f.CmbSearch.widget(), Qt::Key_F5);
    EXPECT_EQ(f.CmbSearch.Text(), "ro");
    EXPECT_EQ(f.log, (std::vector<std::string>{"cmb-change:r", "cmb-change:ro"}));
    EXPECT_EQ(keys, (std::vector<int>{'R', 'O', ui::vk::F5}));
}

TEST(ListBox, MultiSelectionByCodeAndOperator) {
    Options f;
    auto& l = f.LstSellers;
    for (const char* s : {"Ana", "Beto", "Carla"}) l.AddItem(s);
    l.setSelected(0, true);
    l.setSelected(2, true);
    EXPECT_EQ(l.SelCount(), 2);
    EXPECT_EQ(errorOf([&] { l.Selected(3); }), 381);
    f.Show();
    auto* lw = qobject_cast<QListWidget*>(l.widget());
    EXPECT_TRUE(lw->item(2)->isSelected());
    QTest::mouseClick(lw->viewport(), Qt::LeftButton, Qt::ControlModifier, lw->visualItemRect(lw->item(1)).center());
    EXPECT_TRUE(l.Selected(1));
    EXPECT_EQ(l.SelCount(), 3);
}

TEST(ListBox, SortedInsertsInPlace) {
    Options f;
    f.LstSellers.setSorted(true);
    for (const char* s : {"beto", "Ana", "carla", "Ángel"}) f.LstSellers.AddItem(s);
    EXPECT_EQ(f.LstSellers.List(0), "Ana");
    EXPECT_EQ(f.LstSellers.List(1), "beto");
}

TEST(Control, FrameDisablesWhatItHoldsAndHidesItLogicallyApart) {
    Options f;
    f.Show();
    f.FraDestino.setEnabled(false);
    EXPECT_TRUE(f.OptDestino(0).Enabled()) << "the control's own flag stays";
    EXPECT_FALSE(f.OptDestino(0).effectivelyEnabled());
    EXPECT_FALSE(f.OptDestino(0).widget()->isEnabled());
    EXPECT_EQ(errorOf([&] { f.OptDestino(0).SetFocus(); }), 5);
    f.FraDestino.setEnabled(true);
    f.FraDestino.setVisible(false);
    EXPECT_TRUE(f.OptDestino(0).Visible());
    EXPECT_FALSE(f.OptDestino(0).effectivelyVisible());
}

TEST(Control, TwipsAndColoursReachTheWidget) {
    Options f;
    f.TxtSearch.Move(150, 300, 1500, 300);
    f.TxtSearch.setBackColor(ui::Cyan);
    auto* le = qobject_cast<QLineEdit*>(f.TxtSearch.widget());
    EXPECT_EQ(le->geometry(), QRect(ui::twipsToPixels(150), ui::twipsToPixels(300), ui::twipsToPixels(1500),
                                    ui::twipsToPixels(300)));
    EXPECT_EQ(le->palette().color(QPalette::Base), QColor(0, 255, 255));
    EXPECT_EQ(ui::rgb(0, 255, 255), 0xFFFF00u);
}

// Two boxes and two buttons of the same text and the same program colours,
// one of each disabled, a box whose design gives it a background of its own,
// and a control array of such boxes, whose elements loaded at run time come
// from the same design.
class Shades : public ui::Form {
public:
    Shades() : Form("FrmShades") {}
    ui::TextBox TxtOn{this, "TxtOn"};
    ui::TextBox TxtOff{this, "TxtOff"};
    ui::TextBox TxtYellow{this, "TxtYellow"};
    ui::CommandButton CmdOn{this, "CmdOn"};
    ui::CommandButton CmdOff{this, "CmdOff"};
    ui::TextBox TxtFocus{this, "TxtFocus"};  // holds the focus, which draws a box otherwise
    ui::ControlArray<ui::TextBox> TxtLinea{this, "TxtLinea"};

protected:
    void design() override {
        TxtOn.Move(120, 120, 2400);
        TxtOff.Move(120, 520, 2400);
        TxtYellow.Move(120, 920, 2400);
        TxtYellow.setBackColor(0x00FFFFu);
        auto& linea = TxtLinea.add(0);
        linea.Move(120, 1320, 2400);
        linea.setBackColor(0x00FFFFu);
        linea.setText("Linea de reparto");
        CmdOn.Move(3000, 120, 1800);
        CmdOff.Move(3000, 620, 1800);
        TxtFocus.Move(3000, 1120, 1800);
        for (ui::TextBox* t : {&TxtOn, &TxtOff, &TxtYellow}) t->setText("Linea de reparto");
        for (ui::CommandButton* b : {&CmdOn, &CmdOff}) b->setCaption("&Insertar");
    }
};

QImage picture(ui::Control& c) { return c.widget()->grab().toImage(); }

// A disabled box or button draws as the toolkit draws a disabled one (its
// text greyed; a box on its design's background where the design gives one),
// whatever colours the program gave it, before or while it is disabled, and
// in its own colours again once enabled.
TEST(Control, ADisabledBoxOrButtonDrawsAsTheToolkitDrawsADisabledOne) {
    Shades f;
    f.Show();
    f.widget()->activateWindow();
    f.TxtFocus.SetFocus();
    ui::TextBox& cargado = f.TxtLinea.Load(1);  // loaded at run time
    cargado.Move(120, 1720, 2400);
    cargado.setVisible(true);
    QApplication::processEvents();
    // The colours the run form gives its boxes and buttons at run time.
    for (ui::TextBox* t : {&f.TxtOn, &f.TxtOff, &f.TxtYellow, &cargado}) {
        t->setBackColor(0xFFFFFFu);
        t->setForeColor(0x000000u);
    }
    for (ui::CommandButton* b : {&f.CmdOn, &f.CmdOff}) {
        b->setBackColor(0xC0FFC0u);
        b->setForeColor(0x000080u);
    }
    QApplication::processEvents();
    const QImage boxOn = picture(f.TxtOn), buttonOn = picture(f.CmdOn);
    ASSERT_EQ(picture(f.TxtOff), boxOn);
    ASSERT_EQ(picture(cargado), boxOn);
    ASSERT_EQ(picture(f.CmdOff), buttonOn);
    EXPECT_EQ(QColor(boxOn.pixel(boxOn.width() - 6, boxOn.height() / 2)), QColor(Qt::white)) << "its own background";
    EXPECT_LT(layoutcheck::tinta(boxOn), 60) << "its own black text";

    for (ui::Control* c : std::initializer_list<ui::Control*>{&f.TxtOff, &f.TxtYellow, &cargado, &f.CmdOff})
        c->setEnabled(false);
    f.CmdOff.setForeColor(0x0000FFu);  // a colour given while disabled changes nothing on show
    QApplication::processEvents();
    const struct {
        ui::Control* disabled;
        QImage enabled;
        QColor background;  // the design's, for a box that has one
    } cases[] = {{&f.TxtOff, boxOn, {}},
                 {&f.TxtYellow, boxOn, QColor(Qt::yellow)},
                 {&cargado, boxOn, QColor(Qt::yellow)},  // its array's design
                 {&f.CmdOff, buttonOn, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disabled->Name() + (c.disabled->Index() >= 0 ? "(" + std::to_string(c.disabled->Index()) + ")" : ""));
        const QImage off = picture(*c.disabled);
        EXPECT_EQ(off, layoutcheck::dibujoDeshabilitado(c.disabled->widget(), c.background));
        EXPECT_NE(off, c.enabled);
        EXPECT_GT(layoutcheck::tinta(off), layoutcheck::tinta(c.enabled) + 60) << "its text greyed";
    }
    const QImage yellow = picture(f.TxtYellow);
    EXPECT_EQ(QColor(yellow.pixel(yellow.width() - 6, yellow.height() / 2)), QColor(Qt::yellow));

    f.TxtOff.setEnabled(true);
    f.CmdOff.setEnabled(true);
    f.CmdOn.setForeColor(0x0000FFu);
    QApplication::processEvents();
    EXPECT_EQ(picture(f.TxtOff), boxOn) << "enabled again, in its own colours";
    EXPECT_EQ(picture(f.CmdOff), picture(f.CmdOn)) << "enabled again, in the colour given meanwhile";
}

}  // namespace

namespace {

class Scrolled : public ui::Form {
public:
    Scrolled() : Form("Lib_Scrolled") {
        HScroll1.Change = [this] { ++changes; };
    }
    ui::HScrollBar HScroll1{this, "HScroll1"};
    int changes = 0;
};

TEST(ScrollBar, ValueWithinItsRangeRaisesChange) {
    Scrolled f;
    f.HScroll1.setMax(32700);
    f.HScroll1.setValue(100);
    f.HScroll1.setValue(100);
    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(errorOf([&] { f.HScroll1.setValue(32701); }), 380);
    EXPECT_EQ(errorOf([&] { f.HScroll1.setMax(40000); }), 380);
    EXPECT_STREQ(f.HScroll1.TypeName(), "HScrollBar");
}

}  // namespace
