/*
 * Implements the command button, check box and option button over Qt widgets. Each control keeps
 * its caption and value in its own state (s_), and its setters call touch() and update that state
 * first. The widget is updated only when one exists: directly for a caption, through syncWidget
 * for a value. The widget's clicks reach the Click handler through runHandler. Option buttons keep
 * their group exclusive by hand, because Qt's auto-exclusion is switched off. A syncing_ flag
 * makes the clicked handlers ignore anything raised while state is being pushed into the widget.
 */
#include "platform/ui/button.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>

#include "platform/ui/form.h"
#include "platform/ui/keys.h"
#include "platform/runtime/errors.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/units.h"
#include "platform/ui/application.h"

namespace ui {

// --- command button ----------------------------------------------------------------

namespace {
// A push button whose caption breaks between words onto more lines when one
// line is wider than the button, as the system's buttons show a long caption.
class CaptionButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // Keeps the unbroken caption so each later rewrap starts from the original text, not from
    // lines already broken.
    void setCaption(const QString& c) {
        caption_ = c;
        rewrap();
    }

protected:
    // A new width changes the room a line has, so the caption is broken again after the base class
    // has resized.
    void resizeEvent(QResizeEvent* e) override {
        QPushButton::resizeEvent(e);
        rewrap();
    }
    // A new font changes every word's width, so the lines are rebuilt.
    void changeEvent(QEvent* e) override {
        QPushButton::changeEvent(e);
        if (e->type() == QEvent::FontChange) rewrap();
    }

private:
    void rewrap() {
        QStyleOptionButton o;
        o.initFrom(this);
        // The room for text is the width less the style's button margin and two frame widths, one
        // for each side.
        const int room = width() - style()->pixelMetric(QStyle::PM_ButtonMargin, &o, this) -
                         2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, this);
        const QFontMetrics fm(font());
        // An '&' only marks the mnemonic letter, so it is removed before measuring.
        auto ancho = [&](const QString& t) { return fm.horizontalAdvance(QString(t).remove(u'&')); };
        // A caption that fits, or one with no blank to break at, is shown as one line even if it
        // is wider than the button.
        if (ancho(caption_) <= room || !caption_.contains(u' ')) {
            setText(caption_);
            return;
        }
        QStringList lines;
        QString line;
        // Words are packed greedily: with room 60 and widths "Grabar" 40, "datos" 35 and "ahora"
        // 35, "Grabar datos" (80) breaks, then "datos ahora" (75) breaks, giving three lines. A
        // single word wider than the room still gets a line of its own.
        for (const QString& word : caption_.split(u' ', Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (!line.isEmpty() && ancho(longer) > room) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        // The words still being collected form the last line.
        if (!line.isEmpty()) lines << line;
        setText(lines.join(u'\n'));
    }
    QString caption_;
};
}  // namespace

// Default size in twips, in the system's button colours.
CommandButton::CommandButton(Form* form, std::string name, int index) : ControlWith(form, std::move(name), index) {
    c_.width = 1215;
    c_.height = 375;
    c_.backColor = SystemButtonFace;
    c_.foreColor = SystemButtonText;
}

std::string CommandButton::Caption() const { touch(); return s_.caption; }
void CommandButton::setCaption(std::string v) {
    touch();
    s_.caption = std::move(v);
    // The caption reaches the widget through CaptionButton so that it is wrapped; before the
    // widget exists, only the state changes.
    if (auto* b = dynamic_cast<CaptionButton*>(existingWidget())) b->setCaption(qs(s_.caption));
}
bool CommandButton::Default() const { touch(); return s_.isDefault; }
void CommandButton::setDefault(bool v) {
    touch();
    // Only one button among the parent's controls keeps the flag. The others are cleared in their
    // state alone. Setting false clears nothing else.
    if (v && Parent())
        for (Control* c : Parent()->Controls())
            if (auto* b = dynamic_cast<CommandButton*>(c); b && b != this) b->s_.isDefault = false;
    s_.isDefault = v;
}
bool CommandButton::Cancel() const { touch(); return s_.isCancel; }
void CommandButton::setCancel(bool v) {
    touch();
    if (v && Parent())
        for (Control* c : Parent()->Controls())
            if (auto* b = dynamic_cast<CommandButton*>(c); b && b != this) b->s_.isCancel = false;
    s_.isCancel = v;
}
// Nothing is stored: true only raises Click, and false does nothing.
void CommandButton::setValue(bool v) {
    touch();
    if (v && Click) Click();
}

QWidget* CommandButton::createWidget(QWidget* parent) {
    auto* b = new CaptionButton(parent);
    // Qt's own default-button handling is turned off, so it never presses this button; the Default
    // flag lives only in s_.
    b->setAutoDefault(false);
    b->setDefault(false);
    QObject::connect(b, &QPushButton::clicked, filterObject(), [this] {
        runHandler([this] {
            if (Click) Click();
        });
    });
    return b;
}

void CommandButton::syncWidget() {
    Control::syncWidget();
    auto* b = qobject_cast<QPushButton*>(existingWidget());
    applyColors(b, true);
    // The widget here is the CaptionButton made by createWidget, so the caption goes through its
    // wrapping.
    static_cast<CaptionButton*>(b)->setCaption(qs(s_.caption));
}

// Return is consumed even when no Click handler is set; any other key returns false and is passed
// on.
bool CommandButton::handleKey(int keyCode, int, int) {
    // Enter on a button that has the focus presses that button.
    if (keyCode == vk::Return) {
        if (Click) Click();
        return true;
    }
    return false;
}

// --- check box ---------------------------------------------------------------------

CheckBox::CheckBox(Form* form, std::string name, int index) : ControlWith(form, std::move(name), index) {
    c_.width = 1215;
    c_.height = 255;
    c_.backColor = SystemButtonFace;
    c_.foreColor = SystemButtonText;
}

std::string CheckBox::Caption() const { touch(); return s_.caption; }
void CheckBox::setCaption(std::string v) {
    touch();
    s_.caption = std::move(v);
    if (auto* b = qobject_cast<QCheckBox*>(existingWidget())) b->setText(qs(s_.caption));
}
int CheckBox::Value() const { touch(); return s_.value; }
void CheckBox::setValue(int v) {
    touch();
    // Only 0 to 2 are accepted; any other value raises error 380 before the state changes.
    if (v < 0 || v > 2) vbrt::raise(380, "El valor de la propiedad no es válido");
    // Setting the current value again raises no Click.
    if (v == s_.value) return;
    s_.value = v;
    if (existingWidget()) syncWidget();
    // Click is raised directly here, not through runHandler as an operator's click is.
    if (Click) Click();
}

QWidget* CheckBox::createWidget(QWidget* parent) {
    auto* b = new QCheckBox(parent);
    QObject::connect(b, &QCheckBox::clicked, filterObject(), [this] {
        if (syncing_) return;
        // The operator's click ticks or unticks; a greyed box becomes ticked.
        s_.value = s_.value == vbChecked ? vbUnchecked : vbChecked;
        // The widget is set again from s_, so it shows the state computed above rather than the
        // state Qt's own toggle chose.
        syncWidget();
        runHandler([this] {
            if (Click) Click();
        });
    });
    return b;
}

void CheckBox::syncWidget() {
    Control::syncWidget();
    auto* b = qobject_cast<QCheckBox*>(existingWidget());
    applyColors(b, true);
    b->setText(qs(s_.caption));
    syncing_ = true;
    // The box is tristate only while it is grey, so the operator's clicks can never lead into the
    // grey state.
    b->setTristate(s_.value == vbGrayed);
    b->setCheckState(s_.value == vbChecked ? Qt::Checked : s_.value == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    syncing_ = false;
}

// --- option button -----------------------------------------------------------------

OptionButton::OptionButton(Form* form, std::string name, int index) : ControlWith(form, std::move(name), index) {
    c_.width = 1215;
    c_.height = 255;
    c_.backColor = SystemButtonFace;
    c_.foreColor = SystemButtonText;
}

std::string OptionButton::Caption() const { touch(); return s_.caption; }
void OptionButton::setCaption(std::string v) {
    touch();
    s_.caption = std::move(v);
    if (auto* b = qobject_cast<QRadioButton*>(existingWidget())) b->setText(qs(s_.caption));
}
bool OptionButton::Value() const { touch(); return s_.value; }
void OptionButton::setValue(bool v) {
    touch();
    // An unchanged value neither resyncs nor raises Click.
    if (v == s_.value) return;
    s_.value = v;
    if (v && Parent()) {
        for (Control* c : Parent()->Controls()) {
            auto* o = dynamic_cast<OptionButton*>(c);
            // The group is the options with the same container and page; only those that are set
            // are cleared and redrawn, and their Click is not raised.
            if (!o || o == this || o->c_.container != c_.container || o->c_.page != c_.page || !o->s_.value) continue;
            o->s_.value = false;
            if (o->existingWidget()) o->syncWidget();
        }
    }
    if (existingWidget()) syncWidget();
    // Click is raised only when this option becomes chosen; setting false clears just this option.
    if (v && Click) Click();
}

QWidget* OptionButton::createWidget(QWidget* parent) {
    auto* b = new QRadioButton(parent);
    b->setAutoExclusive(false);  // the group is the container: kept by setValue
    QObject::connect(b, &QRadioButton::clicked, filterObject(), [this] {
        if (syncing_) return;
        if (s_.value) {
            syncWidget();  // clicking the chosen option leaves it chosen
            return;
        }
        // setValue clears the rest of the group and raises Click.
        runHandler([this] { setValue(true); });
    });
    return b;
}

void OptionButton::syncWidget() {
    Control::syncWidget();
    auto* b = qobject_cast<QRadioButton*>(existingWidget());
    applyColors(b, true);
    b->setText(qs(s_.caption));
    syncing_ = true;
    b->setChecked(s_.value);
    syncing_ = false;
}

}  // namespace ui
