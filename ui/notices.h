#pragma once
// Short notices at the bottom-left corner, drawn by EndFrame for three
// seconds each.
#include <cstdint>
#include <list>
#include <string>

// One on-screen notice.
struct ment {
  std::int32_t tick = 0;  // frames drawn so far
  std::string txt;
  std::int32_t c = 0;     // the poster's kind; all are drawn alike
};
// Notices, oldest first.
extern std::list<ment> NoticeList;

// Posts a notice shown at the bottom-left for three seconds. c is kept as
// the notice's kind; deliberately unused, as every notice is drawn alike,
// but posters still say which kind theirs is.
void ShowNotice(const std::string& text, int c);

// Draws every notice, oldest lowest, and drops those shown for 180 frames.
void DrawNotices();

void ResetNotices();
