// Demo files: any bytes are read or refused with a message, and a demo
// that is read writes back to text that reads as the same demo.
#include "fuzz_check.h"
#include "game/demo.h"

namespace {
bool Same(const Demo& a, const Demo& b) {
  if (a.levelSum != b.levelSum || a.width != b.width || a.endFrame != b.endFrame || a.events.size() != b.events.size()) return false;
  for (int i = 0; i < 4; i++)
    if (a.bindings[i] != b.bindings[i]) return false;
  for (std::size_t i = 0; i < a.events.size(); i++)
    if (a.events[i].frame != b.events[i].frame || a.events[i].key != b.events[i].key ||
        a.events[i].down != b.events[i].down)
      return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Demo demo;
  std::string error;
  if (!ParseDemo(FuzzBytes(data, size), demo, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  std::string text = DemoHeaderText(demo);
  for (const plat::InputEvent& e : demo.events) text += DemoEventLine(e);
  if (demo.endFrame >= 0) text += "end " + std::to_string(demo.endFrame) + "\r\n";
  Demo again;
  FUZZ_CHECK(ParseDemo(text, again, error));
  FUZZ_CHECK(Same(demo, again));
  return 0;
}
