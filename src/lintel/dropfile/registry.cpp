// The drop-file table, in the order start-up tries the names.
#include "lintel/dropfile/registry.h"

#include <array>
#include <string_view>

namespace lintel {

namespace {
bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}


bool IsPcboardSys(const std::string& p) { return EndsWith(p, "PCBOARD.SYS"); }
bool IsUsersSys(const std::string& p) { return EndsWith(p, "USERS.SYS"); }
bool IsDoorSys(const std::string& p) { return EndsWith(p, "DOOR.SYS"); }
bool IsCallinfo(const std::string& p) { return EndsWith(p, "CALLINFO.BBS"); }
bool IsDorinfo(const std::string& p) {
  return p.substr(p.size() > 12 ? p.size() - 12 : 0).find("DORINFO") != std::string::npos;
}
bool IsSfdoors(const std::string& p) { return EndsWith(p, "SFDOORS.DAT"); }
bool IsUserinfo(const std::string& p) { return EndsWith(p, "USERINFO.DAT"); }
bool IsGtuser(const std::string& p) { return EndsWith(p, "GTUSER.BBS"); }
bool IsTribbs(const std::string& p) { return EndsWith(p, "TRIBBS.SYS"); }
bool Never(const std::string&) { return false; }

constexpr std::array<DropFileFormat, 10> kFormats = {{
    {1, "PCBOARD.SYS", IsPcboardSys, ReadPcboardSys, WritePcboardSys},
    {2, "USERS.SYS", IsUsersSys, ReadUsersSys, WriteUsersSys},
    {3, "DOOR.SYS", IsDoorSys, ReadDoorSys, WriteDoorSys},
    {4, "CALLINFO.BBS", IsCallinfo, ReadCallinfo, WriteCallinfo},
    {6, "DORINFOx.DEF", IsDorinfo, ReadDorinfo, WriteDorinfo},
    {7, "SFDOORS.DAT", IsSfdoors, ReadSfdoors, WriteSfdoors},
    {8, "USERINFO.DAT", IsUserinfo, StartUserinfo, WriteUserinfo},
    {9, "GTUSER.BBS", IsGtuser, StartGtuser, nullptr},
    {10, "TRIBBS.SYS", IsTribbs, ReadTribbs, WriteTribbs},
    {5, "none", Never, nullptr, nullptr},
}};
}  // namespace

const DropFileFormat* FindFormatByPath(const std::string& upper_path) {
  for (const DropFileFormat& f : kFormats)
    if (f.matches(upper_path)) return &f;
  return nullptr;
}

const DropFileFormat* FindFormatByKind(int16_t kind) {
  for (const DropFileFormat& f : kFormats)
    if (f.kind == kind) return &f;
  return nullptr;
}

}  // namespace lintel
