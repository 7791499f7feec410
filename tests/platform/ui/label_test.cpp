#include <gtest/gtest.h>

#include <QLabel>

#include "platform/ui/form.h"
#include "platform/ui/textbox.h"

namespace {

class LabelForm : public ui::Form {
public:
    LabelForm() : Form("frmLabel") {}
    ui::Label LblUsuario{this, "LblUsuario"};
};

TEST(Label, AccessKeyMarksAreNotShownButTheCaptionKeepsThem) {
    LabelForm f;
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {{"&Usuario", "Usuario"}, {"R&&D", "R&D"}, {"Sin marca", "Sin marca"}, {"Fin&", "Fin"}};
    for (const auto& c : cases) {
        f.LblUsuario.setCaption(c.caption);
        auto* label = qobject_cast<QLabel*>(f.LblUsuario.widget());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), c.shown) << c.caption;
        EXPECT_EQ(f.LblUsuario.Caption(), c.caption);
    }
    ui::Unload(f);
}

}  // namespace
