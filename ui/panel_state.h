#pragma once
// Where the settings panel stands, read by its widgets and by screens that
// must know whether it is open.

// Players whose controls are in use (1..4).
extern int PlayerSlots;
// The panel's vertical offset: -300 hidden, 20 fully open, moving 32 a
// frame the way SettingsOpen says.
extern int PanelOffset;
constexpr int PanelHidden = -300;
constexpr int PanelOpen = 20;

void ResetPanelState();
