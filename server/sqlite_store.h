#pragma once
// The SQLite back end of the score server's store: one file, written
// through one connection in shared transactions (many submissions share one
// wait for the disk) and read through a second, which WAL lets read while a
// write waits. The file, its log and its backups are the server's alone
// (mode 0600).
#include <memory>
#include <string>

#include "server/store.h"

namespace server {

// Opens (creating when missing) the database file; ":memory:" for one
// that lives in memory only.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path, std::string& error);

// Copies the database at path, while servers may be writing it, into a new
// file to (written beside it and renamed into place once whole).
bool BackUpSqlite(const std::string& path, const std::string& to, std::string& error);

}  // namespace server
