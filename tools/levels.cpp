/*
 * Holds the drawn levels, writes them as the game's level text and parses that text back. It
 * checks each level with a coarse movement model: a player state is a cell plus a hover flag,
 * NextStates gives the moves from a state, and Distances runs a breadth-first search over them
 * counting moves. CheckLevel first tests the border and the start cell. It then uses those
 * distances to require that every reachable place leads home and every gem is reachable. Finally
 * it estimates a greedy route's frame cost against the air supply. ReachMap draws the same
 * reachability as text.
 */
#include "tools/levels.h"

#include <algorithm>
#include <deque>

namespace {

// The levels as drawn: '.' is an empty cell (written as 0), digits are cell
// kinds: 1 wall, 2 gem, 3 tinted wall, 5 to 7 blinking hazards, 8 fire,
// 9 lift. Four levels: the game ends as completed when it finds no fifth.
const char* const LevelDrawings[4][LevelRows] = {
    {
        "3333333333333333",
        "3..............3",
        "3..............3",
        "3...2......2...3",
        "3..11111911111.3",
        "3.......9......3",
        "3.......9......3",
        "3.......9......3",
        "3......292.....3",
        "3......111.....3",
        "3.....1...1....3",
        "3....1.....1...3",
        "3...9.......9..3",
        "3.2.9.......9.23",
        "3...9.......9..3",
        "3...9.......9..3",
        "31..9..2....9.13",
        "311.9.......9113",
        "3333333333333333",
    },
    {
        "1111111111111111",
        "1.2.....2...82.1",
        "11111911111111.1",
        "1....9.........1",
        "1....9.........1",
        "1..2.9.8....2..1",
        "11.1191119111111",
        "1....9...9.....1",
        "1....9...9.....1",
        "1....9.2.9.8.2.1",
        "11911111191111.1",
        "1.9......9.....1",
        "1.9......9.....1",
        "1.9.2....9.2...1",
        "119111.111111911",
        "1.9..........9.1",
        "1.9.......2..9.1",
        "1.9..........9.1",
        "1111111111111111",
    },
    {
        "3333333333333333",
        "3..............3",
        "3......2....8..3",
        "32.57....6.2...3",
        "31111111111119.3",
        "3............9.3",
        "3............9.3",
        "3...257.....2983",
        "3.91111111111113",
        "3.9............3",
        "3.9............3",
        "3.9............3",
        "329...6.2......3",
        "3111111111119..3",
        "3...........9..3",
        "3...........9..3",
        "3...........9.23",
        "332......57.9..3",
        "3333333333333333",
    },
    {
        "1111111111111111",
        "1.....2.268.2..1",
        "1....91111111..1",
        "1....9.......2.1",
        "1....9.........1",
        "1....92.8752...1",
        "1...111111111191",
        "1.............91",
        "1.............91",
        "1..2..........91",
        "1............291",
        "1............331",
        "1...........3..1",
        "1..2.75.2..3...1",
        "11.11111119....1",
        "1.........9....1",
        "1.........9..2.1",
        "1.2.....659....1",
        "1111111111111111",
    },
};

// Blocks is what stops sideways steps and hops. Supports also counts lifts, so a player can stand
// on top of a lift cell.
bool Blocks(int kind) { return kind == 1 || kind == 3; }
bool Supports(int kind) { return kind == 1 || kind == 3 || kind == 9; }

// Cells outside the playfield count as walls, so a broken border shows up
// as a problem of its own rather than as an escape.
int CellAt(const Level& lv, int r, int c) {
  // Returning a wall here also keeps the moves away from the edge: a hop or lift from row 0 finds
  // the cell above blocked.
  if (r < 0 || c < 0 || r >= LevelRows || c >= LevelCols) return 1;
  return lv.cell[r][c];
}

// A player position: a cell, and whether he is hovering after a hop.
constexpr int StateCount = LevelRows * LevelCols * 2;
// Each cell has two consecutive state numbers, even for standing and odd for hovering, so RowOf
// and ColOf divide by 2 first.
int StateOf(int r, int c, int hover) { return (r * LevelCols + c) * 2 + hover; }
int RowOf(int s) { return s / 2 / LevelCols; }
int ColOf(int s) { return s / 2 % LevelCols; }

bool Inside(int r, int c) { return r >= 0 && c >= 0 && r < LevelRows && c < LevelCols; }

std::vector<int> NextStates(const Level& lv, int s) {
  std::vector<int> out;
  int r = RowOf(s), c = ColOf(s);
  bool hover = s % 2 == 1;
  auto sideways = [&]() {
    for (int d : {-1, 1})
      if (!Blocks(CellAt(lv, r, c + d)) && Inside(r, c + d)) out.push_back(StateOf(r, c + d, 0));
  };
  // A hovering player has no support test and cannot fall or lift while hovering; he either steps
  // aside or drops back to an ordinary state in the same cell.
  if (hover) {
    // A sideways step ends the hover; otherwise it runs out where he is.
    sideways();
    out.push_back(StateOf(r, c, 0));
    return out;
  }
  int here = CellAt(lv, r, c), above = CellAt(lv, r - 1, c), below = CellAt(lv, r + 1, c);
  // The lift case comes before the support test, so a player on a lift with open space above
  // always rises, whatever lies below.
  if (here == 9 && !Blocks(above)) {
    out.push_back(StateOf(r - 1, c, 0));  // the lift carries him up
    sideways();
  } else if (!Supports(below)) {
    // A falling player cannot steer, so falling is the only move.
    if (Inside(r + 1, c)) out.push_back(StateOf(r + 1, c, 0));  // falls
  } else {
    sideways();
    // A hop moves one cell up into a hovering state, from which the next move is sideways or a
    // return to standing there.
    if (!Blocks(above) && Inside(r - 1, c)) out.push_back(StateOf(r - 1, c, 1));
  }
  return out;
}

// Every move costs 1, so plain breadth-first order gives the fewest moves. The result holds -1 for
// unreachable states and 0 for from.
std::vector<int> Distances(const Level& lv, int from) {
  std::vector<int> dist(StateCount, -1);
  std::deque<int> queue{from};
  dist[from] = 0;
  while (!queue.empty()) {
    int s = queue.front();
    queue.pop_front();
    for (int n : NextStates(lv, s))
      if (dist[n] < 0) {
        dist[n] = dist[s] + 1;
        queue.push_back(n);
      }
  }
  return dist;
}

std::string CellName(int r, int c) {
  return "row " + std::to_string(r) + " col " + std::to_string(c);
}

}  // namespace

std::string LevelFileText() {
  std::string text;
  for (const auto& drawing : LevelDrawings) {
    for (const char* row : drawing) {
      std::string line(row);
      // Empty cells are written as '0', the form ParseLevels reads back as 0.
      std::replace(line.begin(), line.end(), '.', '0');
      text += line + "\r\n";
    }
    // The dash line closes each level, including the last; ParseLevels skips it by stepping
    // LevelRows + 1 lines.
    text += "----------------\r\n";
  }
  return text;
}

std::vector<Level> ParseLevels(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (char ch : text) {
    // A NUL is handled like a newline, and a carriage return is dropped. A final line without a
    // newline is still kept through open.
    if (ch == '\n' || ch == '\0') {
      lines.push_back(line);
      line.clear();
      open = false;
    } else if (ch != '\r') {
      line += ch;
      open = true;
    } else {
      open = true;
    }
  }
  if (open) lines.push_back(line);

  std::vector<Level> levels;
  // A level needs LevelRows lines from first onward, so a complete last level without a separator
  // is still read, while a short tail is dropped.
  for (size_t first = 0; first + LevelRows <= lines.size(); first += LevelRows + 1) {
    Level lv;
    for (int r = 0; r < LevelRows; r++)
      for (int c = 0; c < LevelCols; c++) {
        const std::string& row = lines[first + r];
        // A short row is padded with empty cells, and any character other than a digit also reads
        // as empty.
        char ch = c < static_cast<int>(row.size()) ? row[c] : '0';
        lv.cell[r][c] = ch >= '0' && ch <= '9' ? ch - '0' : 0;
      }
    levels.push_back(lv);
  }
  return levels;
}

LevelReport CheckLevel(const Level& lv) {
  LevelReport rep;
  for (int r = 0; r < LevelRows; r++)
    for (int c = 0; c < LevelCols; c++) {
      int k = lv.cell[r][c];
      // Each border cell must be a wall of kind 1 or 3.
      bool edge = r == 0 || c == 0 || r == LevelRows - 1 || c == LevelCols - 1;
      if (edge && !Blocks(k)) rep.problems.push_back("open border at " + CellName(r, c));
      if (k == 2) rep.gems++;
      if (k == 9) rep.lifts++;
      if (k == 8) rep.fires++;
      if (k >= 5 && k <= 7) rep.hazards++;
    }
  if (lv.cell[StartRow][StartCol] != 0) rep.problems.push_back("start cell is not empty");
  if (!Supports(CellAt(lv, StartRow + 1, StartCol)))
    rep.problems.push_back("start cell has nothing to stand on");
  if (rep.gems == 0) rep.problems.push_back("no gems");
  // The searches below assume a sound border and start cell, so structural problems are reported
  // without them.
  if (!rep.problems.empty()) return rep;

  int start = StateOf(StartRow, StartCol, 0);
  std::vector<int> reach = Distances(lv, start);

  // Every reachable place must lead back to the start cell: a pit he can
  // fall into but not climb out of would leave gems behind for good.
  for (int s = 0; s < StateCount; s++) {
    if (reach[s] < 0) continue;
    // Running one search per reachable state is costly, but it finds states that lead nowhere.
    // Only the first such state is reported.
    if (Distances(lv, s)[start] < 0) {
      rep.problems.push_back("no way back to the start from " + CellName(RowOf(s), ColOf(s)));
      return rep;
    }
  }

  std::vector<std::pair<int, int>> gems;
  for (int r = 0; r < LevelRows; r++)
    for (int c = 0; c < LevelCols; c++)
      if (lv.cell[r][c] == 2) {
        // A gem counts as reachable if the player can stand in its cell or hover in it after a
        // hop.
        if (reach[StateOf(r, c, 0)] >= 0 || reach[StateOf(r, c, 1)] >= 0) {
          rep.reachableGems++;
          gems.push_back({r, c});
        } else {
          rep.problems.push_back("gem out of reach at " + CellName(r, c));
        }
      }
  // From here on every gem is reachable from the start, and every reachable state leads back to
  // it. Each greedy step and the trip home therefore find a distance of 0 or more.
  if (!rep.problems.empty()) return rep;

  // A greedy route: always on to the nearest gem left, then home. Each move
  // takes about 10 frames (the game's step for walking, falling and lifts).
  int at = start, moves = 0;
  while (!gems.empty()) {
    std::vector<int> dist = Distances(lv, at);
    size_t best = 0;
    int bestMoves = -1, bestState = -1;
    for (size_t i = 0; i < gems.size(); i++)
      for (int hover : {0, 1}) {
        int s = StateOf(gems[i].first, gems[i].second, hover);
        // The strict comparison keeps the first gem found among equal distances, scanning rows top
        // to bottom and then columns.
        if (dist[s] >= 0 && (bestMoves < 0 || dist[s] < bestMoves)) {
          bestMoves = dist[s];
          bestState = s;
          best = i;
        }
      }
    moves += bestMoves;
    at = bestState;
    gems.erase(gems.begin() + static_cast<long>(best));
  }
  std::vector<int> dist = Distances(lv, at);
  int homeMoves = -1;
  // Any empty-handed state on the start row counts as home, not only the start cell itself.
  for (int c = 0; c < LevelCols; c++) {
    int d = dist[StateOf(StartRow, c, 0)];
    if (d >= 0 && (homeMoves < 0 || d < homeMoves)) homeMoves = d;
  }
  moves += homeMoves;
  // Waiting for blinking hazards to go dark costs up to a second each.
  rep.estimatedFrames = moves * 10 + rep.hazards * 60;
  if (rep.estimatedFrames > FullAir / 2)
    rep.problems.push_back("route of about " + std::to_string(rep.estimatedFrames) +
                           " frames leaves too little spare air");
  return rep;
}

std::string ReachMap(const Level& lv) {
  std::vector<int> reach = Distances(lv, StateOf(StartRow, StartCol, 0));
  std::string out;
  for (int r = 0; r < LevelRows; r++) {
    for (int c = 0; c < LevelCols; c++) {
      int k = lv.cell[r][c];
      bool seen = reach[StateOf(r, c, 0)] >= 0 || reach[StateOf(r, c, 1)] >= 0;
      char ch = static_cast<char>('0' + k);
      // An empty cell shows '+' when reached and '.' otherwise. Any other kind shows its digit
      // when unreached.
      if (k == 0) ch = seen ? '+' : '.';
      else if (seen) ch = "0?G?4HHHFL"[k];  // letters: reached
      out += ch;
    }
    out += '\n';
  }
  return out;
}
