/*
 * Names the game folder from GameNumber, e.g. 214 gives "214/".
 */
#include "base/game_folder.h"

#include "base/build_info.h"
#include "base/text.h"

std::string GameFolder() { return Pad3(GameNumber) + "/"; }
