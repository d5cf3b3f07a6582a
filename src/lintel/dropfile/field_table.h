// Binary drop-file records as tables of fields: each field has its byte offset and width, when
// it is read and written, and a reading conversion into the caller's record and a writing one back.
// The bytes no field writes go back as read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lintel/caller.h"
#include "platform/clock.h"

namespace lintel {

struct FieldCodec {
  // Takes the field's bytes (exactly its width) into the caller's record.
  std::function<void(Caller&, std::string_view bytes)> read;
  // Writes the field's bytes, given them as read (exactly its width); now is the write-back's.
  std::function<void(const Caller&, std::string& bytes, const platform::LocalTime& now)> write;
  size_t width = 0;  // the width the conversion needs (an int16 two bytes); 0: any
};

// When a field is read or written.
enum class When : uint8_t {
  Always,
  PcboardCall,  // on a PCBOARD.SYS call only: a USERS.SYS call has the field from USERS.SYS
  Never,        // never read (written only), or never written (kept as read)
};

struct FieldRule {
  size_t offset;
  size_t width;
  When read;
  When write;
  FieldCodec codec;
};

using FieldTable = std::vector<FieldRule>;

// One reading or writing of a record.
struct FieldPass {
  // The record's size: a field that ends past it (the alias block of a USERS.SYS without one)
  // reads as zero bytes and is not written.
  size_t size;
  bool pcboard_call = true;   // false on a USERS.SYS call
  platform::LocalTime now{};  // the time of the write-back
};

void ReadFields(const FieldTable& table, std::string_view record, const FieldPass& pass, Caller& s);
// Writes the fields into record, which holds the record as read (and whatever follows it).
void WriteFields(const FieldTable& table, const Caller& s, const FieldPass& pass,
                 std::string& record);

// The conversions that several fields share.
// "-1" reads as true, anything else as false; written "-1" or " 0".
FieldCodec Flag(int16_t Caller::*field);
// The first byte; written as the field's first character, a blank when it is empty.
FieldCodec Char(std::string Caller::*field);
// The bytes as they are; written blank-padded or cut to the width.
FieldCodec Raw(std::string Caller::*field);
// Zero bytes counted as blanks, trimmed at both ends; written blank-padded or cut.
FieldCodec Trimmed(std::string Caller::*field);
// Little-endian integers; a 16-bit field written from a wider number takes its low 16 bits.
FieldCodec Int16(int16_t Caller::*field);
FieldCodec Int16(int32_t Caller::*field);
FieldCodec Int32(int32_t Caller::*field);
// One byte, written as the low 8 bits.
FieldCodec Byte(int16_t Caller::*field);
// One byte written from a wider number, held at 0 or 255 when the number does not fit (the
// sysop keys can push a level or a page length past a byte).
FieldCodec ClampedByte(int16_t Caller::*field);
FieldCodec ClampedByte(int32_t Caller::*field);
// A 16-bit number read into one field and written back from another (TimeLeftAtEntry in,
// TimeLeft out).
FieldCodec Int16Out(int16_t Caller::*in, int16_t Caller::*out);
// A field read by its own rule; written back as read.
FieldCodec ReadOnly(std::function<void(Caller&, std::string_view bytes)> read);
// A field written by its own rule and never read.
FieldCodec WriteOnly(
    std::function<void(const Caller&, std::string& bytes, const platform::LocalTime& now)> write,
    size_t width);
// Bytes nothing in the call holds: the row only shows where they are.
FieldCodec KeptBytes();

}  // namespace lintel
