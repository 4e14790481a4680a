#pragma once
// Polled input. Key codes are Windows virtual-key codes and mouse buttons
// count from 1 (left, right, middle); platform/keys.h names both.
// Joysticks count from 0.
#include <string>

namespace plat {

// Takes pending events from the system into the state read below.
void PollEvents();

bool KeyDown(int code);
// Presses since the last query of this key; the count is cleared.
int KeyHit(int code);
// Forgets pending key and mouse hits and typed characters.
void FlushKeys();
// Next typed character (a byte, 1..255), or 0 when none is waiting.
int GetChar();

bool MouseDown(int button);
int MouseHit(int button);
// Pointer position in virtual units.
float MouseX();
float MouseY();
void MoveMouse(float x, float y);

// Whether the user asked to close the window; the request is cleared.
bool CloseRequested();

int JoyCount();
std::string JoyName(int joy);
int JoyButtonCount(int joy);
// axis 0..5 = X, Y, Z, U, V, R, each -1.0..1.0.
float JoyAxis(int joy, int axis);
// -1.0 centred, else the fraction of a clockwise turn from up.
float JoyHat(int joy);
bool JoyButton(int joy, int button);

}  // namespace plat
