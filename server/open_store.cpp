/*
 * Sends a PostgreSQL URI to the PostgreSQL store with its connection count; any other value opens
 * as an SQLite file path, and the count goes unused.
 */
#include "server/open_store.h"

#include "server/postgres_store.h"
#include "server/sqlite_store.h"

namespace server {

std::unique_ptr<Store> OpenStore(const std::string& where, std::string& error, int connections) {
  if (IsPostgres(where)) return OpenPostgresStore(where, connections, error);
  return OpenSqliteStore(where, error);
}

}  // namespace server
