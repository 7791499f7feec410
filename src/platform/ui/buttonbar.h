#pragma once
// UtilVel: the suite's button bar of eight command buttons.
//
// Each button has a key, the text its click event passes; the bar's own order
// of the buttons is the order of the eight enabled flags BotonHabilitado1..8:
//
//   flag  key          caption     shortcut
//   1     "GRABAR"     Grabar      F2
//   2     "NUEVO"      Nuevo       F3
//   3     "CANCELAR"   Cancelar    F4
//   4     "PLANILLA"   Planilla    F6
//   5     "CONSULTAR"  Consultar   F5
//   6     "REPORTE"    Reporte     F7
//   7     "BORRAR"     Borrar      F8
//   8     "CERRAR"     Cerrar      F10
//
// F2 saves as it accepts in the suite's dialogs, F5 looks up as in the lookup
// lists; closing the program sits apart on F10.  The form hands every key it
// previews to ProcesaTecla, which raises ButtonClick at once (inside the
// form's key handler) for a shortcut of an enabled, visible button, so a save
// may start from a key press.
//
// StyleBar: 0 raised buttons, any other value flat buttons (the INI's
// FlatToolbars).  The bar works without a window (and without a form); its
// buttons never take the focus from the form's fields.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/control.h"

namespace ui {

class ButtonBarView;

struct UtilVelState {
    std::array<bool, 8> enabled{true, true, true, true, true, true, true, true};
    int styleBar = 1;
};

class UtilVel : public ControlWith<UtilVel, UtilVelState> {
public:
    static constexpr int kButtons = 8;
    struct ButtonInfo {
        const char* key;
        const char* caption;
        int shortcut;            // virtual-key code
        const char* shortcutName;
        const char* setting;     // the enabled flag's name among the saved settings
    };
    // In the bar's own order: index 0 is governed by BotonHabilitado1.
    static const std::array<ButtonInfo, kButtons>& buttons();

    explicit UtilVel(Form* form = nullptr, std::string name = "UtilVel1", int index = -1);
    ~UtilVel() override;
    const char* TypeName() const override { return "UtilVel"; }
    bool canHoldFocus() const override { return false; }

    // Raised with the pressed button's key; the handler may change its copy.
    std::function<void(std::string& key)> ButtonClick;

    // Enabled flags, 1 to 8 in the bar's order; other numbers raise error 5.
    bool BotonHabilitado(int n) const;
    void setBotonHabilitado(int n, bool on);
    void setBotonHabilitado1(bool on) { setBotonHabilitado(1, on); }
    void setBotonHabilitado2(bool on) { setBotonHabilitado(2, on); }
    void setBotonHabilitado3(bool on) { setBotonHabilitado(3, on); }
    void setBotonHabilitado4(bool on) { setBotonHabilitado(4, on); }
    void setBotonHabilitado5(bool on) { setBotonHabilitado(5, on); }
    void setBotonHabilitado6(bool on) { setBotonHabilitado(6, on); }
    void setBotonHabilitado7(bool on) { setBotonHabilitado(7, on); }
    void setBotonHabilitado8(bool on) { setBotonHabilitado(8, on); }
    // The same flags by button key ("GRABAR"...), without regard to case.
    bool keyEnabled(std::string_view key) const;

    // A key code the form received: a shortcut of an enabled button raises
    // ButtonClick with its key and returns true; other keys return false.
    bool ProcesaTecla(int keyCode);

    // Presses the button of that key as the operator would (nothing when the
    // button is disabled or the key unknown).
    void pressButton(std::string_view key);

    int StyleBar() const;
    void setStyleBar(int style);

    // Properties set by name, as the form decoration and the run form do:
    // "BotonHabilitado1".."8", "StyleBar" and the saved settings
    // "grabarenabled", "nuevoenabled"... (names without regard to case).
    // An unknown name raises error 438.
    void setByName(std::string_view property, int value);
    int getByName(std::string_view property) const;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;
    void widgetDestroyed() override;

private:
    friend class ButtonBarView;
    int indexOfKey(std::string_view key) const;
    bool usable(int index) const;
    void click(int index);

    struct ViewHolder;
    std::unique_ptr<ViewHolder> view_;
};

}  // namespace ui
