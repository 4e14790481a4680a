#include "game/level.h"

#include "base/log.h"
#include "platform/files.h"

int LevelGrid[1000];
int GemsLeft = 0;
int PlayerCol = 0, PlayerRow = 0;
int Health = 0;

namespace {

// Reads the file line by line as a text stream does: a line ends at a line
// feed, a zero byte or the end of the data, and carriage returns are dropped.
struct LineReader {
  const std::string& data;
  std::size_t pos = 0;
  bool AtEnd() const { return pos >= data.size(); }
  std::string Next() {
    std::string line;
    while (pos < data.size()) {
      char ch = data[pos++];
      if (ch == '\n' || ch == '\0') break;
      if (ch != '\r') line += ch;
    }
    return line;
  }
};

// A digit gives its value; anything else, or no character at all, gives 0.
int CellValue(const std::string& row, int col) {
  if (col >= static_cast<int>(row.size())) return 0;
  char ch = row[static_cast<std::size_t>(col)];
  return ch >= '0' && ch <= '9' ? ch - '0' : 0;
}

bool Inside(int row, int col) { return row >= 0 && row < GridRows && col >= 0 && col < GridCols; }

}  // namespace

void ResetLevelGrid() {
  for (int& c : LevelGrid) c = 0;
  GemsLeft = 0;
  PlayerCol = PlayerRow = 0;
  Health = 0;
}

int CellAt(int row, int col) { return Inside(row, col) ? LevelGrid[row * 20 + col] : CellWall; }

void SetCell(int row, int col, int kind) {
  if (Inside(row, col)) LevelGrid[row * 20 + col] = kind;
}

int LoadLevelFrom(const std::string& data, int n) {
  LineReader in{data};
  GemsLeft = 0;
  Health += 2;
  if (Health > 5) Health = 5;
  // Reading past the end gives empty lines, so a huge level number costs
  // no more than the file's own length.
  for (int level = 1; level < n && !in.AtEnd(); level++)
    for (int i = 0; i < 20; i++) in.Next();
  bool ended = false;
  for (int row = 0; row < GridRows; row++) {
    std::string text = "00000000000000000000000";
    if (in.AtEnd()) ended = true;
    else text = in.Next();
    for (int col = 0; col < GridCols; col++) {
      int v = CellValue(text, col);
      LevelGrid[row * 20 + col] = v;
      if (v == CellGem) GemsLeft++;
    }
  }
  PlayerCol = StartCol;
  PlayerRow = StartRow;
  return ended ? 3 : 0;
}

LevelFileText ReadLevelFile() {
  LevelFileText out;
  const std::string name = plat::CurrentDir() + "/" + LevelFileName;
  auto problem = [&](const std::string& what) { out.problem = "Level file " + name + " " + what + ", no levels played"; };
  // The size is known before anything is read: a huge sparse file or a
  // link to an endless device costs nothing. Pipes and devices are not
  // opened at all, so nothing can block.
  switch (plat::ReadFileWithin(LevelFileName, MaxLevelFileBytes, out.data)) {
    case plat::ReadOutcome::Read:
      if (out.data.empty()) problem("is empty");
      break;
    case plat::ReadOutcome::TooLarge:
      problem("is larger than " + std::to_string(MaxLevelFileBytes >> 10) + " KB");
      break;
    case plat::ReadOutcome::Failed: problem("cannot be read"); break;
    case plat::ReadOutcome::Missing:
      if (plat::FileType(LevelFileName) == 2) problem("is a folder");
      else if (plat::PathExists(LevelFileName)) problem("is not a file (a pipe or a device)");
      else problem("is missing");
      break;
  }
  return out;
}

int LoadLevel(int n) {
  LevelFileText file = ReadLevelFile();
  if (!file.problem.empty()) LogLine(file.problem);
  return LoadLevelFrom(file.data, n);
}
