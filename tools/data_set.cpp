/*
 * Builds a data tree in two ways: copying fonts with their licence texts, and generating images,
 * sounds, levels and song files. CopyFonts takes each font from its packaged path, or else from a
 * fallback tree, and may rewrite the units per em in its head table. It repairs both checksums
 * after the change, then gathers the licence texts and writes the notes file. GenerateFiles draws
 * and synthesises every other file, and GeneratedFileNames lists the relative names GenerateFiles
 * records for them. Both builders collect results in a DataSetResult and carry on past a failure,
 * recording it and clearing ok.
 */
#include "tools/data_set.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/image.h"
#include "tools/levels.h"
#include "tools/logos.h"
#include "tools/sounds.h"
#include "tools/sprites.h"

namespace fs = std::filesystem;

namespace {

struct FontSource {
  const char* name;    // the name the game loads
  const char* system;  // where the Debian package installs it
  const char* licence;
  // Font units per em written into the copy. The game loads its faces at
  // pixel sizes fixed by a table, for a layout whose lines stand 13 to 20
  // units apart; a larger em makes the glyphs a smaller share of the pixel
  // size, so each face's lines fit that spacing at every display size.
  int unitsPerEm;
};

// A unitsPerEm of 0 copies the font byte for byte, since CopyFonts only rewrites positive values.
const FontSource Fonts[] = {
    // The main face up to 800 pixels wide, where its sizes are scaled up
    // most: a condensed face hinted for small sizes, at about half its size.
    {"SVBasicManual.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf", "DejaVu", 3700},
    {"November.ttf", "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf", "OpenSans", 2700},
    // A narrow face: the long lines of the closing page and the screenshot
    // message are set in it at large sizes and must fit the screen.
    {"Blue Highway.ttf", "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf", "Roboto", 3720},
    {"Acknowledge TT BRK.ttf", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "Comfortaa", 0},
};

// The parts are read in order and joined with a blank line between them.
struct LicenceSource {
  const char* name;
  std::vector<const char*> parts;
};

const LicenceSource Licences[] = {
    {"DejaVu", {"/usr/share/doc/fonts-dejavu-extra/copyright"}},
    {"OpenSans", {"/usr/share/doc/fonts-open-sans/copyright", "/usr/share/common-licenses/Apache-2.0"}},
    {"Comfortaa", {"/usr/share/doc/fonts-comfortaa/copyright"}},
    {"Roboto", {"/usr/share/doc/fonts-roboto-unhinted/copyright", "/usr/share/common-licenses/Apache-2.0"}},
};

// Written as it stands to Common/FONTS.txt with CRLF line ends. Its figures repeat the unitsPerEm
// values in Fonts.
const char* FontNotes =
    "Fonts of the series, renamed to the file names the game loads.\r\n"
    "All are free-licensed fonts from Debian's font packages; their licence\r\n"
    "texts are in the LICENSE-*.txt files beside them.\r\n"
    "\r\n"
    "SVBasicManual.ttf       DejaVu Sans Condensed (fonts-dejavu-extra)     LICENSE-DejaVu.txt\r\n"
    "November.ttf            Open Sans Regular (fonts-open-sans)            LICENSE-OpenSans.txt\r\n"
    "Blue Highway.ttf        Roboto Condensed Bold (fonts-roboto-unhinted)  LICENSE-Roboto.txt\r\n"
    "Acknowledge TT BRK.ttf  Comfortaa Bold (fonts-comfortaa)               LICENSE-Comfortaa.txt\r\n"
    "\r\n"
    "Changed from the packaged files: in SVBasicManual.ttf, November.ttf and\r\n"
    "Blue Highway.ttf the units per em (the head table) are raised to 3700,\r\n"
    "2700 and 3720, which draws every glyph smaller at a given pixel size.\r\n"
    "Nothing else is changed.\r\n";

// Fails only when the file cannot be opened. Binary mode keeps the bytes unchanged.
bool ReadAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// The stream's state after the write reports a failure either to open or to write.
bool WriteAll(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
  return static_cast<bool>(out);
}

// Records the relative path on success. On failure it clears ok and adds a problem instead.
void Note(DataSetResult& r, bool ok, const std::string& rel) {
  if (ok) {
    r.written.push_back(rel);
  } else {
    r.ok = false;
    r.problems.push_back("could not write " + rel);
  }
}

// Reads a big-endian word. The caller must keep at + 4 within the string.
std::uint32_t Read32(const std::string& d, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; i++) v = (v << 8) | static_cast<unsigned char>(d[at + i]);
  return v;
}
void Write32(std::string& d, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; i++) d[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}
// The sum of big-endian 32-bit words the font format checks tables by.
std::uint32_t WordSum(const std::string& d, std::size_t at, std::size_t length) {
  // substr stops at the end of the data, and zero padding rounds the length up to whole words. For
  // example, a 54-byte head table is summed as 56 bytes.
  std::string padded = d.substr(at, length);
  padded.resize((padded.size() + 3) / 4 * 4, '\0');
  std::uint32_t sum = 0;
  // Unsigned addition wraps modulo 2^32, which is how these checksums are defined.
  for (std::size_t i = 0; i < padded.size(); i += 4) sum += Read32(padded, i);
  return sum;
}

// Sets a TrueType font's units per em and mends the checksums that cover
// it. False when the data is not a font with a head table.
bool SetUnitsPerEm(std::string& font, int unitsPerEm) {
  // The 12-byte offset table holds the table count in bytes 4 and 5. Sixteen-byte table records
  // follow it: tag, checksum, offset, length.
  if (font.size() < 12) return false;
  std::size_t tables = (static_cast<unsigned char>(font[4]) << 8) | static_cast<unsigned char>(font[5]);
  for (std::size_t i = 0; i < tables; i++) {
    std::size_t rec = 12 + 16 * i;
    if (rec + 16 > font.size()) return false;
    if (font.compare(rec, 4, "head") != 0) continue;
    std::size_t at = Read32(font, rec + 8), length = Read32(font, rec + 12);
    // The head table is at least 54 bytes long, and units per em sit big-endian at its offset 18.
    if (length < 54 || at + length > font.size()) return false;
    font[at + 18] = static_cast<char>((unitsPerEm >> 8) & 0xFF);
    font[at + 19] = static_cast<char>(unitsPerEm & 0xFF);
    // The checksum adjustment at head offset 8 must be zero while the head table's own checksum is
    // computed.
    Write32(font, at + 8, 0);
    // The table record gets its new checksum before the whole-file sum, so that sum includes it.
    Write32(font, rec + 4, WordSum(font, at, length));
    // With the adjustment still zero, writing the constant minus the file sum makes the words of
    // the whole file add up to that constant.
    Write32(font, at + 8, 0xB1B0AFBAu - WordSum(font, 0, font.size()));
    return true;
  }
  return false;
}

// Keeps the last three digits after zero padding, so 7 gives "007" and 1234 gives "234".
std::string Three(int n) {
  std::string s = "000" + std::to_string(n);
  return s.substr(s.size() - 3);
}

}  // namespace

// Directory errors are ignored here and show up later as failed writes. A font with no source, or
// one that is not a TrueType file, is reported and skipped while the rest continue.
DataSetResult CopyFonts(const std::string& root, const std::string& fallbackRoot) {
  DataSetResult r;
  std::error_code ec;
  fs::create_directories(root + "/Common", ec);
  for (const FontSource& f : Fonts) {
    std::string data;
    if (!ReadAll(f.system, data) && !ReadAll(fallbackRoot + "/Common/" + f.name, data)) {
      r.ok = false;
      r.problems.push_back(std::string("no source for ") + f.name);
      continue;
    }
    if (f.unitsPerEm > 0 && !SetUnitsPerEm(data, f.unitsPerEm)) {
      r.ok = false;
      r.problems.push_back(std::string("not a TrueType font: ") + f.name);
      continue;
    }
    Note(r, WriteAll(root + "/Common/" + f.name, data), std::string("Common/") + f.name);
  }
  for (const LicenceSource& l : Licences) {
    std::string rel = std::string("Common/LICENSE-") + l.name + ".txt";
    std::string text, part;
    bool all = true;
    for (const char* p : l.parts) {
      if (!ReadAll(p, part)) all = false;
      if (!text.empty()) text += "\n\n";
      text += part;
    }
    // When any part is unreadable, the whole text comes from the fallback tree's copy of the same
    // licence file.
    if (!all && !ReadAll(fallbackRoot + "/" + rel, text)) {
      r.ok = false;
      r.problems.push_back("no licence text for " + std::string(l.name));
      continue;
    }
    Note(r, WriteAll(root + "/" + rel, text), rel);
  }
  // The notes file is written even when fonts or licences failed.
  Note(r, WriteAll(root + "/Common/FONTS.txt", FontNotes), "Common/FONTS.txt");
  return r;
}

// Lists the relative names in the same order GenerateFiles writes them. That is 11 fixed files,
// then one per effect, 16 drum samples, and three instruments for each variant.
std::vector<std::string> GeneratedFileNames() {
  std::vector<std::string> names = {"Common/icons.png",     "Common/logo50.png",  "Common/logo.png",
                                    "Common/Tessaly.png",   "Common/open.ogg",    "214/badges.png",
                                    "214/logo.png",         "214/gfxa.png",       "214/flames.png",
                                    "214/level.dat",        "214/music/keep.ini"};
  int count = 0;
  const int* effects = EffectNumbers(count);
  for (int i = 0; i < count; i++) names.push_back("214/" + Three(effects[i]) + ".wav");
  for (int kit = 1; kit <= 2; kit++)
    for (int i = 1; i <= 8; i++)
      names.push_back("214/music/d" + std::to_string(kit) + "-" + std::to_string(i) + ".wav");
  for (int v = 1; v <= InstrumentVariants; v++)
    for (const char* kind : {"bass", "lead", "accompany"})
      names.push_back(std::string("214/music/") + kind + std::to_string(v) + ".wav");
  return names;
}

DataSetResult GenerateFiles(const std::string& root) {
  DataSetResult r;
  std::string common = root + "/Common", game = root + "/" + GameFolder;
  std::error_code ec;
  fs::create_directories(common, ec);
  fs::create_directories(game + "/music", ec);

  // An image of width 0 counts as a drawing failure, and the problem text points to missing fonts.
  auto png = [&](const std::string& rel, const Image& im) {
    if (im.w == 0) {
      r.ok = false;
      r.problems.push_back("could not draw " + rel + " (fonts missing?)");
      return;
    }
    Note(r, WritePng(root + "/" + rel, im), rel);
  };
  auto wav = [&](const std::string& rel, const Wave& w) { Note(r, WriteWav(root + "/" + rel, w), rel); };

  png("Common/icons.png", MakeIconSheet());
  png("Common/logo50.png", MakeFamilyLogo(common, true));
  png("Common/logo.png", MakeFamilyLogo(common, false));
  png("Common/Tessaly.png", MakeCommunityLogo(common));
  Note(r, WriteOgg(common + "/open.ogg", MakeJingle()), "Common/open.ogg");

  png("214/badges.png", MakeBadgeSheet());
  png("214/logo.png", MakeGameLogo(common));
  png("214/gfxa.png", MakeTileSheet());
  png("214/flames.png", MakeFlameSheet());
  Note(r, WriteAll(game + "/level.dat", LevelFileText()), "214/level.dat");

  int count = 0;
  const int* effects = EffectNumbers(count);
  // Effect files are named by their number padded to three digits, such as "214/007.wav".
  for (int i = 0; i < count; i++) wav("214/" + Three(effects[i]) + ".wav", MakeEffect(effects[i]));
  for (int kit = 1; kit <= 2; kit++)
    for (int i = 1; i <= 8; i++)
      wav("214/music/d" + std::to_string(kit) + "-" + std::to_string(i) + ".wav", MakeDrum(kit, i));
  // Each instrument variant gets its bass, lead and accompaniment samples.
  for (int v = 1; v <= InstrumentVariants; v++) {
    wav("214/music/bass" + std::to_string(v) + ".wav", MakeBass(v));
    wav("214/music/lead" + std::to_string(v) + ".wav", MakeLead(v));
    wav("214/music/accompany" + std::to_string(v) + ".wav", MakeAccompany(v));
  }
  Note(r, WriteAll(game + "/music/keep.ini", SongText()), "214/music/keep.ini");
  return r;
}
