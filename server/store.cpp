/*
 * Holds the steps shared by both back ends: the version-stepping and commit that end a migration,
 * and the prefix test that tells a PostgreSQL URI from an SQLite path.
 */
#include "server/store.h"

#include <cstdio>

namespace server {

namespace {
constexpr const char* SetVersionSql = "DELETE FROM schema_version; INSERT INTO schema_version(version) VALUES(%d)";
}  // namespace

bool FinishMigration(int version, const char* const migrations[], const RunSql& run, std::string& error) {
  // A version of -1 means the caller's read failed and error is already set, so the code goes
  // straight to the rollback.
  bool ok = version >= 0;
  if (ok && version > SchemaVersion) {
    error = "the database has schema version " + std::to_string(version) + ", newer than the " +
            std::to_string(SchemaVersion) + " this zorvel-server knows: run a newer zorvel-server";
    ok = false;
  }
  // For example, version 0 with SchemaVersion 1 runs migrations[0] and then sets version 1, while
  // version 1 runs nothing and only commits.
  for (int v = version; ok && v < SchemaVersion; v++) {
    char set[128];
    std::snprintf(set, sizeof set, SetVersionSql, v + 1);
    ok = run(migrations[v], error) && run(set, error);
  }
  std::string ignored;
  // The rollback's own error goes into ignored, so error keeps the reason the migration failed.
  if (!ok) run("ROLLBACK", ignored);
  return ok && run("COMMIT", error);
}

bool IsPostgres(const std::string& where) {
  return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

}  // namespace server
