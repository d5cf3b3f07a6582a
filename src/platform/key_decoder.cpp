// The key decoder: the common xterm, VT220, linux-console and tmux/screen sequences.
#include "platform/key_decoder.h"

#include <array>

namespace platform {

namespace {
// Turns the raw bytes a terminal sends into one key at a time. DecodeKey looks only at the front
// of the buffer and keeps no state, so the caller must hold unused bytes and pass them again with
// more behind them. Its result carries the key, the number of bytes it accounts for and whether
// more are needed; an empty key with a nonzero count means bytes to discard.
struct Sequence {
  std::string_view bytes;
  unsigned char scan;
};

constexpr std::array<Sequence, 40> kSequences = {{
    {"\x1b[A", 0x48}, {"\x1b[B", 0x50}, {"\x1b[D", 0x4B}, {"\x1b[C", 0x4D},
    {"\x1bOA", 0x48}, {"\x1bOB", 0x50}, {"\x1bOD", 0x4B}, {"\x1bOC", 0x4D},
    {"\x1b[H", 0x47}, {"\x1b[1~", 0x47}, {"\x1bOH", 0x47}, {"\x1b[7~", 0x47},
    {"\x1b[2~", 0x52}, {"\x1b[3~", 0x53}, {"\x1b[5~", 0x49}, {"\x1b[6~", 0x51},
    {"\x1b[F", 0x4F}, {"\x1b[4~", 0x4F}, {"\x1bOF", 0x4F}, {"\x1b[8~", 0x4F},
    {"\x1bOP", 0x3B}, {"\x1bOQ", 0x3C}, {"\x1bOR", 0x3D}, {"\x1bOS", 0x3E},
    {"\x1b[11~", 0x3B}, {"\x1b[12~", 0x3C}, {"\x1b[13~", 0x3D}, {"\x1b[14~", 0x3E},
    {"\x1b[[A", 0x3B}, {"\x1b[[B", 0x3C}, {"\x1b[[C", 0x3D}, {"\x1b[[D", 0x3E},
    {"\x1b[[E", 0x3F}, {"\x1b[15~", 0x3F}, {"\x1b[17~", 0x40}, {"\x1b[18~", 0x41},
    {"\x1b[19~", 0x42}, {"\x1b[20~", 0x43}, {"\x1b[21~", 0x44}, {"\x1b[G", 0x4C},
}};

// The NUL is built by count because a "\0" literal would convert to an empty string and lose the
// lead byte.
std::string Extended(unsigned char scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// Alt + letter arrives as ESC and the letter; only Alt-X and Alt-N mean anything to the door.
unsigned char AltScan(char c) {
  switch (c) {
    case 'x': case 'X': return 0x2D;
    case 'n': case 'N': return 0x31;
    default: return 0;
  }
}

bool IsFinal(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '~'; }
}  // namespace

DecodedKey DecodeKey(std::string_view bytes, bool escape_timed_out) {
  if (bytes.empty()) return {};
  unsigned char first = static_cast<unsigned char>(bytes[0]);
  if (first != 27) {
    if (first == 13 || first == 10) return {"\r", 1};
    if (first == 127 || first == 8) return {"\b", 1};
    // Each byte of a multibyte UTF-8 character is dropped by its own call.
    if (first > 127) return {"", 1};  // not keys
    return {std::string(1, bytes[0]), 1};
  }
  bool prefix_of_known = false;
  for (const Sequence& s : kSequences) {
    if (bytes.substr(0, s.bytes.size()) == s.bytes) return {Extended(s.scan), s.bytes.size()};
    // ESC [ 1 lands here: it may still become ESC [ 1 ~ or ESC [ 1 5 ~.
    if (s.bytes.substr(0, bytes.size()) == bytes) prefix_of_known = true;
  }
  if (bytes.size() >= 2 && bytes[1] != '[' && bytes[1] != 'O') {
    unsigned char alt = AltScan(bytes[1]);
    if (alt) return {Extended(alt), 2};
  }
  // An unknown CSI or SS3 sequence is swallowed whole once its final byte is in.
  if (bytes.size() >= 3 && (bytes[1] == '[' || bytes[1] == 'O')) {
    // ESC [ 1 ; 5 A ends at index 5, so all 6 bytes go and none turn up as typed text.
    for (size_t i = 2; i < bytes.size(); ++i)
      if (IsFinal(bytes[i]) && !(i == 2 && bytes[1] == '[' && bytes[2] == '[')) return {"", i + 1};
  }
  if (!escape_timed_out && (prefix_of_known || bytes.size() < 6)) return {"", 0, true};
  // After the time-out, ESC q gives a plain ESC with count 1, leaving q to be decoded as its own
  // key.
  return {"\x1b", 1};
}

}  // namespace platform
