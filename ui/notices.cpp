/*
 * Keeps a list of notices and draws it once per EndFrame. Each call ages every notice by one frame
 * and stacks the notices upward from the bottom edge, 14 units apart. A notice is removed once it
 * reaches LastTick.
 */
#include "ui/notices.h"

#include "base/display_state.h"
#include "platform/display.h"
#include "ui/assets.h"
#include "ui/draw.h"

std::list<ment> NoticeList;

namespace {
// Yellow while fresh, then black, behind the text.
constexpr std::int32_t FreshTicks = 60;
constexpr std::int32_t LastTick = 180;
}  // namespace

void ShowNotice(const std::string& text, int c) {
  ment n;
  n.txt = text;
  n.c = c;
  NoticeList.push_back(n);
}

void DrawNotices() {
  int y = H - 16;
  SetDrawScale(1, 1);
  plat::SetFont(SystemFonts[3]);
  for (auto it = NoticeList.begin(); it != NoticeList.end();) {
    ment& n = *it;
    // The tick rises before the colour test, so a notice is fresh for ticks 1 to 59.
    n.tick++;
    bool fresh = n.tick < FreshTicks;
    if (fresh) SetDrawColour(255, 255, 0, 0.7f);
    else SetDrawColour(0, 0, 0, 0.7f);
    plat::DrawRect(0, static_cast<float>(y), static_cast<float>(plat::TextWidth(n.txt)),
                   static_cast<float>(plat::FontHeight()));
    if (fresh) SetDrawColour(0, 0, 0, 1.0f);
    else SetDrawColour(255, 255, 255, 1.0f);
    DrawTextAt(0, y, n.txt, 0, 0);
    y -= 14;
    // Removal tests for equality, which works because tick starts at 0 and rises by exactly one
    // per call.
    if (n.tick == LastTick) it = NoticeList.erase(it);
    else ++it;
  }
}

void ResetNotices() { NoticeList.clear(); }
