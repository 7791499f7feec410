// Keyboard rules of the library: leaving keys, focus moves, the key filter,
// and text boxes found by their data field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "platform/components/formularios.h"
#include "platform/components/shared.h"
#include "platform/ui/keys.h"

namespace {

using Zentrax2::ClsFormularios;

// Four text boxes bound to data fields whose tab order differs from their indexes; the focus tests
// below depend on that order.
class FrmCampos : public ui::Form {
public:
    FrmCampos() : Form("FrmCampos") {}
    ui::ControlArray<ui::TextBox> txtFields{this, "txtFields"};
    ui::Label LblTitulo{this, "LblTitulo"};

protected:
    void design() override {
        const char* fields[] = {"NUMERO", "Fecha_desde", "CHOFER", "OBSERVACIONES"};
        // By tab index the sequence is txtFields(1), (3), (0), (2).
        const int order[] = {2, 0, 3, 1};  // tab order differs from the index order
        for (int i = 0; i < 4; ++i) {
            auto& t = txtFields.add(i);
            t.setDataField(fields[i]);
            t.Move(120, 120 + 400 * i, 2000);
            t.setTabIndex(order[i]);
        }
    }
};

// FieldIndex writes the index of the box whose DataField matches ignoring case, or -1 when none
// does, overwriting whatever the variable held.
TEST(ClsFormularios, FieldIndexComparesWithoutRegardToCase) {
    FrmCampos f;
    ClsFormularios c;
    int i = 99;
    c.FieldIndex("chofer", f.txtFields, vbrt::Variant(), i);
    EXPECT_EQ(i, 2);
    c.FieldIndex("FECHA_DESDE", f.txtFields, i);
    EXPECT_EQ(i, 1);
    c.FieldIndex("nada", f.txtFields, i);
    EXPECT_EQ(i, -1);
}

TEST(ClsFormularios, LeavingKeys) {
    ClsFormularios c;
    EXPECT_TRUE(c.EsTeclaDeAvance(ui::vk::Return));
    EXPECT_TRUE(c.EsTeclaDeAvance(ui::vk::Down));
    EXPECT_TRUE(c.EsTeclaDeAvance(ui::vk::Up));
    EXPECT_FALSE(c.EsTeclaDeAvance(ui::vk::Escape));
    EXPECT_FALSE(c.EsTeclaDeAvance(ui::vk::F5));
    EXPECT_FALSE(c.EsTeclaDeAvance('A'));
}

// FiltraNumeros takes the key by reference and sets refused keys to 0. Digits, letters, ',', '-',
// space, 0xE1 and the codes 27, 13, 8, 22 and 0 pass, while 2, 7, 127 and 255 are cleared.
TEST(ClsFormularios, KeyFilter) {
    FrmCampos f;
    ClsFormularios c;
    struct Case { int in; int out; };
    const Case cases[] = {{'7', '7'}, {'a', 'a'}, {',', ','}, {'-', '-'}, {' ', ' '}, {27, 27},
                          {13, 13},   {8, 8},     {22, 22},   {0, 0},     {2, 0},     {7, 0},
                          {255, 0},   {127, 0},   {0xE1, 0xE1}};
    for (const auto& k : cases) {
        int key = k.in;
        c.FiltraNumeros(f.txtFields(0), key);
        EXPECT_EQ(key, k.out) << "character " << k.in;
    }
}

TEST(ClsFormularios, SelectsTheWholeText) {
    FrmCampos f;
    ClsFormularios c;
    auto& t = f.txtFields(3);
    t.setText("Entrega urgente");
    c.SeleccionaTexto(t, true);
    EXPECT_EQ(t.SelStart(), 0);
    // "Entrega urgente" is 15 characters, so the whole text is selected from 0.
    EXPECT_EQ(t.SelLength(), 15);
}

TEST(ClsFormularios, EnterAndArrowsFollowTheTabOrder) {
    FrmCampos f;
    f.Show();
    // The window is made active so that SetFocus and ActiveControl reflect the focus moves.
    QApplication::setActiveWindow(f.widget());
    ClsFormularios c;
    f.txtFields(1).SetFocus();  // tab index 0
    c.AvanzaFoco(ui::vk::Return, &f);
    EXPECT_EQ(f.ActiveControl(), &f.txtFields(3));  // tab index 1
    // Down then skips the disabled box at tab index 2, and Up skips it again going back.
    f.txtFields(0).setEnabled(false);               // tab index 2 is passed over
    c.AvanzaFoco(ui::vk::Down, &f);
    EXPECT_EQ(f.ActiveControl(), &f.txtFields(2));
    c.AvanzaFoco(ui::vk::Up, &f);
    EXPECT_EQ(f.ActiveControl(), &f.txtFields(3));
    c.AvanzaFoco(ui::vk::Escape, &f);  // not a leaving key: the focus stays
    EXPECT_EQ(f.ActiveControl(), &f.txtFields(3));
    ui::Unload(f);
}

}  // namespace

namespace {

TEST(ClsFormularios, WithoutAFormTheActiveWindowsFormMoves) {
    FrmCampos f;
    f.Show();
    QApplication::setActiveWindow(f.widget());
    f.txtFields(1).SetFocus();
    // Without a form argument, the active window's form is moved, from tab index 0 to 1.
    Zentrax2::gControles().AvanzaFoco(ui::vk::Return);
    EXPECT_EQ(f.ActiveControl(), &f.txtFields(3));
    ui::Unload(f);
}

}  // namespace
