#pragma once
// Shared between the SDL back end's files.
#include <SDL.h>

namespace sdlplat {
// The window and renderer while a display is open, else null.
SDL_Window* Window();
SDL_Renderer* Renderer();
// Converts a window pixel position to virtual units.
void WindowToVirtual(int wx, int wy, float& vx, float& vy);
// Joysticks: opened at start-up and when plugged in; state copied each poll.
void JoystickEvent(const SDL_Event& ev);
void UpdateJoysticks();
}  // namespace sdlplat
