// The test helper's children get only their own line: a child started after another does not
// hold the earlier one's line open, so the earlier one sees its caller hang up.
#include "e2e/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using e2e::Child;
using namespace std::chrono_literals;

struct KindCase {
  Child::Kind kind;
  const char* name;
};

TEST(ChildProcess, AnEarlierChildSeesItsLineCloseWhileALaterOneRuns) {
  const KindCase cases[] = {{Child::Kind::Pipes, "pipes"},
                            {Child::Kind::Daemon, "pipes and a pipe for standard error"},
                            {Child::Kind::PipesAndPty, "pipes and a pty"},
                            {Child::Kind::Pty, "a pty"},
                            {Child::Kind::Tcp, "a TCP connection"}};
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    // cat ends when its input ends (or its terminal hangs up); the later one reads on.
    Child earlier(c.kind, "/", {"/bin/cat"});
    Child later(c.kind, "/", {"/bin/cat"});
    ASSERT_GT(earlier.pid(), 0);
    ASSERT_GT(later.pid(), 0);
    earlier.CloseLine();
    EXPECT_NE(earlier.Wait(5s), -1) << "the later child holds the earlier one's line open";
  }
}

}  // namespace
