#pragma once
// Everything the program draws and plays, loaded when a display opens:
// fonts sized to the display, icons, logos, the jingle, badges, sound
// effects and the game's own sheets. A missing file leaves an empty handle.
#include <string>

#include "platform/audio.h"
#include "platform/display.h"

// Slots 1 to 13: fixed faces and sizes used by the screens.
extern plat::FontId SystemFonts[20];
// Slot (face - 1) x 10 + size for faces 1..3 and sizes 0..8.
extern plat::FontId FontTable[100];

// Size factors and the main face, worked out from DisplayWidth.
extern float FontScale;
extern float SmallFontScale;
extern std::string FaceName;

extern plat::ImageId IconSheet;       // 64 frames of 16x16, filtered
extern plat::ImageId IconSheetCrisp;  // the same, not filtered
extern plat::ImageId FamilyLogo;
extern plat::ImageId CommunityLogo;
extern plat::SoundId BadgeSound;
extern plat::ImageId BadgeSheet;  // 16 frames of 64x64
extern plat::ImageId GameLogo;
extern plat::ImageId TileSheet;   // 16 frames of 128x128
extern plat::ImageId FlameSheet;  // 16 frames of 128x128

// Face outside 1..3 becomes 1, size outside 0..8 becomes 0; the slot's font
// becomes current (an empty slot means the platform's default font).
void UseFont(int face, int size);

// The series' common objects, the badges, the effects and the score file.
// Called with the game folder current; returns with it current again.
void LoadCommonObjects();
// The music samples, then the game's logo and sheets; runs after the
// engine test.
void LoadGameObjects();

void ResetAssets();
