#include "server/store.h"

namespace server {

std::string SchemaRefusal(int version) {
  if (version <= SchemaVersion) return "";
  return "the database has schema version " + std::to_string(version) + ", newer than the " +
         std::to_string(SchemaVersion) + " this zorvel-server knows: run a newer zorvel-server";
}

bool IsPostgres(const std::string& where) {
  return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

}  // namespace server
