// Keyword search: every record whose name or definition holds the caller's word, as typed
// or in another form from the synonym table.
#include "curalex/application.h"
#include "curalex/record_scan.h"
#include "lintel/text.h"

namespace curalex {

void Application::KeywordSearch() {
  records_.Close();
  call_.ClearScreen(0);
  call_.DisplayText(
      "Reading / Scanning Medical Records by Global Search Word",
      {.fg = Colour::LightRed, .bg = Colour::Blue, .centre = true, .colour_codes = true});
  call_.NewLines(1);
  PrintStaying("Enter SearchWord to Find in Definition or Name  : ", 15);
  ReadLine();
  const std::string word = lintel::Upper(call_.InputText());
  if (word == "Q") return records_.Close();

  WarnBeforeMatches({word});
  std::vector<SearchTerm> terms = Terms({word});

  records_.Open();
  RecordScan scan(records_, kNameAndDefinitionField, std::move(terms));
  while (scan.Next(record_))
    if (!ShowMatch()) break;
  call_.PressEnter();
  records_.Close();
}

}  // namespace curalex
