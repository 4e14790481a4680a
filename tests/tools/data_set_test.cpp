// The generated Files/ tree: sheet grids and the mask rule, sounds decoded
// by the program's own decoders, tuning of the music samples, the song file,
// the four levels and their rules, and that the committed tree is what the
// generator writes.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

#include "platform/shared/sound_store.h"
#include "tools/data_set.h"
#include "tools/image.h"
#include "tools/levels.h"
#include "tools/sounds.h"
#include "tools/wave.h"

namespace fs = std::filesystem;

namespace {

const std::string Root = TEST_DATA_DIR;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool FrameEmpty(const Image& im, int frame, int fw, int fh) {
  int cols = im.w / fw, x0 = (frame % cols) * fw, y0 = (frame / cols) * fh;
  for (int y = y0; y < y0 + fh; y++)
    for (int x = x0; x < x0 + fw; x++)
      if (IsOpaque(im, x, y)) return false;
  return true;
}

std::string FrameBytes(const Image& im, int frame, int fw, int fh) {
  int cols = im.w / fw, x0 = (frame % cols) * fw, y0 = (frame / cols) * fh;
  std::string out;
  for (int y = y0; y < y0 + fh; y++)
    out.append(reinterpret_cast<const char*>(&im.px[(static_cast<size_t>(y) * im.w + x0) * 4]),
               static_cast<size_t>(fw) * 4);
  return out;
}

plat::SoundData Decode(const std::string& rel) {
  plat::SoundData data;
  EXPECT_TRUE(plat::DecodeSound(ReadBytes(Root + "/" + rel), data)) << rel;
  return data;
}

// The fundamental of a steady tone by autocorrelation over a short window.
float PitchOf(const plat::SoundData& s) {
  size_t start = static_cast<size_t>(0.04 * s.rate), len = static_cast<size_t>(0.12 * s.rate);
  int minLag = s.rate / 1000, maxLag = s.rate / 50;
  std::vector<float> corr(static_cast<size_t>(maxLag) + 2, 0);
  for (int lag = minLag; lag <= maxLag + 1; lag++) {
    double sum = 0;
    for (size_t i = start; i < start + len; i++) sum += s.samples[i] * s.samples[i + static_cast<size_t>(lag)];
    corr[static_cast<size_t>(lag)] = static_cast<float>(sum);
  }
  // The first lag whose correlation comes close to the best one is the
  // period; later peaks are its multiples.
  float best = 0;
  for (int lag = minLag; lag <= maxLag; lag++) best = std::fmax(best, corr[static_cast<size_t>(lag)]);
  for (int lag = minLag + 1; lag <= maxLag; lag++) {
    float c = corr[static_cast<size_t>(lag)];
    if (c > 0.9f * best && c >= corr[static_cast<size_t>(lag) - 1] && c >= corr[static_cast<size_t>(lag) + 1])
      return static_cast<float>(s.rate) / lag;
  }
  return 0;
}

}  // namespace

// ---- pictures --------------------------------------------------------------

TEST(DataSetImages, SheetsHaveTheFrameGridsTheGameCutsThemInto) {
  struct Case {
    const char* file;
    int frameW, frameH, frames;
  };
  const Case cases[] = {
      {"Common/icons.png", 16, 16, 64},    {"214/badges.png", 64, 64, 16}, {"214/gfxa.png", 128, 128, 16},
      {"214/flames.png", 128, 128, 16},    {"Common/logo50.png", 0, 0, 1}, {"Common/logo.png", 0, 0, 1},
      {"Common/Tessaly.png", 0, 0, 1},     {"214/logo.png", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Image im;
    ASSERT_TRUE(ReadPng(Root + "/" + c.file, im));
    if (c.frameW > 0) {
      EXPECT_EQ(im.w % c.frameW, 0);
      EXPECT_EQ(im.h % c.frameH, 0);
      EXPECT_EQ((im.w / c.frameW) * (im.h / c.frameH), c.frames);
    } else {
      // Logos are drawn at up to 1.5 times over a 1280x960 screen.
      EXPECT_GE(im.w, 200);
      EXPECT_LE(im.w, 700);
      EXPECT_GE(im.h, 80);
      EXPECT_LE(im.h, 300);
    }
    // Black is the mask colour: a pixel is either clear and black, or
    // opaque and not black.
    int bad = 0;
    for (int y = 0; y < im.h; y++)
      for (int x = 0; x < im.w; x++) {
        const std::uint8_t* p = &im.px[(static_cast<size_t>(y) * im.w + x) * 4];
        bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
        if (!((p[3] == 0 && black) || (p[3] == 255 && !black))) bad++;
      }
    EXPECT_EQ(bad, 0);
  }
}

TEST(DataSetImages, EveryFrameTheProgramDrawsHasAPicture) {
  Image icons, tiles, flames, badges;
  ASSERT_TRUE(ReadPng(Root + "/Common/icons.png", icons));
  ASSERT_TRUE(ReadPng(Root + "/214/gfxa.png", tiles));
  ASSERT_TRUE(ReadPng(Root + "/214/flames.png", flames));
  ASSERT_TRUE(ReadPng(Root + "/214/badges.png", badges));
  for (int f : {0, 3, 7, 8, 9, 10, 11, 12, 13, 14, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 63})
    EXPECT_FALSE(FrameEmpty(icons, f, 16, 16)) << "icon " << f;
  for (int f = 0; f < 12; f++) EXPECT_FALSE(FrameEmpty(tiles, f, 128, 128)) << "tile " << f;
  for (int f = 0; f < 16; f++) EXPECT_FALSE(FrameEmpty(badges, f, 64, 64)) << "badge " << f;

  // The pointer's tip is the top-left pixel of its frame (frame 63 is the
  // last of the bottom row).
  EXPECT_TRUE(IsOpaque(icons, 15 * 16, 3 * 16));
  // Walls fill their whole cell so neighbouring walls join.
  for (int f : {4, 7}) {
    int x0 = (f % 4) * 128, y0 = (f / 4) * 128, clear = 0;
    for (int y = y0; y < y0 + 128; y++)
      for (int x = x0; x < x0 + 128; x++) clear += IsOpaque(tiles, x, y) ? 0 : 1;
    EXPECT_EQ(clear, 0) << "tile " << f;
  }
  // Animations need distinct pictures: lift frames 8 to 11, and sixteen
  // different flames.
  std::set<std::string> lift, flame;
  for (int f = 8; f < 12; f++) lift.insert(FrameBytes(tiles, f, 128, 128));
  for (int f = 0; f < 16; f++) flame.insert(FrameBytes(flames, f, 128, 128));
  EXPECT_EQ(lift.size(), 4u);
  EXPECT_EQ(flame.size(), 16u);
}

// ---- fonts -----------------------------------------------------------------

TEST(DataSetFonts, FourLoadableFontsInThreeDifferentFacesWithLicences) {
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  std::set<std::string> faces;
  for (const char* name : {"SVBasicManual.ttf", "November.ttf", "Blue Highway.ttf", "Acknowledge TT BRK.ttf"}) {
    FT_Face face;
    ASSERT_EQ(FT_New_Face(lib, (Root + "/Common/" + name).c_str(), 0, &face), 0) << name;
    EXPECT_NE(FT_Get_Char_Index(face, 'A'), 0u) << name;
    EXPECT_NE(FT_Get_Char_Index(face, 'z'), 0u) << name;
    faces.insert(std::string(face->family_name) + "/" + face->style_name);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  EXPECT_GE(faces.size(), 3u);
  for (const char* l : {"LICENSE-DejaVu.txt", "LICENSE-OpenSans.txt", "LICENSE-Comfortaa.txt", "LICENSE-Roboto.txt"})
    EXPECT_GT(fs::file_size(Root + "/Common/" + l), 1000u) << l;
}

// ---- sounds ----------------------------------------------------------------

TEST(DataSetSounds, EffectsAndJingleDecodeAsShortAudibleSounds) {
  struct Case {
    std::string file;
    float minSeconds, maxSeconds;
  };
  std::vector<Case> cases = {{"Common/open.ogg", 1.0f, 2.0f}};
  for (int n : {2, 3, 4, 5, 6, 7, 9, 98, 99}) {
    char name[16];
    std::snprintf(name, sizeof name, "214/%03d.wav", n);
    cases.push_back({name, 0.03f, 0.8f});
  }
  cases.push_back({"214/008.wav", 0.8f, 2.0f});  // the game-over phrase
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    plat::SoundData s = Decode(c.file);
    ASSERT_GT(s.rate, 0);
    float seconds = static_cast<float>(s.Frames()) / s.rate;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    float peak = 0;
    for (float v : s.samples) peak = std::fmax(peak, std::fabs(v));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 1.0f);
  }
  // Effect numbers are file names: nothing else numbered is shipped.
  int numbered = 0;
  for (const auto& e : fs::directory_iterator(Root + "/214"))
    if (e.path().extension() == ".wav") numbered++;
  EXPECT_EQ(numbered, 10);
}

TEST(DataSetSounds, MusicSamplesArePresentAndTunedToTheNoteQ) {
  for (int kit = 1; kit <= 2; kit++)
    for (int i = 1; i <= 8; i++) {
      plat::SoundData s = Decode("214/music/d" + std::to_string(kit) + "-" + std::to_string(i) + ".wav");
      EXPECT_GT(s.Frames(), 0u);
    }
  struct Voice {
    const char* kind;
    float hz;
  };
  for (Voice v : {Voice{"bass", 130.81f}, Voice{"accompany", 261.63f}, Voice{"lead", 523.25f}})
    for (int i = 1; i <= 2; i++) {
      std::string file = std::string("214/music/") + v.kind + std::to_string(i) + ".wav";
      SCOPED_TRACE(file);
      float hz = PitchOf(Decode(file));
      EXPECT_NEAR(hz, v.hz, v.hz * 0.02f);
    }
  // Counts come from the highest number present, so there must be no gap.
  EXPECT_FALSE(fs::exists(Root + "/214/music/bass3.wav"));
}

TEST(DataSetSounds, SongFileGivesEveryPartPlayablePatterns) {
  std::istringstream in(ReadBytes(Root + "/214/music/keep.ini"));
  const std::string sections[5] = {"[DRUMS", "[CHORDS", "[BASS", "[MELODY", "[ACCOMPANY"};
  const std::string notes = "zsxdcvgbhnjmq2w3er5t6y7ui9o0p[=] ";
  std::vector<std::string> patterns[5];
  int part = -1;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && static_cast<unsigned char>(line.back()) < 33) line.pop_back();
    size_t lead = 0;
    while (lead < line.size() && static_cast<unsigned char>(line[lead]) < 33) lead++;
    line = line.substr(lead);
    if (line.empty()) continue;
    std::string upper = line;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (line[0] == '[') {
      std::string key;
      for (char ch : upper)
        if (ch != ']') key += ch;
      for (int p = 0; p < 5; p++)
        if (key == sections[p]) part = p;
    } else if (line[0] == '"' && part >= 0) {
      std::string pat;
      for (char ch : line)
        if (ch != '"') pat += ch;
      patterns[part].push_back(pat);
    } else if (upper.rfind("STRETCH", 0) == 0) {
      EXPECT_GE(part, 0) << "stretch line outside a part";
    }
  }
  for (int p = 0; p < 5; p++) {
    SCOPED_TRACE(sections[p]);
    ASSERT_FALSE(patterns[p].empty());
    for (const std::string& pat : patterns[p]) {
      EXPECT_FALSE(pat.empty());
      for (char ch : pat) {
        if (p == 0) {
          EXPECT_TRUE(ch == ' ' || (ch >= '1' && ch <= '8')) << pat;
        } else {
          EXPECT_NE(notes.find(static_cast<char>(std::tolower(static_cast<unsigned char>(ch)))), std::string::npos)
              << pat;
        }
      }
      // A chord line lasts whole bars of four chords.
      if (p == 1) {
        EXPECT_EQ(pat.size() % 4, 0u) << pat;
      }
    }
  }
}

// ---- levels ----------------------------------------------------------------

TEST(DataSetLevels, LevelFileHoldsFourLevelsThatKeepTheRules) {
  std::string text = ReadBytes(Root + "/214/level.dat");
  std::vector<Level> levels = ParseLevels(text);
  ASSERT_EQ(levels.size(), 4u);
  // 80 lines: the game's look for a fifth level finds the end of the file.
  size_t lines = 0;
  for (char ch : text) lines += ch == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 80u);
  for (size_t i = 0; i < levels.size(); i++) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    LevelReport rep = CheckLevel(levels[i]);
    for (const std::string& p : rep.problems) ADD_FAILURE() << p;
    EXPECT_GT(rep.gems, 0);
    EXPECT_EQ(rep.reachableGems, rep.gems);
  }
  // The first level only teaches walking, hopping and lifts; danger comes
  // later, and the last level uses everything.
  LevelReport first = CheckLevel(levels[0]), last = CheckLevel(levels[3]);
  EXPECT_GT(first.lifts, 0);
  EXPECT_EQ(first.fires + first.hazards, 0);
  EXPECT_GT(CheckLevel(levels[1]).fires, 0);
  EXPECT_GT(CheckLevel(levels[2]).hazards, 0);
  EXPECT_GT(last.lifts, 0);
  EXPECT_GT(last.fires, 0);
  EXPECT_GT(last.hazards, 0);
}

TEST(DataSetLevels, ReadingFollowsTheGamesLineRules) {
  // CR dropped, short lines padded with empties, non-digits empty, columns
  // past 16 ignored; a level cut short is not a level.
  std::string text = "1 2x\r\n";
  text += std::string("12345678901234567777") + "\n";
  for (int i = 2; i < LevelRows; i++) text += "0\n";
  text += "separator\n1111\n";
  std::vector<Level> levels = ParseLevels(text);
  ASSERT_EQ(levels.size(), 1u);
  const int row0[LevelCols] = {1, 0, 2, 0};
  for (int c = 0; c < LevelCols; c++) EXPECT_EQ(levels[0].cell[0][c], row0[c]) << c;
  EXPECT_EQ(levels[0].cell[1][15], 6);
  EXPECT_EQ(levels[0].cell[1][9], 0);
}

TEST(DataSetLevels, CheckerRejectsBrokenLevels) {
  // A small valid room: walls round it, a gem one hop above the floor.
  auto room = [] {
    Level lv;
    for (int r = 0; r < LevelRows; r++)
      for (int c = 0; c < LevelCols; c++)
        lv.cell[r][c] = (r == 0 || c == 0 || r == LevelRows - 1 || c == LevelCols - 1) ? 1 : 0;
    lv.cell[16][3] = 2;
    return lv;
  };
  ASSERT_TRUE(CheckLevel(room()).problems.empty());

  struct Case {
    const char* what;
    void (*change)(Level&);
    const char* expect;
  };
  const Case cases[] = {
      {"hole in the border", [](Level& lv) { lv.cell[5][15] = 0; }, "open border"},
      {"start in a wall", [](Level& lv) { lv.cell[StartRow][StartCol] = 1; }, "start cell"},
      {"nothing under the start", [](Level& lv) { lv.cell[StartRow + 1][StartCol] = 2; }, "nothing to stand on"},
      {"no gems", [](Level& lv) { lv.cell[16][3] = 0; }, "no gems"},
      {"gem two cells up", [](Level& lv) { lv.cell[16][3] = 0, lv.cell[15][3] = 2; }, "out of reach"},
      {"gem walled in",
       [](Level& lv) {
         for (int c = 1; c < LevelCols - 1; c++) lv.cell[10][c] = 1;
         lv.cell[5][5] = 2;
       },
       "out of reach"},
      {"well with no way out",
       [](Level& lv) {
         // A lift up to a ledge, and beyond it a well two walls deep.
         for (int r = 12; r <= StartRow; r++) lv.cell[r][11] = lv.cell[r][13] = 1;
         for (int r = 11; r <= StartRow; r++) lv.cell[r][10] = 9;
       },
       "no way back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level lv = room();
    c.change(lv);
    LevelReport rep = CheckLevel(lv);
    bool found = false;
    for (const std::string& p : rep.problems) found = found || p.find(c.expect) != std::string::npos;
    EXPECT_TRUE(found) << (rep.problems.empty() ? "no problem reported" : rep.problems[0]);
  }
}

// ---- reproducibility -------------------------------------------------------

TEST(DataSetGenerator, CommittedTreeIsWhatTheGeneratorWrites) {
  fs::path tmp = fs::temp_directory_path() / ("zorvel_data_" + std::to_string(::getpid()));
  fs::remove_all(tmp);
  // Logos are lettered with the committed fonts, as on a machine without
  // the font packages.
  fs::create_directories(tmp / "Common");
  for (const char* f : {"SVBasicManual.ttf", "November.ttf", "Blue Highway.ttf", "Acknowledge TT BRK.ttf"})
    fs::copy_file(Root + "/Common/" + f, tmp / "Common" / f);
  DataSetResult r = GenerateFiles(tmp.string());
  for (const std::string& p : r.problems) ADD_FAILURE() << p;
  for (const std::string& rel : GeneratedFileNames()) {
    SCOPED_TRACE(rel);
    if (rel == "Common/open.ogg") continue;  // encoder output: checked below
    EXPECT_TRUE(ReadBytes((tmp / rel).string()) == ReadBytes(Root + "/" + rel))
        << "differs from the generator's output: run the gen_data target";
  }
  // The jingle's encoder is deterministic too.
  fs::path again = tmp / "again.ogg";
  ASSERT_TRUE(WriteOgg(again.string(), MakeJingle()));
  EXPECT_EQ(ReadBytes(again.string()), ReadBytes((tmp / "Common/open.ogg").string()));
  fs::remove_all(tmp);
}
