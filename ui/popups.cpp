/*
 * Awarding points adds to GameScore and queues a pop-up. UpdatePopups runs each frame: it ages
 * every pop-up by one frame, raises it a quarter unit and fades it, then removes it when its
 * frames run out.
 */
#include "ui/popups.h"

#include <string>

#include "ui/assets.h"
#include "ui/draw.h"

std::list<ore> PopupList;
int GameScore = 0;

void ResetPopups() {
  PopupList.clear();
  GameScore = 0;
}

void AwardPoints(int n, int x, int y, int r, int g, int b) {
  GameScore += n;
  ore p;
  p.n = n;
  p.x = static_cast<float>(x);
  p.y = static_cast<float>(y);
  p.t = 120;
  p.r = r;
  p.g = g;
  p.b = b;
  PopupList.push_back(p);
}

void UpdatePopups() {
  plat::SetFont(SystemFonts[3]);
  ResetDrawState();
  for (auto it = PopupList.begin(); it != PopupList.end();) {
    ore& p = *it;
    p.t--;
    p.y -= 0.25f;
    // Alpha falls with the frames left: t of 60 gives 0.5.
    SetDrawColour(static_cast<float>(p.r), static_cast<float>(p.g), static_cast<float>(p.b), p.t / 120.0f);
    DrawTextAt(static_cast<int>(p.x), static_cast<int>(p.y), std::to_string(p.n), 1, 1);
    if (p.t <= 0) it = PopupList.erase(it);
    else ++it;
  }
}
