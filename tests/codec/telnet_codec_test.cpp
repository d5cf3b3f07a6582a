// The telnet codec: the client's negotiations answered and removed, 0xFF escaped, line ends.
#include "codec/telnet_codec.h"

#include <gtest/gtest.h>

namespace {

constexpr char IAC = '\xff', WILL = '\xfb', WONT = '\xfc', DO = '\xfd', DONT = '\xfe', SB = '\xfa',
               SE = '\xf0';
constexpr char ECHO = 1, SGA = 3, TTYPE = 24, NAWS = 31;

std::string Bytes(std::initializer_list<char> b) { return std::string(b); }

TEST(TelnetCodec, NegotiationsAreAnsweredAndNeverReachTheDoor) {
  platform::TelnetCodec codec;
  struct Case {
    std::string in;
    std::string data;
    std::string replies;
  } cases[] = {
      {Bytes({IAC, DO, ECHO}), "", Bytes({IAC, WILL, ECHO})},  // the door echoes itself
      {Bytes({IAC, DO, SGA}), "", Bytes({IAC, WILL, SGA})},
      {Bytes({IAC, WILL, SGA}), "", Bytes({IAC, DO, SGA})},
      {Bytes({IAC, WILL, TTYPE}), "", Bytes({IAC, DONT, TTYPE})},
      {Bytes({IAC, DO, NAWS}), "", Bytes({IAC, WONT, NAWS})},
      // A terminal-type answer holding the letter e, inside a subnegotiation: not a key.
      {"a" + Bytes({IAC, SB, TTYPE, 0}) + "xterm" + Bytes({IAC, SE}) + "b", "ab", ""},
      {Bytes({'x', IAC, IAC, 'y'}), "x\xffy", ""},
      {std::string("one\r\0two\r\nthree\r", 16), "one\rtwo\rthree\r", ""},
  };
  for (const Case& c : cases) {
    std::string replies;
    EXPECT_EQ(codec.Receive(c.in, replies), c.data) << testing::PrintToString(c.in);
    EXPECT_EQ(replies, c.replies) << testing::PrintToString(c.in);
  }
}

TEST(TelnetCodec, ACrLfSplitAcrossReadsIsStillOneEnter) {
  platform::TelnetCodec codec;
  std::string replies;
  EXPECT_EQ(codec.Receive("a\r", replies), "a\r");
  EXPECT_EQ(codec.Receive(std::string("\0b", 2), replies), "b");
}

// Found by fuzzing: a client's COMPRESS2 start (the door never agreed to compression) had
// libtelnet inflate the rest of the read, so the keys after it were lost, and the result
// depended on how the bytes were split into reads.
TEST(TelnetCodec, AClientsCompressionStartSwallowsNoKeys) {
  const std::string start = Bytes({IAC, SB, 86, IAC, SE});
  const std::string fuzzed = Bytes({IAC, SB, 86, IAC, '&', 0, IAC, IAC});  // the smallest input
  for (const auto& [in, typed] : {std::pair{start + "abc", std::string("abc")},
                                  std::pair{fuzzed, std::string("\0\xff", 2)}}) {
    platform::TelnetCodec whole, split;
    std::string replies, by_byte;
    EXPECT_EQ(whole.Receive(in, replies), typed) << testing::PrintToString(in);
    for (char c : in) by_byte += split.Receive(std::string(1, c), replies);
    EXPECT_EQ(by_byte, typed) << testing::PrintToString(in);
    EXPECT_EQ(whole.Receive("def", replies), "def");
  }
}

TEST(TelnetCodec, TheDoorsFfIsDoubled) {
  platform::TelnetCodec codec;
  EXPECT_EQ(codec.Encode("\xdb\xff\xdb"), "\xdb\xff\xff\xdb");
}

}  // namespace
