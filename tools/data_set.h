#pragma once
// Writes the whole "Files/" tree the game reads: the series' common folder
// and the game's own folder.
#include <string>
#include <vector>

constexpr const char* GameFolder = "214";

struct DataSetResult {
  bool ok = true;
  std::vector<std::string> written;  // paths relative to the tree's root
  std::vector<std::string> problems;
};

// Copies the four fonts and their licence texts into root/Common. Each font
// comes from the system's font packages when installed, else from
// fallbackRoot/Common (the committed tree), so the tree can be rebuilt on a
// machine without those packages.
DataSetResult CopyFonts(const std::string& root, const std::string& fallbackRoot);

// Generates every other file under root. Logos are lettered with the fonts
// already in root/Common.
DataSetResult GenerateFiles(const std::string& root);

// Every generated (not copied) file, relative to the root.
std::vector<std::string> GeneratedFileNames();
