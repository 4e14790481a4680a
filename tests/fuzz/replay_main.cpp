// Stands in for libFuzzer where the compiler has none: runs the target once
// on every file named, or on every file of every folder named, so that the
// seed corpus still passes through each target.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_check.h"

namespace {
void RunFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}
}  // namespace

int main(int argc, char** argv) {
  int runs = 0;
  for (int i = 1; i < argc; i++) {
    std::filesystem::path arg(argv[i]);
    if (arg.string().rfind('-', 0) == 0) continue;  // libFuzzer options
    if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::directory_iterator(arg))
        if (entry.is_regular_file()) RunFile(entry.path()), runs++;
    } else {
      RunFile(arg), runs++;
    }
  }
  std::printf("replayed %d inputs\n", runs);
  return 0;
}
