#pragma once
// Key codes, shift masks and mouse buttons as the handlers of the system test them.
//
// Key handlers receive the 16-bit virtual-key code of the key (KeyDown) or the
// character code (KeyPress), both by reference: setting either to 0 swallows
// the key. The shift state is a mask of ShiftMask, CtrlMask and AltMask.

namespace ui {

namespace vk {
constexpr int Cancel = 3, Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18,
              Pause = 19, Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36,
              Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46, Key0 = 48,
              KeyA = 65, Numpad0 = 96, Multiply = 106, Add = 107, Subtract = 109, Decimal = 110,
              Divide = 111, F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118,
              F8 = 119, F9 = 120, F10 = 121, F11 = 122, F12 = 123;
}  // namespace vk

constexpr int ShiftMask = 1, CtrlMask = 2, AltMask = 4;

// Mouse buttons as passed to MouseDown/MouseUp.
constexpr int LeftButton = 1, RightButton = 2, MiddleButton = 4;

}  // namespace ui
