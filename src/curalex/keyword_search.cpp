// Keyword search: every record whose name or definition holds the caller's word, as typed
// or in another form from the synonym table.
#include "curalex/application.h"
#include "curalex/record_matching.h"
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
  const SearchTerm term = Terms({word})[0];

  records_.Open();
  std::string search_text;
  search_text.reserve(IllnessRecord::kBodyParts);
  for (int32_t n = 1;; ++n) {
    if (!records_.ReadRecord(n, record_)) break;
    BuildSearchText(record_, search_text);
    if (term.FoundIn(search_text) && !ShowMatch()) break;
  }
  call_.PressEnter();
  records_.Close();
}

}  // namespace curalex
