/*
 * Builds the game folder's relative name from the game number and a slash.
 */
#include "core/game_folder.h"

#include "core/build_info.h"
#include "core/text.h"

std::string GameFolder() { return Pad3(GameNumber) + "/"; }
