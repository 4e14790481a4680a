#pragma once
// Files and folders. Paths are relative to the current folder unless they
// begin with "/". Texts are bytes: one byte per character.
#include <string>

namespace plat {

bool ChangeDir(const std::string& path);
std::string CurrentDir();

// 0 nothing there, 1 a file, 2 a folder.
int FileType(const std::string& path);

// Reads a whole file; false (and out empty) when it cannot be read.
bool ReadFile(const std::string& path, std::string& out);

// Replaces a file's contents without ever leaving it truncated: the data
// goes to a temporary file beside it, is flushed to disk and renamed over
// the old one. False when anything failed; the old file is then untouched.
bool WriteFileAtomic(const std::string& path, const std::string& data);

bool CreateEmptyFile(const std::string& path);
bool DeleteFile(const std::string& path);

// An open stream for a file written piece by piece (the debug log). Each
// write reaches the operating system at once so a crash keeps what was
// written. 0 is the empty handle; writes to it do nothing.
int CreateWriteStream(const std::string& path);
bool WriteStream(int stream, const std::string& bytes);
void CloseStream(int stream);

}  // namespace plat
