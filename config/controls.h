#pragma once
// Control bindings for up to four players and the reading of keys and
// joysticks through them.
#include <string>

// Entry (player - 1) x 20 + control is the binding of that control.
extern int Bindings[101];

// Joystick tables, index = joystick number 1..4.
extern int JoyCount;
extern std::string JoyNames[5];
extern int JoyButtonCount[5];
extern float JoyRestX[5], JoyRestY[5], JoyRestZ[5], JoyRestU[5], JoyRestV[5], JoyRestR[5];
extern int JoyHatCentred[5];
extern int JoyEnabled[5];

// Player 1's arrows and Z, X, C, V; everything else unbound.
void StoreDefaultBindings();

// Finds the joysticks and records where each one rests.
void ScanJoysticks();
// No joystick known and the default bindings.
void ResetJoystickTables();
void ResetControls();

// 1 when control c of player p is held now.
int ControlDown(int control, int player);
// 1 when control c is held by any of the four players.
int ControlDownAnyPlayer(int control);
// 1 when the input with this binding code is held now.
int BindingDown(int code);
// The code of an input held at this moment, or 0.
int CaptureInput();
// The display name of an input.
std::string KeyName(int code);
