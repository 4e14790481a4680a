#pragma once
// The title screen's online page: the log-in form, and once logged in the
// refresh button and the message of the day. It also steps the refresh
// stages that run only while the page is shown.

// The log-in field that takes typed text: 0 none, 1 UserName, 2
// UserPassword. The title screen switches pages and starts games only
// while it is 0.
extern int EditField;
// EditField of the previous frame, to hear a click when the focus changes.
extern int PrevEditField;

// One frame of the page, in the panel at panelX, panelWidth wide.
void OnlinePage(int panelX, int panelWidth);

// Start values: no field focused, no log-in button held.
void ResetOnlinePage();
