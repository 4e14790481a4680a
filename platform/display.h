#pragma once
// The display: a window or full screen on a chosen back end, a virtual
// resolution that all drawing and the pointer use, and the back buffer.
#include <string>

namespace plat {

// Handles of loaded images and fonts; 0 is the empty handle, which draws
// nothing.
using ImageId = int;
using FontId = int;

void SetWindowTitle(const std::string& title);
void ShowPointer(bool shown);

// Opens the display. depth 0 means a window. backend: 0 "opengl",
// 1 "opengles2", 2 "software"; a back end that is missing falls back to the
// next one that works. False when no display could be opened.
bool OpenDisplay(int width, int height, int depth, int hz, int backend);
void CloseDisplay();
bool DisplayOpen();

// All drawing and pointer positions are in these units from now on.
void SetVirtualResolution(int width, int height);
int VirtualWidth();
int VirtualHeight();

void Cls();
// Shows the back buffer. sync: wait for the vertical blank.
void Flip(bool sync);

}  // namespace plat
