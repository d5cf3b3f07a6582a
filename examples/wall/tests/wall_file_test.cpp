// The wall's file: what a caller may leave, and appends from many processes at once, none lost
// or torn, the cap kept, a held lock waited for only until its deadline.
#include "wall_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "support/door_harness.h"
#include "wall_switches.h"
#include "wall_text.h"

namespace {

using std::string_literals::operator""s;

TEST(WallSwitches, WhoWaitIsTakenOnlyInItsRange) {
  const struct {
    std::vector<std::string> unknown;
    int ms;
  } cases[] = {{{}, 200},
               {{"/WHOWAIT=30000"}, 30000},
               {{"/BOGUS", "/whowait=5"}, 5},
               {{"/WHOWAIT=60000"}, 60000},
               {{"/WHOWAIT=60001"}, 200},
               {{"/WHOWAIT=0"}, 200},
               {{"/WHOWAIT=-5"}, 200},
               {{"/WHOWAIT=12ms"}, 200},
               {{"/WHOWAIT="}, 200},
               {{"/WHOWAITS=9"}, 200}};
  for (const auto& c : cases)
    EXPECT_EQ(wall::WhoWaitMs(c.unknown), c.ms) << (c.unknown.empty() ? "" : c.unknown.back());
}

TEST(WallText, OnlyPrintableAsciiIsKept) {
  struct Case {
    std::string typed, kept;
  } cases[] = {
      {"hello", "hello"},
      {"  padded  ", "padded"},
      {"bell\x07 esc\x1b[2J tab\tdel\x7F", "bell esc[2J tabdel"},
      {"cp437 \x82t\xE9", "cp437 t"},
      {"@X1F|07`4 colour codes stay text", "@X1F|07`4 colour codes stay text"},
      {"\r\n", ""},
      {std::string(100, 'x'), std::string(wall::kMaxText, 'x')},
  };
  for (const Case& c : cases) EXPECT_EQ(wall::Clean(c.typed, wall::kMaxText), c.kept) << c.typed;

  const wall::Line line{"2027-01-04 12:30", "JOHN\tDOE", "hi\nthere"};
  EXPECT_EQ(wall::Format(line), "2027-01-04 12:30\tJOHNDOE\thithere\n");
  EXPECT_EQ(wall::Parse("2027-01-04 12:30\tJOHN DOE\thi"),
            (wall::Line{"2027-01-04 12:30", "JOHN DOE", "hi"}));
  for (const std::string& bad : {"2027-01-04 12:30\tJOHN DOE"s, "2027-01-04 12:3\tJ\thi"s,
                                 "2027-01-04 12:30\tJ\t"s, "2027-01-04 12:30\tJ\th\x1bi"s, ""s})
    EXPECT_FALSE(wall::Parse(bad)) << bad;
}

struct WallFileTest : ::testing::Test {
  fakes::TempDir dir;
  std::filesystem::path wall_path = dir.path() / "WALL.TXT", lock_path = dir.path() / "WALL.LCK";
  wall::WallFile Wall(size_t cap, int lock_wait_ms = 2000) const {
    return wall::WallFile(wall_path, lock_path, cap, std::chrono::milliseconds(lock_wait_ms));
  }
  // `writers` processes at once, each adding `each` lines "W<writer> <n>".
  void AddAtOnce(size_t cap, int writers, int each) const {
    std::vector<pid_t> pids;
    for (int w = 0; w < writers; ++w) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        const wall::WallFile file = Wall(cap, 20'000);
        int failed = 0;
        std::string why;
        for (int n = 0; n < each; ++n)
          if (!file.Add({"2027-01-04 12:30", "W" + std::to_string(w),
                         "W" + std::to_string(w) + " " + std::to_string(n)},
                        why))
            ++failed;
        _exit(failed == 0 ? 0 : 1);
      }
      pids.push_back(pid);
    }
    for (pid_t pid : pids) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
  }
  // Every stored line; each must be a whole wall line.
  std::vector<wall::Line> Stored() const {
    const std::string bytes = fakes::ReadFile(wall_path);
    EXPECT_TRUE(bytes.empty() || bytes.back() == '\n');
    std::vector<wall::Line> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::optional<wall::Line> line = wall::Parse(bytes.substr(start, end - start));
      EXPECT_TRUE(line) << bytes.substr(start, end - start);
      if (line) lines.push_back(*line);
    }
    return lines;
  }
};

TEST_F(WallFileTest, ManyWritersAtOnceLoseNoLineAndTearNone) {
  constexpr int kWriters = 4, kEach = 250;
  AddAtOnce(10'000, kWriters, kEach);
  const std::vector<wall::Line> lines = Stored();
  ASSERT_EQ(lines.size(), static_cast<size_t>(kWriters * kEach));
  std::map<std::string, int> next;  // each writer's lines are there once each, in its order
  for (const wall::Line& line : lines) {
    EXPECT_EQ(line.text, line.name + " " + std::to_string(next[line.name]));
    ++next[line.name];
  }
  for (int w = 0; w < kWriters; ++w) EXPECT_EQ(next["W" + std::to_string(w)], kEach);
  std::vector<wall::Line> last;
  std::string why;
  ASSERT_TRUE(Wall(10'000).Read(3, last, why)) << why;
  EXPECT_EQ(last, std::vector<wall::Line>(lines.end() - 3, lines.end()));
}

TEST_F(WallFileTest, TheCapDropsTheOldestUnderTheLock) {
  constexpr size_t kCap = 40;
  AddAtOnce(kCap, 4, 60);
  const std::vector<wall::Line> lines = Stored();
  EXPECT_EQ(lines.size(), kCap);
  std::map<std::string, int> last;  // what is kept of each writer is in its order
  for (const wall::Line& line : lines) {
    const int n = std::stoi(line.text.substr(line.text.find(' ') + 1));
    EXPECT_GT(n, last.count(line.name) ? last[line.name] : -1) << line.text;
    last[line.name] = n;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "WALL.TXT.TMP"));
}

// A cap that cannot be kept (the temporary file's name taken by a folder) still adds the line,
// and says why the oldest stayed.
TEST_F(WallFileTest, ACapThatCannotBeKeptAddsTheLineAndSaysWhy) {
  std::filesystem::create_directory(dir.path() / "WALL.TXT.TMP");
  const wall::WallFile file = Wall(2);
  std::string why;
  for (int i = 0; i < 3; ++i) {
    why.clear();
    ASSERT_TRUE(file.Add({"2027-01-04 14:40", "ANN", "line " + std::to_string(i)}, why)) << why;
  }
  EXPECT_EQ(Stored().size(), 3u);
  EXPECT_NE(why, "");
}

TEST_F(WallFileTest, ATornLastLineIsPassedOverAndEnded) {
  fakes::WriteFile(wall_path, "2027-01-01 10:00\tOLD\tfirst\n2027-01-01 10:01\tTO");
  std::vector<wall::Line> lines;
  std::string why;
  ASSERT_TRUE(Wall(100).Read(10, lines, why)) << why;
  EXPECT_EQ(lines, (std::vector<wall::Line>{{"2027-01-01 10:00", "OLD", "first"}}));
  ASSERT_TRUE(Wall(100).Add({"2027-01-04 12:30", "NEW", "second"}, why)) << why;
  ASSERT_TRUE(Wall(100).Read(10, lines, why)) << why;
  EXPECT_EQ(lines, (std::vector<wall::Line>{{"2027-01-01 10:00", "OLD", "first"},
                                            {"2027-01-04 12:30", "NEW", "second"}}));
}

// What is left of a torn line may still read as one ("hel" of "hello"): it is cut off before
// the next line goes on, never shown as if it were whole.
TEST_F(WallFileTest, ATornLastLineThatStillParsesIsCutOff) {
  for (const std::string torn : {"2027-01-01 10:01\tTOM\thel", "\n", "2027"}) {
    SCOPED_TRACE(torn);
    fakes::WriteFile(wall_path, "2027-01-01 10:00\tOLD\tfirst\n" + torn);
    std::string why;
    ASSERT_TRUE(Wall(100).Add({"2027-01-04 12:30", "NEW", "second"}, why)) << why;
    EXPECT_EQ(fakes::ReadFile(wall_path), std::string("2027-01-01 10:00\tOLD\tfirst\n") +
                                              (torn == "\n" ? "\n" : "") +
                                              "2027-01-04 12:30\tNEW\tsecond\n");
  }
  // A file that is one torn line only.
  fakes::WriteFile(wall_path, "2027-01-01 10:01\tTOM\thel");
  std::string why;
  ASSERT_TRUE(Wall(100).Add({"2027-01-04 12:30", "NEW", "second"}, why)) << why;
  EXPECT_EQ(fakes::ReadFile(wall_path), "2027-01-04 12:30\tNEW\tsecond\n");
}

TEST_F(WallFileTest, AHeldLockIsWaitedForOnlyUntilItsDeadline) {
  fakes::WriteFile(wall_path, "2027-01-01 10:00\tOLD\tfirst\n");
  const int held = open(lock_path.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  std::string why;
  EXPECT_FALSE(Wall(100, 30).Add({"2027-01-04 12:30", "NEW", "second"}, why));
  EXPECT_NE(why.find("busy"), std::string::npos) << why;
  std::vector<wall::Line> lines;
  EXPECT_FALSE(Wall(100, 30).Read(10, lines, why));
  close(held);
  EXPECT_EQ(fakes::ReadFile(wall_path), "2027-01-01 10:00\tOLD\tfirst\n");
}

}  // namespace
