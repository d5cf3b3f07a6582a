// Small callers in the text drop files that have no builder of their own: the lines a call
// needs, the rest as the format leaves them.
#pragma once

#include <string>
#include <vector>

namespace fakes {

// CALLINFO.BBS, 36 lines: JOHN DOE on COM1 at speed code 3, 45 minutes, colour.
inline std::vector<std::string> CallinfoCaller() {
  std::vector<std::string> l(36, "");
  l[0] = "JOHN DOE";
  l[1] = "3";
  l[4] = "45";
  l[5] = "COLOR";
  l[28] = "COM1";
  return l;
}

// SFDOORS.DAT, 32 lines of "0": JOHN DOE at 2400 on COM1, 45 minutes, ANSI.
inline std::vector<std::string> SfdoorsCaller() {
  std::vector<std::string> l(32, "0");
  l[1] = "JOHN DOE";
  l[4] = "2400";
  l[5] = "1";
  l[6] = "45";
  l[9] = "TRUE";
  return l;
}

}  // namespace fakes
