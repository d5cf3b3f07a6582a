// The caller's keys: cursor keys whole, other sequences swallowed, DEL as Backspace, UTF-8 whole.
#include "codec/caller_key_decoder.h"

#include <gtest/gtest.h>

namespace {

using platform::Charset;
using platform::DecodeCallerKey;

std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(CallerKeyDecoder, Table) {
  struct Case {
    std::string bytes;
    bool timed_out;
    Charset charset;
    std::string key;
    size_t consumed;
    bool need_more;
  } cases[] = {
      {"\x1b[A", false, Charset::Cp437, Ext(0x48), 3, false},
      {"\x1b[B", false, Charset::Cp437, Ext(0x50), 3, false},
      {"\x1bOD", false, Charset::Cp437, Ext(0x4B), 3, false},
      {"\x1bOC", false, Charset::Cp437, Ext(0x4D), 3, false},
      {std::string("\0H", 2), false, Charset::Cp437, Ext(0x48), 2, false},  // NUL + scan code
      {std::string("\0;", 2), false, Charset::Cp437, "", 2, false},         // NUL + F1: swallowed
      {"\x1b[5~", false, Charset::Cp437, "", 4, false},    // PgUp: no time for the caller
      {"\x1b[1;5A", false, Charset::Cp437, "", 6, false},  // Ctrl-Up: not a plain cursor key
      {"\x1b[[A", false, Charset::Cp437, "", 4, false},    // linux console F1
      {"\x1b[H", false, Charset::Cp437, "", 3, false},     // Home
      {"\x1bOP", false, Charset::Cp437, "", 3, false},     // F1
      {"\x1b", false, Charset::Cp437, "", 0, true},        // may still be a sequence
      {"\x1b", true, Charset::Cp437, "\x1b", 1, false},    // a lone Esc
      {"\x1b[", false, Charset::Cp437, "", 0, true},
      {"\x1bx", false, Charset::Cp437, "\x1b", 1, false},  // no Alt keys for callers
      {"H", false, Charset::Cp437, "H", 1, false},         // the letter, not Up
      {"\x7f", false, Charset::Cp437, "\b", 1, false},     // DEL erases
      {"\xc3\xa9x", false, Charset::Utf8, "", 2, false},   // é taken whole
      {"\xe2\x94", false, Charset::Utf8, "", 0, true},
      {"\xe2\x94", true, Charset::Utf8, "", 2, false},
      {"\xe2x", false, Charset::Utf8, "", 1, false},          // a broken character
      {"\xc3\xa9", false, Charset::Cp437, "\xc3", 1, false},  // CP437: bytes as they are
      {"\x1bOM", false, Charset::Cp437, "\r", 3, false},      // the keypad's Enter
      // xterm's attributes report, longer than any key: swallowed whole, "c" and all.
      {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", false, Charset::Cp437, "", 35, false},
      {"\x1b[12\x18q", false, Charset::Cp437, "", 5, false},      // CAN cancels it
      {"\x1b]0;title\ax", false, Charset::Cp437, "", 10, false},  // OSC to BEL
      {"\x1b]0;t\x1b\\x", false, Charset::Cp437, "", 7, false},   // OSC to ST
      {"\x1bP1$r\x1a", false, Charset::Cp437, "", 6, false},      // DCS cancelled by SUB
      {"\x1b_t\x1bx", false, Charset::Cp437, "", 3, false},       // APC ended by a new ESC
      {"\x1b^t", false, Charset::Cp437, "", 0, true},             // PM not ended yet
      {"\x1bXt\x1b", false, Charset::Cp437, "", 0, true},         // SOS: ESC may begin ST
      {"\x1bXt", true, Charset::Cp437, "", 3, false},             // a pause ends it
  };
  for (const Case& c : cases) {
    const platform::DecodedKey k = DecodeCallerKey(c.bytes, c.timed_out, c.charset);
    EXPECT_EQ(platform::KeyBytes(k.key), c.key) << testing::PrintToString(c.bytes);
    // No byte form is no key: not a key the byte form cannot carry (a modifier, say).
    if (c.key.empty()) {
      EXPECT_TRUE(k.key.empty()) << testing::PrintToString(c.bytes);
    }
    EXPECT_EQ(k.consumed, c.consumed) << testing::PrintToString(c.bytes);
    EXPECT_EQ(k.need_more, c.need_more) << testing::PrintToString(c.bytes);
  }
}

// A sequence of any length is held cut down to a few bytes, and decodes as it would whole.
TEST(CallerKeyDecoder, ALongSequenceIsHeldShortAndEndsAsItWouldWhole) {
  const std::string csi = "\x1b[" + std::string(40, '1');
  EXPECT_TRUE(DecodeCallerKey(csi, false, Charset::Cp437).need_more);
  for (const std::string& held :
       {csi, "\x1b]52;c;" + std::string(40, 'A'), "\x1bP" + std::string(40, 'q') + "\x1b"}) {
    const std::string shortened = platform::ShortenSequence(held);
    EXPECT_LE(shortened.size(), 3u) << testing::PrintToString(held);
    for (const std::string end : {"A", "\a", "\\", "\x18"}) {
      const platform::DecodedKey whole = DecodeCallerKey(held + end, false, Charset::Cp437);
      const platform::DecodedKey cut = DecodeCallerKey(shortened + end, false, Charset::Cp437);
      EXPECT_EQ(whole.key, cut.key) << testing::PrintToString(held + end);
      EXPECT_EQ(whole.need_more, cut.need_more) << testing::PrintToString(held + end);
      EXPECT_EQ(whole.consumed == held.size() + 1, cut.consumed == shortened.size() + 1);
    }
  }
}

}  // namespace
