// Twips to pixels: the design's 8-point face (6-pixel letters, 13-pixel lines)
// gives 15 twips a pixel; another face scales the design by the larger of its
// two ratios, one factor for both directions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>

#include "platform/ui/units.h"

namespace {

TEST(Units, TheFactorIsTheLargerRatioOfTheFaceToTheDesigns) {
    struct Caso {
        double letra, linea, factor;
    };
    const Caso casos[] = {
        {6, 13, 1.0},     // the design's own face
        {7.2, 13, 1.2},   // wider letters: the width decides
        {6, 16.25, 1.25}, // taller lines: the height decides
        {3, 6.5, 0.5},    // a smaller face shrinks the design alike
        {0, 0, 1.0},      // no metrics: the design's size
    };
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(ui::fontScale(c.letra, c.linea), c.factor) << c.letra << "x" << c.linea;
}

TEST(Units, ConversionsFollowTheControlsFace) {
    QFont face = QApplication::font();
    face.setPointSizeF(ui::DefaultFontSize);
    const QFontMetricsF fm(face);
    const QString letras = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double factor = ui::fontScale(fm.horizontalAdvance(letras) / letras.size(), fm.height());
    EXPECT_DOUBLE_EQ(ui::pixelsPerTwip(), factor / 15);
    // A designed caption width holds as many of the face's letters as the design's.
    EXPECT_GE(ui::twipsToPixels(1500), int(fm.horizontalAdvance(letras) / letras.size() * 100 / 6) - 1);
    EXPECT_EQ(ui::twipsToPixels(0), 0);
    EXPECT_NEAR(ui::pixelsToTwips(ui::twipsToPixels(15000)), 15000, 1 / ui::pixelsPerTwip())
        << "a length survives the round trip within a pixel";
}

}  // namespace
