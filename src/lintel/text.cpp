// Small text helpers with the door's BASIC-style semantics.
#include "lintel/text.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace lintel {

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

std::string TrimLeft(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  // Text of blanks alone needs its own answer, since substr(npos) would throw.
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

std::string NumericText(int64_t n) {
  // Negated as unsigned, so the most negative number has its digits too.
  return n < 0 ? "-" + std::to_string(0 - static_cast<uint64_t>(n)) : " " + std::to_string(n);
}

std::string PrintForm(int64_t n) { return NumericText(n) + " "; }

// Collects the part that reads as a number in a string of its own and leaves the conversion to
// strtod. "  12D+3x" becomes "12e+3", so 12000.
double LeadingValue(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  // A lone sign or point is no number. A point with digits on either side is enough, as in ".5" or
  // "5.".
  if (digits == 0) return 0.0;
  std::string number(s.substr(start, i - start));
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    size_t exp_start = j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    // strtod does not know D as an exponent mark, so an e is written for all four letters. A mark
    // without digits after it is dropped: "5E+" gives 5.
    if (j > exp_start) number += "e" + std::string(s.substr(i + 1, j - i - 1));
  }
  double v = std::strtod(number.c_str(), nullptr);
  // An exponent too large for a double makes strtod return infinity; "1E999" becomes 1e300 so that
  // callers get a finite number.
  return std::isfinite(v) ? v : (v < 0 ? -1e300 : 1e300);
}

int64_t RoundHalfEven(double v) {
  // The bounds lie just inside the 64-bit range, because casting a double beyond that range is
  // undefined.
  if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(std::nearbyint(v));  // the default rounding mode is to even
}

int16_t ToInt16(double v) {
  // Rounding comes before the range check, so 32767.4 is stored as 32767 and 32767.5 rounds to
  // 32768 and is then held at 32767.
  int64_t r = RoundHalfEven(v);
  if (r > INT16_MAX) return INT16_MAX;
  if (r < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(r);
}

int16_t ClampToInt16(int64_t v) {
  if (v > INT16_MAX) return INT16_MAX;
  if (v < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(v);
}

int32_t ToInt32(double v) {
  int64_t r = RoundHalfEven(v);
  if (r > INT32_MAX) return INT32_MAX;
  if (r < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(r);
}

int64_t LeadingDigits(std::string_view s) {
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    // Once the value has ten digits, further ones are passed over, so it cannot overflow:
    // "12345678901" gives 1234567890.
    if (v < 1'000'000'000) v = v * 10 + (c - '0');
  }
  return v;
}

std::string PadRight(std::string_view s, size_t width, char pad) {
  // Longer text is cut as well: "abcdef" at width 4 gives "abcd".
  std::string r(s.substr(0, std::min(s.size(), width)));
  r.resize(width, pad);
  return r;
}

std::string TwoDigits(int n) {
  std::string r = std::to_string(n);
  // The sign counts as a character, so -5 stays "-5"; numbers of three or more digits are not cut.
  return r.size() < 2 ? "0" + r : r;
}

void ClearKeptBuffer(std::string& buffer) {
  // Room for a record page and its colours; a larger text's buffer goes back to the heap.
  constexpr size_t kKeptRoom = 4096;
  if (buffer.capacity() > kKeptRoom) {
    std::string().swap(buffer);
  } else {
    buffer.clear();
  }
}

}  // namespace lintel
