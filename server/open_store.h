#pragma once
// Opening the store a --db value names: an SQLite file or a PostgreSQL
// database.
#include <memory>
#include <string>

#include "server/store.h"

namespace server {

// Opens the store where names (see IsPostgres); null with error set when it
// cannot be opened or holds a schema this program does not know.
// connections is the PostgreSQL back end's number of connections (SQLite
// has its own two).
std::unique_ptr<Store> OpenStore(const std::string& where, std::string& error, int connections = 4);

}  // namespace server
