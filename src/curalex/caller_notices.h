// The notices that keep a caller from reading an empty screen as good news: the emergency
// number and crisis line the sysop sets (/EMERGENCY=, /CRISIS=), and the texts that give
// them.
#pragma once

#include <string>
#include <vector>

#include "curalex/warning_phrases.h"

namespace curalex {

class CallerNotices {
 public:
  // The switches' values as typed; anything a caller's screen would take as a control byte
  // or a colour code is dropped, and each is cut to what fits one line.
  CallerNotices(const std::string& emergency_number, const std::string& crisis_line);

  // "your local emergency number" when the sysop set none.
  const std::string& EmergencyNumber() const { return number_; }

  // The line after the start-up disclaimer.
  std::string EmergencyLine() const;
  // What diagnose says when no record holds both symptoms.
  std::vector<std::string> NoMatchLines() const;
  // What comes before any match when an entry holds a warning phrase; none for None.
  std::vector<std::string> WarningLines(Warning warning) const;

  static constexpr size_t kNumberWidth = 30;
  static constexpr size_t kCrisisWidth = 50;

 private:
  std::string number_;
  std::string crisis_;
};

// The lines the diagnose introduction adds after its specified three.
extern const char* const kDiagnoseNotDiagnosis;
extern const char* const kDiagnosePrivacy;

}  // namespace curalex
