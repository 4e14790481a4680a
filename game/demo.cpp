/*
 * Keeps at most one demo, waiting or running, in file-local state, and drives playback or
 * recording around a game. PlayDemoNext, PlayDemo or RecordDemoNext set the mode. DemoReady must
 * come before the game starts: it checks the level checksum and remaps keys, or opens the record
 * file and writes the header. DemoGameStarts hands events and watched keys to the platform's input
 * script, DemoFrameDone appends newly recorded events, and DemoGameEnds writes the end line and
 * clears everything. ParseDemo checks text line by line, with bounded sizes, counts and ranges.
 */
#include "game/demo.h"

#include <cstdio>

#include "base/text.h"
#include "base/display_state.h"
#include "config/controls.h"
#include "game/level.h"
#include "platform/files.h"
#include "platform/input_script.h"
#include "platform/keys.h"

namespace {

enum class DemoMode { None, Play, Record };
DemoMode Mode = DemoMode::None;
// What the next or running game plays, or where it records.
Demo Current;
// Joined to the current directory by RecordDemoNext. The stream stays 0 until DemoReady opens it
// in Record mode.
std::string RecordPath;
int RecordStream = 0;
// True from DemoGameStarts to DemoGameEnds; it keeps a second DemoGameStarts from restarting the
// script.
bool Running = false;

// A run far longer than any game: five levels of full air, banners and a
// pause menu left open for hours would not reach it.
constexpr int MaxFrames = 10000000;
// Bounds a parsed demo's memory; the event line after this many fails.
constexpr std::size_t MaxEvents = 1000000;
// 32 << 20 is 33,554,432 bytes, checked before the text is split into lines.
constexpr std::size_t MaxFileBytes = 32u << 20;
// Widths a run can be timed by: far beyond any virtual screen on both sides.
constexpr int MinWidth = 100, MaxWidth = 100000;

// Keys the pause menu and name entry read besides the game's controls.
constexpr int ExtraKeys[] = {key::Escape, key::Return, key::Up, key::Down, key::Left, key::Right};

// Only plain digits are accepted, with no sign, and at most ten of them, so the value stays below
// 10^10 and cannot overflow a long long. "007" reads as 7; "" or "-1" fails. Both bounds are
// inclusive.
bool ReadNumber(const std::string& text, long long lo, long long hi, long long& out) {
  if (text.empty() || text.size() > 10) return false;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

// Runs of spaces and tabs count as one separator, so "12  5\tdown" gives three words and a blank
// line gives none.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::string w;
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      if (!w.empty()) out.push_back(w);
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) out.push_back(w);
  return out;
}

// Lower-case, zero-padded to eight digits; the ninth byte holds the terminator. 255 gives
// "000000ff".
std::string Hex8(std::uint32_t v) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", v);
  return buf;
}

std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return plat::CurrentDir() + "/" + path;
}

// Only codes 1 to 255 count as keys; 0, negatives and larger codes such as 300 read as unbound.
int KeyOfBinding(int code) { return code >= 1 && code <= 255 ? code : 0; }

}  // namespace

// Each byte is XORed in, then multiplied modulo 2^32 by unsigned wrap-around, so the byte order
// changes the sum.
std::uint32_t LevelChecksum(const std::string& data) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : data) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// Writes a width line, as version 2 requires, then four bind lines in DemoControls order, each
// ending in CR LF.
std::string DemoHeaderText(const Demo& demo) {
  std::string t = std::string(DemoMagic) + " " + std::to_string(DemoVersion) + " " + Hex8(demo.levelSum) + "\r\n";
  t += "width " + std::to_string(demo.width) + "\r\n";
  for (int i = 0; i < 4; i++)
    t += "bind " + std::to_string(DemoControls[i]) + " " + std::to_string(demo.bindings[i]) + "\r\n";
  return t;
}

// Frame 40, key 32, down gives "40 32 down\r\n".
std::string DemoEventLine(const plat::InputEvent& e) {
  return std::to_string(e.frame) + " " + std::to_string(e.key) + (e.down ? " down" : " up") + "\r\n";
}

// out is cleared first, so after a failure it may hold part of the demo. Line numbers count blank
// lines too.
bool ParseDemo(const std::string& text, Demo& out, std::string& error) {
  out = Demo();
  if (text.size() > MaxFileBytes) {
    error = "the demo file is too large";
    return false;
  }
  std::vector<std::string> lines = SplitLines(text);
  int lineNo = 0;
  // Returns false, so "return fail(...)" both sets the message and fails.
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  bool header = false, ended = false, widthSeen = false;
  int lastFrame = 0;
  long long version = 0;
  for (const std::string& line : lines) {
    lineNo++;
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    if (!header) {
      if (w.size() != 3 || w[0] != DemoMagic) {
        lineNo = 1;
        return fail("not a demo file (it must begin with \"" + std::string(DemoMagic) + "\")");
      }
      // Versions 1 to DemoVersion are read; "3" or "0" fails.
      if (!ReadNumber(w[1], 1, 1000000, version) || version > DemoVersion)
        return fail("demo format version " + w[1] + " is not understood (this game reads 1 to " +
                    std::to_string(DemoVersion) + ")");
      // Exactly eight hex digits, so stoul neither throws nor exceeds 32 bits.
      if (w[2].size() != 8 || w[2].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return fail("the level checksum must be 8 hexadecimal digits");
      out.levelSum = static_cast<std::uint32_t>(std::stoul(w[2], nullptr, 16));
      header = true;
      continue;
    }
    // Blank lines after the end line are still allowed, because they were skipped above.
    if (ended) return fail("nothing may follow the end line");
    // A repeated bind for the same control overwrites the earlier one. Key 0 means unbound; keys
    // from 256 to 499 are kept but read as unbound by KeyOfBinding.
    if (w[0] == "bind") {
      long long control = 0, key = 0;
      if (w.size() != 3 || !ReadNumber(w[1], 0, 100, control) || !ReadNumber(w[2], 0, 499, key))
        return fail("a bind line is \"bind <control> <key>\"");
      bool known = false;
      for (int i = 0; i < 4; i++)
        if (DemoControls[i] == control) {
          out.bindings[i] = static_cast<int>(key);
          known = true;
        }
      if (!known) return fail("control " + w[1] + " is not one a demo records");
      continue;
    }
    // Version 2 files only: one width line, before any event.
    if (w[0] == "width") {
      long long width = 0;
      if (version < 2) return fail("a version 1 demo has no width line");
      if (widthSeen) return fail("a second width line");
      if (!out.events.empty()) return fail("the width line must come before the events");
      if (w.size() != 2 || !ReadNumber(w[1], MinWidth, MaxWidth, width))
        return fail("a width line is \"width <" + std::to_string(MinWidth) + "-" + std::to_string(MaxWidth) +
                    ">\"");
      out.width = static_cast<int>(width);
      widthSeen = true;
      continue;
    }
    // The end frame may not be before the last event. With events up to frame 500, "end 499"
    // fails.
    if (w[0] == "end") {
      long long f = 0;
      if (w.size() != 2 || !ReadNumber(w[1], lastFrame, MaxFrames, f)) return fail("a bad end line");
      out.endFrame = static_cast<int>(f);
      ended = true;
      continue;
    }
    // Equal frames are allowed, so several events in one frame keep their file order.
    long long frame = 0, key = 0;
    if (w.size() != 3 || !ReadNumber(w[0], 0, MaxFrames, frame) || !ReadNumber(w[1], 1, 255, key) ||
        (w[2] != "down" && w[2] != "up"))
      return fail("an event line is \"<frame> <key 1-255> down|up\"");
    if (frame < lastFrame) return fail("frames must not go backwards");
    // Checked before the push, so at most MaxEvents events are kept.
    if (out.events.size() >= MaxEvents) return fail("too many events");
    lastFrame = static_cast<int>(frame);
    out.events.push_back({lastFrame, static_cast<int>(key), w[2] == "down"});
  }
  // Empty or all-blank text ends here.
  if (!header) {
    error = "the demo file is empty";
    return false;
  }
  // A version 1 file keeps the default width, DemoOldWidth.
  if (version >= 2 && !widthSeen) {
    error = "the demo has no width line (the screen width it was recorded at)";
    return false;
  }
  return true;
}

// Closes any open record stream. Each request begins here, so a new request replaces the earlier
// one.
void ResetDemo() {
  if (RecordStream) plat::CloseStream(RecordStream);
  RecordStream = 0;
  Mode = DemoMode::None;
  Current = Demo();
  RecordPath.clear();
  Running = false;
}

bool PlayDemoNext(const std::string& path, std::string& error) {
  std::string text;
  if (!plat::ReadFile(path, text)) {
    error = "cannot read the demo file " + path;
    return false;
  }
  Demo demo;
  if (!ParseDemo(text, demo, error)) {
    error = path + ": " + error;
    return false;
  }
  PlayDemo(demo);
  return true;
}

void PlayDemo(const Demo& demo) {
  ResetDemo();
  Mode = DemoMode::Play;
  Current = demo;
}

// Unlike playing, the earlier request is cleared even when the path is empty.
bool RecordDemoNext(const std::string& path, std::string& error) {
  ResetDemo();
  if (path.empty()) {
    error = "--record needs a file name";
    return false;
  }
  Mode = DemoMode::Record;
  RecordPath = Absolute(path);
  return true;
}

// False while a demo runs, and also after DemoGameEnds has cleared the mode.
bool DemoRequested() { return Mode != DemoMode::None && !Running; }

bool DemoReady(std::string& error) {
  std::string levels;
  plat::ReadFile(LevelFileName, levels);
  std::uint32_t sum = LevelChecksum(levels);
  // Recording captures the level checksum, the width W and player 1's bindings now, and writes the
  // header at once.
  if (Mode == DemoMode::Record) {
    Current.levelSum = sum;
    Current.width = W;
    for (int i = 0; i < 4; i++) Current.bindings[i] = Bindings[DemoControls[i]];
    RecordStream = plat::CreateWriteStream(RecordPath);
    if (!RecordStream) {
      error = "cannot write the demo file " + RecordPath;
      ResetDemo();
      return false;
    }
    plat::WriteStream(RecordStream, DemoHeaderText(Current));
    return true;
  }
  if (Mode != DemoMode::Play) return false;
  if (Current.levelSum != sum) {
    error = "the demo was recorded with other levels (checksum " + Hex8(Current.levelSum) + ", these are " +
            Hex8(sum) + ")";
    ResetDemo();
    return false;
  }
  // The recorder's keys become this player's keys for the same controls.
  for (int i = 0; i < 4; i++) {
    int from = KeyOfBinding(Current.bindings[i]);
    int to = KeyOfBinding(Bindings[DemoControls[i]]);
    // A control the recorder left unbound has no events to move.
    if (from == 0) continue;
    if (to == 0) {
      error = "player 1's control " + std::to_string(DemoControls[i]) + " must be on a key to play this demo";
      ResetDemo();
      return false;
    }
    for (plat::InputEvent& e : Current.events)
      if (e.key == from) e.key = -to;
  }
  // Events on keys outside the four controls, such as Escape, keep their codes.
  for (plat::InputEvent& e : Current.events)
    if (e.key < 0) e.key = -e.key;
  return true;
}

// For a version 1 demo this is DemoOldWidth.
int DemoPlaybackWidth() { return Mode == DemoMode::Play ? Current.width : 0; }

void DemoGameStarts() {
  if (Mode == DemoMode::None || Running) return;
  Running = true;
  // The keys the game and its pause menu read.
  std::vector<int> keys(std::begin(ExtraKeys), std::end(ExtraKeys));
  // Player 1's own keys are watched, matching the events after DemoReady's remapping.
  for (int c : DemoControls)
    if (KeyOfBinding(Bindings[c])) keys.push_back(Bindings[c]);
  if (Mode == DemoMode::Play) {
    plat::StartInputPlayback(Current.events, keys);
    return;
  }
  plat::StartInputRecording(keys);
  // Writes at once whatever the recorder already holds before the first frame.
  DemoFrameDone();
}

// Writes every event taken since the last call, in a single write.
void DemoFrameDone() {
  if (!Running || Mode != DemoMode::Record) return;
  std::string lines;
  for (const plat::InputEvent& e : plat::TakeRecordedEvents()) lines += DemoEventLine(e);
  // Written as it happens, so a run cut short by a crash is kept so far.
  if (!lines.empty()) plat::WriteStream(RecordStream, lines);
}

void DemoGameEnds() {
  if (!Running) return;
  if (Mode == DemoMode::Record) {
    // Pending events are flushed first, because ParseDemo rejects anything after the end line.
    DemoFrameDone();
    plat::WriteStream(RecordStream, "end " + std::to_string(plat::InputScriptFrame()) + "\r\n");
  }
  // Playback stops too, so the next game reads live input unless a new demo is requested.
  plat::StopInputScript();
  ResetDemo();
}
