// The headless display: no window; frames are counted as they are presented.
#include "platform/display.h"
#include "platform/headless/headless_internal.h"

namespace headless {
namespace {
bool Open = false;
int VirtualW = 0, VirtualH = 0;
std::string Title;
}  // namespace
void ResetDisplay() {
  Open = false;
  VirtualW = VirtualH = 0;
  Title.clear();
}
}  // namespace headless

namespace plat {

void SetWindowTitle(const std::string& title) { headless::Title = title; }
void ShowPointer(bool) {}

bool OpenDisplay(int width, int height, int, int, int) {
  headless::Open = width > 0 && height > 0;
  headless::VirtualW = width;
  headless::VirtualH = height;
  return headless::Open;
}
void CloseDisplay() { headless::Open = false; }
bool DisplayOpen() { return headless::Open; }

void SetVirtualResolution(int width, int height) {
  headless::VirtualW = width;
  headless::VirtualH = height;
}
int VirtualWidth() { return headless::VirtualW; }
int VirtualHeight() { return headless::VirtualH; }

void Cls() {}
void Flip(bool) { headless::FramePresented(); }

}  // namespace plat
