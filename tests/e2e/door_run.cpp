// The door directory, the DOOR.SYS and the way to the menu of the end-to-end tests.
#include "e2e/door_run.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace e2e {

DoorDirectory::DoorDirectory() {
  const std::string data = std::string(CURALEX_SOURCE_DIR) + "/data/";
  for (const char* name : {"cur.ans", "cur.asc"})
    std::filesystem::copy_file(data + name, dir.path() / name);
  const std::string build = std::string(CURALEX_DB_BINARY) + " build " + data + "illnesses.txt " +
                            (dir.path() / "curalex.dat").string();
  EXPECT_EQ(std::system(build.c_str()), 0);
}

std::vector<std::string> DoorSysLines() {
  std::vector<std::string> lines(52, "");
  lines[0] = "COM1:";
  lines[1] = "19200";
  lines[3] = "2";
  lines[5] = "Y";
  lines[9] = "JOHN DOE";
  lines[14] = "30";
  lines[17] = "3600";
  lines[18] = "45";
  lines[19] = "GR";
  lines[32] = "KEPT 33";
  lines[33] = "KEPT 34";
  return lines;
}

void ToTheMenu(Child& door, const std::function<void()>& between_prompts) {
  ASSERT_TRUE(door.WaitFor("\x1b[6n")) << door.output();
  door.Send("\x1b[1;1R");
  ASSERT_TRUE(door.WaitFor("to Continue"));
  if (between_prompts) between_prompts();
  door.Send("\r");
  ASSERT_TRUE(door.WaitFor("MEDICAL REFERENCE DOOR"));
  door.Send("\r");
  ASSERT_TRUE(door.WaitFor("Main Menu"));
}

}  // namespace e2e
