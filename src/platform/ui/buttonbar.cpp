/*
 * Implements UtilVel's eight-button bar. A fixed table gives each button its key, caption,
 * virtual-key shortcut and saved-setting name, and the state holds the eight enabled flags and the
 * style. Clicks from the Qt view, shortcut keys through ProcesaTecla, and pressButton all end in
 * click(index). That call raises ButtonClick only while the control is enabled and visible and the
 * button's flag is set. The bar reaches its view through a QPointer and the view reaches the bar
 * through a plain pointer, and each side detaches when the other goes away. Properties can also be
 * read and set by name.
 */
#include "platform/ui/buttonbar.h"

#include <QEvent>
#include <QFrame>
#include <QPointer>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <algorithm>
#include <cctype>

#include "platform/runtime/errors.h"
#include "platform/ui/application.h"

namespace ui {

namespace {

// A case-blind ASCII comparison of equal-length texts; the unsigned char casts keep std::tolower
// away from negative values, which would be undefined.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Windows virtual-key codes for function keys (VK_F1 is 112, so F2 is 113); F9 has no button.
constexpr int kF2 = 113, kF3 = 114, kF4 = 115, kF5 = 116, kF6 = 117, kF7 = 118, kF8 = 119, kF10 = 121;

}  // namespace

const std::array<UtilVel::ButtonInfo, UtilVel::kButtons>& UtilVel::buttons() {
    // Built once on first use. Row order is flag order, so Planilla (index 3) takes F6 and
    // Consultar (index 4) takes F5.
    static const std::array<ButtonInfo, kButtons> table = {{
        {"GRABAR", "Grabar", kF2, "F2", "grabarenabled"},
        {"NUEVO", "Nuevo", kF3, "F3", "nuevoenabled"},
        {"CANCELAR", "Cancelar", kF4, "F4", "cancelarenabled"},
        {"PLANILLA", "Planilla", kF6, "F6", "planillaenabled"},
        {"CONSULTAR", "Consultar", kF5, "F5", "consultaenabled"},
        {"REPORTE", "Reporte", kF7, "F7", "reporteenabled"},
        {"BORRAR", "Borrar", kF8, "F8", "borrarenabled"},
        {"CERRAR", "Cerrar", kF10, "F10", "cerrarenabled"},
    }};
    return table;
}

// ---------------------------------------------------------------- Qt side

// The buttons share the width the form gives the bar, each as wide as its
// caption needs and the rest spread evenly; when the captions cannot all fit
// at the control's font, the bar draws them a little smaller (never below
// 6 points) rather than cut them or spill over the controls beside it.
class ButtonBarView : public QFrame {
public:
    ButtonBarView(UtilVel* bar, QWidget* parent) : QFrame(parent), bar_(bar) {
        setObjectName("UtilVel");
        for (int i = 0; i < UtilVel::kButtons; ++i) {
            const auto& b = UtilVel::buttons()[static_cast<size_t>(i)];
            auto* button = new QToolButton(this);
            button->setObjectName(QString::fromLatin1(b.key));
            // Caption and key name on two lines; needed() measures the wider of the two.
            button->setText(QString::fromUtf8(b.caption) + '\n' + QString::fromLatin1(b.shortcutName));
            button->setToolTip(QString::fromUtf8(b.caption) + " (" + QString::fromLatin1(b.shortcutName) + ")");
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setFocusPolicy(Qt::NoFocus);  // the bar never takes the focus from a field
            QObject::connect(button, &QToolButton::clicked, this, [this, i] {
                // bar_ is checked because the view can outlive the bar, which nulls it through
                // detach.
                if (bar_) runHandler([this, i] { bar_->click(i); });
            });
            buttons_[static_cast<size_t>(i)] = button;
        }
    }

    void detach() { bar_ = nullptr; }

    void sync() {
        if (!bar_) return;
        for (int i = 0; i < UtilVel::kButtons; ++i) {
            auto* button = buttons_[static_cast<size_t>(i)];
            button->setEnabled(bar_->s_.enabled[static_cast<size_t>(i)]);
            // Any non-zero style draws flat, auto-raised buttons with no frame; zero draws raised
            // buttons in a styled panel.
            button->setAutoRaise(bar_->s_.styleBar != 0);
        }
        setFrameShape(bar_->s_.styleBar != 0 ? QFrame::NoFrame : QFrame::StyledPanel);
        placeButtons();
    }

    QToolButton* button(int i) const { return buttons_[static_cast<size_t>(i)]; }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QFrame::resizeEvent(e);
        placeButtons();
    }
    void changeEvent(QEvent* e) override {
        QFrame::changeEvent(e);
        if (e->type() == QEvent::FontChange) placeButtons();
    }

private:
    static constexpr int kMargin = 2, kSpacing = 2;

    // The room a caption of `font` needs on a button, pixels.
    int needed(const QToolButton* b, const QFont& font) const {
        QStyleOptionToolButton o;
        o.initFrom(b);
        const int sides = style()->pixelMetric(QStyle::PM_ButtonMargin, &o, b) +
                          2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, b);
        const QFontMetrics fm(font);
        int w = 0;
        for (const QString& line : b->text().split('\n')) w = std::max(w, fm.horizontalAdvance(line));
        return w + sides;
    }

    void placeButtons() {
        // Stops a nested layout pass while the buttons' fonts and geometry are being changed.
        if (placing_) return;
        placing_ = true;
        const QRect inner = contentsRect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
        // With a content width of 404, the inner width is 400 and the room left after seven gaps
        // of 2 is 386.
        const int room = inner.width() - kSpacing * (UtilVel::kButtons - 1);
        QFont face = font();
        std::array<int, UtilVel::kButtons> widths{};
        for (;;) {
            int total = 0;
            for (int i = 0; i < UtilVel::kButtons; ++i) total += widths[size_t(i)] = needed(buttons_[size_t(i)], face);
            // The font shrinks by a quarter point until all the captions fit or it reaches 6
            // points. A font sized in pixels reports a point size of -1 and is never shrunk.
            if (total <= room || face.pointSizeF() <= 6.0) break;
            face.setPointSizeF(std::max(6.0, face.pointSizeF() - 0.25));
        }
        int total = 0;
        for (int w : widths) total += w;
        // When even 6 points does not fit, extra is 0 and the buttons run past the room.
        const int extra = std::max(0, room - total);
        int x = inner.left();
        for (int i = 0; i < UtilVel::kButtons; ++i) {
            // The spare pixels spread evenly, the last button takes what rounding left.
            const int w = widths[size_t(i)] + extra * (i + 1) / UtilVel::kButtons - extra * i / UtilVel::kButtons;
            auto* b = buttons_[size_t(i)];
            // The smaller font is set on each button, not on the frame, so the frame's font stays
            // the starting size for the next pass.
            b->setFont(face);
            b->setGeometry(x, inner.top(), w, inner.height());
            x += w + kSpacing;
        }
        placing_ = false;
    }

    UtilVel* bar_;
    std::array<QToolButton*, UtilVel::kButtons> buttons_{};
    bool placing_ = false;
};

struct UtilVel::ViewHolder {
    // The QPointer becomes null when Qt deletes the view, so every use is checked against null
    // first.
    QPointer<ButtonBarView> view;
};

// ---------------------------------------------------------------- the bar

UtilVel::UtilVel(Form* form, std::string name, int index)
    : ControlWith(form, std::move(name), index), view_(std::make_unique<ViewHolder>()) {
    c_.left = 120;
    c_.top = 0;
    c_.width = 5655;
    c_.height = 615;
    // The bar is left out of the tab order.
    c_.tabStop = false;
}

UtilVel::~UtilVel() {
    // The view may outlive the bar, so its clicks and syncs are cut off from it here.
    if (view_->view) view_->view->detach();
}

QWidget* UtilVel::createWidget(QWidget* parent) {
    auto* view = new ButtonBarView(this, parent);
    view_->view = view;
    return view;
}

void UtilVel::syncWidget() {
    if (view_->view) view_->view->sync();
    Control::syncWidget();
}

void UtilVel::widgetDestroyed() {
    if (view_->view) view_->view->detach();
    view_->view = nullptr;
}

bool UtilVel::BotonHabilitado(int n) const {
    touch();
    // The flags are counted from 1; any other number raises InvalidCall before the array is read.
    if (n < 1 || n > kButtons) vbrt::raise(vbrt::err::InvalidCall);
    return s_.enabled[static_cast<size_t>(n - 1)];
}

void UtilVel::setBotonHabilitado(int n, bool on) {
    touch();
    if (n < 1 || n > kButtons) vbrt::raise(vbrt::err::InvalidCall);
    s_.enabled[static_cast<size_t>(n - 1)] = on;
    // The flag is kept whether or not a view exists; a view made later picks it up in sync.
    if (view_->view) view_->view->sync();
}

int UtilVel::indexOfKey(std::string_view key) const {
    for (int i = 0; i < kButtons; ++i)
        if (sameText(buttons()[static_cast<size_t>(i)].key, key)) return i;
    return -1;
}

bool UtilVel::keyEnabled(std::string_view key) const {
    const int i = indexOfKey(key);
    // An unknown key reads as disabled; i + 1 turns the index into the 1-based flag number.
    return i >= 0 && BotonHabilitado(i + 1);
}

bool UtilVel::usable(int index) const {
    return Enabled() && Visible() && s_.enabled[static_cast<size_t>(index)];
}

void UtilVel::click(int index) {
    if (!usable(index)) return;
    // The key is copied because the handler may change the text it receives; the table's text
    // stays as it is.
    std::string key = buttons()[static_cast<size_t>(index)].key;
    if (ButtonClick) ButtonClick(key);
}

bool UtilVel::ProcesaTecla(int keyCode) {
    for (int i = 0; i < kButtons; ++i) {
        // Each code appears once in the table, so the first match decides.
        if (buttons()[static_cast<size_t>(i)].shortcut != keyCode) continue;
        // A disabled or hidden button returns false, so the caller may still use the key.
        if (!usable(i)) return false;
        click(i);
        return true;
    }
    return false;
}

void UtilVel::pressButton(std::string_view key) {
    const int i = indexOfKey(key);
    if (i < 0) return;
    // A visible widget is clicked through Qt, which ignores clicks on a disabled button and
    // otherwise reaches click() through the connected handler.
    if (view_->view && view_->view->button(i)->isVisible()) {
        view_->view->button(i)->click();  // through the widget, as the operator's click
        return;
    }
    // With no visible widget, click() itself checks that the button is usable.
    click(i);
}

int UtilVel::StyleBar() const {
    touch();
    return s_.styleBar;
}

void UtilVel::setStyleBar(int style) {
    touch();
    s_.styleBar = style;
    if (view_->view) view_->view->sync();
}

namespace {
// The enabled flag (1 to 8) a property name stands for: "BotonHabilitadoN" or a
// saved setting's name; 0 for any other name.
int flagNamed(std::string_view property) {
    constexpr std::string_view prefix = "BotonHabilitado";
    // For example, "botonhabilitado3" gives 3. A ninth digit or a longer name falls through to the
    // settings' names, where "NuevoEnabled" gives 2.
    if (property.size() == prefix.size() + 1 && sameText(property.substr(0, prefix.size()), prefix) &&
        property.back() >= '1' && property.back() <= '8')
        return property.back() - '0';
    for (int i = 0; i < UtilVel::kButtons; ++i)
        if (sameText(property, UtilVel::buttons()[static_cast<size_t>(i)].setting)) return i + 1;
    return 0;
}

[[noreturn]] void noSuchProperty() { vbrt::raise(438, "El objeto no admite esta propiedad o método"); }
}  // namespace

void UtilVel::setByName(std::string_view property, int value) {
    if (const int flag = flagNamed(property)) {
        // Any non-zero value enables the button.
        setBotonHabilitado(flag, value != 0);
    } else if (sameText(property, "StyleBar")) {
        setStyleBar(value);
    } else {
        noSuchProperty();
    }
}

int UtilVel::getByName(std::string_view property) const {
    // An enabled flag reads as -1 and a disabled one as 0.
    if (const int flag = flagNamed(property)) return BotonHabilitado(flag) ? -1 : 0;
    if (sameText(property, "StyleBar")) return StyleBar();
    // noSuchProperty never returns, so no value follows it.
    noSuchProperty();
}

}  // namespace ui
