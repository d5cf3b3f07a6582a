// Text drop files as tables of lines: each line has a reading conversion into the caller's record
// and a writing conversion back. The conversions that several formats share live here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lintel/caller.h"

namespace lintel {

struct LineCodec {
  // Takes the line (as the format trims it) into the caller's record; may be empty.
  std::function<void(Caller&, const std::string& line)> read;
  // The line to write back, given the line as it was read.
  std::function<std::string(const Caller&, const std::string& as_read)> write;
};

struct LineRule {
  int line;
  LineCodec codec;
};

using LineTable = std::vector<LineRule>;

// The text as read is stored in a field and the field is written back.
LineCodec Text(std::string Caller::*field);
// "number": the leading numeric value, rounded half to even; written in decimal.
LineCodec Number(int16_t Caller::*field);
LineCodec Number(int32_t Caller::*field);
// A number read here, written back from another field (TimeLeftAtEntry in, TimeLeft out).
LineCodec NumberOut(int16_t Caller::*in, int16_t Caller::*out);
// "Y/N flag": -1 when the line is exactly "Y"; written "Y" or "N".
LineCodec YesNo(int16_t Caller::*field);
// "kept": written back as read.
LineCodec Kept();
// "number, kept": written back as the whole number it holds (the door never changes it, so
// no field's range cuts it).
LineCodec KeptNumber();
// A line read by its own rule and written back as read.
LineCodec ReadThenKept(std::function<void(Caller&, const std::string&)> read);

// The numeric value of a line as a 16- or 32-bit number.
int16_t LineNumber16(const std::string& line);
int32_t LineNumber32(const std::string& line);
// The number to write back for a field read from as_read: the whole value the line holds
// while the field still has the value read from it (a 16-bit field holds 70000 as 32767),
// else the field's own value, so only a number the door changed is written as it holds it.
int64_t NumberToWrite(int16_t field, const std::string& as_read);
int64_t NumberToWrite(int32_t field, const std::string& as_read);
// hh:mm to minutes since midnight, from its first and last two characters.
int16_t MinuteFromHhMm(const std::string& hhmm);
// The port of a port line ("COM1", "COM2:"): the number after the first three characters,
// or the line's own number when it holds only digits ("1"). Any other line of fewer than
// three characters is a run-time failure.
int16_t PortFromLine(const std::string& line);
// The port check of the port lines: 1 to 15 is a modem line, anything else a local call.
void ApplyPortCheck(Caller& s);

// Runs the reading conversions in table order; lines[k] is line k (lines[0] unused).
void ReadLineTable(const LineTable& table, Caller& s, const std::vector<std::string>& lines);
// The written lines 1 to count.
std::vector<std::string> WriteLineTable(const LineTable& table, const Caller& s,
                                        const std::vector<std::string>& lines, int count);
// Lines 1 to count of a file, blank beyond its end; lines after count go to extra.
std::vector<std::string> TableLines(const std::vector<std::string>& file, int count, bool trim,
                                    std::vector<std::string>* extra);

}  // namespace lintel
