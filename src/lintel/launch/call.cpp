// The public Call: each operation handed to the door object and the components it owns.
#include "lintel/call.h"

#include "codec/local_screen.h"
#include "lintel/call/door_settings.h"
#include "lintel/call/time_account.h"
#include "lintel/caller.h"
#include "lintel/display/door_output.h"
#include "lintel/door.h"
#include "lintel/door/command_line.h"
#include "lintel/launch/call_door.h"

namespace lintel {

Door& DoorOf(Call& call) { return call.door_; }

Call::Call(Door& door) : door_(door) {}

void Call::StartDoor() { door_.StartDoor(); }
void Call::DetectTerminal() { door_.DetectTerminal(); }
void Call::StartUpDone() { door_.StartUpDone(); }

void Call::SetDoorName(const std::string& name, const std::string& version) {
  door_.settings().DoorName = name;
  door_.settings().DoorVersion = version;
}
const std::string& Call::DoorName() const { return door_.settings().DoorName; }
const std::string& Call::DoorVersion() const { return door_.settings().DoorVersion; }
void Call::SetInactivityLimit(int16_t seconds) { door_.settings().InactivityLimit = seconds; }
void Call::SetActivity(const std::string& activity) { door_.SetActivity(activity); }

CallerInfo Call::Who() const {
  const Caller& s = door_.caller();
  CallerInfo who;
  who.UserName = s.UserName;
  who.Alias = s.Alias;
  who.FirstName = s.FirstName;
  who.LastName = s.LastName;
  who.City = s.City;
  who.SecurityLevel = s.SecurityLevel;
  who.TimesOn = s.TimesOn;
  who.PageLength = s.PageLength;
  who.NodeNumber = s.NodeNumber;
  who.TimeLeft = s.TimeLeft;
  who.MinutesUsed = s.MinutesUsed;
  who.LocalMode = s.LocalMode;
  who.AnsiEnabled = s.AnsiEnabled;
  who.ColourEnabled = s.ColourEnabled;
  who.Utf8 = door_.CallerUsesUtf8();
  who.BaudRate = s.BaudRate;
  who.BbsName = s.BbsName;
  who.SysopName = s.SysopName;
  who.DropFilePath = s.DropFilePath;
  return who;
}
void Call::SetAnsiEnabled(bool on) { door_.caller().AnsiEnabled = on; }
void Call::SetColourEnabled(bool on) { door_.caller().ColourEnabled = on; }

CommandLineInfo Call::Switches() const {
  const CommandLine& cl = door_.command_line();
  CommandLineInfo info;
  info.config_path = cl.config_path;
  info.local = cl.local;
  info.fossil = cl.fossil;
  info.qemm = cl.qemm;
  info.emergency_number = cl.emergency_number;
  info.crisis_line = cl.crisis_line;
  info.node = cl.node;
  info.drop_path = cl.drop_path;
  info.idle_minutes = cl.idle_minutes;
  info.unknown = cl.unknown;
  info.arguments = cl.arguments;
  return info;
}

void Call::DisplayText(const std::string& text, const TextOptions& o) {
  door_.output().DisplayText(text, o);
}
void Call::ClearScreen(int16_t background) { door_.output().ClearScreen(background); }
void Call::NewLines(int16_t count) { door_.output().NewLines(count); }
void Call::ClearToEol(ScreenPosition at, Colour background) {
  door_.output().ClearToEol(at, background);
}
void Call::DrawBox(BoxOptions& box) { door_.output().DrawBox(box); }
void Call::DrawBox(const BoxOptions& box) {
  BoxOptions copy = box;
  door_.output().DrawBox(copy);
}
void Call::DrawLine(int16_t& row, int16_t& column, int16_t& length, const std::string& direction,
                    const LineOptions& o) {
  door_.output().DrawLine(row, column, length, direction, o);
}
void Call::BigText(const std::string& text, const std::string& fill, ScreenPosition at,
                   uint8_t attribute) {
  door_.output().BigText(text, fill, at, attribute);
}
void Call::SaveScreen(SavedScreen& cells) { door_.output().SaveScreen(cells); }
void Call::RepaintScreen(const SavedScreen& cells) { door_.output().RepaintScreen(cells); }
void Call::ShowFile(const std::string& name) { door_.ShowFile(name); }
void Call::UpdateStatusLine() { door_.output().UpdateStatusLine(); }
void Call::ToggleHelpLine() { door_.output().ToggleHelpLine(); }

void Call::SysopColour(Colour fg, Colour bg) { door_.screen().Colour(Number(fg), Number(bg)); }
void Call::SysopText(const std::string& text) { door_.screen().WriteConsole(text); }
void Call::ClearSysopScreen() { door_.screen().ClearWindow(); }
bool Call::LocalScreenShown() const { return door_.LocalScreenShown(); }

const std::string& Call::GetInput(const InputOptions& o) {
  door_.GetInput(o);
  return door_.input().InputText;
}
const std::string& Call::InputText() const { return door_.input().InputText; }
bool Call::ArrowKeyMode() const { return door_.input().ArrowKeyMode; }
void Call::SetArrowKeyMode(bool on) { door_.input().ArrowKeyMode = on; }
void Call::SetNoInputNewline() { door_.input().NoInputNewline = true; }
void Call::PressEnter() { door_.PressEnter(); }
std::string Call::LocalLineInput(const std::string& prompt, std::size_t width) {
  return door_.LocalLineInput(prompt, width);
}
bool Call::LastInputWasLocal() const { return door_.LastInputWasLocal(); }
void Call::Delay(int seconds, bool local_key_ends) { door_.Delay(seconds, local_key_ends); }

int16_t Call::TimeLeft() {
  door_.time().Update();
  return door_.caller().TimeLeft;
}
int16_t Call::MinutesUsed() {
  door_.time().Update();
  return door_.caller().MinutesUsed;
}
void Call::CheckTimeLimits() { door_.CheckTimeLimits(door_.time().LastKeyTime()); }

void Call::OnSysopKey(SysopKeyHook hook) { door_.SetSysopKeyHook(std::move(hook)); }
void Call::HandleSysopKey(Key key) { door_.HandleSysopKey(key); }

std::filesystem::path Call::ResolvePath(std::string_view name) const {
  return door_.ResolvePath(name);
}
void Call::AppendToErrorLog(const std::vector<std::string>& lines) {
  door_.AppendToErrorLog(lines);
}
std::vector<std::string> Call::SystemReport() { return door_.SystemReport(); }

void Call::EndDoor(const std::string& choice) { door_.EndDoor(choice); }
void Call::ErrorTrap(int16_t number, int16_t checkpoint) { door_.ErrorTrap(number, checkpoint); }
void Call::ErrorTrap(const RuntimeFailure& failure) { door_.ErrorTrap(failure); }

}  // namespace lintel
