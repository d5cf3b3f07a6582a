// The editor's record list and record delete.
#include <climits>

#include "curalex/application.h"
#include "lintel/text.h"

namespace curalex {

void Application::ListRecords() {
  call_.ClearScreen(0);
  records_.Close();
  records_.Open();
  if (records_.RecordCount() < 1) return records_.Close();
  bool complete = true;
  for (int32_t n = 1;;) {
    if (!complete) {
      call_.LocalLineInput("End of Medical Records. Press Enter: ", kPauseWidth);
      return records_.Close();
    }
    complete = records_.ReadRecord(n, record_);
    ShowRecord();
    const std::string answer =
        call_.LocalLineInput("Press Enter to continue... or Q to Quit ", kChoiceWidth);
    if (lintel::Upper(answer) == "Q") {
      call_.ClearSysopScreen();
      return records_.Close();
    }
    ++n;
    if (n > records_.RecordCount()) return records_.Close();
    call_.ClearSysopScreen();
  }
}

void Application::DeleteRecord() {
  call_.ClearSysopScreen();
  records_.Close();
  call_.SysopColour(Colour::LightBlue);
  const int64_t wanted = RecordNumberFromEntry(
      call_.LocalLineInput("Number of Record to Delete: ", kRecordNumberWidth));
  // A number that names no record deletes nothing: the file is copied unchanged.
  const int32_t n = wanted < 1 || wanted > INT32_MAX ? 0 : static_cast<int32_t>(wanted);
  records_.Open();
  if (!records_.CopyWithout(n)) return records_.Close();
  call_.SysopText("Deleting record number " + lintel::PrintForm(wanted) + "\r\n");
  records_.ReplaceWithCopy();
  call_.SysopText("Done");
  records_.Close();
}

}  // namespace curalex
