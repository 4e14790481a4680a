#pragma once
// The PostgreSQL back end of the score server's store, over libpq: a small
// pool of connections, each with every statement prepared once; several
// servers can share one database. A connection that is lost fails the
// request it was serving and is opened again for the next one.
#include <memory>
#include <string>

#include "server/store.h"

namespace server {

// Opens connections connections to the database the libpq URI names (what
// it leaves out comes from libpq's PG* environment variables, such as
// PGHOST, PGUSER, PGPASSWORD or PGDATABASE) and brings its schema up to
// date.
std::unique_ptr<Store> OpenPostgresStore(const std::string& uri, int connections, std::string& error);

}  // namespace server
