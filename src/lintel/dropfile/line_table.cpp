// The shared line conversions of the text drop files.
#include "lintel/dropfile/line_table.h"

#include "lintel/failure.h"
#include "lintel/text.h"

namespace lintel {

// Turns lines of text drop files into Caller fields and back. TableLines lays a file out as
// 1-based lines, ReadLineTable passes them to the rows' readers, and WriteLineTable later asks the
// rows' writers for the new lines, giving each the line as read. The codec builders in between
// supply those readers and writers, and the number helpers keep values too large for a field from
// being cut in the file.
int16_t LineNumber16(const std::string& line) { return ToInt16(LeadingValue(line)); }
int32_t LineNumber32(const std::string& line) { return ToInt32(LeadingValue(line)); }

namespace {
// Stays in 64 bits so that 70000 survives whole; 2.5 rounds to 2 and 3.5 to 4.
int64_t WholeValue(const std::string& line) { return RoundHalfEven(LeadingValue(line)); }
}  // namespace

int64_t NumberToWrite(int16_t field, const std::string& as_read) {
  // Reads the old line again to detect a change: if 70000 was read as 32767 and the field is now
  // 32766, 32766 is written. A field set back to 32767 counts as unchanged and gives 70000.
  return field == LineNumber16(as_read) ? WholeValue(as_read) : field;
}

int64_t NumberToWrite(int32_t field, const std::string& as_read) {
  return field == LineNumber32(as_read) ? WholeValue(as_read) : field;
}

int16_t MinuteFromHhMm(const std::string& hhmm) {
  const std::string hours = hhmm.substr(0, 2);
  const std::string minutes = hhmm.size() >= 2 ? hhmm.substr(hhmm.size() - 2) : hhmm;
  // 14:35 gives 14 * 60 + 35 = 875; in 9:05 the hours part is "9:", whose leading value is 9,
  // giving 545.
  return ToInt16(LeadingValue(hours) * 60 + LeadingValue(minutes));
}

int16_t PortFromLine(const std::string& line) {
  // Some BBSes write the port as its number alone ("1"): that is the port.
  if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
    return LineNumber16(line);
  // substr(3) would throw a standard exception on a shorter line; this raises the RuntimeFailure
  // that callers such as ParseDoorSys catch.
  if (line.size() < 3) throw RuntimeFailure{failure::kIllegalFunctionCall};
  return LineNumber16(line.substr(3));
}

// Run it after the rate is stored, since a rate stored later would replace LOCAL.
void ApplyPortCheck(Caller& s) {
  if (s.ComPort >= 1 && s.ComPort <= 15) {
    s.LocalMode = false;
    return;
  }
  s.LocalMode = true;
  s.ComPort = 0;
  s.BaudRate = "LOCAL";
}

LineCodec Text(std::string Caller::*field) {
  return {[field](Caller& s, const std::string& l) { s.*field = l; },
          [field](const Caller& s, const std::string&) { return s.*field; }};
}

LineCodec Number(int16_t Caller::*field) {
  return {[field](Caller& s, const std::string& l) { s.*field = LineNumber16(l); },
          [field](const Caller& s, const std::string& as_read) {
            return std::to_string(NumberToWrite(s.*field, as_read));
          }};
}

LineCodec Number(int32_t Caller::*field) {
  return {[field](Caller& s, const std::string& l) { s.*field = LineNumber32(l); },
          [field](const Caller& s, const std::string& as_read) {
            return std::to_string(NumberToWrite(s.*field, as_read));
          }};
}

LineCodec NumberOut(int16_t Caller::*in, int16_t Caller::*out) {
  return {[in](Caller& s, const std::string& l) { s.*in = LineNumber16(l); },
          [out](const Caller& s, const std::string&) { return std::to_string(s.*out); }};
}

LineCodec YesNo(int16_t Caller::*field) {
  // The match is exact, so a lowercase y reads as false and goes back as N.
  return {[field](Caller& s, const std::string& l) { s.*field = l == "Y" ? kTrue : kFalse; },
          [field](const Caller& s, const std::string&) {
            return std::string(s.*field == kTrue ? "Y" : "N");
          }};
}

LineCodec Kept() {
  return {nullptr, [](const Caller&, const std::string& as_read) { return as_read; }};
}

LineCodec KeptNumber() {
  // The number is written afresh, so 007 returns as 7.
  return {nullptr,
          [](const Caller&, const std::string& l) { return std::to_string(WholeValue(l)); }};
}

LineCodec ReadThenKept(std::function<void(Caller&, const std::string&)> read) {
  return {std::move(read), [](const Caller&, const std::string& as_read) { return as_read; }};
}

void ReadLineTable(const LineTable& table, Caller& s, const std::vector<std::string>& lines) {
  for (const LineRule& rule : table)
    if (rule.codec.read) rule.codec.read(s, lines[static_cast<size_t>(rule.line)]);
}

std::vector<std::string> WriteLineTable(const LineTable& table, const Caller& s,
                                        const std::vector<std::string>& lines, int count) {
  std::vector<std::string> out;
  for (const LineRule& rule : table) {
    // Relies on ascending rows; every row up to count needs a writer, even a kept one.
    if (rule.line > count) break;
    out.push_back(rule.codec.write(s, lines[static_cast<size_t>(rule.line)]));
  }
  return out;
}

std::vector<std::string> TableLines(const std::vector<std::string>& file, int count, bool trim,
                                    std::vector<std::string>* extra) {
  // One slot more than count, because slot 0 stays unused: with count 52, file[51] lands in
  // lines[52] and file[52] goes to extra.
  std::vector<std::string> lines(static_cast<size_t>(count) + 1);
  for (size_t i = 0; i < file.size(); ++i) {
    if (i < static_cast<size_t>(count)) {
      lines[i + 1] = trim ? Trim(file[i]) : file[i];
    } else if (extra) {
      // Extra lines are never trimmed, whatever trim says; with a null extra they are dropped.
      extra->push_back(file[i]);
    }
  }
  return lines;
}

}  // namespace lintel
