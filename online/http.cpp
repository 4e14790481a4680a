#include "online/http.h"

#include "platform/clock.h"
#include "platform/net.h"

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// Value of one hexadecimal digit of either case, or -1.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Splits "host:port"; false when the port part is not a number 1..65535.
bool SplitHostPort(const std::string& hostName, std::string& name, int& port) {
  std::size_t colon = hostName.rfind(':');
  name = hostName;
  port = 80;
  if (colon == std::string::npos) return true;
  std::string digits = hostName.substr(colon + 1);
  name = hostName.substr(0, colon);
  if (digits.empty() || digits.size() > 5) return false;
  port = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    port = port * 10 + (c - '0');
  }
  return port >= 1 && port <= 65535;
}

}  // namespace

std::string ResponseText(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    if (c == '\r') continue;
    text += c == '\0' ? '\n' : c;
  }
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

int Thttp::MsLeft() const {
  auto spent = static_cast<std::int32_t>(plat::Millisecs() - openedMs);
  return spent >= HttpExchangeLimitMs || spent < 0 ? 0 : HttpExchangeLimitMs - spent;
}

int Thttp::Open(const std::string& hostName, int autoCloseFlag) {
  // A second Open on the same client starts a new connection.
  Close();
  openedMs = plat::Millisecs();
  std::string name;
  int port = 80;
  if (!SplitHostPort(hostName, name, port)) return 0;
  std::uint32_t address = plat::ResolveIPv4(name, HttpConnectLimitMs);
  auto spent = static_cast<std::int32_t>(plat::Millisecs() - openedMs);
  int connectLeft = HttpConnectLimitMs - (spent > 0 ? spent : 0);
  if (address == 0 || connectLeft <= 0) return 0;
  sock = plat::NetConnect(address, port, connectLeft);
  if (sock == 0) return 0;
  host = hostName;
  stream = sock;
  autoClose = autoCloseFlag;
  return 1;
}

std::string Thttp::Exchange(const std::string& request) {
  std::string raw;
  bool complete = false;
  if (stream != 0 && plat::NetSend(stream, request + "\r\n", MsLeft())) {
    for (;;) {
      int left = MsLeft();
      if (left == 0) break;
      // One byte past the limit is enough to know the response is too big.
      int room = static_cast<int>(HttpResponseLimit + 1 - raw.size());
      plat::NetRead got = plat::NetReceive(stream, raw, room, left);
      if (raw.size() > HttpResponseLimit) break;
      if (got == plat::NetRead::Data) continue;
      // A connection reset after the reply counts as its end, as a close
      // does; only a time-out loses what was read.
      complete = got == plat::NetRead::End || got == plat::NetRead::Failed;
      break;
    }
  }
  if (autoClose != 0) Close();
  return complete ? ResponseText(raw) : std::string();
}

std::string Thttp::Get(const std::string& path) {
  return Exchange("GET /" + path + " HTTP/1.0\nHost: " + host + "\nUser-Agent: " + agent + "\n\n");
}

std::string Thttp::Post(const std::string& path, const std::vector<std::string>& names,
                        const std::vector<std::string>& values) {
  std::string body;
  for (std::size_t i = 0; i < names.size(); i++) {
    // A missing value is sent empty rather than read past the array.
    body += UrlEncode(names[i]) + "=" + UrlEncode(i < values.size() ? values[i] : "") + "&";
  }
  if (!body.empty()) body.pop_back();
  return Exchange("POST /" + path + " HTTP/1.0\nHost: " + host + "\nUser-Agent: " + agent +
                  "\nContent-Length: " + std::to_string(body.size()) +
                  "\nContent-Type: application/x-www-form-urlencoded\n\n" + body);
}

void Thttp::Close() {
  // The stream owns the socket: closing it closes both. The handles are
  // cleared so that a second Close cannot close somebody else's socket.
  if (stream != 0) plat::NetClose(stream);
  else if (sock != 0) plat::NetClose(sock);
  stream = 0;
  sock = 0;
}

std::string Thttp::UrlEncode(const std::string& text) {
  std::string out;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '+' ||
                c == '-' || c == '.' || c == '_';
    if (keep) {
      out += ch;
    } else {
      out += '%';
      out += HexDigits[c >> 4];
      out += HexDigits[c & 15];
    }
  }
  return out;
}

std::string Thttp::UrlDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); i++) {
    int hi = text[i] == '%' && i + 2 < text.size() ? DigitValue(text[i + 1]) : -1;
    int lo = hi >= 0 ? DigitValue(text[i + 2]) : -1;
    if (lo >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}
