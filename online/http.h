#pragma once
// A minimal blocking HTTP/1.0 client over one TCP connection: connect, send
// one request, read until the server closes, and hand back the whole
// response (status and header lines included) as text, one byte per
// character. Every exchange is bounded in time and size, so a server that
// stalls or floods costs the game at most a few seconds.
#include <cstdint>
#include <string>
#include <vector>

// Limits of one exchange: connecting (name look-up included), the whole
// exchange from Open to the last byte, and the size of a response. A
// response that runs out of time or grows past the size comes back empty.
constexpr int HttpConnectLimitMs = 5000;
constexpr int HttpExchangeLimitMs = 10000;
constexpr std::size_t HttpResponseLimit = 1 << 20;

struct Thttp {
  // The connection, and its byte stream; both the same platform handle
  // here, 0 when none.
  int sock = 0;
  int stream = 0;
  // The host given to Open, sent in the Host header.
  std::string host;
  std::string agent = "VexelThttp/1.0";
  // Non-zero: Get and Post close the connection after reading.
  std::int32_t autoClose = 0;
  // Clock time of the last Open, where the exchange's time limit starts.
  std::uint32_t openedMs = 0;

  Thttp() = default;
  Thttp(const Thttp&) = delete;
  Thttp& operator=(const Thttp&) = delete;
  ~Thttp() { Close(); }

  // Connects to hostName, "host" or "host:port" (port 80 when absent);
  // 1 when connected, else 0.
  int Open(const std::string& hostName, int autoCloseFlag);
  // "GET /" + path; the response lines joined by "\n" (see ReadResponse).
  std::string Get(const std::string& path);
  // A form posted to "/" + path: names[i]=values[i] joined by "&".
  std::string Post(const std::string& path, const std::vector<std::string>& names,
                   const std::vector<std::string>& values);
  void Close();

  // 0-9, A-Z, a-z, "+", "-", ".", "_" kept; every other byte "%XX".
  static std::string UrlEncode(const std::string& text);
  // "%XX" back to its byte; "+" stays "+". A "%" not followed by two
  // hexadecimal digits (either case) is kept as it stands.
  static std::string UrlDecode(const std::string& text);

 private:
  // Sends the request as one line (CR LF added) and reads the response.
  std::string Exchange(const std::string& request);
  // Milliseconds left of the exchange's limit; 0 when spent.
  int MsLeft() const;
};

// Response bytes as the client hands them back: lines end at LF or a zero
// byte, CR bytes are dropped, lines are joined by "\n" and the last line
// end is not kept.
std::string ResponseText(const std::string& bytes);
