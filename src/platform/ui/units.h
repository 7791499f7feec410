#pragma once
// Lengths in twips and colours as 0x00BBGGRR, the units every size and colour
// of the system's forms is written in.
#include <cstdint>

namespace ui {

// The forms were designed at 15 twips a pixel in an 8-point sans-serif face
// whose letters average 6 pixels wide in 13-pixel lines. Shown in another face
// (the desktop's own), a caption designed to fit would be cut: so twips become
// pixels with the metrics of the face the controls use, one factor for both
// directions so the design keeps its proportions. Without a desktop (no
// application object yet) the design's own 15 twips a pixel hold.
constexpr int DesignTwipsPerPixel = 15;
constexpr double DesignCharWidth = 6.0, DesignLineHeight = 13.0;

// The pixels one twip covers now (the factor above over 15).
double pixelsPerTwip();
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
// The factor for a face's metrics: the larger of the two ratios to the design's.
double fontScale(double averageCharWidth, double lineHeight);

// The default point size of every control's face.
constexpr double DefaultFontSize = 8.25;

// A colour as stored in settings and tables: 0x00BBGGRR.
constexpr uint32_t rgb(int r, int g, int b) {
    return uint32_t(r & 0xFF) | (uint32_t(g & 0xFF) << 8) | (uint32_t(b & 0xFF) << 16);
}
// Values with the high bit set stand for the desktop's own colours (window, button face…):
// controls keep their style's colour for them.
constexpr uint32_t SystemWindowBack = 0x80000005u, SystemWindowText = 0x80000008u,
                   SystemButtonFace = 0x8000000Fu, SystemButtonText = 0x80000012u;
constexpr bool isSystemColor(uint32_t c) { return (c & 0x80000000u) != 0; }

constexpr uint32_t Black = 0x000000, White = 0xFFFFFF, Red = 0x0000FF, Green = 0x00FF00,
                   Blue = 0xFF0000, Yellow = 0x00FFFF, Cyan = 0xFFFF00;

}  // namespace ui
