// The record viewer: a record on two pages of 23 rows, each ending with a key wait.
#include "curalex/application.h"
#include "curalex/record_sources.h"
#include "lintel/text.h"

namespace curalex {

bool Application::ShowMatch() {
  ShowRecord();
  call_.NewLines(1);
  call_.PressEnter();
  PrintStaying("MORE : [^Y^/^N^] : ", 11);
  ReadLine();
  return lintel::Upper(call_.InputText()) != "N";
}

void Application::WaitAnyKey() {
  call_.GetInput({.max_length = 1,
                  .time_limit = 180,
                  .echo_fg = Colour::Black,
                  .auto_return = true,
                  .prompt_fg = Colour::Black,
                  .prompt_row = 23,
                  .prompt_column = 79,
                  .echo = false});
}

void Application::ShowRecord() {
  const IllnessRecord& r = record_;
  auto lines = [&](std::string_view (IllnessRecord::*line)(size_t) const, size_t count) {
    for (size_t k = 1; k <= count; ++k) Print((r.*line)(k), 15);
  };
  auto page_top = [&](const char* title) {
    int16_t row = 1, column = 1, length = 80;
    call_.DrawLine(row, column, length, "H", {.line_style = 2});
    call_.DisplayText(title, {.bg = Colour::Red,
                              .row = 1,
                              .column = 1,
                              .new_line = true,
                              .centre = true,
                              .colour_codes = true});
  };

  call_.ClearScreen(0);
  page_top(" Curalex    Page One ");
  PrintStaying("Illness: ", 11);
  Print(r.IllnessName(), 12);
  Print("Definition :", 11);
  lines(&IllnessRecord::Definition, IllnessRecord::kDefinitionLines);
  Print("Body Parts Involved :", 11);
  lines(&IllnessRecord::BodyParts, IllnessRecord::kBodyPartsLines);
  Print("Sex / Age of High Risk:", 11);
  Print(r.RiskGroup(), 15);
  Print("Cause :", 11);
  Print(r.Cause(), 15);
  call_.DisplayText(
      " Press Any Key for Next Page ",
      {.bg = Colour::Red, .row = 23, .column = 1, .centre = true, .colour_codes = true});
  WaitAnyKey();
  call_.ClearScreen(0);

  page_top(" Curalex    Page Two ");
  PrintStaying("Illness :", 11);
  Print(r.IllnessName(), 12);
  Print("Symptoms :", 11);
  lines(&IllnessRecord::Symptoms, IllnessRecord::kSymptomsLines);
  Print("Prevention / Misc. :", 11);
  // The source takes the blank rows after the last prevention line that holds text, so
  // every row keeps its place; with too few blank rows it is left out.
  const std::vector<SourceLine> source = SourceLinesFor(Sources(), r);
  const size_t first = source.empty() ? 0 : SourceRowsAfter(r, source.size());
  for (size_t k = 1; k <= IllnessRecord::kPreventionLines; ++k) {
    if (first != 0 && k >= first && k - first < source.size()) {
      Print(source[k - first].text, source[k - first].colour);
    } else {
      Print(r.Prevention(k), 15);
    }
  }
  call_.DisplayText(
      " Press Any Key to Continue ",
      {.bg = Colour::Red, .row = 23, .column = 1, .centre = true, .colour_codes = true});
  WaitAnyKey();
  call_.ClearScreen(0);
}

}  // namespace curalex
