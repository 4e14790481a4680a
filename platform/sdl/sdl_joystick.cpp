// Joysticks through SDL's joystick API.
#include "platform/sdl/sdl_internal.h"
#include "platform/shared/input_state.h"

namespace sdlplat {

void JoystickEvent(const SDL_Event&) {}
void UpdateJoysticks() {}

}  // namespace sdlplat
