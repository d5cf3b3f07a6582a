// The walk of a binary record's field table, and the conversions its fields share.
#include "lintel/dropfile/field_table.h"

#include <algorithm>
#include <utility>

#include "lintel/dropfile/binary_fields.h"
#include "lintel/text.h"

namespace lintel {

namespace {
// Moves fields between a fixed-layout binary record and the Caller, driven by a table of offsets,
// widths and codecs. ReadFields slices each due field out of the record and hands the bytes to its
// codec; WriteFields lets the codec edit a copy of the bytes and puts them back in place. The
// functions after them build the codecs that table rows use. A row's When values must match its
// codec, since both walks call the conversion without checking that it is set.
bool Holds(When when, const FieldPass& pass) {
  return when == When::Always || (when == When::PcboardCall && pass.pcboard_call);
}

template <typename T>
FieldCodec Int16Codec(T Caller::*field) {
  return {[field](Caller& s, std::string_view b) { s.*field = GetInt16(b, 0); },
          [field](const Caller& s, std::string& b, const platform::LocalTime&) {
            SetInt16(b, 0, s.*field);
          },
          2};
}

template <typename T>
FieldCodec ClampedByteCodec(T Caller::*field) {
  return {[field](Caller& s, std::string_view b) { s.*field = GetByte(b, 0); },
          [field](const Caller& s, std::string& b, const platform::LocalTime&) {
            SetSaturatedByte(b, 0, s.*field);
          },
          1};
}
}  // namespace

void ReadFields(const FieldTable& table, std::string_view record, const FieldPass& pass,
                Caller& s) {
  // Cuts off whatever follows the record, so no field can be read from there.
  const std::string_view inside = record.substr(0, pass.size);
  for (const FieldRule& rule : table) {
    if (!Holds(rule.read, pass)) continue;
    // A field must fit whole: with size 128, four bytes at offset 126 would end at 130, so all
    // four read as zero, not just the last two.
    const bool there = rule.offset + rule.width <= inside.size();
    const std::string bytes =
        there ? std::string(inside.substr(rule.offset, rule.width)) : std::string(rule.width, '\0');
    rule.codec.read(s, bytes);
  }
}

void WriteFields(const FieldTable& table, const Caller& s, const FieldPass& pass,
                 std::string& record) {
  // The record may be shorter than pass.size, and bytes past pass.size belong to what follows it;
  // the smaller limit respects both.
  const size_t size = std::min(pass.size, record.size());
  for (const FieldRule& rule : table) {
    if (!Holds(rule.write, pass) || rule.offset + rule.width > size) continue;
    // The codec starts from the current bytes, so any it leaves alone survive.
    std::string bytes = record.substr(rule.offset, rule.width);
    rule.codec.write(s, bytes, pass.now);
    // The codec must keep the length of bytes, or every later offset in the record would shift.
    record.replace(rule.offset, rule.width, bytes);
  }
}

FieldCodec Flag(int16_t Caller::*field) {
  // Compares the whole slice, so the row must be exactly two bytes wide; a wider one would never
  // equal -1.
  return {[field](Caller& s, std::string_view b) { s.*field = b == "-1" ? kTrue : kFalse; },
          [field](const Caller& s, std::string& b, const platform::LocalTime&) {
            const int16_t flag = s.*field;
            SetText(b, 0, b.size(), flag < 0 ? std::to_string(flag) : " " + std::to_string(flag));
          },
          2};
}

FieldCodec Char(std::string Caller::*field) {
  return {[field](Caller& s, std::string_view b) { s.*field = std::string(b.substr(0, 1)); },
          [field](const Caller& s, std::string& b, const platform::LocalTime&) {
            const std::string& text = s.*field;
            SetText(b, 0, b.size(), text.empty() ? " " : text.substr(0, 1));
          },
          1};
}

// Unlike Trimmed, this keeps zero bytes and outer blanks, so an untouched field goes back byte for
// byte.
FieldCodec Raw(std::string Caller::*field) {
  return {[field](Caller& s, std::string_view b) { s.*field = std::string(b); },
          [field](const Caller& s, std::string& b, const platform::LocalTime&) {
            SetText(b, 0, b.size(), s.*field);
          },
          0};
}

// An untouched field can still change in the file: zero padding returns as blanks, and text with
// leading blanks moves to the left edge.
FieldCodec Trimmed(std::string Caller::*field) {
  return {[field](Caller& s, std::string_view b) { s.*field = GetTrimmed(b, 0, b.size()); },
          [field](const Caller& s, std::string& b, const platform::LocalTime&) {
            SetText(b, 0, b.size(), s.*field);
          },
          0};
}

FieldCodec Int16(int16_t Caller::*field) { return Int16Codec(field); }
FieldCodec Int16(int32_t Caller::*field) { return Int16Codec(field); }

FieldCodec Int32(int32_t Caller::*field) {
  return {[field](Caller& s, std::string_view b) { s.*field = GetInt32(b, 0); },
          [field](const Caller& s, std::string& b, const platform::LocalTime&) {
            SetInt32(b, 0, s.*field);
          },
          4};
}

FieldCodec Byte(int16_t Caller::*field) {
  return {[field](Caller& s, std::string_view b) { s.*field = GetByte(b, 0); },
          [field](const Caller& s, std::string& b, const platform::LocalTime&) {
            // Keeps the low 8 bits, so 300 goes out as 44, where ClampedByte would write 255.
            SetByte(b, 0, static_cast<uint8_t>(s.*field));
          },
          1};
}

FieldCodec ClampedByte(int16_t Caller::*field) { return ClampedByteCodec(field); }
FieldCodec ClampedByte(int32_t Caller::*field) { return ClampedByteCodec(field); }

FieldCodec Int16Out(int16_t Caller::*in, int16_t Caller::*out) {
  return {[in](Caller& s, std::string_view b) { s.*in = GetInt16(b, 0); },
          [out](const Caller& s, std::string& b, const platform::LocalTime&) {
            SetInt16(b, 0, s.*out);
          },
          2};
}

// The writer is null, so the row's write must be When::Never.
FieldCodec ReadOnly(std::function<void(Caller&, std::string_view bytes)> read) {
  return {std::move(read), nullptr, 0};
}

FieldCodec WriteOnly(
    std::function<void(const Caller&, std::string& bytes, const platform::LocalTime& now)> write,
    size_t width) {
  return {nullptr, std::move(write), width};
}

// Both conversions are null, so the row needs When::Never for reading and writing alike.
FieldCodec KeptBytes() { return {nullptr, nullptr, 0}; }

}  // namespace lintel
