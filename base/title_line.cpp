/*
 * Keeps the shared title text and builds it from the build constants.
 */
#include "base/title_line.h"

#include "base/build_info.h"

std::string TitleLine;

void ResetTitleLine() { TitleLine.clear(); }

std::string BuildTitleLine() {
  return "#" + std::to_string(GameNumber) + " : " + FamilyPrefix + " " + GameTitle;
}
