// The illness record: 2770 bytes of fixed-length, blank-padded character fields.
//
//   offset  length        field
//        0      50        IllnessName
//       50  12 x 80       Definition[1..12]
//     1010   2 x 80       BodyParts[1..2]
//     1170      80        RiskGroup
//     1250  10 x 80       Symptoms[1..10]
//     2050      80        Cause
//     2130   8 x 80       Prevention[1..8]
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace curalex {

struct FieldSpan {
  size_t offset;
  size_t width;
};

struct IllnessRecord {
  static constexpr size_t kSize = 2770;
  static constexpr size_t kLine = 80;
  static constexpr FieldSpan kIllnessName{0, 50};
  static constexpr size_t kDefinition = 50, kDefinitionLines = 12;
  static constexpr size_t kBodyParts = 1010, kBodyPartsLines = 2;
  static constexpr FieldSpan kRiskGroup{1170, 80};
  static constexpr size_t kSymptoms = 1250, kSymptomsLines = 10;
  static constexpr FieldSpan kCause{2050, 80};
  static constexpr size_t kPrevention = 2130, kPreventionLines = 8;

  std::array<char, kSize> bytes{};

  // Every field access is checked: a span outside the record, or a line outside its field,
  // is a run-time failure (subscript out of range), never a read or write past the record.
  std::string_view Field(FieldSpan f) const { return {bytes.data() + Checked(f).offset, f.width}; }
  // Line k (from 1) of a field of 80-character lines starting at offset.
  std::string_view Line(size_t offset, size_t k) const { return Field(LineSpan(offset, k)); }
  std::string_view IllnessName() const { return Field(kIllnessName); }
  std::string_view Definition(size_t k) const { return Line(kDefinition, k); }
  std::string_view BodyParts(size_t k) const { return Line(kBodyParts, k); }
  std::string_view RiskGroup() const { return Field(kRiskGroup); }
  std::string_view Symptoms(size_t k) const { return Line(kSymptoms, k); }
  std::string_view Cause() const { return Field(kCause); }
  std::string_view Prevention(size_t k) const { return Line(kPrevention, k); }

  // Stores text blank-padded (or cut) to the field's width.
  void Set(FieldSpan f, std::string_view text);
  void SetLine(size_t offset, size_t k, std::string_view text) { Set(LineSpan(offset, k), text); }
  void Blank() { bytes.fill(' '); }

  // The number of lines of the field of lines that starts at offset; 0 for any other offset.
  static constexpr size_t LinesAt(size_t offset) {
    switch (offset) {
      case kDefinition:
        return kDefinitionLines;
      case kBodyParts:
        return kBodyPartsLines;
      case kSymptoms:
        return kSymptomsLines;
      case kPrevention:
        return kPreventionLines;
      default:
        return 0;
    }
  }

 private:
  static FieldSpan Checked(FieldSpan f) {
    if (f.offset > kSize || f.width > kSize - f.offset) OutOfRange();
    return f;
  }
  static FieldSpan LineSpan(size_t offset, size_t k) {
    if (k < 1 || k > LinesAt(offset)) OutOfRange();
    return {offset + (k - 1) * kLine, kLine};
  }
  [[noreturn]] static void OutOfRange();
};

}  // namespace curalex
