// The application's start-up, its shared output and input helpers, and its error handler.
#include "curalex/application.h"

#include "codec/local_screen.h"
#include "curalex/program_info.h"
#include "lintel/call/door_settings.h"
#include "lintel/caller.h"
#include "lintel/display/door_output.h"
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

Application::Application(lintel::Door& door)
    : door_(door),
      s_(door.caller()),
      records_(door.platform().files, door.ResolvePath("curalex.dat"),
               door.ResolvePath("cur.$$$")) {
  // The callback holds this, so the Application must stay where it was built for as long as
  // records_ may call it.
  records_.SetOnCreated([this](const std::filesystem::path& path) {
    door_.AppendToErrorLog({"Curalex: " + path.string() +
                            " was missing: created empty (build the records with curalex-db)"});
  });
}

void Application::PrintInColour(int16_t colour) {
  const int16_t new_line = StayOnLine ? 0 : 1;
  // StayOnLine holds for one print only: it is read and cleared here, so the next Print ends its
  // line again unless PrintStaying sets it once more.
  StayOnLine = 0;
  door_.output().DisplayText(
      PrintText,
      {.fg = static_cast<Colour>(colour), .new_line = new_line != 0, .colour_codes = true});
}

void Application::ReadLine() {
  // The entry is not returned: callers read it from door_.input().InputText afterwards, and must
  // do so before the next ReadLine.
  door_.GetInput({.max_length = 80,
                  .time_limit = 180,
                  .echo_fg = Colour::LightRed,
                  .prompt_fg = Colour::DarkGrey,
                  .prompt_bg = Colour::LightBlue});
}

void Application::LocalReport(const std::vector<std::string>& lines) {
  auto& sc = door_.screen();
  sc.Colour(11, 0);
  for (const std::string& line : lines) sc.WriteConsole(line + "\r\n");
}

void Application::StartUp() {
  lintel::DoorSettings& settings = door_.settings();
  settings.DoorName = "Tarnwick's Curalex ";
  settings.DoorVersion = kVersion;
  settings.InactivityLimit = kInactivityLimitSeconds;

  auto& sc = door_.screen();
  sc.SetAttribute(0x07);
  sc.ClearWindow();
  sc.Colour(15, 0);
  // The same switch keeps the system report out of the error log in ErrorHandler.
  if (door_.command_line().qemm) {
    sc.WriteConsole(" QEMM used... bypassing advanced debug operations\r\n");
  } else {
    sc.WriteConsole(" Initializing System Set-Up For Debug Operations....\r\n\r\n");
    LocalReport(door_.SystemReport());
  }
  door_.output().NewLines(1);
  sc.Colour(12, 0);
  sc.WriteConsole("Sysop press   !    at main menu for Editor.");
  // A pause for the sysop to read the report; where no screen shows it, there is no one to.
  if (door_.LocalScreenShown()) door_.Delay(2);

  door_.StartDoor();
  records_.Close();
  door_.output().ClearScreen(0);
  // Character 254 is a small square in CP437. It is built from its number because it is a single
  // byte there, not UTF-8, and it stays on the line that the next Print completes.
  PrintStaying(std::string(1, static_cast<char>(254)), 8);
  Print("Detecting Graphics..", 3);
  door_.DetectTerminal();
  // ANSI implies colour, but a caller without ANSI keeps whatever ColourEnabled already held.
  if (s_.AnsiEnabled) s_.ColourEnabled = true;

  // Failures up to this point go straight to the framework's trap; later ones pass through
  // ErrorHandler, which closes the records and resets the checkpoint.
  handler_installed_ = true;
  door_.output().ClearScreen(0);
  Print(std::string(77, '='), 8);
  Print("          Curalex " + door_.settings().DoorVersion + " - a medical reference for your BBS",
        12);
  Print("          Support: ask your sysop, or the Curalex project's issue tracker", 15);
  Print(std::string(77, '='), 8);
  door_.output().NewLines(3);
  for (const char* line : kDisclaimer) Print(line, 14);
  Print(Notices().EmergencyLine(), 12);
  door_.PressEnter();
  door_.output().ClearScreen(0);
  // The choice follows what DetectTerminal found, so it has to come after that call.
  door_.ShowFile(s_.AnsiEnabled ? "cur.ans" : "cur.asc");
  door_.PressEnter();
  door_.output().ClearScreen(0);
  records_.Close();

  MenuItems = {"[@A@] Diagnose Illness", "[@B@] Browse Medical Records Forward",
               "[@C@] Browse Medical Records Reverse", "[@D@] KeyWord Search of Medical Records",
               "[@E@] Return to BBS"};
}

void Application::Run() {
  // MainMenu never returns, so the code after the try block runs only once one of the two handlers
  // has filled this in. Exceptions of other types are not caught here.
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
    // A checkpoint of 0 or more is passed on as it came; only a negative one has become 1.
    door_.ErrorTrap(failure);
  }
  ErrorHandler(failure);
}

void Application::ErrorHandler(const lintel::RuntimeFailure& f) {
  // The record file is closed before anything is reported, since ErrorTrap does not come back
  // here.
  records_.Close();
  if (!door_.command_line().qemm) door_.AppendToErrorLog(door_.SystemReport());
  // f is const, so the checkpoint is changed in a copy. ErrorHandler sets it to 0 whatever the
  // failure carried, unlike the path in Run for failures during early start-up.
  lintel::RuntimeFailure in_application = f;
  in_application.checkpoint = 0;
  door_.ErrorTrap(in_application);
}

void Application::ReturnToBbs() {
  // The screen is cleared while AnsiEnabled still has the caller's setting; the next line turns it
  // off.
  door_.output().ClearScreen(0);
  s_.AnsiEnabled = false;
  door_.EndDoor("Y");
}

int64_t RecordNumberFromEntry(const std::string& entry) {
  // Halves go to the even neighbour: "2.5" gives 2 and "3.5" gives 4. The range is not checked
  // here, so callers compare the result with the record count, as Browse does.
  return lintel::RoundHalfEven(lintel::LeadingValue(entry));
}

}  // namespace curalex
