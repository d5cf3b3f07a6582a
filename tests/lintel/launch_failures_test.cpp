// What the launcher does with an exception the door's code lets out: /CHECK makes it a problem
// line, a call sends it to the error trap. Neither may end the program any other way.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "lintel/launch/launch_door.h"
#include "platform/file_system.h"
#include "support/door_harness.h"

namespace {

using fakes::DoorHarness;

[[noreturn]] void ThrowRuntimeError() { throw std::runtime_error("the index is corrupt"); }
[[noreturn]] void ThrowBadAlloc() { throw std::bad_alloc(); }
[[noreturn]] void ThrowFileError() { throw platform::FileError{"/doors/wall/wall.txt", EACCES}; }
[[noreturn]] void ThrowInt() { throw 42; }

struct EscapeCase {
  const char* what;
  void (*raise)();
  std::string problem;  // the /CHECK problem line
  std::string logged;   // LINTEL.ERR after the call's error trap
  std::string shown;    // the trap's message on the local screen
};

const std::vector<EscapeCase>& Cases() {
  static const std::vector<EscapeCase> cases = {
      {"std::runtime_error", ThrowRuntimeError,
       "Problem: the door's own checks stopped: the index is corrupt",
       "ERROR #  51  in Line 0  ON 12-21-2026 AT 11:24:36\r\n  the index is corrupt\r\n",
       "Internal error"},
      {"std::bad_alloc", ThrowBadAlloc, "Problem: the door's own checks stopped: std::bad_alloc",
       "ERROR #  7  in Line 0  ON 12-21-2026 AT 11:24:36\r\n  std::bad_alloc\r\n", "Out of Memory"},
      {"a file error", ThrowFileError,
       "Problem: the door's own checks stopped: /doors/wall/wall.txt: Permission denied",
       "ERROR #  70  in Line 0  ON 12-21-2026 AT 11:24:36\r\n"
       "  /doors/wall/wall.txt: Permission denied\r\n",
       "Permission denied"},
      {"an int", ThrowInt,
       "Problem: the door's own checks stopped: an exception of an unknown type",
       "ERROR #  51  in Line 0  ON 12-21-2026 AT 11:24:36\r\n  an exception of an unknown type\r\n",
       "Internal error"},
  };
  return cases;
}

TEST(LaunchFailures, AnExceptionFromTheCheckHookIsAProblemLine) {
  for (const EscapeCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    DoorHarness h("LOCAL /CHECK");
    lintel::DoorInfo info;
    info.check = [&](lintel::Call&, const lintel::DoorInfo::Say& say, std::vector<std::string>&) {
      say("Wall", "checking");
      c.raise();
    };
    EXPECT_EQ(lintel::CheckDoor(h.platform, {"LOCAL", "/CHECK"}, info),
              lintel::exit_code::kSetupFailed);
    EXPECT_EQ(h.reporter.problems, std::vector<std::string>{c.problem});
    ASSERT_FALSE(h.reporter.results.empty());
    EXPECT_EQ(h.reporter.results.back(),
              "Checked only: 1 problem found (on standard error); no call was started.");
  }
}

TEST(LaunchFailures, AnExceptionFromTheBodyGoesToTheErrorTrap) {
  for (const EscapeCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    DoorHarness h;
    h.ConnectCaller();
    lintel::DoorInfo info;
    info.name = "Wall";
    bool ran = false;
    EXPECT_EQ(lintel::RunBody(h.door, info,
                              [&](lintel::Call&) {
                                ran = true;
                                c.raise();
                              }),
              lintel::exit_code::kRunTimeFailure);
    EXPECT_TRUE(ran);
    EXPECT_EQ(h.Read("LINTEL.ERR"), "Lintel: " + c.logged);
    EXPECT_EQ(h.Row(20).substr(19, c.shown.size()), c.shown);
  }
}

}  // namespace
