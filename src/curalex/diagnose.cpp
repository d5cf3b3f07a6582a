// Diagnose by symptoms: every illness whose symptom lines hold both of the caller's entries.
#include "curalex/application.h"
#include "curalex/record_matching.h"
#include "lintel/text.h"

namespace curalex {

void Application::Diagnose() {
  records_.Close();
  door_.ClearScreen(0);
  door_.DisplayText(
      "Diagnosing Illness",
      {.fg = Colour::LightRed, .bg = Colour::Blue, .centre = true, .colour_codes = true});
  door_.NewLines(1);
  Print("Here you will be asked to enter 2 symptoms and Curalex will", 3);
  Print("attempt to match your 2 symptoms with the illnesses in the database.", 3);
  Print("While case is not important please be aware that Spelling is!", 3);
  door_.NewLines(1);
  PrintStaying("Enter Symptom #1 : ", 15);
  ReadLine();
  const std::string symptom1 = lintel::Upper(s_.InputText);
  if (symptom1.empty()) return records_.Close();
  PrintStaying("Enter Symptom #2 : ", 15);
  ReadLine();
  const std::string symptom2 = lintel::Upper(s_.InputText);
  if (symptom2.empty()) return records_.Close();

  records_.Open();
  std::string symptom_text;
  symptom_text.reserve(IllnessRecord::kSymptomsLines * IllnessRecord::kLine);
  for (int32_t n = 1;; ++n) {
    if (!records_.ReadRecord(n, record_)) break;
    BuildSymptomText(record_, symptom_text);
    int hits = Contains(symptom_text, symptom1) ? 1 : 0;
    if (Contains(symptom_text, symptom2)) ++hits;
    if (hits == 2 && !ShowMatch()) break;
  }
  door_.PressEnter();
  records_.Close();
}

}  // namespace curalex
