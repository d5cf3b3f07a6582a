// Byte-offset access to binary drop-file records.
#include "lintel/dropfile/binary_fields.h"

#include <algorithm>

#include "lintel/text.h"

namespace lintel {

// Reads and writes numbers and padded text at byte offsets of a record, one byte at a time, so the
// host's byte order and alignment do not matter. The wider integer accessors are built on GetByte
// and SetByte. Numeric offsets are not checked: the record must already reach past the field.
uint8_t GetByte(std::string_view rec, size_t offset) { return static_cast<uint8_t>(rec[offset]); }

uint16_t GetWord(std::string_view rec, size_t offset) {
  return static_cast<uint16_t>(GetByte(rec, offset) | (GetByte(rec, offset + 1) << 8));
}

int16_t GetInt16(std::string_view rec, size_t offset) {
  return static_cast<int16_t>(GetWord(rec, offset));
}

int32_t GetInt32(std::string_view rec, size_t offset) {
  uint32_t v = 0;
  // Widened before the shift, so a top byte of 0x80 or more does not run into an int's sign bit.
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(GetByte(rec, offset + i)) << (8 * i);
  return static_cast<int32_t>(v);
}

void SetByte(std::string& rec, size_t offset, uint8_t value) {
  rec[offset] = static_cast<char>(value);
}

// 40000 is stored as 40 9C, which GetInt16 reads back as -25536.
void SetInt16(std::string& rec, size_t offset, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  SetByte(rec, offset, static_cast<uint8_t>(v & 0xFF));
  SetByte(rec, offset + 1, static_cast<uint8_t>((v >> 8) & 0xFF));
}

void SetInt32(std::string& rec, size_t offset, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i)
    SetByte(rec, offset + i, static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

void SetSaturatedByte(std::string& rec, size_t offset, int32_t value) {
  SetByte(rec, offset, static_cast<uint8_t>(std::clamp(value, 0, 255)));
}

std::string GetTrimmed(std::string_view rec, size_t offset, size_t width) {
  std::string s(rec.substr(offset, width));
  std::replace(s.begin(), s.end(), '\0', ' ');
  return Trim(s);
}

void SetText(std::string& rec, size_t offset, size_t width, std::string_view text) {
  // Exactly width bytes replace width bytes, so the fields behind keep their offsets.
  rec.replace(offset, width, PadRight(text, width));
}

}  // namespace lintel
