#pragma once
// The settings panel that slides over any screen.

// How many players' bindings the panel shows.
extern int PlayerSlots;
// The panel's horizontal offset; -250 or above means open.
extern int PanelOffset;
