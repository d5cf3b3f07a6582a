// PCBoard drop-file fixtures: PCBOARD.SYS, PCBOARD.DAT, user-file records and USERS.SYS.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fakes {

void Put(std::string& rec, size_t offset, const std::string& text);
// A PCBOARD.SYS for user record 2 of the file USERS, at 2400 with 45 minutes left.
std::string PcboardSys();
std::string UserRecord(char fill);
std::vector<std::string> PcboardDat(const std::string& line78 = "0");
std::string UsersSys(int16_t version);

}  // namespace fakes
