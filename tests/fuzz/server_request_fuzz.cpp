// The score server's request handling on any input: a raw request target,
// or text put inside the game's scrambled layers so that the fuzzer reaches
// the unscrambled log-in and submission lines. The first byte picks which.
// Every reply must be one the game can read.
#include <memory>

#include "base/build_info.h"
#include "base/text.h"
#include "fuzz_check.h"
#include "scores/records.h"
#include "scores/scramble.h"
#include "server/requests.h"
#include "server/sqlite_store.h"

namespace {

struct Service {
  Service() : store(OpenMemory()), service(*store, Config()) {
    // An account whose submissions reach the record checks and the store.
    service.Handle("GET", Login("fuzzer|" + Scramble("fuzzer|password", GameCode)), "10.0.0.1");
  }
  static server::ServiceConfig Config() {
    server::ServiceConfig c;
    c.motd = "Fuzz";
    c.hashing.ops = 1;
    c.hashing.memory = 8192;
    c.loginBurst = c.submitBurst = 1e12;
    return c;
  }
  static std::string Login(const std::string& outer) {
    return "//enscore/login.php?week=" + std::to_string(GameNumber) + "&input=" + Scramble(outer, "");
  }
  static std::unique_ptr<server::Store> OpenMemory() {
    std::string error;
    return server::OpenSqliteStore(":memory:", error);
  }
  std::unique_ptr<server::Store> store;
  server::ScoreService service;
};

std::unique_ptr<Service> current;
int runs = 0;

std::string Submit(const std::string& outer) {
  return "//enscore/scores.php?Week=" + std::to_string(GameNumber) + "&Input=" + Scramble(outer, "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh database now and then keeps memory bounded over long runs.
  if (!current || ++runs % 20000 == 0) current = std::make_unique<Service>();
  if (size < 2) return 0;
  const std::string text = FuzzBytes(data + 1, size - 1);
  std::string target;
  switch (data[0] % 5) {
    case 0: target = text; break;
    case 1: target = Service::Login(text); break;
    case 2: target = Submit(text); break;
    // A submission line from the registered account, with its password.
    case 3: target = Submit("fuzzer|" + Scramble("fuzzer|password", GameCode) + "|" + text); break;
    // Some name and password from the input, as the account layer.
    default: {
      const std::string name = FieldOf(text, "|", 1);
      target = Service::Login(name + "|" + Scramble(text, GameCode));
    }
  }
  const std::string method = data[0] & 0x80 ? "HEAD" : "GET";
  const server::Reply r = current->service.Handle(method, target, "10.0.0.1");

  const int allowed[] = {200, 400, 403, 404, 405, 429, 500, 503};
  bool known = false;
  for (int s : allowed) known |= r.status == s;
  FUZZ_CHECK(known);
  // An empty line would end the body where the game reads it.
  FUZZ_CHECK(r.body.find("\n\n") == std::string::npos);
  FUZZ_CHECK(r.body.find('\0') == std::string::npos);
  if (r.status == 404) FUZZ_CHECK(Upper(r.body).find("<HEAD>") != std::string::npos);
  if (target.find("login.php") != std::string::npos && r.status == 200)
    FUZZ_CHECK(Left(r.body, 9) == "Welcome!|" || Left(r.body, 17) == "Password Correct|");
  if (target.find("/tables/") != std::string::npos && r.status == 200) {
    // Pairs of lines, at most 30 entries, each record line with its fields.
    FUZZ_CHECK(Upper(r.body).find("<HEAD>") == std::string::npos);
    FUZZ_CHECK(!r.body.empty() && r.body.back() == '\n');
    const std::vector<std::string> lines = SplitLines(r.body.substr(0, r.body.size() - 1));
    FUZZ_CHECK(lines.size() % 2 == 0 && lines.size() <= 60);
    for (std::size_t i = 0; i < lines.size(); i += 2) FUZZ_CHECK(Find(lines[i], "|") > 0);
  }
  return 0;
}
