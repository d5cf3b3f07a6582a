// The editor's record list and record delete.
#include <climits>

#include "codec/local_screen.h"
#include "curalex/application.h"
#include "lintel/display/door_output.h"
#include "lintel/text.h"

namespace curalex {

// Shows the records one at a time, or deletes one by writing a copy of the file without it and
// putting the copy in its place. Both commands close the record file before they open it and close
// it again on every return, so neither depends on the state it was left in. The record_ member
// carries each record from the read to ShowRecord.
void Application::ListRecords() {
  door_.output().ClearScreen(0);
  records_.Close();
  records_.Open();
  auto& sc = door_.screen();
  if (records_.RecordCount() < 1) return records_.Close();
  bool complete = true;
  for (int32_t n = 1;;) {
    // A read that returns false still has its record shown; the notice comes a turn later, and
    // only if the count promises another record.
    if (!complete) {
      door_.LocalLineInput("End of Medical Records. Press Enter: ", kPauseWidth);
      return records_.Close();
    }
    complete = records_.ReadRecord(n, record_);
    ShowRecord();
    const std::string answer =
        door_.LocalLineInput("Press Enter to continue... or Q to Quit ", kChoiceWidth);
    if (lintel::Upper(answer) == "Q") {
      sc.ClearWindow();
      return records_.Close();
    }
    ++n;
    if (n > records_.RecordCount()) return records_.Close();
    sc.ClearWindow();
  }
}

void Application::DeleteRecord() {
  auto& sc = door_.screen();
  sc.ClearWindow();
  records_.Close();
  sc.Colour(9, 0);
  const int64_t wanted = RecordNumberFromEntry(
      door_.LocalLineInput("Number of Record to Delete: ", kRecordNumberWidth));
  // A number that names no record deletes nothing: the file is copied unchanged.
  const int32_t n = wanted < 1 || wanted > INT32_MAX ? 0 : static_cast<int32_t>(wanted);
  records_.Open();
  // Leaving here on false keeps ReplaceWithCopy from running without a finished copy.
  if (!records_.CopyWithout(n)) return records_.Close();
  sc.WriteConsole("Deleting record number " + lintel::PrintForm(wanted) + "\r\n");
  records_.ReplaceWithCopy();
  sc.WriteConsole("Done");
  records_.Close();
}

}  // namespace curalex
