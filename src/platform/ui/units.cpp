// The twips-to-pixels factor measured on the face the controls use (units.h).
#include "platform/ui/units.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// The factor is cached only after a successful measurement.
double measured = 0;  // 0 until measured with an application object

// Returns 0 without a QApplication, for example under a bare QCoreApplication. The width is the
// average advance of 52 letters.
double measure() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
    QFont face = QApplication::font();
    face.setPointSizeF(DefaultFontSize);
    const QFontMetricsF fm(face);
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double average = fm.horizontalAdvance(letters) / double(letters.size());
    return fontScale(average, fm.height()) / DesignTwipsPerPixel;
}
}  // namespace

// Example: an average of 7 and a height of 13 give max(1.167, 1.0) = 1.167. A zero, negative or
// non-finite result falls back to 1.0.
double fontScale(double averageCharWidth, double lineHeight) {
    const double s = std::max(averageCharWidth / DesignCharWidth, lineHeight / DesignLineHeight);
    return s > 0 && std::isfinite(s) ? s : 1.0;
}

double pixelsPerTwip() {
    if (measured > 0) return measured;
    const double m = measure();
    // The fallback is not cached, so a later call made once a QApplication exists still measures.
    if (m <= 0) return 1.0 / DesignTwipsPerPixel;
    measured = m;
    return measured;
}

int twipsToPixels(int twips) { return int(std::lround(twips * pixelsPerTwip())); }

int pixelsToTwips(int pixels) { return int(std::lround(pixels / pixelsPerTwip())); }

}  // namespace ui
