// Writes the game's Files/ tree: make_data <root> [--fallback <root>]
// --levels prints each level's check and reach map instead;
// --icons <dir> <fontDir> <name> writes the desktop icons.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/data_set.h"
#include "tools/image.h"
#include "tools/levels.h"
#include "tools/logos.h"

namespace {

// Checks the built-in level text, numbering levels from 1, and prints every level's counts,
// problems and reach map even when it has no problems; the exit status is 1 when at least one
// level has a problem.
int PrintLevels() {
  std::vector<Level> levels = ParseLevels(LevelFileText());
  int bad = 0;
  for (size_t i = 0; i < levels.size(); i++) {
    LevelReport rep = CheckLevel(levels[i]);
    std::printf("level %zu: %d gems, %d lift cells, %d fire, %d hazards, route ~%d frames\n", i + 1, rep.gems,
                rep.lifts, rep.fires, rep.hazards, rep.estimatedFrames);
    for (const std::string& p : rep.problems) std::printf("  problem: %s\n", p.c_str());
    std::printf("%s\n", ReachMap(levels[i]).c_str());
    bad += rep.problems.empty() ? 0 : 1;
  }
  return bad ? 1 : 0;
}

void Report(const DataSetResult& r) {
  for (const std::string& p : r.problems) std::fprintf(stderr, "make_data: %s\n", p.c_str());
}

// The icon at each size desktops ask for, as <dir>/<n>x<n>/apps/<name>.png.
int WriteIcons(const std::string& dir, const std::string& fontDir, const std::string& name) {
  for (int size : {64, 128, 256}) {
    std::string folder = dir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::filesystem::create_directories(folder);
    Image icon = MakeGameIcon(fontDir, size);
    // A zero width is the empty picture MakeGameIcon returns when the font cannot be loaded; the
    // loop stops at the first failure and leaves any smaller icons already written.
    if (icon.w == 0 || !WritePng(folder + "/" + name + ".png", icon)) {
      std::fprintf(stderr, "make_data: could not write the %d pixel icon\n", size);
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The level and icon modes are matched before the usage check and return at once.
  if (argc >= 2 && std::strcmp(argv[1], "--levels") == 0) return PrintLevels();
  if (argc >= 5 && std::strcmp(argv[1], "--icons") == 0) return WriteIcons(argv[2], argv[3], argv[4]);
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: make_data <root> [--fallback <root>] | --levels | --icons <dir> <fontDir> <name>\n");
    return 2;
  }
  std::string root = argv[1], fallback = root;
  // Without --fallback the fonts are looked for in the root itself.
  if (argc >= 4 && std::strcmp(argv[2], "--fallback") == 0) fallback = argv[3];
  DataSetResult fonts = CopyFonts(root, fallback);
  Report(fonts);
  // Files are generated even when copying fonts reported problems; the exit status is 1 if either
  // step was not ok, and the printed count adds both steps' written files.
  DataSetResult files = GenerateFiles(root);
  Report(files);
  std::printf("make_data: %zu files in %s\n", fonts.written.size() + files.written.size(), root.c_str());
  return fonts.ok && files.ok ? 0 : 1;
}
