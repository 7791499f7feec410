// Forms: load on first touch, unload keeping variables, modal shows through the
// answerer, default and cancel buttons, focus and key preview.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QMessageBox>
#include <QAbstractButton>
#include <QTimer>
#include <QTest>
#include <QWindow>

#include "platform/runtime/errors.h"
#include "platform/ui/answerer.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/keys.h"
#include "platform/ui/scripted_answerer.h"
#include "platform/ui/textbox.h"
#include "platform/ui/units.h"
#include "support/window_frame.h"

namespace {

// The form most tests use: Load copies presetUser into the user box, Unload counts, and each
// button records which one was pressed and then hides the form.
class LoginForm : public ui::Form {
public:
    LoginForm() : Form("frmLogin") {
        Load = [this] {
            ++loads;
            TxtUser.setText(presetUser);  // load reads a variable set before the first touch
        };
        Unload = [this](int&) { ++unloads; };
        CmdOk.Click = [this] {
            accepted = true;
            // Hiding the form is what ends a modal Show, as the modal tests rely on.
            Hide();
        };
        CmdCancel.Click = [this] {
            accepted = false;
            Hide();
        };
    }
    ui::TextBox TxtUser{this, "TxtUser"};
    ui::TextBox TxtPassword{this, "TxtPassword"};
    ui::CommandButton CmdOk{this, "CmdOk"};
    ui::CommandButton CmdCancel{this, "CmdCancel"};

    // Public variables: they survive Unload.
    std::string presetUser;
    bool accepted = false;
    int loads = 0, unloads = 0;

protected:
    // The design state: the unload test expects controls to return to it, for instance TxtPassword
    // back to "design".
    void design() override {
        setCaption("Control de Acceso");
        Move(0, 0, 4800, 2400);
        TxtUser.Move(1200, 120, 2400);
        TxtPassword.Move(1200, 480, 2400);
        TxtPassword.setPasswordChar("*");
        TxtPassword.setText("design");
        CmdOk.setCaption("Aceptar");
        // Default makes Enter press Aceptar and Cancel makes Esc press Cancelar, as the key test
        // checks.
        CmdOk.setDefault(true);
        CmdOk.Move(1200, 960, 1100);
        CmdCancel.setCaption("Cancelar");
        CmdCancel.setCancel(true);
        CmdCancel.Move(2500, 960, 1100);
    }
};

TEST(Form, LoadsOnFirstTouchOfAControlNotOfAVariable) {
    LoginForm f;
    f.presetUser = "ana";
    // Setting a plain variable does not load the form.
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(f.loads, 0);
    // Reading a control's text is the first touch: it loads the form, and Load has already read
    // "ana" from presetUser.
    EXPECT_EQ(f.TxtUser.Text(), "ana");
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(f.loads, 1);
    ui::Load(f);  // nothing happens when it is loaded already
    EXPECT_EQ(f.loads, 1);
    EXPECT_EQ(f.Caption(), "Control de Acceso");
}

TEST(Form, UnloadKeepsVariablesAndPutsControlsBackToTheirDesign) {
    LoginForm f;
    f.TxtPassword.setText("secret");
    f.accepted = true;
    // The setText above loaded the form once; Unload keeps that count and the variable accepted.
    ui::Unload(f);
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(f.unloads, 1);
    EXPECT_TRUE(f.accepted);
    EXPECT_EQ(f.loads, 1);
    EXPECT_EQ(f.TxtPassword.Text(), "design");  // touching reloads it
    // Each load runs Load again, so the count goes from 1 to 2.
    EXPECT_EQ(f.loads, 2);
}

TEST(Form, UnloadCanBeCancelled) {
    LoginForm f;
    // Setting cancel to a nonzero value in Unload keeps the form loaded and still shown.
    f.Unload = [](int& cancel) { cancel = 1; };
    f.Show();
    ui::Unload(f);
    EXPECT_TRUE(f.Loaded());
    EXPECT_TRUE(f.Visible());
}

TEST(Form, ModalShowReturnsWhenTheOperatorHidesTheForm) {
    LoginForm f;
    ui::ScriptedAnswerer op;
    // The script stands in for the operator while the modal form is up: it types a user and clicks
    // Aceptar, whose Hide ends the Show.
    op.modal([](ui::Form& form) {
        auto& login = static_cast<LoginForm&>(form);
        login.TxtUser.setText("juan");
        QTest::mouseClick(login.CmdOk.widget(), Qt::LeftButton);
    });
    f.Show(ui::vbModal);
    EXPECT_TRUE(op.done());
    EXPECT_TRUE(f.accepted);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(f.TxtUser.Text(), "juan");
    ASSERT_EQ(op.shown.size(), 1u);
    // The answerer records a modal form with the form's name as the prompt and its caption as the
    // title.
    EXPECT_EQ(op.shown[0].prompt, "frmLogin");
    EXPECT_EQ(op.shown[0].title, "Control de Acceso");
}

TEST(Form, ModalFormLeftOpenByTheScriptFailsClearly) {
    LoginForm f;
    ui::ScriptedAnswerer op;
    // A script that leaves the form open makes Show throw UnansweredPrompt, and the form ends up
    // hidden.
    op.modal([](ui::Form&) {});
    EXPECT_THROW(f.Show(ui::vbModal), ui::UnansweredPrompt);
    EXPECT_FALSE(f.Visible());
}

TEST(Form, ModalShowWithoutScriptFailsInsteadOfBlocking) {
    LoginForm f;
    ui::ScriptedAnswerer op;
    // With no script at all, Show throws instead of waiting for an operator who is not there.
    EXPECT_THROW(f.Show(ui::vbModal), ui::UnansweredPrompt);
}

TEST(Form, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
    struct Case {
        Qt::Key key;
        bool accepted;
    };
    // Return should press Aceptar (accepted true) and Escape Cancelar (false); accepted starts as
    // the opposite so the change shows.
    for (auto c : {Case{Qt::Key_Return, true}, Case{Qt::Key_Escape, false}}) {
        LoginForm f;
        f.accepted = !c.accepted;
        int keyDowns = 0;
        f.TxtUser.KeyDown = [&](int&, int) { ++keyDowns; };
        f.Show();
        f.TxtUser.SetFocus();
        QTest::keyClick(f.TxtUser.widget(), c.key);
        EXPECT_EQ(f.accepted, c.accepted);
        EXPECT_FALSE(f.Visible());
        EXPECT_EQ(keyDowns, 0) << "the box never sees a key its form's button took";
    }
}

TEST(Form, EnterOnAFocusedButtonPressesThatButton) {
    LoginForm f;
    f.Show();
    f.accepted = true;
    f.CmdCancel.SetFocus();
    // Enter on a focused Cancelar presses that button, not the default one, so accepted goes from
    // true to false.
    QTest::keyClick(f.CmdCancel.widget(), Qt::Key_Return);
    EXPECT_FALSE(f.accepted);
}

TEST(Form, KeyPreviewRunsTheFormsHandlerFirstAndZeroSwallows) {
    LoginForm f;
    f.CmdOk.setDefault(false);
    std::vector<std::string> order;
    f.setKeyPreview(true);
    f.KeyDown = [&](int& k, int shift) {
        order.push_back("form-down " + std::to_string(k) + "/" + std::to_string(shift));
        // Setting the key code to 0 in the form's KeyDown swallows the key: F12 (123) reaches
        // neither the box nor any KeyPress.
        if (k == ui::vk::F12) k = 0;
    };
    f.KeyPress = [&](int& a) { order.push_back("form-press " + std::to_string(a)); };
    f.TxtUser.KeyDown = [&](int& k, int) { order.push_back("box-down " + std::to_string(k)); };
    f.TxtUser.KeyPress = [&](int& a) {
        order.push_back("box-press " + std::to_string(a));
        // A KeyPress handler may change the character: 'a' (97) minus 32 is 'A' (65).
        if (a >= 'a' && a <= 'z') a -= 32;  // upper-case what is typed
    };
    f.Show();
    f.TxtUser.SetFocus();
    QTest::keyClick(f.TxtUser.widget(), Qt::Key_F12);
    QTest::keyClicks(f.TxtUser.widget(), "ab");
    // For each letter: the form's KeyDown with key code 65 or 66 and shift 0, then the box's
    // KeyDown, then the form's KeyPress with character 97 or 98, then the box's; F12 stops after
    // the form's KeyDown.
    EXPECT_EQ(order, (std::vector<std::string>{"form-down 123/0", "form-down 65/0", "box-down 65", "form-press 97",
                                               "box-press 97", "form-down 66/0", "box-down 66", "form-press 98",
                                               "box-press 98"}));
    // The box gets the character its handlers left, so typing "ab" shows "AB".
    EXPECT_EQ(f.TxtUser.Text(), "AB");
}

TEST(Form, FocusEventsRunInOrderAndSetFocusFailsWhereItCannot) {
    LoginForm f;
    // The inner try checks that the number is 5, then rethrows so EXPECT_THROW still sees a
    // vbrt::Error.
    EXPECT_THROW(
        {
            try {
                f.TxtPassword.SetFocus();  // not shown yet
            } catch (const vbrt::Error& e) {
                EXPECT_EQ(e.number, 5);
                throw;
            }
        },
        vbrt::Error);
    std::vector<std::string> log;
    f.TxtUser.Validate = [&](bool&) { log.push_back("user validate"); };
    f.TxtUser.LostFocus = [&] { log.push_back("user lost"); };
    f.TxtPassword.GotFocus = [&] { log.push_back("password got"); };
    f.Show();
    // Show gives the focus to the first control in tab order.
    EXPECT_EQ(f.ActiveControl(), &f.TxtUser);  // first in tab order
    f.TxtPassword.SetFocus();
    // Moving the focus runs the old control's Validate, then its LostFocus, then the new control's
    // GotFocus.
    EXPECT_EQ(log, (std::vector<std::string>{"user validate", "user lost", "password got"}));
    EXPECT_EQ(f.ActiveControl(), &f.TxtPassword);
    f.TxtUser.setEnabled(false);
    // A disabled control cannot take the focus, and neither can a hidden one below: SetFocus
    // raises a vbrt::Error.
    EXPECT_THROW(f.TxtUser.SetFocus(), vbrt::Error);
    f.TxtUser.setEnabled(true);
    f.TxtUser.setVisible(false);
    EXPECT_THROW(f.TxtUser.SetFocus(), vbrt::Error);
}

TEST(Form, ValidateCancelKeepsTheFocus) {
    LoginForm f;
    // Setting cancel in Validate keeps the focus on TxtUser although SetFocus asked for
    // TxtPassword.
    f.TxtUser.Validate = [](bool& cancel) { cancel = true; };
    f.Show();
    f.TxtPassword.SetFocus();
    EXPECT_EQ(f.ActiveControl(), &f.TxtUser);
}

TEST(Form, TabIndexKeepsTheOrderUnique) {
    LoginForm f;
    // Tab indexes follow design order, 0 to 3 for the four controls.
    EXPECT_EQ(f.TxtUser.TabIndex(), 0);
    EXPECT_EQ(f.CmdCancel.TabIndex(), 3);
    // Moving CmdCancel to 0 shifts the others up one: TxtUser 0 to 1, TxtPassword 1 to 2, CmdOk 2
    // to 3, so every index stays unique.
    f.CmdCancel.setTabIndex(0);
    EXPECT_EQ(f.CmdCancel.TabIndex(), 0);
    EXPECT_EQ(f.TxtUser.TabIndex(), 1);
    EXPECT_EQ(f.CmdOk.TabIndex(), 3);
    f.Show();
    // Show focuses whichever control is now first in tab order.
    EXPECT_EQ(f.ActiveControl(), &f.CmdCancel);
}

TEST(Form, ClosingTheWindowUnloadsAndEndsAModalShow) {
    LoginForm f;
    ui::ScriptedAnswerer op;
    // The script closes the window itself; that unloads the form and also ends the modal Show.
    op.modal([](ui::Form& form) { form.widget()->close(); });
    f.Show(ui::vbModal);
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(f.unloads, 1);
}

TEST(Form, ControlsAreFoundByNameInDesignOrder) {
    LoginForm f;
    // Controls() lists in declaration order, and control() finds a name without regard to case,
    // giving nullptr when no control has it.
    auto all = f.Controls();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1]->Name(), "TxtPassword");
    EXPECT_EQ(f.control("cmdok"), &f.CmdOk);
    EXPECT_EQ(f.control("Missing"), nullptr);
    EXPECT_STREQ(f.CmdOk.TypeName(), "CommandButton");
}

TEST(Form, ResizeRunsWhenCodeChangesTheSize) {
    LoginForm f;
    int resizes = 0;
    f.Resize = [&] { ++resizes; };
    f.setWidth(6000);
    // Resize runs once per change of size; setting the same width again does not run it.
    EXPECT_EQ(resizes, 1);
    f.setWidth(6000);
    EXPECT_EQ(resizes, 1);
    EXPECT_GT(f.TextWidth("XXXX"), f.TextWidth("XX"));
}

// An unshown form measures in the application's font; widths are kept per
// font, so a changed font is measured anew.
TEST(Form, TextWidthFollowsTheFont) {
    LoginForm f;
    const QFont antes = QApplication::font();
    // Measured before the form is shown, so in the application's font.
    const int ancho = f.TextWidth("XXXXXXXXXX");
    const int alto = f.TextHeight("X");
    QFont grande = antes;
    // The big font has twice the point size.
    grande.setPointSizeF(antes.pointSizeF() * 2);
    QApplication::setFont(grande);
    const int anchoGrande = f.TextWidth("XXXXXXXXXX");
    const int altoGrande = f.TextHeight("X");
    QApplication::setFont(antes);
    // With the doubled font, width and height must grow past 1.5 times; after the font is
    // restored, the first measures must come back, not the big ones.
    EXPECT_GT(anchoGrande, ancho * 3 / 2);
    EXPECT_GT(altoGrande, alto * 3 / 2);
    EXPECT_EQ(f.TextWidth("XXXXXXXXXX"), ancho);
    EXPECT_EQ(f.TextHeight("X"), alto);
}

// Width and Height are the outer size; ScaleWidth and ScaleHeight the client
// area the controls sit on, which is what the window shows, and a size the form
// set itself comes back unchanged once the window has taken it.
TEST(Form, ScaleSizesAreTheClientAreaOfTheOuterSize) {
    LoginForm f;
    // The outer size is the client area plus FrameWidth and FrameHeight, so ScaleWidth gives back
    // 8895 before the form is ever shown.
    f.Move(0, 0, 8895 + ui::Form::FrameWidth, 6750 + ui::Form::FrameHeight);
    EXPECT_EQ(f.ScaleWidth(), 8895);
    EXPECT_EQ(f.ScaleHeight(), 6750);
    f.Show();
    QApplication::processEvents();
    QWidget* w = f.widget();
    // The widget's size is the client area in pixels.
    EXPECT_EQ(w->width(), ui::twipsToPixels(8895));
    EXPECT_EQ(w->height(), ui::twipsToPixels(6750));
    EXPECT_EQ(f.Width(), 8895 + ui::Form::FrameWidth) << "no round trip through pixels";
    EXPECT_EQ(f.ScaleWidth(), 8895);
    EXPECT_EQ(f.ScaleHeight(), 6750);
    // The operator drags the window's edge: the client area is what he sees.
    int resizes = 0;
    f.Resize = [&] { ++resizes; };
    // Dragging adds 40 and 20 pixels: Resize runs once, ScaleWidth follows the widget's pixel
    // width back in twips, and Width adds the frame on top.
    w->resize(w->width() + 40, w->height() + 20);
    QApplication::processEvents();
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(f.ScaleWidth(), ui::pixelsToTwips(w->width()));
    EXPECT_EQ(f.Width(), f.ScaleWidth() + ui::Form::FrameWidth);
    EXPECT_EQ(f.ScaleHeight(), ui::pixelsToTwips(w->height()));
    // Never below nothing.
    f.Move(0, 0, 100, 200);
    EXPECT_EQ(f.ScaleWidth(), 0);
    EXPECT_EQ(f.ScaleHeight(), 0);
    f.Hide();
}

// A control array whose design adds elements 0 and 2 only; Created gives each element, including
// ones loaded later, a Change handler that records its index.
class ArrayForm : public ui::Form {
public:
    ArrayForm() : Form("frmArray") {
        txtFields.Created = [this](ui::TextBox& t) {
            t.Change = [this, &t] { changed.push_back(t.Index()); };
        };
    }
    ui::ControlArray<ui::TextBox> txtFields{this, "txtFields"};
    std::vector<int> changed;

protected:
    void design() override {
        // Indexes may have gaps: there is no element 1.
        txtFields.add(0).setDataField("NUMERO");
        txtFields.add(2).setDataField("Fecha");
    }
};

TEST(ControlArray, ElementsByIndexAndByDataField) {
    ArrayForm f;
    ui::Load(f);
    EXPECT_EQ(f.txtFields.Count(), 2);
    // fieldIndex matches DataField without regard to case and gives -1 when no element has that
    // field.
    EXPECT_EQ(ui::fieldIndex(f.txtFields, "fecha"), 2);
    EXPECT_EQ(ui::fieldIndex(f.txtFields, "nada"), -1);
    f.txtFields(2).setText("01/02/2026");
    EXPECT_EQ(f.changed, std::vector<int>{2});
    try {
        f.txtFields(1);
        FAIL() << "element 1 does not exist";
    } catch (const vbrt::Error& e) {
        // Asking for an element that does not exist raises error 340.
        EXPECT_EQ(e.number, 340);
    }
}

TEST(ControlArray, RunTimeElementsCopyTheFirstAndGoWithTheForm) {
    ArrayForm f;
    // Load(5) copies element 0's properties, width 999 here, but the new element starts hidden.
    f.txtFields(0).setWidth(999);
    auto& added = f.txtFields.Load(5);
    EXPECT_EQ(added.Width(), 999);
    EXPECT_FALSE(added.Visible());
    EXPECT_EQ(added.Index(), 5);
    try {
        f.txtFields.Load(5);
        FAIL() << "element 5 is loaded";
    } catch (const vbrt::Error& e) {
        // Loading an index that is already loaded raises error 360.
        EXPECT_EQ(e.number, 360);
    }
    added.setText("x");
    // The run-time element got its Change handler through Created, just like the design ones.
    EXPECT_EQ(f.changed, std::vector<int>{5});
    ui::Unload(f);
    // Unload removes elements loaded at run time but keeps those made in design.
    EXPECT_FALSE(f.txtFields.exists(5));
    EXPECT_TRUE(f.txtFields.exists(2));
}

TEST(DefaultInstance, ReleaseMakesTheNextUseFresh) {
    // The form is made on first use through a call or the arrow; release drops it, so the next use
    // gets a new form with accepted back to false.
    ui::DefaultInstance<LoginForm> frm;
    frm().accepted = true;
    EXPECT_TRUE(frm->accepted);
    frm.release();
    EXPECT_FALSE(frm.exists());
    EXPECT_FALSE(frm->accepted);
}

}  // namespace

namespace {

TEST(Form, NextInTabOrderSkipsWhatCannotTakeTheFocusAndWraps) {
    LoginForm f;
    // With TxtPassword disabled, the next from TxtUser is CmdOk; from CmdCancel it wraps to
    // TxtUser; with true it goes backwards and wraps to CmdCancel; nullptr starts at the first
    // control.
    f.TxtPassword.setEnabled(false);
    EXPECT_EQ(f.nextInTabOrder(&f.TxtUser), &f.CmdOk);
    EXPECT_EQ(f.nextInTabOrder(&f.CmdCancel), &f.TxtUser);
    EXPECT_EQ(f.nextInTabOrder(&f.TxtUser, true), &f.CmdCancel);
    EXPECT_EQ(f.nextInTabOrder(nullptr), &f.TxtUser);
    // A control with TabStop off is skipped too.
    f.CmdOk.setTabStop(false);
    EXPECT_EQ(f.nextInTabOrder(&f.TxtUser), &f.CmdCancel);
}

class Notes : public ui::Form {
public:
    Notes() : Form("frmNotes") {}
    ui::TextBox TxtNotes{this, "TxtNotes"};

protected:
    void design() override { TxtNotes.setMultiLine(true); }
};

TEST(TextBox, MultiLineKeepsCrLfLineEnds) {
    Notes f;
    f.TxtNotes.setText("uno\r\ndos");
    f.Show();
    f.TxtNotes.SetFocus();
    // Ctrl+End puts the cursor at the end of the whole text before typing.
    QTest::keyClick(f.TxtNotes.widget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(f.TxtNotes.widget(), Qt::Key_Return);
    QTest::keyClicks(f.TxtNotes.widget(), "tres");
    // Return typed in the box adds CR LF, like the line end already in the text.
    EXPECT_EQ(f.TxtNotes.Text(), "uno\r\ndos\r\ntres");
}

// A paste into a multi-line box of 12 characters keeps its lines and, of
// what it brought, what fits: each line end (CR LF) two characters of the
// limit, never parted.
TEST(TextBox, APasteIntoAMultiLineBoxKeepsWhatFits) {
    struct Caso {
        const char* nombre;
        const char* pegado;
        const char* queda;  // pasted after "uno\r\n"
    };
    // "uno\r\n" takes 5 of the 12, leaving 7: "x", CR LF, "y" use 4; "xyz" plus CR LF use 5,
    // leaving 2 for "ab"; "abcdef" leaves 1, too little for a CR LF, so the line end and "xyz" are
    // dropped.
    const Caso casos[] = {
        {"within the limit", "x\ny", "uno\r\nx\r\ny"},
        {"past the limit", "xyz\nabcdef", "uno\r\nxyz\r\nab"},
        {"a line end at the limit goes whole", "abcdef\nxyz", "uno\r\nabcdef"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Notes f;
        f.TxtNotes.setText("uno\r\n");
        f.TxtNotes.setMaxLength(12);
        f.Show();
        // The window is activated so that the focus and the paste keys reach the box.
        f.widget()->activateWindow();
        f.TxtNotes.SetFocus();
        QTest::keyClick(f.TxtNotes.widget(), Qt::Key_End, Qt::ControlModifier);
        QApplication::clipboard()->setText(QString::fromUtf8(c.pegado));
        QTest::keyClick(f.TxtNotes.widget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.TxtNotes.Text(), c.queda);
    }
}

// A dialog the code does not place opens centred over the window in front
// (the one that opened it), its frame on the screen; one its code placed
// opens where it was put (its Left and Top are its frame's corner). Over a
// window at the top of the screen, the dialog's title bar stays on it.
TEST(Form, ADialogOpensCentredOverTheWindowThatOpenedIt) {
    const QRect libre = QGuiApplication::primaryScreen()->availableGeometry();
    // Two heights for the main window: 1200 twips below the top of the free area, and right at
    // that top, where a centred dialog would otherwise rise off the screen.
    for (int arriba : {ui::pixelsToTwips(libre.top()) + 1200, ui::pixelsToTwips(libre.top())}) {
        SCOPED_TRACE(arriba);
        LoginForm principal;
        principal.Move(ui::pixelsToTwips(libre.left()) + 1500, arriba, 9000, 1500);
        principal.Show();
        principal.widget()->activateWindow();
        QApplication::processEvents();
        const QPoint centro = testsupport::marcoVisto(principal.widget()).center();
        struct Caso {
            int left, top;
            bool centrado;
        } casos[] = {{0, 0, true}, {ui::pixelsToTwips(libre.left()) + 300, ui::pixelsToTwips(libre.top()) + 450, false}};
        for (const auto& c : casos) {
            LoginForm dialogo;
            dialogo.Move(c.left, c.top, 4000, 3000);
            ui::ScriptedAnswerer op;
            QRect visto, cliente, dibujado;
            // While the dialog is up, the script records its frame as seen, its client geometry
            // and its drawn frame, then hides it to end the Show.
            op.modal([&](ui::Form& form) {
                visto = testsupport::marcoVisto(form.widget());
                cliente = form.widget()->geometry();
                dibujado = form.widget()->frameGeometry();
                form.Hide();
            });
            dialogo.Show(ui::vbModal);
            ASSERT_TRUE(op.done());
            EXPECT_TRUE(libre.contains(visto)) << "the frame on the screen";
            const QPoint puesto(ui::twipsToPixels(dialogo.Left()), ui::twipsToPixels(dialogo.Top()));
            if (c.centrado) {
                EXPECT_LE(std::abs(visto.center().x() - centro.x()), 2) << visto.center().x() << " vs " << centro.x();
                // Vertical centring is checked only when half the dialog fits above the main
                // window's centre; otherwise it is moved down to stay on the screen.
                if (visto.height() / 2 <= centro.y() - libre.top()) {
                    EXPECT_LE(std::abs(visto.center().y() - centro.y()), 2) << visto.center().y() << " vs " << centro.y();
                }
            } else {
                EXPECT_EQ(puesto, QPoint(ui::twipsToPixels(c.left), ui::twipsToPixels(c.top)));
            }
            // The frame's corner where the desktop drew it; until then, the
            // client area inside from it.
            if (dibujado != cliente) {
                EXPECT_EQ(dibujado.topLeft(), puesto);
            } else {
                // With no frame drawn yet, the client area starts at or right of the corner and
                // strictly below it, leaving room for the title bar.
                EXPECT_TRUE(cliente.left() >= puesto.x() && cliente.top() > puesto.y());
            }
        }
        ui::Unload(principal);
    }
}

// The desktop's message box opens centred over the window in front too, not
// in the middle of the screen.
// Over a window at the top of the screen, the box's title bar stays on it.
TEST(Form, AMessageBoxOpensCentredOverTheWindowInFront) {
    const QRect libre = QGuiApplication::primaryScreen()->availableGeometry();
    for (int arriba : {ui::pixelsToTwips(libre.top()) + 300, ui::pixelsToTwips(libre.top())}) {
        SCOPED_TRACE(arriba);
        LoginForm principal;
        principal.Move(ui::pixelsToTwips(libre.left()) + 300, arriba, 7000, arriba > 300 ? 4500 : 1200);
        principal.Show();
        principal.widget()->activateWindow();
        QApplication::processEvents();
        const QPoint centro = testsupport::marcoVisto(principal.widget()).center();
        ui::QtAnswerer desktop;
        QRect visto;
        // The timer fires inside msgBox's own modal loop: it finds the box, records its frame,
        // then clicks its first button to close it.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            visto = testsupport::marcoVisto(box);
            box->buttons().front()->click();
        });
        desktop.msgBox("Debe seleccionar al menos un Comprobante!", ui::vbOKOnly + ui::vbExclamation,
                       "Aviso al Operador");
        // A valid frame shows that the timer found the box while it was open.
        ASSERT_TRUE(visto.isValid());
        EXPECT_TRUE(libre.contains(visto)) << "the frame on the screen";
        EXPECT_LE(std::abs(visto.center().x() - centro.x()), 2) << visto.center().x() << " vs " << centro.x();
        if (visto.height() / 2 <= centro.y() - libre.top()) {
            EXPECT_LE(std::abs(visto.center().y() - centro.y()), 2) << visto.center().y() << " vs " << centro.y();
        }
        ui::Unload(principal);
    }
}

// A window with a least size cannot be made smaller by the operator.
// A window shown again while another one is in front (a viewer asked for a
// second time from the window that opened it) comes forward and becomes the
// active window, as a window shown for the first time does.
TEST(Form, AFormShownAgainComesForwardAndActive) {
    // Counts the requests to bring the window to the front.
    struct Adelante : QObject {
        int veces = 0;
        // Counts the window's ZOrderChange events and never stops one.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::ZOrderChange) ++veces;
            return false;
        }
    };
    LoginForm visor, principal;
    principal.Show();
    for (bool mostradoAntes : {false, true}) {
        SCOPED_TRACE(mostradoAntes ? "shown again" : "shown for the first time");
        ASSERT_EQ(visor.Visible(), mostradoAntes);
        // The main window is put in front and made active before each Show.
        principal.widget()->activateWindow();
        principal.widget()->raise();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), principal.widget());
        Adelante adelante;
        // The filter is installed only for the second Show; a first Show is checked by the active
        // window alone.
        if (mostradoAntes) visor.widget()->installEventFilter(&adelante);
        visor.Show();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), visor.widget()) << "the window shown is the active one";
        if (mostradoAntes) {
            EXPECT_GT(adelante.veces, 0) << "the window shown again was not brought forward";
        }
        // Removed before the filter object goes out of scope at the end of the loop body.
        visor.widget()->removeEventFilter(&adelante);
    }
    ui::Unload(visor);
    ui::Unload(principal);
}

TEST(Form, TheOperatorCannotShrinkAWindowBelowItsLeastSize) {
    LoginForm f;
    f.Move(0, 0, 9000, 6000);
    // The least size is the same 9000 by 6000 twips outer size, so the client area should stay
    // 9000 minus FrameWidth by 6000 minus FrameHeight.
    f.setMinimumSize(9000, 6000);
    f.Show();
    // Resizing the widget stands in for the operator dragging a corner below the least size.
    f.widget()->resize(300, 200);  // the operator drags the corner
    QApplication::processEvents();
    EXPECT_EQ(f.widget()->size(), QSize(ui::twipsToPixels(9000 - ui::Form::FrameWidth),
                                        ui::twipsToPixels(6000 - ui::Form::FrameHeight)));
    EXPECT_EQ(f.Width(), 9000);
    // A desktop that does not keep to the least size (no window manager)
    // resizes the window itself: it takes its least size back.
    f.widget()->windowHandle()->resize(300, 200);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(f.widget()->size(), QSize(ui::twipsToPixels(9000 - ui::Form::FrameWidth),
                                        ui::twipsToPixels(6000 - ui::Form::FrameHeight)));
    EXPECT_EQ(f.Width(), 9000);
    ui::Unload(f);
}

}  // namespace
