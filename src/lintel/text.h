// Small text helpers with the door's BASIC-style semantics: case, trimming, numeric forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lintel {

// Only a-z and A-Z change; every other byte stays as it is.
std::string Upper(std::string_view s);
std::string Lower(std::string_view s);
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// The numeric text form: a blank for zero and positive values or "-", then the digits.
std::string NumericText(int64_t n);
// The numeric print form: the numeric text form followed by one blank.
std::string PrintForm(int64_t n);

// The leading numeric value of a text: leading blanks skipped, then sign, digits, decimal
// point and exponent as far as they go; no number at all gives 0.
double LeadingValue(std::string_view s);
// Rounds to the nearest whole number, an exact half going to the even neighbour.
int64_t RoundHalfEven(double v);
// A number as the door keeps it in a 16- or 32-bit field: rounded half to even, held
// within the field's range.
int16_t ToInt16(double v);
int32_t ToInt32(double v);
// A whole number held within the 16-bit range: minutes are worked out in 32 bits or more and
// stored this way in their 16-bit fields, so they stop at a bound instead of wrapping.
int16_t ClampToInt16(int64_t v);
// The value of the leading digits only (0 when the text does not start with a digit).
int64_t LeadingDigits(std::string_view s);

std::string PadRight(std::string_view s, size_t width, char pad = ' ');
// Two-digit decimal with a leading zero.
std::string TwoDigits(int n);

// Empties a buffer kept between uses for their speed, and gives its room back when one use
// made it large (a title screen): an idle door keeps no copy of the largest text it sent.
void ClearKeptBuffer(std::string& buffer);

}  // namespace lintel
