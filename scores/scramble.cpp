#include "scores/scramble.h"

#include <cstdint>

#include "base/build_info.h"
#include "base/text.h"

std::string DefaultKey;

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";
constexpr const char* Failed = "XXX";

// An empty key means DefaultKey. Should scrambling be asked for before
// start-up built it, the same key is derived on the spot rather than
// dividing by an empty key's length.
std::string KeyFor(const std::string& key) {
  if (!key.empty()) return key;
  if (!DefaultKey.empty()) return DefaultKey;
  return DefaultKeyFor(std::string(FamilyPrefix) + " " + GameTitle, SecondTitle, GameNumber);
}

// Character i (from 1) pairs with key character (i mod L) + 1: the second
// key character comes first. Deliberate: the server derives the same pairs.
unsigned char KeyByte(const std::string& key, std::size_t index0) {
  return static_cast<unsigned char>(key[(index0 + 1) % key.size()]);
}

std::string XorWithKey(const std::string& text, const std::string& key) {
  std::string out = text;
  for (std::size_t j = 0; j < out.size(); j++)
    out[j] = static_cast<char>(static_cast<unsigned char>(out[j]) ^ KeyByte(key, j));
  return out;
}

std::string SixDigits(int sum) { return Right("000000" + std::to_string(sum), 6); }

long long PositiveMod(long long a, long long m) {
  long long r = a % m;
  return r < 0 ? r + m : r;
}

// Splits off the six-digit checksum at the end and undoes the rotation it
// chose; false when nothing is left or the checksum does not match.
bool OpenLayer(const std::string& text, std::string& out) {
  if (text.size() <= 6) return false;
  long long sum = ParseInt(Right(text, 6));
  std::string body = text.substr(0, text.size() - 6);
  long long m = static_cast<long long>(body.size());
  out = Rotate(body, m - PositiveMod(sum, m));
  return Checksum12(out) == sum;
}

}  // namespace

std::string DefaultKeyFor(const std::string& a, const std::string& b, long long n) {
  const long long la = static_cast<long long>(a.size());
  const long long lb = static_cast<long long>(b.size());
  std::string key;
  if (la == 0 || lb == 0 || n < 0) return key;
  for (long long i = 1; i <= la + lb; i++) {
    long long c = static_cast<unsigned char>(a[static_cast<std::size_t>(i % la)]);
    c = ((c + n + 7 * i) % 76) + 32;
    c = ((c + n + 5 * i) % 75) + 31;
    key += static_cast<char>(c);
    long long d = static_cast<unsigned char>(b[static_cast<std::size_t>(i % lb)]);
    d = ((d + n + 3 * i) % 74) + 34;
    d = ((d + n + 11 * i) % 71) + 36;
    key += static_cast<char>(d);
  }
  return key;
}

int Checksum12(const std::string& text) {
  std::uint64_t sum = 0;
  for (std::size_t j = 0; j < text.size(); j++) {
    std::uint64_t code = static_cast<unsigned char>(text[j]);
    sum = (sum + code * 3 * (j + 1)) % 4096;
  }
  return static_cast<int>(sum);
}

std::string Rotate(const std::string& text, long long r) {
  if (text.empty()) return text;
  long long n = static_cast<long long>(text.size());
  std::size_t k = static_cast<std::size_t>(PositiveMod(r, n));
  return text.substr(k) + text.substr(0, k);
}

int HexValue(const std::string& digits) {
  // Unsigned so that a long text wraps instead of overflowing.
  unsigned value = 0;
  for (char ch : digits) {
    unsigned char c = static_cast<unsigned char>(ch);
    unsigned add = 0;
    if (c >= 'A' && c <= 'F') add = c - 'A' + 10u;
    else if (c >= '0' && c <= '9') add = c - '0';
    value = value * 16 + add;
  }
  return static_cast<int>(value);
}

std::string Scramble(const std::string& text, const std::string& key) {
  const std::string k = KeyFor(key);
  // An empty text has nothing to rotate; it scrambles to digits that
  // unscramble to "XXX", so callers never get an empty text back.
  int s1 = Checksum12(text);
  std::string u = Rotate(text, s1) + SixDigits(s1);
  std::string v = XorWithKey(u, k);
  int s2 = Checksum12(v);
  std::string w = Rotate(v, s2) + SixDigits(s2);
  std::string out;
  out.reserve(w.size() * 2);
  for (std::size_t j = 0; j < w.size(); j++) {
    unsigned char b = static_cast<unsigned char>(w[j]) ^ KeyByte(k, j);
    out += HexDigits[b >> 4];
    out += HexDigits[b & 15];
  }
  return out;
}

std::string Unscramble(const std::string& hex, const std::string& key) {
  const std::string k = KeyFor(key);
  std::string a;
  a.reserve(hex.size() / 2);
  // A last unpaired digit is ignored.
  for (std::size_t j = 0; j < hex.size() / 2; j++) {
    unsigned value = static_cast<unsigned>(HexValue(hex.substr(2 * j, 2)));
    a += static_cast<char>((value ^ KeyByte(k, j)) & 0xFF);
  }
  std::string inner;
  if (!OpenLayer(a, inner)) return Failed;
  std::string text;
  if (!OpenLayer(XorWithKey(inner, k), text)) return Failed;
  return text;
}

void ResetScramble() { DefaultKey.clear(); }
