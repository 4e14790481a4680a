#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <dirent.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <vector>

#include "platform/shared/files_hooks.h"

namespace plat {

namespace {

std::string WriteFailFolder;
std::map<int, int> Streams;  // handle -> file descriptor
int NextStream = 1;
// The data tree and, when it is not written in place, the player's folder;
// both absolute and ending in "/".
std::string TreeFolder;
std::string PlayerFolder;

// Resolves "." and ".." by the letters of the path, on top of the current
// folder for a relative path (the current folder is already a real path).
std::string AbsolutePath(const std::string& path) {
  std::string full = path;
  if (path.empty() || path[0] != '/') {
    char buf[PATH_MAX];
    if (!getcwd(buf, sizeof buf)) return "";
    full = std::string(buf) + "/" + path;
  }
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i <= full.size()) {
    std::size_t j = full.find('/', i);
    if (j == std::string::npos) j = full.size();
    std::string part = full.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out;
  for (const std::string& part : parts) {
    out += '/';
    out += part;
  }
  if (out.empty()) out.push_back('/');
  if (full.back() == '/' && out.back() != '/') out += "/";
  return out;
}

bool WriteRefused(const std::string& path) {
  if (WriteFailFolder.empty()) return false;
  return AbsolutePath(path).compare(0, WriteFailFolder.size(), WriteFailFolder) == 0;
}

// The same place in the player's folder for a path under the data tree, or
// "" when the tree is written in place or the path lies outside it.
std::string InPlayerFolder(const std::string& path) {
  if (PlayerFolder.empty() || path.empty()) return "";
  std::string abs = AbsolutePath(path);
  if (abs.compare(0, TreeFolder.size(), TreeFolder) != 0) return "";
  return PlayerFolder + abs.substr(TreeFolder.size());
}

// Where a write to a path really goes.
std::string WriteTarget(const std::string& path) {
  std::string mine = InPlayerFolder(path);
  return mine.empty() ? path : mine;
}

// Where a read of a path looks: the player's copy when there is one.
std::string ReadSource(const std::string& path) {
  std::string mine = InPlayerFolder(path);
  struct stat st;
  return !mine.empty() && stat(mine.c_str(), &st) == 0 ? mine : path;
}

bool MakeFolder(const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  return mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

// A write under the data tree or the player's folder makes the folders it
// needs: the player's folder starts empty (and ~/.local/share may not exist
// yet), and a game folder lost from the tree must not take the next save
// with it. Paths elsewhere are left as they are.
void MakeParentsFor(const std::string& target) {
  std::string abs = AbsolutePath(target);
  bool inside = false;
  for (const std::string& root : {PlayerFolder, TreeFolder})
    if (!root.empty() && abs.compare(0, root.size(), root) == 0) inside = true;
  if (!inside) return;
  for (std::size_t p = abs.find('/', 1); p != std::string::npos; p = abs.find('/', p + 1)) {
    std::string folder = abs.substr(0, p);
    if (WriteRefused(folder) || !MakeFolder(folder)) return;
  }
}

// A folder the game may write into. Permission bits are asked for as well
// as access, so a folder made read-only stays so for root too.
bool FolderWritable(const std::string& folder) {
  struct stat st;
  struct statvfs vfs;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if ((st.st_mode & 0222) == 0 || access(folder.c_str(), W_OK) != 0) return false;
  if (statvfs(folder.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY)) return false;
  return !WriteRefused(folder + "/probe");
}

// The tree is written in place only when it and every folder directly in it
// can be written: the game writes into the tree and its game folder.
bool TreeWritable(const std::string& tree) {
  if (!FolderWritable(tree)) return false;
  DIR* dir = opendir(tree.c_str());
  if (!dir) return false;
  bool ok = true;
  while (struct dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    std::string sub = tree + name;
    if (stat(sub.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && !FolderWritable(sub)) ok = false;
  }
  closedir(dir);
  return ok;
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

bool SetDataTree(const std::string& dir, const std::string& playerFolder, bool shipped) {
  char buf[PATH_MAX];
  struct stat st;
  if (dir.empty() || !realpath(dir.c_str(), buf) || stat(buf, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  TreeFolder = buf;
  if (TreeFolder.back() != '/') TreeFolder += "/";
  PlayerFolder.clear();
  if (!playerFolder.empty() && (shipped || !TreeWritable(TreeFolder))) {
    PlayerFolder = AbsolutePath(playerFolder);
    if (PlayerFolder.back() != '/') PlayerFolder += "/";
  }
  return true;
}

std::string DataFolder() { return TreeFolder; }
std::string PlayerWriteFolder() { return PlayerFolder; }

std::string PlayerFolderFor(const std::string& name) {
  // Relative values are to be ignored, as the base directory rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return AbsolutePath(std::string(xdg) + "/" + name + "/");
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return AbsolutePath(std::string(home) + "/.local/share/" + name + "/");
  return "";
}

std::string ProgramFolder() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  std::string exe(buf, static_cast<std::size_t>(n));
  return exe.substr(0, exe.find_last_of('/') + 1);
}

void ResetDataTree() {
  TreeFolder.clear();
  PlayerFolder.clear();
}

bool ChangeDir(const std::string& path) { return !path.empty() && chdir(path.c_str()) == 0; }

std::string CurrentDir() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

int FileType(const std::string& path) {
  struct stat st;
  if (path.empty() || stat(ReadSource(path).c_str(), &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) return 2;
  return S_ISREG(st.st_mode) ? 1 : 0;
}

bool PathExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(ReadSource(path).c_str(), &st) == 0;
}

ReadOutcome ReadFileWithin(const std::string& path, std::size_t limit, std::string& out) {
  out.clear();
  if (FileType(path) != 1) return ReadOutcome::Missing;
  int fd = open(ReadSource(path).c_str(), O_RDONLY | O_CLOEXEC);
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

bool WriteFileAtomic(const std::string& where, const std::string& data) {
  if (where.empty()) return false;
  std::string path = WriteTarget(where);
  if (WriteRefused(path)) return false;
  MakeParentsFor(path);
  std::string temp = path + ".tmp";
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

int LockFolderOf(const std::string& where, int waitMs) {
  if (where.empty()) return 0;
  const std::string path = WriteTarget(where);
  if (WriteRefused(path)) return 0;
  MakeParentsFor(path);
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  // Polled rather than blocking, so that a program that never lets go
  // costs the waiter waitMs and no more.
  for (int waited = 0;; waited += 2) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd + 1;
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (waited >= waitMs) break;
    const timespec pause{0, 2000000};
    nanosleep(&pause, nullptr);
  }
  close(fd);
  return 0;
}

void Unlock(int lock) {
  if (lock <= 0) return;
  flock(lock - 1, LOCK_UN);
  close(lock - 1);
}

bool RemoveStaleTemp(const std::string& path) {
  const std::string temp = path + ".tmp";
  return FileType(temp) == 1 && DeleteFile(temp);
}

bool CreateEmptyFile(const std::string& where) {
  if (where.empty()) return false;
  std::string path = WriteTarget(where);
  if (WriteRefused(path)) return false;
  MakeParentsFor(path);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool DeleteFile(const std::string& where) {
  if (where.empty()) return false;
  std::string path = WriteTarget(where);
  if (WriteRefused(path)) return false;
  return unlink(path.c_str()) == 0;
}

int CreateWriteStream(const std::string& where) {
  if (where.empty()) return 0;
  std::string path = WriteTarget(where);
  if (WriteRefused(path)) return 0;
  MakeParentsFor(path);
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
