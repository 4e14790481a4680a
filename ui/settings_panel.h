#pragma once
// The settings panel that slides down from the top over whatever screen is
// running: display options, the four players' bindings, volumes, the audio
// driver and the joysticks. EndFrame runs one step of it every frame, so it
// needs no loop of its own.

// Players whose controls are in use (1..4).
extern int PlayerSlots;
// The panel's vertical offset: -300 hidden, 20 fully open, moving 32 a
// frame the way SettingsOpen says.
extern int PanelOffset;

// One frame of the panel: reads the clicks, slides, draws and applies.
void SettingsScreen();

void ResetSettingsPanel();
