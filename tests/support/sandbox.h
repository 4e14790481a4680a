#pragma once
// A fresh folder for a test to run the program in: a Files/ tree with the
// game folder, the headless platform reset, and the sandbox's root (where
// the program is launched from) made current.
#include <string>

class Sandbox {
 public:
  // withData copies the real data tree (fonts, images, sounds, levels).
  explicit Sandbox(bool withData = false);
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& Root() const { return root_; }
  // Path of a file under Files/.
  std::string FilesPath(const std::string& rel) const { return root_ + "/Files/" + rel; }
  std::string Read(const std::string& rel) const;
  void Write(const std::string& rel, const std::string& bytes) const;

 private:
  std::string root_;
  std::string previous_;
};

// The lines of a CR LF text file, for comparing logs.
std::string ReadFileBytes(const std::string& path);
