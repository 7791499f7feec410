#include "platform/ui/textbox.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <functional>

#include "platform/runtime/errors.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/units.h"
#include "platform/ui/application.h"

namespace ui {

namespace {
// A multi-line box keeps its lines ended with CR LF, as the program writes and
// reads them; the view wants "\n".
QString toView(const std::string& t) {
    QString s = qs(t);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}
std::string fromView(QString s) { return ss(s.replace(QLatin1Char('\n'), QLatin1String("\r\n"))); }

// A text box holds no NUL character: one given to it (typed, pasted or set) is
// dropped and the rest kept, so no value the program reads from a box carries
// one into the data.
bool dropNul(std::string& t) {
    const auto end = std::remove(t.begin(), t.end(), '\0');
    if (end == t.end()) return false;
    t.erase(end, t.end());
    return true;
}

// A one-line box takes what the operator pastes or drops on it as one line:
// each line break (CR LF, LF or a lone CR) and every other control character
// (a tab, a form feed, an escape, ...) becomes one blank, so none reaches the
// data through it; a NUL is dropped (as dropNul does). Everything else stays
// as given.
bool esControl(QChar c) { return c.category() == QChar::Other_Control; }
bool tieneControl(const QString& s) { return std::any_of(s.begin(), s.end(), esControl); }
QString unaLinea(QString s) {
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.remove(QChar(u'\0'));
    for (QChar& c : s)
        if (esControl(c)) c = QLatin1Char(' ');
    return s;
}

// A paste or a drop into a box with a length limit keeps of what it brought
// only what fits, as typing stops at the limit: `antes` is the box's text
// before it, `despues` after it, `fin` where what it brought ends (the cursor
// then). Returns where the part kept ends; what lies from there to `fin` goes.
// Nothing goes from a text that ends within the limit, nor from an edit that
// brought nothing (a deletion leaves a text the program set longer as it is).
// What came in is told from what was kept by the text's unchanged start and
// end; where the characters brought begin as the replaced ones did, they are
// taken as kept, which leaves the same text. A character outside the basic
// plane is never cut in two.
int finQueCabe(const QString& antes, const QString& despues, int fin, int limite) {
    if (limite <= 0 || despues.size() <= limite) return fin;
    const int cola = int(despues.size()) - fin;  // what follows, as it was
    const int tope = std::clamp(int(antes.size()) - cola, 0, fin);
    int inicio = 0;
    while (inicio < tope && antes[inicio] == despues[inicio]) ++inicio;
    int corte = inicio + std::clamp(limite - inicio - cola, 0, fin - inicio);
    if (corte > inicio && corte < fin && despues[corte - 1].isHighSurrogate()) --corte;
    return corte;
}

// A box shows its selection only while it has the focus, as desktop text
// boxes do: the others keep theirs (SelStart, SelLength) unseen. The code
// selects a field's text as the field takes the focus, also while another
// window is in front; no box but the focused one may then look selected.
void seleccionVisible(QWidget* w) {
    const bool ver = w->hasFocus();
    QPalette pal = w->palette();
    const QPalette def = QApplication::palette(w);
    for (auto grupo : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(grupo, QPalette::Highlight,
                     ver ? def.color(grupo, QPalette::Highlight) : pal.color(grupo, QPalette::Base));
        pal.setColor(grupo, QPalette::HighlightedText,
                     ver ? def.color(grupo, QPalette::HighlightedText) : pal.color(grupo, QPalette::Text));
    }
    if (pal != w->palette()) w->setPalette(pal);
}

// Follows the box's focus and its window's activation; alFoco (true as the
// focus comes, false as it leaves) runs before the widget's own handling.
class SeleccionConFoco : public QObject {
public:
    explicit SeleccionConFoco(QWidget* w, std::function<void(bool)> alFoco = {})
        : QObject(w), alFoco_(std::move(alFoco)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (alFoco_) alFoco_(e->type() == QEvent::FocusIn);
            [[fallthrough]];
        case QEvent::ActivationChange:
            if (auto* w = qobject_cast<QWidget*>(watched)) seleccionVisible(w);
            break;
        default: break;
        }
        return false;
    }

private:
    std::function<void(bool)> alFoco_;
};

Qt::Alignment qtAlign(int a) {
    switch (a) {
    case vbRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case vbCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
}  // namespace

// --- text box ----------------------------------------------------------------------

TextBox::TextBox(Form* form, std::string name, int index) : ControlWith(form, std::move(name), index) {
    c_.width = 1215;
    c_.height = 285;
    c_.backColor = SystemWindowBack;
    c_.foreColor = SystemWindowText;
}

std::string TextBox::Text() const {
    touch();
    return s_.text;
}

void TextBox::setText(std::string v) {
    touch();
    dropNul(v);
    if (v == s_.text) return;
    s_.text = std::move(v);
    s_.selStart = std::min<int>(s_.selStart, int(qs(s_.text).size()));
    s_.selLength = 0;
    if (QWidget* w = existingWidget()) {
        syncing_ = true;
        if (auto* le = qobject_cast<QLineEdit*>(w)) le->setText(qs(s_.text));
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) pe->setPlainText(toView(s_.text));
        syncing_ = false;
        writeSelection();
    }
    if (Change) Change();
}

void TextBox::textFromWidget(const std::string& given) {
    if (syncing_) return;
    std::string t = given;
    const bool dropped = dropNul(t);
    const bool changed = t != s_.text;
    s_.text = std::move(t);
    if (dropped && existingWidget()) syncWidget();  // the view shows what the box holds
    if (changed && Change) Change();
}

namespace {
// The line's selection, or its cursor as an empty one, into the box's state.
void takeLineSelection(const QLineEdit* le, TextBoxState& s) {
    if (le->hasSelectedText()) {
        s.selStart = le->selectionStart();
        s.selLength = int(le->selectedText().size());
    } else {
        s.selStart = le->cursorPosition();
        s.selLength = 0;
    }
}
}  // namespace

void TextBox::readSelection() const {
    auto& s = const_cast<TextBoxState&>(s_);
    if (auto* le = qobject_cast<QLineEdit*>(existingWidget())) {
        if (lineHoldsSelection(le)) takeLineSelection(le, s);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(existingWidget())) {
        const QTextCursor c = pe->textCursor();
        s.selStart = c.selectionStart();
        s.selLength = c.selectionEnd() - c.selectionStart();
    }
}

// A one-line box keeps its selection to itself while its line is not the one
// of its window that has the focus, hands it to the line as the focus comes
// and takes it back as the focus leaves: a line given a selection without
// the focus would draw its text cursor there, beside the focused box's.
bool TextBox::lineHoldsSelection(QLineEdit* le) const {
    const bool enFoco = le->window()->focusWidget() == le;
    if (enFoco == lineHolds_) return enFoco;
    auto& s = const_cast<TextBoxState&>(s_);
    if (enFoco) {
        lineHolds_ = true;
        const int largo = int(le->text().size());
        s.selStart = std::min(s.selStart, largo);
        s.selLength = std::min(s.selLength, largo - s.selStart);
        if (s.selLength > 0) le->setSelection(s.selStart, s.selLength);
        else le->setCursorPosition(s.selStart);
    } else {
        // Read before the line drops its selection as the focus leaves.
        lineHolds_ = false;
        takeLineSelection(le, s);
    }
    return enFoco;
}

void TextBox::writeSelection() {
    if (auto* le = qobject_cast<QLineEdit*>(existingWidget())) {
        if (!lineHoldsSelection(le)) return;
        if (s_.selLength > 0) le->setSelection(s_.selStart, s_.selLength);
        else le->setCursorPosition(s_.selStart);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(existingWidget())) {
        QTextCursor c = pe->textCursor();
        c.setPosition(s_.selStart);
        if (s_.selLength > 0) c.setPosition(s_.selStart + s_.selLength, QTextCursor::KeepAnchor);
        pe->setTextCursor(c);
    }
}

int TextBox::SelStart() const {
    touch();
    readSelection();
    return s_.selStart;
}
int TextBox::SelLength() const {
    touch();
    readSelection();
    return s_.selLength;
}
std::string TextBox::SelText() const {
    touch();
    readSelection();
    return ss(qs(s_.text).mid(s_.selStart, s_.selLength));
}
void TextBox::setSelStart(int v) {
    touch();
    if (v < 0) vbrt::raise(380, "El valor de la propiedad no es válido");
    s_.selStart = std::min<int>(v, int(qs(s_.text).size()));
    s_.selLength = 0;
    writeSelection();
}
void TextBox::setSelLength(int v) {
    touch();
    if (v < 0) vbrt::raise(380, "El valor de la propiedad no es válido");
    readSelection();
    s_.selLength = std::min<int>(v, int(qs(s_.text).size()) - s_.selStart);
    writeSelection();
}

int TextBox::MaxLength() const { touch(); return s_.maxLength; }
void TextBox::setMaxLength(int v) {
    touch();
    if (v < 0) vbrt::raise(380, "El valor de la propiedad no es válido");
    s_.maxLength = v;  // the operator's input only: see handleKey and finQueCabe
}
bool TextBox::Locked() const { touch(); return s_.locked; }
void TextBox::setLocked(bool v) {
    touch();
    s_.locked = v;
    if (existingWidget()) syncWidget();
}
const std::string& TextBox::PasswordChar() const { touch(); return s_.passwordChar; }
void TextBox::setPasswordChar(std::string v) {
    touch();
    s_.passwordChar = std::move(v);
    if (existingWidget()) syncWidget();
}
bool TextBox::MultiLine() const { touch(); return s_.multiLine; }
void TextBox::setMultiLine(bool v) {
    touch();
    s_.multiLine = v;
}
int TextBox::Alignment() const { touch(); return s_.alignment; }
void TextBox::setAlignment(int v) {
    touch();
    s_.alignment = v;
    if (existingWidget()) syncWidget();
}

QWidget* TextBox::createWidget(QWidget* parent) {
    auto* f = filterObject();
    if (s_.multiLine) {
        auto* pe = new QPlainTextEdit(parent);
        QObject::connect(pe, &QPlainTextEdit::textChanged, f, [this, pe] {
            if (!syncing_) cutToLimit(pe);
            runHandler([&] { textFromWidget(fromView(pe->toPlainText())); });
        });
        new SeleccionConFoco(pe);
        return pe;
    }
    auto* le = new QLineEdit(parent);
    QObject::connect(le, &QLineEdit::textChanged, f, [this, le](const QString& t) {
        if (syncing_) return;
        // A paste or a drop brought line breaks or other control characters:
        // the line shows them as blanks, the cursor where it was among the
        // same characters; then of what it brought, only what fits the limit.
        QString linea = t;
        int cursor = le->cursorPosition();
        if (tieneControl(t)) {
            cursor = int(unaLinea(t.left(cursor)).size());
            linea = unaLinea(t);
        }
        const int corte = finQueCabe(qs(s_.text), linea, cursor, s_.maxLength);
        linea.remove(corte, cursor - corte);
        if (linea != t) {
            syncing_ = true;
            le->setText(linea);
            le->setCursorPosition(corte);
            syncing_ = false;
        }
        runHandler([&] { textFromWidget(ss(linea)); });
    });
    lineHolds_ = false;
    // Not once the box is gone or has let its line go (the line lives on a
    // little, and may lose the focus meanwhile).
    new SeleccionConFoco(le, [this, vivo = std::weak_ptr<int>(alive_), le](bool) {
        if (!vivo.expired() && existingWidget() == le) lineHoldsSelection(le);
    });
    return le;
}

// A multi-line box keeps its lines ended with CR LF, each end two characters
// of its limit; a cut never parts them.
void TextBox::cutToLimit(QPlainTextEdit* pe) {
    const QString vista = pe->toPlainText();
    const int cursor = pe->textCursor().position();
    // The view's positions in the box's text, and back.
    auto enTexto = [&](int v) { return v + int(vista.left(v).count(QLatin1Char('\n'))); };
    auto enVista = [&](int t) {
        int v = 0;
        for (int n = 0; v < vista.size() && n + (vista[v] == QLatin1Char('\n') ? 2 : 1) <= t; ++v)
            n += vista[v] == QLatin1Char('\n') ? 2 : 1;
        return v;
    };
    const int fin = enTexto(cursor);
    const int corte = enVista(finQueCabe(qs(s_.text), qs(fromView(vista)), fin, s_.maxLength));
    if (corte >= cursor) return;
    QTextCursor c(pe->document());
    c.setPosition(corte);
    c.setPosition(cursor, QTextCursor::KeepAnchor);
    syncing_ = true;
    c.removeSelectedText();
    syncing_ = false;
    pe->setTextCursor(c);
}

void TextBox::syncWidget() {
    Control::syncWidget();
    QWidget* w = existingWidget();
    applyColors(w, false);
    seleccionVisible(w);
    syncing_ = true;
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        if (le->text() != qs(s_.text)) le->setText(qs(s_.text));
        le->setReadOnly(s_.locked);
        le->setEchoMode(s_.passwordChar.empty() ? QLineEdit::Normal : QLineEdit::Password);
        le->setAlignment(qtAlign(s_.alignment));
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        if (pe->toPlainText() != toView(s_.text)) pe->setPlainText(toView(s_.text));
        pe->setReadOnly(s_.locked);
    }
    syncing_ = false;
    writeSelection();
}

bool TextBox::handleKey(int, int, int keyAscii) {
    // The length limit holds for the operator's input only, so a longer text set by code stays whole.
    if (s_.maxLength > 0 && keyAscii >= 32) {
        readSelection();
        if (int(qs(s_.text).size()) - s_.selLength >= s_.maxLength) return true;
    }
    return false;
}

void TextBox::widgetDestroyed() { lineHolds_ = false; }

// --- label -------------------------------------------------------------------------

namespace {
// A caption's access-key marks are not shown as such: "&Usuario" reads
// "Usuario", and "&&" is one "&".
QString shownCaption(const std::string& caption) {
    std::string out;
    out.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += caption[i];
    }
    return QString::fromStdString(out);
}
}  // namespace

Label::Label(Form* form, std::string name, int index) : ControlWith(form, std::move(name), index) {
    c_.width = 1215;
    c_.height = 255;
    c_.backColor = SystemButtonFace;
    c_.foreColor = SystemButtonText;
    c_.tabStop = false;
}

std::string Label::Caption() const { touch(); return s_.caption; }
void Label::setCaption(std::string v) {
    touch();
    s_.caption = std::move(v);
    if (auto* l = qobject_cast<QLabel*>(existingWidget())) l->setText(shownCaption(s_.caption));
}
int Label::Alignment() const { touch(); return s_.alignment; }
void Label::setAlignment(int v) {
    touch();
    s_.alignment = v;
    if (existingWidget()) syncWidget();
}
bool Label::WordWrap() const { touch(); return s_.wordWrap; }
void Label::setWordWrap(bool v) {
    touch();
    s_.wordWrap = v;
    if (existingWidget()) syncWidget();
}
int Label::BackStyle() const { touch(); return s_.backStyle; }
void Label::setBackStyle(int v) {
    touch();
    s_.backStyle = v;
    if (existingWidget()) syncWidget();
}
int Label::BorderStyle() const { touch(); return s_.borderStyle; }
void Label::setBorderStyle(int v) {
    touch();
    s_.borderStyle = v;
    if (existingWidget()) syncWidget();
}

namespace {

// A label's caption breaks at words onto the lines its height holds; one
// line high, it stays on its line (WordWrap only lets a label grow to its
// text, and this layer keeps design sizes).
class CaptionLabel : public QLabel {
public:
    using QLabel::QLabel;
    bool wrapSet = false;  // the control's WordWrap
    void applyWrap() {
        const bool lines = height() >= 2 * fontMetrics().height();
        if (wordWrap() != (wrapSet || lines)) setWordWrap(wrapSet || lines);
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QLabel::resizeEvent(e);
        applyWrap();
    }
    void changeEvent(QEvent* e) override {
        QLabel::changeEvent(e);
        if (e->type() == QEvent::FontChange) applyWrap();
    }
};

}  // namespace

QWidget* Label::createWidget(QWidget* parent) {
    auto* l = new CaptionLabel(parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

void Label::syncWidget() {
    Control::syncWidget();
    auto* l = qobject_cast<QLabel*>(existingWidget());
    applyColors(l, true);
    l->setText(shownCaption(s_.caption));
    l->setAlignment((qtAlign(s_.alignment) & ~Qt::AlignVCenter) | Qt::AlignTop);
    static_cast<CaptionLabel*>(l)->wrapSet = s_.wordWrap;
    static_cast<CaptionLabel*>(l)->applyWrap();
    l->setAutoFillBackground(s_.backStyle == 1 && !isSystemColor(c_.backColor));
    l->setFrameStyle(s_.borderStyle ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}

}  // namespace ui
