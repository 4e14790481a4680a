#pragma once
// The settings panel that slides down from the top over whatever screen is
// running: display options, the four players' bindings, volumes, the audio
// driver and the joysticks. EndFrame runs one step of it every frame, so it
// needs no loop of its own.
#include "ui/panel_state.h"

// One frame of the panel: reads the clicks, slides, draws and applies.
void SettingsScreen();
