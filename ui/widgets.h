#pragma once
// The settings panel's widgets, immediate mode: each is called once per
// frame with its position, draws itself, reads the frame's pointer and keys
// and applies its action at once. They keep no state of their own: what
// they edit lives in Settings and Bindings.
#include <string>

// A row that cycles setting n through up to six options t1..t6 on a click.
// y is relative to the panel (PanelOffset is added). A t1 of exactly
// "AUDIO" offers the audio drivers instead. 1 while the row is hovered.
int OptionRow(int n, int x, int y, int iconBase, const std::string& t1, const std::string& t2 = "",
              const std::string& t3 = "", const std::string& t4 = "", const std::string& t5 = "",
              const std::string& t6 = "");

// A track about 100 units wide that follows the pointer while the left
// button is held over it; returns the new value (1..99 when dragged).
int VolumeSlider(int value, int x, int y, const std::string& label);

// The button of binding i: hovered while the panel is fully open, the input
// held now becomes the binding; Backspace clears it.
void KeyButton(int i, int x, int y);

// One typed character appended, or the last one taken off by Backspace.
std::string EditLine(const std::string& text);
