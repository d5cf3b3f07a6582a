// The caller's keys: cursor keys whole, other sequences swallowed, DEL as Backspace, UTF-8 whole.
#include "platform/caller_key_decoder.h"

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
  };
  for (const Case& c : cases) {
    const platform::DecodedKey k = DecodeCallerKey(c.bytes, c.timed_out, c.charset);
    EXPECT_EQ(k.key, c.key) << testing::PrintToString(c.bytes);
    EXPECT_EQ(k.consumed, c.consumed) << testing::PrintToString(c.bytes);
    EXPECT_EQ(k.need_more, c.need_more) << testing::PrintToString(c.bytes);
  }
}

TEST(CallerKeyDecoder, AnOverlongSequenceIsDroppedNotHeldForEver) {
  const std::string junk = "\x1b[" + std::string(40, '1');
  const platform::DecodedKey k = DecodeCallerKey(junk, false, Charset::Cp437);
  EXPECT_FALSE(k.need_more);
  EXPECT_GT(k.consumed, 0u);
}

}  // namespace
