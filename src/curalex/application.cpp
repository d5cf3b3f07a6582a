// The application's start-up, its shared output and input helpers, and its error handler.
#include "curalex/application.h"

#include "curalex/program_info.h"
#include "lintel/door.h"
#include "lintel/launch/call_door.h"
#include "lintel/text.h"
#include "platform/platform.h"

namespace curalex {

namespace {
// Carries a call from start-up to its end. Run calls StartUp and then MainMenu, and hands a
// failure from either to the framework's ErrorTrap, directly or through ErrorHandler, depending on
// handler_installed_. The print helpers pass their text and line choice through the public members
// PrintText and StayOnLine, which PrintInColour reads, so those must be set before it is called.
const char* const kDisclaimer[] = {
    "        This program is intended for ENTERTAINMENT PURPOSES ONLY! There is",
    " no guarantee as to the accuracy of this program, to the performance of this",
    " program nor to the contents of the database.  While most data entered is ",
    " from reliable medical books and the greatest care has been taken in ",
    " programming Curalex to perform accurately; the author of this ",
    " program nor the System this Door is running on assumes NO Responsibility ",
    " as to any damages that may occur due to irrelevent data.  This program is not",
    " intended to replace a competent doctor's diagnosis! And ALWAYS when Symptoms",
    " and conditions warrant it consult/visit your doctor, hospital or health ",
    " agency.",
};
}  // namespace

Application::Application(lintel::Call& call)
    : call_(call),
      files_(lintel::DoorOf(call).platform().files),
      records_(files_, call.ResolvePath("curalex.dat"), call.ResolvePath("cur.$$$")) {
  NoteCreatedRecordFile();
}

Application::Application(lintel::Door& door)
    : own_call_(std::make_unique<lintel::Call>(door)),
      call_(*own_call_),
      files_(door.platform().files),
      records_(files_, call_.ResolvePath("curalex.dat"), call_.ResolvePath("cur.$$$")) {
  NoteCreatedRecordFile();
}

void Application::NoteCreatedRecordFile() {
  records_.SetOnCreated([this](const std::filesystem::path& path) {
    call_.AppendToErrorLog({"Curalex: " + path.string() +
                            " was missing: created empty (build the records with curalex-db)"});
  });
}

void Application::PrintInColour(int16_t colour) {
  const int16_t new_line = StayOnLine ? 0 : 1;
  StayOnLine = 0;
  call_.DisplayText(
      PrintText,
      {.fg = static_cast<Colour>(colour), .new_line = new_line != 0, .colour_codes = true});
}

void Application::ReadLine() {
  call_.GetInput({.max_length = 80,
                  .time_limit = 180,
                  .echo_fg = Colour::LightRed,
                  .prompt_fg = Colour::DarkGrey,
                  .prompt_bg = Colour::LightBlue});
}

void Application::LocalReport(const std::vector<std::string>& lines) {
  call_.SysopColour(Colour::LightCyan);
  for (const std::string& line : lines) call_.SysopText(line + "\r\n");
}

void Application::StartUp() {
  const lintel::DoorInfo info = DoorDescription();
  call_.SetDoorName(info.name, info.version);
  call_.SetInactivityLimit(info.inactivity_limit);

  call_.SysopColour(Colour::LightGrey);
  call_.ClearSysopScreen();
  call_.SysopColour(Colour::White);
  if (call_.Switches().qemm) {
    call_.SysopText(" QEMM used... bypassing advanced debug operations\r\n");
  } else {
    call_.SysopText(" Initializing System Set-Up For Debug Operations....\r\n\r\n");
    LocalReport(call_.SystemReport());
  }
  call_.NewLines(1);
  call_.SysopColour(Colour::LightRed);
  call_.SysopText("Sysop press   !    at main menu for Editor.");
  // A pause for the sysop to read the report; where no screen shows it, there is no one to.
  if (call_.LocalScreenShown()) call_.Delay(2);

  call_.StartDoor();
  records_.Close();
  call_.ClearScreen(0);
  PrintStaying(std::string(1, static_cast<char>(254)), 8);
  Print("Detecting Graphics..", 3);
  call_.DetectTerminal();
  if (call_.Who().AnsiEnabled) call_.SetColourEnabled(true);

  handler_installed_ = true;
  call_.ClearScreen(0);
  Print(std::string(77, '='), 8);
  Print("          Curalex " + call_.DoorVersion() + " - a medical reference for your BBS", 12);
  Print("          Support: ask your sysop, or the Curalex project's issue tracker", 15);
  Print(std::string(77, '='), 8);
  call_.NewLines(3);
  for (const char* line : kDisclaimer) Print(line, 14);
  Print(Notices().EmergencyLine(), 12);
  call_.PressEnter();
  call_.ClearScreen(0);
  call_.ShowFile(call_.Who().AnsiEnabled ? "cur.ans" : "cur.asc");
  call_.PressEnter();
  call_.ClearScreen(0);
  records_.Close();

  MenuItems = {"[@A@] Diagnose Illness", "[@B@] Browse Medical Records Forward",
               "[@C@] Browse Medical Records Reverse", "[@D@] KeyWord Search of Medical Records",
               "[@E@] Return to BBS"};
}

void Application::Run() {
  lintel::RuntimeFailure failure{0};
  try {
    StartUp();
    MainMenu();
  } catch (const lintel::RuntimeFailure& f) {
    failure = f;
  } catch (const platform::FileError& e) {
    failure = lintel::FailureFromFileError(e);
  }
  if (!handler_installed_) {
    // Before the application's handler is in place the framework's trap reports it.
    if (failure.checkpoint < 0) failure.checkpoint = 1;
    call_.ErrorTrap(failure);
  }
  ErrorHandler(failure);
}

void Application::ErrorHandler(const lintel::RuntimeFailure& f) {
  records_.Close();
  if (!call_.Switches().qemm) call_.AppendToErrorLog(call_.SystemReport());
  lintel::RuntimeFailure in_application = f;
  in_application.checkpoint = 0;
  call_.ErrorTrap(in_application);
}

void Application::ReturnToBbs() {
  call_.ClearScreen(0);
  call_.SetAnsiEnabled(false);
  call_.EndDoor("Y");
}

int64_t RecordNumberFromEntry(const std::string& entry) {
  // Halves go to the even neighbour: "2.5" gives 2 and "3.5" gives 4. The range is not checked
  // here, so callers compare the result with the record count, as Browse does.
  return lintel::RoundHalfEven(lintel::LeadingValue(entry));
}

}  // namespace curalex
