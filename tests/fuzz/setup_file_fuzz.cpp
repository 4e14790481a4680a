// The set-up file: any bytes apply without harm, and what the file writer
// makes of the result reads back to the same settings and bindings.
#include <algorithm>
#include <iterator>

#include "config/controls.h"
#include "config/setup_file.h"
#include "fuzz_check.h"

namespace {

struct Tables {
  int settings[std::size(Settings)];
  int bindings[std::size(Bindings)];
};

// Defaults for the settings; bindings all clear, since a binding of 0 is
// not written and would otherwise come back as its default.
Tables ReadFrom(const std::string& text) {
  StoreDefaultSettings();
  std::fill(std::begin(Bindings), std::end(Bindings), 0);
  ApplySetupText(text);
  Tables t;
  std::copy(std::begin(Settings), std::end(Settings), t.settings);
  std::copy(std::begin(Bindings), std::end(Bindings), t.bindings);
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  AudioDriverNames = {"OpenAL Soft", "FreeAudio pulse", "FreeAudio dummy"};
  const Tables first = ReadFrom(FuzzBytes(data, size));
  const std::string written = SetupFileText();
  const Tables second = ReadFrom(written);
  FUZZ_CHECK(std::equal(std::begin(first.settings), std::end(first.settings), second.settings));
  FUZZ_CHECK(std::equal(std::begin(first.bindings), std::end(first.bindings), second.bindings));
  FUZZ_CHECK(SetupFileText() == written);
  return 0;
}
