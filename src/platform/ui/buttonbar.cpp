#include "platform/ui/buttonbar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>

#include <algorithm>
#include <cctype>

#include "platform/runtime/errors.h"

namespace ui {

namespace {

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

constexpr int kF2 = 113, kF3 = 114, kF4 = 115, kF5 = 116, kF6 = 117, kF7 = 118, kF8 = 119, kF10 = 121;

int twipsToPx(int twips) { return (twips + 7) / 15; }

}  // namespace

const std::array<UtilVel::ButtonInfo, UtilVel::kButtons>& UtilVel::buttons() {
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

class ButtonBarView : public QFrame {
public:
    explicit ButtonBarView(UtilVel* bar) : bar_(bar) {
        setObjectName("UtilVel");
        auto* box = new QHBoxLayout(this);
        box->setContentsMargins(2, 2, 2, 2);
        box->setSpacing(2);
        for (int i = 0; i < UtilVel::kButtons; ++i) {
            const auto& b = UtilVel::buttons()[static_cast<size_t>(i)];
            auto* button = new QToolButton(this);
            button->setObjectName(QString::fromLatin1(b.key));
            button->setText(QString::fromUtf8(b.caption) + '\n' + QString::fromLatin1(b.shortcutName));
            button->setToolTip(QString::fromUtf8(b.caption) + " (" + QString::fromLatin1(b.shortcutName) + ")");
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setFocusPolicy(Qt::NoFocus);  // the bar never takes the focus from a field
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            QObject::connect(button, &QToolButton::clicked, this, [this, i] {
                if (bar_) bar_->click(i);
            });
            box->addWidget(button);
            buttons_[static_cast<size_t>(i)] = button;
        }
    }

    void detach() { bar_ = nullptr; }

    void sync() {
        if (!bar_) return;
        for (int i = 0; i < UtilVel::kButtons; ++i) {
            auto* button = buttons_[static_cast<size_t>(i)];
            button->setEnabled(bar_->enabledFlags_[static_cast<size_t>(i)]);
            button->setAutoRaise(bar_->StyleBar() != 0);
        }
        setFrameShape(bar_->StyleBar() != 0 ? QFrame::NoFrame : QFrame::StyledPanel);
        setEnabled(bar_->Enabled());
        const QSize want(std::max(twipsToPx(bar_->Width), sizeHint().width()), twipsToPx(bar_->Height));
        if (parentWidget()) {
            setGeometry(QRect(QPoint(twipsToPx(bar_->Left), twipsToPx(bar_->Top)), want));
            setVisible(bar_->Visible());
        } else {
            resize(want);
        }
    }

    QToolButton* button(int i) const { return buttons_[static_cast<size_t>(i)]; }

private:
    UtilVel* bar_;
    std::array<QToolButton*, UtilVel::kButtons> buttons_{};
};

struct UtilVel::ViewHolder {
    QPointer<ButtonBarView> view;
};

// ---------------------------------------------------------------- the bar

UtilVel::UtilVel() : view_(std::make_unique<ViewHolder>()) { enabledFlags_.fill(true); }

UtilVel::~UtilVel() {
    if (view_->view) {
        view_->view->detach();
        delete view_->view.data();
    }
}

QWidget* UtilVel::widget() {
    if (!view_->view) {
        view_->view = new ButtonBarView(this);
        view_->view->sync();
    }
    return view_->view.data();
}

bool UtilVel::hasWidget() const { return !view_->view.isNull(); }

void UtilVel::sync() {
    if (view_->view) view_->view->sync();
}

bool UtilVel::BotonHabilitado(int n) const {
    if (n < 1 || n > kButtons) vbrt::raise(vbrt::err::InvalidCall);
    return enabledFlags_[static_cast<size_t>(n - 1)];
}

void UtilVel::setBotonHabilitado(int n, bool on) {
    if (n < 1 || n > kButtons) vbrt::raise(vbrt::err::InvalidCall);
    enabledFlags_[static_cast<size_t>(n - 1)] = on;
    sync();
}

int UtilVel::indexOfKey(std::string_view key) const {
    for (int i = 0; i < kButtons; ++i)
        if (sameText(buttons()[static_cast<size_t>(i)].key, key)) return i;
    return -1;
}

bool UtilVel::keyEnabled(std::string_view key) const {
    const int i = indexOfKey(key);
    return i >= 0 && enabledFlags_[static_cast<size_t>(i)];
}

void UtilVel::click(int index) {
    if (!enabled_ || !visible_ || !enabledFlags_[static_cast<size_t>(index)]) return;
    std::string key = buttons()[static_cast<size_t>(index)].key;
    if (ButtonClick) ButtonClick(key);
}

bool UtilVel::ProcesaTecla(int keyCode) {
    for (int i = 0; i < kButtons; ++i) {
        if (buttons()[static_cast<size_t>(i)].shortcut != keyCode) continue;
        if (!enabled_ || !visible_ || !enabledFlags_[static_cast<size_t>(i)]) return false;
        click(i);
        return true;
    }
    return false;
}

void UtilVel::pressButton(std::string_view key) {
    const int i = indexOfKey(key);
    if (i < 0) return;
    if (view_->view && view_->view->button(i)->isVisible()) {
        view_->view->button(i)->click();  // through the widget, as the operator's click
        return;
    }
    click(i);
}

void UtilVel::setStyleBar(int style) {
    styleBar_ = style;
    sync();
}

void UtilVel::setVisible(bool v) {
    visible_ = v;
    sync();
}

void UtilVel::setEnabled(bool v) {
    enabled_ = v;
    sync();
}

namespace {
// The enabled flag (1 to 8) a property name stands for: "BotonHabilitadoN" or a
// saved setting's name; 0 for any other name.
int flagNamed(std::string_view property) {
    constexpr std::string_view prefix = "BotonHabilitado";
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
        setBotonHabilitado(flag, value != 0);
    } else if (sameText(property, "StyleBar")) {
        setStyleBar(value);
    } else {
        noSuchProperty();
    }
}

int UtilVel::getByName(std::string_view property) const {
    if (const int flag = flagNamed(property)) return BotonHabilitado(flag) ? -1 : 0;
    if (sameText(property, "StyleBar")) return styleBar_;
    noSuchProperty();
}

}  // namespace ui
