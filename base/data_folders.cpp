#include "base/data_folders.h"

#include "base/build_info.h"
#include "base/game_folder.h"
#include "base/log.h"
#include "platform/files.h"

// Where an install puts the data tree: relative to the program's folder (so
// a moved prefix still works) and as the prefix it was built for.
#ifndef INSTALLED_DATA_FROM_BIN
#define INSTALLED_DATA_FROM_BIN "../share/games/zorvel/Files"
#endif
#ifndef INSTALLED_DATA_DIR
#define INSTALLED_DATA_DIR "/usr/local/share/games/zorvel/Files"
#endif

std::string DataPath(const std::string& rel) { return plat::DataFolder() + rel; }

std::string GamePath(const std::string& rel) { return DataPath(GameFolder() + rel); }

bool EnterFolder(const std::string& path) {
  if (plat::ChangeDir(path)) return true;
  LogLine("\tMissing folder: " + path + " (staying in " + plat::CurrentDir() + ")");
  return false;
}

std::string ChooseDataTree(const std::string& dir) {
  std::string player = plat::PlayerFolderFor(ProgramName);
  if (!dir.empty()) {
    if (plat::SetDataTree(dir, player, false)) return "";
    return "no data folder at " + dir;
  }
  std::string program = plat::ProgramFolder();
  if (!program.empty() && plat::SetDataTree(program + "Files", player, false)) return "";
  // An installed tree is shipped data: the player's runs never write into
  // it, even when they could (as root).
  std::string installed = program.empty() ? "" : program + INSTALLED_DATA_FROM_BIN;
  if (!installed.empty() && plat::SetDataTree(installed, player, true)) return "";
  if (plat::SetDataTree(INSTALLED_DATA_DIR, player, true)) return "";
  return "no data folder found in " + program + "Files, " + installed + " or " + INSTALLED_DATA_DIR;
}
