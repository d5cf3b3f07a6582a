// Keyword search: every record whose name or definition holds the caller's word, as typed
// or in another form from the synonym table.
#include "curalex/application.h"
#include "curalex/record_scan.h"
#include "lintel/display/door_output.h"
#include "lintel/text.h"

namespace curalex {

void Application::KeywordSearch() {
  records_.Close();
  door_.output().ClearScreen(0);
  door_.output().DisplayText(
      "Reading / Scanning Medical Records by Global Search Word",
      {.fg = Colour::LightRed, .bg = Colour::Blue, .centre = true, .colour_codes = true});
  door_.output().NewLines(1);
  PrintStaying("Enter SearchWord to Find in Definition or Name  : ", 15);
  ReadLine();
  const std::string word = lintel::Upper(door_.input().InputText);
  if (word == "Q") return records_.Close();

  WarnBeforeMatches({word});
  std::vector<SearchTerm> terms = Terms({word});

  records_.Open();
  RecordScan scan(records_, kNameAndDefinitionField, std::move(terms));
  while (scan.Next(record_))
    if (!ShowMatch()) break;
  door_.PressEnter();
  records_.Close();
}

}  // namespace curalex
