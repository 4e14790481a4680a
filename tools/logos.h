#pragma once
// The logo pictures, with their lettering drawn from the project's fonts.
#include <string>

#include "tools/image.h"

// fontDir holds the series' fonts (the "Common/" folder being written).
// A missing font gives an empty (0 by 0) picture.
Image MakeFamilyLogo(const std::string& fontDir, bool withFifty);
Image MakeCommunityLogo(const std::string& fontDir);
Image MakeGameLogo(const std::string& fontDir);
// The game's icon for the desktop, a square of size by size pixels: the
// keep of the game logo under its initial.
Image MakeGameIcon(const std::string& fontDir, int size);
