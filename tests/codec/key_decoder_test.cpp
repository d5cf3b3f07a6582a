// The key decoder: terminal sequences to PC keys.
#include "codec/key_decoder.h"

#include <gtest/gtest.h>

namespace {

// Builds the two-byte form of an extended key: NUL, then the scan code, so Ext(0x48) is NUL
// followed by "H". The NUL comes from the count constructor because a plain "\0" literal would
// convert to an empty string.
std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// One key may have several spellings, and all must give the same result: Home arrives as ESC [ H,
// ESC [1~ or ESC O H, and each becomes scan code 0x47.
TEST(KeyDecoder, DecodesTheTerminalSequences) {
  struct Case {
    std::string bytes;
    std::string key;
  } cases[] = {
      {"\x1b[A", Ext(0x48)},
      {"\x1bOB", Ext(0x50)},
      {"\x1b[D", Ext(0x4B)},
      {"\x1b[C", Ext(0x4D)},
      {"\x1b[H", Ext(0x47)},
      {"\x1b[1~", Ext(0x47)},
      {"\x1bOH", Ext(0x47)},
      {"\x1b[2~", Ext(0x52)},
      {"\x1b[3~", Ext(0x53)},
      {"\x1b[5~", Ext(0x49)},
      {"\x1b[6~", Ext(0x51)},
      {"\x1bOP", Ext(0x3B)},
      {"\x1b[13~", Ext(0x3D)},
      {"\x1b[[D", Ext(0x3E)},
      {"\x1b[15~", Ext(0x3F)},
      {"\x1b[17~", Ext(0x40)},
      {"\x1b[18~", Ext(0x41)},
      {"\x1b[19~", Ext(0x42)},
      {"\x1b[20~", Ext(0x43)},
      {"\x1b[21~", Ext(0x44)},
      {"\x1bx", Ext(0x2D)},
      {"\x1bn", Ext(0x31)},
      {"\r", "\r"},
      {"\n", "\r"},
      {"\x7f", "\b"},
      {"\b", "\b"},
      {"a", "a"},
  };
  for (const Case& c : cases) {
    platform::DecodedKey k = platform::DecodeKey(c.bytes, false);
    // The failure message leaves out the first byte, so no raw ESC reaches the terminal running
    // the tests.
    EXPECT_EQ(platform::KeyBytes(k.key), c.key) << c.bytes.substr(1);
    if (c.key.empty()) {
      EXPECT_TRUE(k.key.empty()) << c.bytes.substr(1);
    }
    // Bytes left over would be read as further keys.
    EXPECT_EQ(k.consumed, c.bytes.size());
  }
}

TEST(KeyDecoder, LoneEscapeWaitsThenIsEsc) {
  // With false more bytes may still come, so ESC could begin a sequence; with true the same byte
  // is the Esc key.
  EXPECT_TRUE(platform::DecodeKey("\x1b", false).need_more);
  EXPECT_TRUE(platform::DecodeKey("\x1b[1", false).need_more);
  EXPECT_EQ(platform::DecodeKey("\x1b", true).key, platform::Key::Esc);
  EXPECT_TRUE(platform::DecodeKey("\x1b[99~", false).key.empty());  // unknown: swallowed whole
  EXPECT_EQ(platform::DecodeKey("\x1b[99~", false).consumed, 5u);
  EXPECT_TRUE(platform::DecodeKey("\xe9", false).key.empty());  // bytes above 127 are not keys
}

}  // namespace
