// The text drop-file codecs, one family to a file: bytes in, caller's record and kept lines out,
// and the bytes of the write-back.
#pragma once

#include <string>
#include <string_view>

#include "lintel/dropfile/codec.h"

namespace lintel {

void ParseDoorSys(std::string_view bytes, const CodecSettings& settings, Caller& s,
                  DropFileMemory& kept);
std::string FormatDoorSys(const Caller& s, const DropFileMemory& kept,
                          const CodecSettings& settings);
void ParseCallinfo(std::string_view bytes, const CodecSettings& settings, Caller& s,
                   DropFileMemory& kept);
std::string FormatCallinfo(const Caller& s, const DropFileMemory& kept,
                           const CodecSettings& settings);
// What a DORINFO file name holds between DORINFO and .DEF ("10" of DORINFO10.DEF, in any
// case); empty when the path's file name is not of that form.
std::string DorinfoNodePart(std::string_view path);
void ParseDorinfo(std::string_view bytes, const CodecSettings& settings, Caller& s,
                  DropFileMemory& kept);
std::string FormatDorinfo(const Caller& s, const DropFileMemory& kept,
                          const CodecSettings& settings);
void ParseSfdoors(std::string_view bytes, const CodecSettings& settings, Caller& s,
                  DropFileMemory& kept);
std::string FormatSfdoors(const Caller& s, const DropFileMemory& kept,
                          const CodecSettings& settings);
// USERINFO.DAT completes the DOOR.SYS beside it, which is parsed first.
void ParseUserinfo(std::string_view bytes, const CodecSettings& settings, Caller& s,
                   DropFileMemory& kept);
std::string FormatUserinfo(const Caller& s, const DropFileMemory& kept,
                           const CodecSettings& settings);
// GTUSER.BBS is read only; its port and node come from the configuration in the settings.
void ParseGtuser(std::string_view bytes, const CodecSettings& settings, Caller& s,
                 DropFileMemory& kept);
// DOOR32.SYS: read only.
void ParseDoor32(std::string_view bytes, const CodecSettings& settings, Caller& s,
                 DropFileMemory& kept);
void ParseTribbs(std::string_view bytes, const CodecSettings& settings, Caller& s,
                 DropFileMemory& kept);
std::string FormatTribbs(const Caller& s, const DropFileMemory& kept,
                         const CodecSettings& settings);

}  // namespace lintel
