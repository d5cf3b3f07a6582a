// Browse the records forward or in reverse from a number the caller picks.
#include "curalex/application.h"
#include "lintel/text.h"

namespace curalex {

void Application::Browse(int direction) {
  const bool forward = direction > 0;
  records_.Close();
  call_.ClearScreen(0);
  call_.DisplayText(
      forward ? "Reading / Scanning Medical Database in Forward Order"
              : "Reading / Scanning Medical Records in Reverse Order",
      {.fg = Colour::LightRed, .bg = Colour::Blue, .centre = true, .colour_codes = true});
  records_.Open();
  const int32_t last = records_.RecordCount();
  records_.Close();
  call_.DisplayText(
      std::string(forward ? "Records range from ^1^ to ^" : "Medical Records range from ^1^ to ^") +
          lintel::NumericText(last) + "^",
      {.fg = Colour::Cyan, .row = 12, .column = 2, .colour_codes = true});
  call_.NewLines(1);
  PrintStaying(forward ? " Input Medical Record Number To Start Reading in ^FORWARD^ Order : "
                       : " Input Record Number To Start Reading in ^REVERSE^ Order : ",
               11);
  ReadLine();
  const int64_t start = RecordNumberFromEntry(call_.InputText());
  if (start < 1 || start > last) {
    Print(" NO SUCH RECORD ", 12);
    call_.PressEnter();
    return;
  }
  records_.Open();
  for (int64_t n = start;;) {
    call_.ClearScreen(0);
    records_.ReadRecord(static_cast<int32_t>(n), record_);
    ShowRecord();
    PrintStaying("MORE : [^Y^/^N^] : ", 11);
    ReadLine();
    if (lintel::Upper(call_.InputText()) == "N") break;
    n += direction;
    if (n > last || n < 1) break;
  }
  Print("End Of Medical Records", 12);
  call_.PressEnter();
  records_.Close();
}

}  // namespace curalex
