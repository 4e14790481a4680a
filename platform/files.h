#pragma once
// Files and folders. Paths are relative to the current folder unless they
// begin with "/". Texts are bytes: one byte per character.
#include <cstddef>
#include <string>

namespace plat {

// ---- The data tree ----
// The game reads its shipped files from one folder, the data tree. When that
// tree cannot be written (an install for everyone), everything the game
// writes under it goes to the same place under a folder of the player's own
// instead, and reads of a path under the tree look there first. Callers
// keep using the tree's paths either way.

// Sets the data tree, an existing folder. playerFolder is where writes go
// when the tree cannot be written ("" to always write in place); shipped
// says the tree was installed with the program and is never written, even
// by a user who could. False (nothing changed) when dir is not a folder.
bool SetDataTree(const std::string& dir, const std::string& playerFolder, bool shipped);
// The data tree, absolute and ending in "/"; "" until set.
std::string DataFolder();
// The player's folder that writes go to, ending in "/"; "" while the tree is
// written in place.
std::string PlayerWriteFolder();
// The player's folder for a program of this name:
// $XDG_DATA_HOME/<name>/, by default ~/.local/share/<name>/; "" when
// neither that variable nor HOME gives an absolute path.
std::string PlayerFolderFor(const std::string& name);
// The folder of the running program's executable, ending in "/"; "" when it
// cannot be found.
std::string ProgramFolder();

bool ChangeDir(const std::string& path);
std::string CurrentDir();

// 0 nothing there, 1 a file, 2 a folder.
int FileType(const std::string& path);
// Whether anything at all is there: also a pipe, a device or a socket,
// which FileType counts as nothing.
bool PathExists(const std::string& path);

// What reading a file whole found.
enum class ReadOutcome { Read, Missing, TooLarge, Failed };

// The most bytes any file is read whole: far past every file the game
// ships, so that no damaged or hostile file can exhaust memory.
constexpr std::size_t MaxFileBytes = std::size_t(64) << 20;

// Reads a whole file of at most limit bytes, checked before and while
// reading; out is empty unless the outcome is Read.
ReadOutcome ReadFileWithin(const std::string& path, std::size_t limit, std::string& out);

// Reads a whole file of at most MaxFileBytes; false (and out empty) when it
// cannot be read.
bool ReadFile(const std::string& path, std::string& out);

// Replaces a file's contents without ever leaving it truncated: the data
// goes to a temporary file beside it, is flushed to disk and renamed over
// the old one. False when anything failed; the old file is then untouched.
bool WriteFileAtomic(const std::string& path, const std::string& data);

// Takes an advisory lock on the folder that holds path (where path would
// be written), so that two programs updating the same file take turns;
// nothing is left on disk. Waits up to waitMs for the other to finish.
// Returns the lock to pass to Unlock, or 0 when it could not be taken (no
// such folder, or held all that time).
int LockFolderOf(const std::string& path, int waitMs);
void Unlock(int lock);

// Removes the temporary file WriteFileAtomic leaves beside path when the
// program is stopped mid-write; true when there was one.
bool RemoveStaleTemp(const std::string& path);

bool CreateEmptyFile(const std::string& path);
bool DeleteFile(const std::string& path);

// An open stream for a file written piece by piece (the debug log). Each
// write reaches the operating system at once so a crash keeps what was
// written. 0 is the empty handle; writes to it do nothing.
int CreateWriteStream(const std::string& path);
bool WriteStream(int stream, const std::string& bytes);
void CloseStream(int stream);

}  // namespace plat
