// The key decoder: the common xterm, VT220, linux-console and tmux/screen sequences.
#include "codec/key_decoder.h"

#include <array>

namespace platform {

namespace {
// Matches the front of a byte buffer against a fixed table of escape sequences and gives back one
// key with the number of bytes it took. Bytes that do not begin with ESC are settled at once;
// after an ESC come the table, then the Alt letters, then unknown sequences, which go without a
// key. When none of these settles it, the answer is either a request for more bytes or the Esc key
// alone. Nothing is kept between calls, so the caller must drop the consumed bytes itself.
struct Sequence {
  std::string_view bytes;
  Key key;
};

constexpr std::array<Sequence, 40> kSequences = {{
    {"\x1b[A", Key::Up},      {"\x1b[B", Key::Down},    {"\x1b[D", Key::Left},
    {"\x1b[C", Key::Right},   {"\x1bOA", Key::Up},      {"\x1bOB", Key::Down},
    {"\x1bOD", Key::Left},    {"\x1bOC", Key::Right},   {"\x1b[H", Key::Home},
    {"\x1b[1~", Key::Home},   {"\x1bOH", Key::Home},    {"\x1b[7~", Key::Home},
    {"\x1b[2~", Key::Insert}, {"\x1b[3~", Key::Delete}, {"\x1b[5~", Key::PgUp},
    {"\x1b[6~", Key::PgDn},   {"\x1b[F", Key::End},     {"\x1b[4~", Key::End},
    {"\x1bOF", Key::End},     {"\x1b[8~", Key::End},    {"\x1bOP", Key::F1},
    {"\x1bOQ", Key::F2},      {"\x1bOR", Key::F3},      {"\x1bOS", Key::F4},
    {"\x1b[11~", Key::F1},    {"\x1b[12~", Key::F2},    {"\x1b[13~", Key::F3},
    {"\x1b[14~", Key::F4},    {"\x1b[[A", Key::F1},     {"\x1b[[B", Key::F2},
    {"\x1b[[C", Key::F3},     {"\x1b[[D", Key::F4},     {"\x1b[[E", Key::F5},
    {"\x1b[15~", Key::F5},    {"\x1b[17~", Key::F6},    {"\x1b[18~", Key::F7},
    {"\x1b[19~", Key::F8},    {"\x1b[20~", Key::F9},    {"\x1b[21~", Key::F10},
    {"\x1b[G", Key::Centre},
}};

// Alt + letter arrives as ESC and the letter (either case); only Alt-X and Alt-N mean anything
// to the door.
Key AltKey(char c) {
  switch (c) {
    case 'x':
    case 'X':
      return Key::AltX;
    case 'n':
    case 'N':
      return Key::AltN;
    default:
      return {};
  }
}

bool IsFinal(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '~'; }
}  // namespace

DecodedKey DecodeKey(std::string_view bytes, bool escape_timed_out) {
  if (bytes.empty()) return {};
  unsigned char first = static_cast<unsigned char>(bytes[0]);
  if (first != 27) {
    if (first == 13 || first == 10) return {Key::Enter, 1};
    if (first == 127 || first == 8) return {Key::Backspace, 1};
    if (first > 127) return {{}, 1};  // not keys
    return {Key::Char(bytes[0]), 1};
  }
  bool prefix_of_known = false;
  for (const Sequence& s : kSequences) {
    // No entry is the start of another, so at most one can match and the table's order does not
    // matter.
    if (bytes.substr(0, s.bytes.size()) == s.bytes) return {s.key, s.bytes.size()};
    if (s.bytes.substr(0, bytes.size()) == bytes) prefix_of_known = true;
  }
  if (bytes.size() >= 2 && bytes[1] != '[' && bytes[1] != 'O') {
    if (const Key alt = AltKey(bytes[1]); !alt.empty()) return {alt, 2};
  }
  // An unknown CSI or SS3 sequence is swallowed whole once its final byte is in.
  if (bytes.size() >= 3 && (bytes[1] == '[' || bytes[1] == 'O')) {
    // ESC [ 1 ; 5 A ends at the A, index 5, so six bytes go and no key comes out.
    for (size_t i = 2; i < bytes.size(); ++i)
      if (IsFinal(bytes[i]) && !(i == 2 && bytes[1] == '[' && bytes[2] == '[')) return {{}, i + 1};
  }
  // ESC q waits here until the timeout; then only the ESC is taken and q is left for the next
  // call. Six undecided bytes no longer wait.
  if (!escape_timed_out && (prefix_of_known || bytes.size() < 6)) return {{}, 0, true};
  return {Key::Esc, 1};
}

}  // namespace platform
