#include "ui/screenshot.h"

#include <cstdint>
#include <vector>

#include "base/build_info.h"
#include "base/display_state.h"
#include "base/log.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "ui/assets.h"
#include "ui/draw.h"
#include "ui/notices.h"

namespace {

// Taken out of file names, in this order.
constexpr char Unsafe[] = {'#', '\'', ',', '`', '.', '\\', '/', ':', '|', '*', '?', '"'};

}  // namespace

std::string ScreenshotName(const std::string& title, const std::string& date, const std::string& time) {
  std::string name = title + " (Screenshot_" + date + "_" + time + ")";
  for (char bad : Unsafe) std::erase(name, bad);
  return name + ".png";
}

void TakeScreenshot() {
  LogLine("");
  LogLine("\tScreenshot");
  // Screenshots of every game of the series collect beside their folders.
  // The game folder is remembered whole, so the way back does not depend
  // on where ".." led.
  std::string gameFolder = plat::CurrentDir();
  plat::ChangeDir("..");

  LogLine("\tGrabbing Screenshot");
  int width = plat::BackBufferWidth(), height = plat::BackBufferHeight();
  std::vector<std::uint32_t> pixels = plat::ReadBackBuffer();

  // The message stands over the frame while the file is written; the rest
  // of this frame is then drawn over the same picture.
  ResetDrawState();
  plat::SetFont(SystemFonts[5]);
  DrawTextAt(W / 2, H / 2 - 30, "Saving Screenshot", 1, 1);
  plat::SetFont(SystemFonts[6]);
  DrawTextAt(W / 2, H / 2 + 30, "Sometimes, this takes a while!", 1, 1);
  plat::Flip(false);
  plat::RepeatShownFrame();

  std::string title = std::string(FamilyPrefix) + " " + GameTitle;
  std::string name = ScreenshotName(title, plat::LocalDateText(), plat::LocalTimeText());
  LogLine("\tSaving Screenshot : " + name);
  // The writer goes through a temporary file, so a full disk or a kill never
  // leaves a truncated picture under this name.
  bool saved = !pixels.empty() && plat::SavePng(name, pixels, width, height);
  LogLine(std::string("\tSaved Screenshot ") + (saved ? "1" : "0"));
  LogLine("");

  plat::ChangeDir(gameFolder);
  ShowNotice("Saved Screenshot", 1);
}
