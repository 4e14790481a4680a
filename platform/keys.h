#pragma once
// Names for the key codes the platform reports: Windows virtual-key codes,
// which are also what the set-up file stores for key bindings. Letters and
// digits are their capital ASCII codes ('A' is 65, '0' is 48).

namespace key {
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
// Either-side shift, control and alt, reported besides the sided codes.
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Alt = 18;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int C = 'C';
constexpr int V = 'V';
constexpr int X = 'X';
constexpr int Z = 'Z';
constexpr int F4 = 115;
constexpr int F11 = 122;
constexpr int F12 = 123;
constexpr int LeftShift = 160;
constexpr int RightShift = 161;
constexpr int LeftControl = 162;
constexpr int RightControl = 163;
constexpr int LeftAlt = 164;
constexpr int RightAlt = 165;
}  // namespace key

// Mouse buttons as the platform counts them.
namespace mouse {
constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Middle = 3;
}  // namespace mouse
