#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/shared/files_hooks.h"

namespace plat {

namespace {

std::string WriteFailFolder;
std::map<int, int> Streams;  // handle -> file descriptor
int NextStream = 1;

// The absolute folder a path's file lives in, or "" when it does not exist.
std::string AbsoluteParent(const std::string& path) {
  std::string dir = ".";
  std::size_t slash = path.find_last_of('/');
  if (slash != std::string::npos) dir = slash == 0 ? "/" : path.substr(0, slash);
  char buf[PATH_MAX];
  if (!realpath(dir.c_str(), buf)) return "";
  return buf;
}

bool WriteRefused(const std::string& path) {
  if (WriteFailFolder.empty()) return false;
  std::string parent = AbsoluteParent(path) + "/";
  return parent.compare(0, WriteFailFolder.size(), WriteFailFolder) == 0;
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void SetWriteFailFolder(const std::string& folder) {
  WriteFailFolder.clear();
  if (folder.empty()) return;
  char buf[PATH_MAX];
  if (realpath(folder.c_str(), buf)) WriteFailFolder = std::string(buf) + "/";
}

bool ChangeDir(const std::string& path) { return !path.empty() && chdir(path.c_str()) == 0; }

std::string CurrentDir() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

int FileType(const std::string& path) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) return 2;
  return S_ISREG(st.st_mode) ? 1 : 0;
}

ReadOutcome ReadFileWithin(const std::string& path, std::size_t limit, std::string& out) {
  out.clear();
  if (FileType(path) != 1) return ReadOutcome::Missing;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ReadOutcome::Failed;
  struct stat st;
  ReadOutcome result = ReadOutcome::Read;
  if (fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > limit) result = ReadOutcome::TooLarge;
  char buf[65536];
  while (result == ReadOutcome::Read) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      result = ReadOutcome::Failed;
    } else if (out.size() + static_cast<std::size_t>(n) > limit) {
      // The file grew while it was read.
      result = ReadOutcome::TooLarge;
    } else {
      out.append(buf, static_cast<std::size_t>(n));
    }
  }
  close(fd);
  if (result != ReadOutcome::Read) out.clear();
  return result;
}

bool ReadFile(const std::string& path, std::string& out) {
  return ReadFileWithin(path, MaxFileBytes, out) == ReadOutcome::Read;
}

bool WriteFileAtomic(const std::string& path, const std::string& data) {
  if (path.empty() || WriteRefused(path)) return false;
  std::string temp = path + ".tmp";
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

bool RemoveStaleTemp(const std::string& path) {
  const std::string temp = path + ".tmp";
  return FileType(temp) == 1 && DeleteFile(temp);
}

bool CreateEmptyFile(const std::string& path) {
  if (path.empty() || WriteRefused(path)) return false;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool DeleteFile(const std::string& path) {
  if (path.empty() || WriteRefused(path)) return false;
  return unlink(path.c_str()) == 0;
}

int CreateWriteStream(const std::string& path) {
  if (path.empty() || WriteRefused(path)) return 0;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  int handle = NextStream++;
  Streams[handle] = fd;
  return handle;
}

bool WriteStream(int stream, const std::string& bytes) {
  auto it = Streams.find(stream);
  return it != Streams.end() && WriteAll(it->second, bytes);
}

void CloseStream(int stream) {
  auto it = Streams.find(stream);
  if (it == Streams.end()) return;
  close(it->second);
  Streams.erase(it);
}

}  // namespace plat
