// Diagnose by symptoms: every illness whose symptom lines hold both of the caller's entries,
// as typed or in another form from the synonym table.
#include "curalex/application.h"
#include "curalex/record_scan.h"
#include "lintel/text.h"

namespace curalex {

void Application::Diagnose() {
  records_.Close();
  call_.ClearScreen(0);
  call_.DisplayText(
      "Diagnosing Illness",
      {.fg = Colour::LightRed, .bg = Colour::Blue, .centre = true, .colour_codes = true});
  call_.NewLines(1);
  Print("Here you will be asked to enter 2 symptoms and Curalex will", 3);
  Print("attempt to match your 2 symptoms with the illnesses in the database.", 3);
  Print("While case is not important please be aware that Spelling is!", 3);
  Print(kDiagnoseNotDiagnosis, 3);
  Print(kDiagnosePrivacy, 3);
  call_.NewLines(1);
  PrintStaying("Enter Symptom #1 : ", 15);
  ReadLine();
  const std::string symptom1 = lintel::Upper(call_.InputText());
  if (symptom1.empty()) return records_.Close();
  PrintStaying("Enter Symptom #2 : ", 15);
  ReadLine();
  const std::string symptom2 = lintel::Upper(call_.InputText());
  // A caller who types a warning sign and no second symptom is still told where to get help.
  WarnBeforeMatches({symptom1, symptom2});
  if (symptom2.empty()) return records_.Close();
  std::vector<SearchTerm> terms = Terms({symptom1, symptom2});

  records_.Open();
  bool found = false;
  RecordScan scan(records_, kSymptomField, std::move(terms));
  while (scan.Next(record_)) {
    found = true;
    if (!ShowMatch()) break;
  }
  if (!found) {
    call_.NewLines(1);
    for (const std::string& line : Notices().NoMatchLines()) Print(line, 12);
  }
  call_.PressEnter();
  records_.Close();
}

}  // namespace curalex
