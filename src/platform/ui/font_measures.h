#pragma once
// Text measures in a font, kept: a layout measures the same few texts for
// every voucher it loads and a progress bar its caption at every step, and
// both telling fonts apart by their key and shaping a text are costly. The
// measures are kept per font (fonts alike in every attribute share them) for
// the last few fonts used, and per text; a font that changed is another font
// and finds none kept. User-interface thread only; never included outside
// src/platform/ui.
#include <QFont>
#include <string>

namespace ui::detail {

// A text's width in whole pixels, as QFontMetrics gives it.
int textWidthPx(const QFont& font, const std::string& text);
// A text's advance in pixels, as QFontMetricsF gives it.
qreal textAdvance(const QFont& font, const std::string& text);
// A line's height, in whole pixels and as QFontMetricsF gives it.
int fontHeightPx(const QFont& font);
qreal fontHeight(const QFont& font);

}  // namespace ui::detail
