// The drop-file table, in the order start-up lists the names. No path matches two rows (each
// name ends differently, and DORINFO within the last 12 characters leaves no room for another
// name's ending), so the order never changes which row a path finds.
#include "lintel/dropfile/registry.h"

#include <iterator>
#include <string_view>

#include "lintel/dropfile/formats.h"

namespace lintel {

namespace {
bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool IsPcboardSys(const std::string& p) { return EndsWith(p, "PCBOARD.SYS"); }
bool IsUsersSys(const std::string& p) { return EndsWith(p, "USERS.SYS"); }
bool IsDoorSys(const std::string& p) { return EndsWith(p, "DOOR.SYS"); }
bool IsCallinfo(const std::string& p) { return EndsWith(p, "CALLINFO.BBS"); }
// DORINFO somewhere in the last 12 characters (DORINFO1.DEF), or a file name that begins with
// DORINFO and ends with .DEF with anything between (DORINFO10.DEF, DORINFOA.DEF).
bool IsDorinfo(const std::string& p) {
  if (p.substr(p.size() > 12 ? p.size() - 12 : 0).find("DORINFO") != std::string::npos) return true;
  return !DorinfoNodePart(p).empty();
}
bool IsSfdoors(const std::string& p) { return EndsWith(p, "SFDOORS.DAT"); }
bool IsUserinfo(const std::string& p) { return EndsWith(p, "USERINFO.DAT"); }
bool IsGtuser(const std::string& p) { return EndsWith(p, "GTUSER.BBS"); }
bool IsTribbs(const std::string& p) { return EndsWith(p, "TRIBBS.SYS"); }
bool IsDoor32(const std::string& p) { return EndsWith(p, "DOOR32.SYS"); }

using K = DropFileKind;
using S = Staging;
constexpr DropFileFormat kFormats[] = {
    {K::UsersSys, "USERS.SYS", IsUsersSys, 0, S::UsersSys, nullptr, nullptr},
    {K::PcboardSys, "PCBOARD.SYS", IsPcboardSys, 50, S::Pcboard, nullptr, nullptr},
    {K::DoorSys, "DOOR.SYS", IsDoorSys, 30, S::OneFile, ParseDoorSys, FormatDoorSys},
    {K::Callinfo, "CALLINFO.BBS", IsCallinfo, 20, S::OneFile, ParseCallinfo, FormatCallinfo},
    {K::Userinfo, "USERINFO.DAT", IsUserinfo, 75, S::Userinfo, ParseUserinfo, FormatUserinfo},
    {K::Dorinfo, "DORINFOx.DEF", IsDorinfo, 40, S::OneFile, ParseDorinfo, FormatDorinfo},
    {K::Sfdoors, "SFDOORS.DAT", IsSfdoors, 120, S::OneFile, ParseSfdoors, FormatSfdoors},
    {K::Gtuser, "GTUSER.BBS", IsGtuser, 45, S::OneFile, ParseGtuser, nullptr},
    {K::Tribbs, "TRIBBS.SYS", IsTribbs, 73, S::OneFile, ParseTribbs, FormatTribbs},
    {K::Door32, "DOOR32.SYS", IsDoor32, 32, S::OneFile, ParseDoor32, nullptr},
};
}  // namespace

std::span<const DropFileFormat> DropFileFormats() { return kFormats; }

std::string DropFileNameList(std::string_view middle) {
  const size_t count = std::size(kFormats), first_half = (count + 1) / 2;
  std::string list;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) list += i + 1 == count ? " or " : i == first_half ? "," + std::string(middle) : ", ";
    list += kFormats[i].name;
  }
  return list;
}

const DropFileFormat* FindFormatByPath(const std::string& upper_path) {
  for (const DropFileFormat& f : kFormats)
    if (f.matches(upper_path)) return &f;
  return nullptr;
}

const DropFileFormat* FindFormatByKind(DropFileKind kind) {
  for (const DropFileFormat& f : kFormats)
    if (f.kind == kind) return &f;
  return nullptr;
}

}  // namespace lintel
