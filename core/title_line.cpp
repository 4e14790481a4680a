#include "core/title_line.h"

std::string TitleLine;
