// Browse the records forward or in reverse from a number the caller picks.
#include "curalex/application.h"
#include "lintel/display/door_output.h"
#include "lintel/text.h"

namespace curalex {

// Pages through the records one at a time from a number the caller enters. The file is opened
// briefly for the record count, closed while the prompt waits, and opened again for reading.
// direction is also the step added to the record number, so 1 and -1 visit each record in turn.
void Application::Browse(int direction) {
  const bool forward = direction > 0;
  records_.Close();
  door_.output().ClearScreen(0);
  door_.output().DisplayText(
      forward ? "Reading / Scanning Medical Database in Forward Order"
              : "Reading / Scanning Medical Records in Reverse Order",
      {.fg = Colour::LightRed, .bg = Colour::Blue, .centre = true, .colour_codes = true});
  records_.Open();
  const int32_t last = records_.RecordCount();
  records_.Close();
  door_.output().DisplayText(
      std::string(forward ? "Records range from ^1^ to ^" : "Medical Records range from ^1^ to ^") +
          lintel::NumericText(last) + "^",
      {.fg = Colour::Cyan, .row = 12, .column = 2, .colour_codes = true});
  door_.output().NewLines(1);
  PrintStaying(forward ? " Input Medical Record Number To Start Reading in ^FORWARD^ Order : "
                       : " Input Record Number To Start Reading in ^REVERSE^ Order : ",
               11);
  ReadLine();
  const int64_t start = RecordNumberFromEntry(door_.input().InputText);
  // With no records last is 0, so every entry is refused. The test is made in 64 bits, before the
  // number is narrowed for ReadRecord.
  if (start < 1 || start > last) {
    Print(" NO SUCH RECORD ", 12);
    door_.PressEnter();
    return;
  }
  records_.Open();
  for (int64_t n = start;;) {
    door_.output().ClearScreen(0);
    records_.ReadRecord(static_cast<int32_t>(n), record_);
    ShowRecord();
    PrintStaying("MORE : [^Y^/^N^] : ", 11);
    ReadLine();
    // Only a lone N, in either case, stops; an empty entry goes on.
    if (lintel::Upper(door_.input().InputText) == "N") break;
    n += direction;
    // With 50 records, a forward start at 49 shows 49 and 50, then 51 ends the loop.
    if (n > last || n < 1) break;
  }
  Print("End Of Medical Records", 12);
  door_.PressEnter();
  records_.Close();
}

}  // namespace curalex
