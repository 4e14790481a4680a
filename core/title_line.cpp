/*
 * Holds the title line and builds it from the game's number, family prefix and title.
 */
#include "core/title_line.h"

#include "core/build_info.h"

std::string TitleLine;

std::string BuildTitleLine() {
  return "#" + std::to_string(GameNumber) + " : " + FamilyPrefix + " " + GameTitle;
}
