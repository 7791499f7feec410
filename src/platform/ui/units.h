#pragma once
// Lengths in twips and colours as 0x00BBGGRR, the units every size and colour
// of the system's forms is written in.
#include <cstdint>

namespace ui {

// One screen pixel is 15 twips (1440 twips an inch at 96 pixels an inch).
constexpr int TwipsPerPixel = 15;
constexpr int twipsToPixels(int twips) { return (twips + (twips >= 0 ? 7 : -7)) / TwipsPerPixel; }
constexpr int pixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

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
