// The colour-code translation as a pure function of its inputs.
#include "lintel/display/colour_codes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace lintel {

namespace {
// Indexed by the door's colour number, whose order is not ANSI's: 1 is blue (34), 4 is red (31).
// Each entry is six characters long, and ApplyBlinkRule counts on that.
constexpr const char* kForeground[16] = {"[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;",
                                         "[0;33;", "[0;37;", "[1;30;", "[1;34;", "[1;32;", "[1;36;",
                                         "[1;31;", "[1;35;", "[1;33;", "[1;37;"};

// The ANSI digit of a PC background colour; 0 (black) for any other number.
char BackgroundDigit(int background) {
  static constexpr char kDigits[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};
  return background >= 0 && background <= 7 ? kDigits[background] : '0';
}

std::string BackgroundPart(int background) { return {'4', BackgroundDigit(background), 'm'}; }

// Which bytes are colour-code characters: a table, since every byte of every text is asked.
constexpr std::array<bool, 256> kIsCode = [] {
  std::array<bool, 256> is{};
  for (unsigned char c : std::string_view("@^|{}~`")) is[c] = true;
  return is;
}();

bool IsPrefixPair(std::string_view s, size_t i) {
  return i + 1 < s.size() && ((s[i] == '%' && s[i + 1] == '*') || (s[i] == '*' && s[i + 1] == '%'));
}

void DeleteFirst(std::string& s, char c) {
  size_t at = s.find(c);
  if (at != std::string::npos) s.erase(at, 1);
}
}  // namespace

// Where the next colour-code character is at or after from, or npos. Every code is '@' or
// above 'Z', so eight bytes at a time are passed over while none is either: the capitals,
// digits and blanks of a record's lines. A word that may hold one is asked exactly, all eight
// bytes at once, unless a byte of it is above 127 (a graphics character): that one a byte at a
// time.
size_t FindColourCode(std::string_view s, size_t from) {
  constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  // The high bit of each byte of w that is zero (the lowest flagged byte is always one; a
  // borrow can flag a byte above it, never below).
  auto zeros = [](uint64_t w) { return (w - kOnes) & ~w & kHighs; };
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  size_t i = from;
  while (i + 8 <= s.size()) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    const uint64_t at_signs = word ^ (kOnes * '@');
    const bool has_at = ((at_signs - kOnes) & ~at_signs & kHighs) != 0;
    const bool has_above_z = (((word + kOnes * (127 - 'Z')) | word) & kHighs) != 0;
    if (!has_at && !has_above_z) {
      i += 8;
      continue;
    }
    if ((word & kHighs) == 0) {
      // Seven-bit bytes: '@', '^', '`' asked one by one, '{' to '~' as a range (no sum
      // carries into the next byte).
      const uint64_t from_brace = word + kOnes * (0x80 - '{');
      const uint64_t from_delete = word + kOnes * (0x80 - 0x7F);
      const uint64_t found = zeros(at_signs) | zeros(word ^ (kOnes * '^')) |
                             zeros(word ^ (kOnes * '`')) | (from_brace & ~from_delete & kHighs);
      if (found != 0) return i + static_cast<size_t>(std::countr_zero(found)) / 8;
      i += 8;
      continue;
    }
    for (const size_t end = i + 8; i < end; ++i)
      if (kIsCode[static_cast<unsigned char>(s[i])]) return i;
  }
  for (; i < s.size(); ++i)
    if (kIsCode[static_cast<unsigned char>(s[i])]) return i;
  return std::string_view::npos;
}

ColourParts SetColour(int foreground, int background, bool colour_enabled) {
  if (!colour_enabled) return {"\x1b[1;37;", "40m"};
  // Anything outside 0 to 14, 15 included, comes out as bright white.
  std::string fg = foreground >= 0 && foreground <= 14 ? kForeground[foreground] : "[1;37;";
  return {"\x1b" + fg, BackgroundPart(background)};
}

std::string ColourSequence(int foreground, int background, bool colour_enabled) {
  char s[kColourSequenceSize];
  WriteColourSequence(s, foreground, background, colour_enabled);
  return std::string(s, sizeof s);
}

void WriteColourSequence(char* to, int foreground, int background, bool colour_enabled) {
  // SetColour's two parts, put together in place: every output of a text starts with one.
  if (!colour_enabled) {
    std::memcpy(to, "\x1b[1;37;40m", kColourSequenceSize);
    return;
  }
  const char* fg = foreground >= 0 && foreground <= 14 ? kForeground[foreground] : "[1;37;";
  to[0] = '\x1b';
  std::memcpy(to + 1, fg, 6);
  to[7] = '4';
  to[8] = BackgroundDigit(background);
  to[9] = 'm';
}

// In a sequence of ESC, six characters and three for the background, index 2 is the intensity
// digit. A dark colour has it replaced by 5. A bright one would lose its 1 that way, so the
// sequence is sent twice and only the second copy, at index 12, gets the 5.
std::string ApplyBlinkRule(std::string s, int n) {
  if (s.size() < 10) return s;
  if (n > 7) {
    s = s.substr(0, 10) + s;
    s[12] = '5';
  } else {
    s[2] = '5';
  }
  return s;
}

// The seven codes give the bright colours 9 to 15, so taking off 8 for a dim prefix lands in 1 to
// 7: ^ is 12, and *^ is 4.
int CodeColour(char c) {
  switch (c) {
    case '@':
      return 11;
    case '^':
      return 12;
    case '|':
      return 13;
    case '{':
      return 14;
    case '}':
      return 15;
    case '~':
      return 9;
    case '`':
      return 10;
    default:
      return -1;
  }
}

// start must be at least 1, since p - 1 would wrap at 0. Running to the old length is harmless
// after an erase, because both tests check against the current size. "a%*@hi@" becomes "ahi@"; the
// closing marker is left to the pair loop of TranslateColourCodes.
void StripPrefixedMarkers(std::string& plain, size_t start) {
  // Positions count from 1; the loop runs to the length the text had on entry.
  size_t entry_length = plain.size();
  for (size_t p = start; p <= entry_length; ++p) {
    size_t i = p - 1;
    if (i + 2 < plain.size() && IsPrefixPair(plain, i) && CodeColour(plain[i + 2]) >= 0) {
      plain.erase(i, 3);
    }
    if (i + 1 < plain.size() && (plain[i] == '*' || plain[i] == '%') &&
        CodeColour(plain[i + 1]) >= 0) {
      plain.erase(i, 2);
    }
  }
}

CodedText TranslateColourCodes(std::string_view text, int foreground, int background, bool blink,
                               bool colour_codes, bool literal_echo, bool colour_enabled) {
  CodedText out;
  TranslateColourCodes(text, foreground, background, blink, colour_codes, literal_echo,
                       colour_enabled, out);
  return out;
}

void TranslateColourCodes(std::string_view text, int foreground, int background, bool blink,
                          bool colour_codes, bool literal_echo, bool colour_enabled,
                          CodedText& out) {
  const std::string base = ColourSequence(foreground, background, colour_enabled);
  out.coded.assign(base).append(text);
  out.plain.assign(text);
  if (blink) out.coded = ApplyBlinkRule(out.coded, foreground);
  if (!colour_codes) return;

  size_t star = out.plain.find('*'), percent = out.plain.find('%');
  if (star != std::string::npos || percent != std::string::npos) {
    size_t start = (star != std::string::npos && percent != std::string::npos)
                       ? std::min(star, percent) + 1
                       : 1;
    StripPrefixedMarkers(out.plain, start);
  }
  if (literal_echo) return;

  std::string& coded = out.coded;
  // 0-based start of the scan: after the base colour, which holds no code character (but
  // its '[' and 'm' would send the word scan a byte at a time)
  size_t scan = std::min(base.size(), coded.size());
  for (;;) {
    size_t o = FindColourCode(coded, scan);
    if (o == std::string::npos) break;
    size_t c = coded.find(coded[o], o + 1);
    if (c == std::string::npos) {
      scan = o + 1;
      continue;
    }
    int colour = CodeColour(coded[o]);
    DeleteFirst(out.plain, coded[o]);
    DeleteFirst(out.plain, coded[o]);
    bool blinking = false;
    std::string before;
    if (o >= 2 && IsPrefixPair(coded, o - 2)) {
      before = coded.substr(0, o - 2);
      colour -= 8;
      blinking = true;
    } else if (o >= 1 && coded[o - 1] == '*') {
      before = coded.substr(0, o - 1);
      colour -= 8;
    } else if (o >= 1 && coded[o - 1] == '%') {
      before = coded.substr(0, o - 1);
      blinking = true;
    } else {
      before = coded.substr(0, o);
    }
    std::string inner =
        ColourSequence(colour, background, colour_enabled) + coded.substr(o + 1, c - o - 1);
    std::string after = base + coded.substr(c + 1);
    if (blink) after = ApplyBlinkRule(after, foreground);
    if (blinking) inner = ApplyBlinkRule(inner, colour);
    coded = before + "\x1b[0m" + inner + "\x1b[0m" + after;
    scan = o + 1;
  }
}

}  // namespace lintel
