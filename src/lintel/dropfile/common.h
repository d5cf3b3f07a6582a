// What every text drop-file codec does around its table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lintel/dropfile/codec.h"

namespace lintel {

// Lines 1 to count of the text (blank beyond its end), trimmed when asked; the lines after
// count are kept for the write-back.
std::vector<std::string> TextTable(std::string_view bytes, int count, bool trim,
                                   DropFileMemory& kept);
// The lines and then the lines kept from beyond the table, each ended as the file's lines
// were (LF when every line read ended in LF alone, else CR LF).
std::string TextWithExtra(std::vector<std::string> lines, const DropFileMemory& kept);
// How many of a table's lines to write back: the format's own count, or every line of the
// table that the file held when it held more, so nothing the BBS wrote is lost.
int WrittenLineCount(int format_count, int table_lines, const DropFileMemory& kept);
// COM0 beside a connection the command line names (a telnet caller of a Linux BBS): the call
// is remote, at the rate the file gives, where it gives one (not empty, 0 or LOCAL).
void KeepRateOfANamedLine(const CodecSettings& settings, const std::string& rate, Caller& s);
// LogonTime = the time as hh:mm, LogonMinute from it.
void SetLogonTo(const platform::LocalTime& now, Caller& s);

}  // namespace lintel
