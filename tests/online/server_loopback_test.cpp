// The game's own requests against the real score server on loopback: a
// new name registers, the refresh submits the local best, the table comes
// back with it, and a wrong password is refused.
#include <gtest/gtest.h>

#include "online/score_requests.h"
#include "platform/headless.h"
#include "scores/score_file.h"
#include "scores/scramble.h"
#include "server/server_test_support.h"
#include "ui/score_table.h"

namespace {

TEST(ServerLoopback, LogInSubmitAndFetchAgainstTheRealServer) {
  servertest::ServerFixture fixture;
  server::HttpConfig config;
  config.address = "127.0.0.1";
  std::unique_ptr<server::HttpServer> http;
  for (int port = 18092; port <= 18099 && !http; port++) {
    config.port = port;
    http = std::make_unique<server::HttpServer>(*fixture.service, config, nullptr);
    std::string error;
    if (!http->Start(error)) http.reset();
  }
  ASSERT_TRUE(http) << "no free port in 18092..18099";

  headless::Reset();
  headless::UseRealSockets(true);
  ResetOnlineState();
  ResetScoreLists();
  ResetScoreTable();
  ResetRanking();
  ResetScramble();
  BuildDefaultKey();
  ServerHost = "127.0.0.1:" + std::to_string(http->port());
  UserName = "tester";
  UserPassword = "hunter22";

  LogInExchange();
  ASSERT_EQ(LoggedIn, 1) << headless::DebugTraces().back();
  EXPECT_EQ(MotdCount, 2);
  EXPECT_EQ(MotdLines[1], "Hello");
  EXPECT_EQ(RefreshStage, 1);

  // The first refresh finds no table and submits the local best; the next
  // fetches it back, offers it again (equal score), and the server keeps
  // one copy.
  LocalBest = servertest::MakeRecord(4321, "Tess", 638000000);
  for (int round = 1; round <= 3; round++) {
    EmptyOnlineTable();
    FetchTableAndSubmitBest();
    EXPECT_EQ(SubmitCount, 1) << round;
    RefreshStage = 0;
    SubmitCount = 0;
  }
  ASSERT_EQ(OnlineScores.size(), 1u);
  const Scores& got = OnlineScores.front();
  EXPECT_EQ(got.Score, 4321);
  EXPECT_EQ(got.Name, "Tess");
  EXPECT_EQ(got.Timestamp, 638000000);
  EXPECT_EQ(got.GameMode, -1);
  EXPECT_EQ(got.Best, LocalBest->Best);

  // The same name with another password is refused; the player stays
  // logged in from before.
  UserPassword = "hunter23";
  LogInExchange();
  EXPECT_EQ(LoginFailed, 1);
  EXPECT_EQ(headless::DebugTraces().back(), "WRONG PASSWORD");
  http->Stop();
}

}  // namespace
