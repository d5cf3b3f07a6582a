// The sysop's keyboard on a real terminal: sequences decoded, a lone ESC after its wait.
#include "platform/terminal_keyboard.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include "platform/fake/fakes.h"

namespace {

// Types raw bytes into the master end of a pseudo-terminal and reads them back as keys through a
// TerminalKeyboard on the slave end. Escape sequences come out as a zero byte and a second byte,
// DEL as a backspace, and a lone ESC only once the fake clock has moved on.
TEST(TerminalKeyboard, DecodesWhatTheTerminalSends) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  {
    // The block ends the keyboard and the terminal before the descriptors under them are closed.
    fakes::FakeClock clock;
    platform::Terminal terminal(slave);
    platform::TerminalKeyboard keyboard(terminal, clock);
    auto type = [&](const std::string& bytes) {
      ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
      // Real time for the pty to pass the bytes on; the fake clock stands still meanwhile.
      usleep(20000);
    };
    EXPECT_TRUE(keyboard.ReadKey().empty());
    type("a\x1b[A\r");
    EXPECT_EQ(platform::KeyBytes(keyboard.ReadKey()), "a");
    EXPECT_EQ(platform::KeyBytes(keyboard.ReadKey()), std::string("\0H", 2));
    EXPECT_EQ(platform::KeyBytes(keyboard.ReadKey()), "\r");
    type("\x1b");
    EXPECT_TRUE(keyboard.ReadKey().empty());  // it may still become a longer key
    EXPECT_TRUE(keyboard.HasPending());
    clock.Advance(31);
    EXPECT_EQ(platform::KeyBytes(keyboard.ReadKey()), "\x1b");
    type("\x1b[19~\x7f");
    EXPECT_EQ(platform::KeyBytes(keyboard.ReadKey()), std::string("\0B", 2));  // F8
    EXPECT_EQ(platform::KeyBytes(keyboard.ReadKey()), "\b");
  }
  close(master);
  close(slave);
}

}  // namespace
