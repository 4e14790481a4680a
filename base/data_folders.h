#pragma once
// Where the game's files are: the data tree ("Files/") and the game folder
// inside it. Saves and the crash marker name their files from here, never
// by climbing from whatever folder happens to be current, so a folder that
// is missing cannot send them somewhere else.
#include <string>

// A path under the data tree, and under the game folder in it (absolute
// once the data tree is set).
std::string DataPath(const std::string& rel);
std::string GamePath(const std::string& rel);

// Changes the current folder. A folder that cannot be entered is logged as
// one clear line, and the current folder stays where it was.
bool EnterFolder(const std::string& path);

// Sets the data tree for the program: dir when one is given, otherwise the
// tree beside the program, otherwise the one installed under its prefix.
// The player's own files go to their home data folder when the tree cannot
// be written. Returns "" when a tree was set, or what went wrong.
std::string ChooseDataTree(const std::string& dir);
