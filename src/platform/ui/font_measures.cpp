#include "platform/ui/font_measures.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/ui/qt_detail.h"

namespace ui::detail {

namespace {

struct Measures {
    explicit Measures(const QFont& f) : font(f), metrics(f), metricsF(f) {}
    QFont font;
    QFontMetrics metrics;
    QFontMetricsF metricsF;
    std::unordered_map<std::string, int> widths;
    std::unordered_map<std::string, qreal> advances;
};

// Texts kept per font before its measures start over.
constexpr size_t kTextsPerFont = 4096;
// Fonts kept, the most recently used first.
constexpr size_t kFonts = 8;

Measures& measuresOf(const QFont& font) {
    static std::vector<std::unique_ptr<Measures>> kept;
    // A font copied from the same widget or application shares its data, and
    // the comparison of equal data is a pointer comparison.
    auto it = std::find_if(kept.begin(), kept.end(), [&](const auto& m) { return m->font == font; });
    if (it == kept.end()) {
        if (kept.size() >= kFonts) kept.pop_back();
        kept.insert(kept.begin(), std::make_unique<Measures>(font));
    } else if (it != kept.begin()) {
        std::rotate(kept.begin(), it, it + 1);
    }
    return *kept.front();
}

template <class Map, class Measure>
typename Map::mapped_type lookUp(Map& map, const std::string& text, Measure measure) {
    if (auto it = map.find(text); it != map.end()) return it->second;
    if (map.size() >= kTextsPerFont) map.clear();
    return map.emplace(text, measure()).first->second;
}

}  // namespace

int textWidthPx(const QFont& font, const std::string& text) {
    Measures& m = measuresOf(font);
    return lookUp(m.widths, text, [&] { return m.metrics.horizontalAdvance(qs(text)); });
}

qreal textAdvance(const QFont& font, const std::string& text) {
    Measures& m = measuresOf(font);
    return lookUp(m.advances, text, [&] { return m.metricsF.horizontalAdvance(qs(text)); });
}

int fontHeightPx(const QFont& font) { return measuresOf(font).metrics.height(); }
qreal fontHeight(const QFont& font) { return measuresOf(font).metricsF.height(); }

}  // namespace ui::detail
