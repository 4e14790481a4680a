// The score server's storage.
#include "server/store.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "server_test_support.h"

namespace {

using namespace servertest;

TEST(ServerStore, DatabaseFilesAreForTheServerAlone) {
  ServerFixture f;
  // Whatever the umask of whoever starts the server.
  const mode_t before = umask(022);
  f.store.reset();
  f.service.reset();
  std::remove(f.dbPath.c_str());
  f.Restart();
  ASSERT_EQ(f.Get(LoginTarget("alice", "secret1")).status, 200);
  umask(before);
  for (const std::string suffix : {"", "-wal", "-shm"}) {
    struct stat st{};
    ASSERT_EQ(stat((f.dbPath + suffix).c_str(), &st), 0) << suffix;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << suffix;
  }
}

}  // namespace
