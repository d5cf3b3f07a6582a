// Little-endian integers and fixed-width text fields at explicit byte offsets of a record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lintel {

int16_t GetInt16(std::string_view rec, size_t offset);
uint16_t GetWord(std::string_view rec, size_t offset);
int32_t GetInt32(std::string_view rec, size_t offset);
uint8_t GetByte(std::string_view rec, size_t offset);
void SetInt16(std::string& rec, size_t offset, int32_t value);  // the low 16 bits
void SetInt32(std::string& rec, size_t offset, int32_t value);
void SetByte(std::string& rec, size_t offset, uint8_t value);
// A byte field written from a wider number, held at 0 or 255 when it does not fit.
void SetSaturatedByte(std::string& rec, size_t offset, int32_t value);
// A text field with zero bytes counted as blanks, trimmed at both ends.
std::string GetTrimmed(std::string_view rec, size_t offset, size_t width);
// Stores text blank-padded or cut to width.
void SetText(std::string& rec, size_t offset, size_t width, std::string_view text);

}  // namespace lintel
