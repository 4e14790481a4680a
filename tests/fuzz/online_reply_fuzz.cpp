// The client's reading of score-server replies: response bytes as the HTTP
// client hands them back, their body, and that body (or the raw bytes)
// read as a log-in reply and as a table file.
#include "base/text.h"
#include "fuzz_check.h"
#include "online/http.h"
#include "online/score_requests.h"
#include "platform/headless.h"
#include "scores/score_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = FuzzBytes(data, size);
  const std::string response = ResponseText(bytes);
  FUZZ_CHECK(response.find('\r') == std::string::npos && response.find('\0') == std::string::npos);
  FUZZ_CHECK(response.size() <= bytes.size());
  const std::string body = ResponseBody(response);
  FUZZ_CHECK(body.size() <= response.size());

  for (const std::string& reply : {bytes, body}) {
    const LoginReply login = ReadLoginReply(reply);
    FUZZ_CHECK(login.motd.size() <= 19);
    FUZZ_CHECK(login.welcome || login.motd.empty());
    for (const std::string& line : login.motd) FUZZ_CHECK(Trim(line) == line);
    const std::vector<Scores> entries = ReadTableReply(reply);
    FUZZ_CHECK(entries.size() <= 30);
    for (const Scores& e : entries) FUZZ_CHECK(e.GameMode < 0 && e.Level >= 0 && e.GameFlags >= 0);
    if (IsMissingTable(reply)) FUZZ_CHECK(entries.empty());
  }
  FUZZ_CHECK(Thttp::UrlDecode(Thttp::UrlEncode(bytes)) == bytes);
  // The headless platform keeps every debug trace: forgotten after each
  // input, so that memory stays level from one input to the next.
  headless::ClearDebugTraces();
  return 0;
}
