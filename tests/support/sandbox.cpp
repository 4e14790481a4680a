/*
 * Makes a private folder under /tmp holding Files/ and the game's numbered folder. The constructor
 * makes that folder current and points the data tree at it. The destructor returns to the previous
 * folder and deletes the tree.
 */
#include "support/sandbox.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/build_info.h"
#include "base/text.h"
#include "platform/files.h"
#include "platform/headless.h"

namespace fs = std::filesystem;

Sandbox::Sandbox(bool withData) {
  char tmpl[] = "/tmp/zorvel-test-XXXXXX";
  root_ = mkdtemp(tmpl);
  // The previous folder is saved before the change, so the destructor can go back to it.
  previous_ = fs::current_path().string();
  fs::create_directories(root_ + "/Files/" + Pad3(GameNumber));
  if (withData && fs::exists(TEST_DATA_DIR))
    fs::copy(TEST_DATA_DIR, root_ + "/Files", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::current_path(root_);
  headless::Reset();
  plat::SetDataTree(root_ + "/Files", "", false);
}

Sandbox::~Sandbox() {
  std::error_code ec;
  // The error_code overloads keep the destructor from throwing.
  fs::current_path(previous_, ec);
  fs::remove_all(root_, ec);
}

std::string Sandbox::Read(const std::string& rel) const { return ReadFileBytes(FilesPath(rel)); }

void Sandbox::Write(const std::string& rel, const std::string& bytes) const {
  // Binary mode writes the bytes unchanged and replaces any existing file.
  std::ofstream out(FilesPath(rel), std::ios::binary);
  out << bytes;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  // A file that cannot be opened reads as an empty string.
  ss << in.rdbuf();
  return ss.str();
}
