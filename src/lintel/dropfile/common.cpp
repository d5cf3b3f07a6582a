// The text drop files around their tables, and the time as the formats write it.
#include "lintel/dropfile/common.h"

#include <algorithm>

#include "lintel/dropfile/line_table.h"
#include "lintel/dropfile/text_file.h"
#include "lintel/text.h"

namespace lintel {

// Formats local times and carries a text drop file's layout from its read to its write-back.
// TextTable has to run first: it fills the DropFileMemory from which TextWithExtra takes the extra
// lines and the line ending, and WrittenLineCount the length of the file.
std::string HourMinute(const platform::LocalTime& t) {
  return TwoDigits(t.hour) + ":" + TwoDigits(t.minute);
}

int16_t MinuteOfDay(const platform::LocalTime& t) {
  return static_cast<int16_t>(t.hour * 60 + t.minute);
}

std::string MmDdYy(const platform::LocalTime& t) {
  return TwoDigits(t.month) + "-" + TwoDigits(t.day) + "-" + TwoDigits(t.year % 100);
}

std::vector<std::string> TextTable(std::string_view bytes, int count, bool trim,
                                   DropFileMemory& kept) {
  // Lines left from an earlier read would otherwise be at risk of being written back with this
  // file's.
  kept.extra.clear();
  const std::vector<std::string> file = SplitTextLines(std::string(bytes));
  kept.file_lines = file.size();
  kept.lf_line_ends = EndsLinesWithLfAlone(bytes);
  kept.lines = TableLines(file, count, trim, &kept.extra);
  return kept.lines;
}

std::string TextWithExtra(std::vector<std::string> lines, const DropFileMemory& kept) {
  for (const std::string& line : kept.extra) lines.push_back(line);
  return JoinLines(lines, kept.lf_line_ends);
}

int WrittenLineCount(int format_count, int table_lines, const DropFileMemory& kept) {
  // With a format count of 30 and a table of 50, a file of 40 lines gives 40, one of 60 gives 50
  // and one of 10 gives 30.
  const int read =
      static_cast<int>(std::min<size_t>(kept.file_lines, static_cast<size_t>(table_lines)));
  return std::max(format_count, read);
}

void KeepRateOfANamedLine(const CodecSettings& settings, const std::string& rate, Caller& s) {
  if (!settings.caller_line_named || s.ComPort != 0) return;
  if (!rate.empty() && rate != "0" && Upper(rate) != "LOCAL") s.BaudRate = rate;
}

void SetLogonTo(const platform::LocalTime& now, Caller& s) {
  s.LogonTime = HourMinute(now);
  s.LogonMinute = MinuteOfDay(now);
}

}  // namespace lintel
