/*
 * Shows a caption on a Label placed on a form and reads the resulting QLabel. The shown text loses
 * its & access-key marks while Caption returns the text as it was set, and the label's height
 * decides whether the caption breaks onto several lines, unless the form sets WordWrap itself.
 */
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

// A caption wider than its label breaks at words onto the lines the label's
// height holds, so it is read whole; a label one line high keeps its line.
TEST(Label, ACaptionBreaksOntoTheLinesTheHeightHolds) {
    LabelForm f;
    f.LblUsuario.setCaption("El formato alternativo utiliza los formularios de la consulta y del consolidado");
    const struct {
        int height;  // twips
        bool wraps;
    } cases[] = {{900, true}, {600, true}, {255, false}};
    f.Show();
    for (const auto& c : cases) {
        f.LblUsuario.Move(120, 120, 2400, c.height);
        auto* label = qobject_cast<QLabel*>(f.LblUsuario.widget());
        EXPECT_EQ(label->wordWrap(), c.wraps) << c.height;
        if (c.wraps) {
            // At the label's width, the wrapped caption needs no more than three lines of the
            // font.
            EXPECT_LE(label->heightForWidth(label->width()), 3 * label->fontMetrics().height()) << c.height;
        }
    }
    // The last case left wrapping off; setting WordWrap directly turns it on whatever the height.
    f.LblUsuario.setWordWrap(true);
    EXPECT_TRUE(qobject_cast<QLabel*>(f.LblUsuario.widget())->wordWrap()) << "WordWrap set by the form";
    ui::Unload(f);
}

}  // namespace
