// The door object itself: construction, file names, the error log and the system report.
#include "lintel/door.h"

#include "lintel/door/door_parts.h"
#include "lintel/sysinfo/machine_services.h"
#include "lintel/text.h"

namespace lintel {

// Members are initialised in the order door.h declares them, whatever the order of this list. p_
// and parts_ must stay declared ahead of the references, which bind to objects that Parts holds.
Door::Door(platform::Platform& platform, std::vector<std::string> args)
    : p_(platform),
      // The parts get the door as their trap and console host; none of their constructors can
      // fail into the trap, which needs the references bound below.
      parts_(std::make_unique<Parts>(platform, std::move(args), static_cast<FailureTrap&>(*this),
                                     static_cast<ConsoleHost&>(*this))),
      s_(parts_->s),
      input_(parts_->input),
      settings_(parts_->settings),
      time_(parts_->time),
      port_(parts_->port),
      output_(parts_->output),
      out_(parts_->output.line()),
      cursor_(parts_->output.cursor()),
      caller_keys_(parts_->caller_keys),
      drop_(parts_->drop),
      drop_store_(parts_->drop_store),
      command_line_(parts_->command_line),
      line_(parts_->line),
      phase_(parts_->phase),
      log_(parts_->log),
      config_(parts_->config),
      monitor_(parts_->monitor),
      console_(parts_->console) {}

// Defined here because door.h only declares Parts, and unique_ptr needs the complete type to
// delete it.
Door::~Door() = default;

platform::LocalScreen& Door::screen() { return p_.screen; }
bool Door::LocalScreenShown() const { return p_.presenter.Shows(); }
void Door::StartUpDone() { phase_.StartUpDone(); }
void Door::HandleSysopKey(Key key) {
  if (sysop_key_hook_ && sysop_key_hook_(key)) return;
  console_.HandleKey(key);
}
bool Door::CallerUsesUtf8() const { return caller_keys_.charset() == platform::Charset::Utf8; }
void Door::NotePendingFailure(int16_t number, int16_t checkpoint) {
  phase_.NotePendingFailure(number, checkpoint);
}
void Door::SetActivity(std::string activity) { monitor_.SetActivity(std::move(activity)); }

std::filesystem::path Door::ResolvePath(std::string_view name) const {
  return p_.files.Resolve(p_.work_dir, name);
}

void Door::AppendToErrorLog(const std::vector<std::string>& lines) { log_.Append(lines); }

// The DOS, CPU and SHARE lines are present in each report, while Windows, EMS and DesqView add
// theirs only when detected, so the result has three to six lines.
std::vector<std::string> Door::SystemReport() {
  std::vector<std::string> lines;
  Version dos = DosVersion(p_.machine);
  lines.push_back(" Dos Version : " + PrintForm(dos.major) + PrintForm(dos.minor));
  Version windows = WindowsVersion();
  // A major version of 0 counts as not detected, here and for EMS and DesqView below.
  if (windows.major > 0)
    lines.push_back(" Windows Detected: " + PrintForm(windows.major) + PrintForm(windows.minor));
  // The empty first entry lets the CPU class index the table directly: class 3 gives "80286". A
  // class outside 1 to 4 is kept from reading past the table and leaves the name blank.
  const char* names[] = {"", "8088", "80186", "80286", "80386 to 80486"};
  int cpu = CpuClass(p_.machine);
  lines.push_back(std::string(" CPU : ") + (cpu >= 1 && cpu <= 4 ? names[cpu] : ""));
  Version ems = EmsVersion();
  if (ems.major > 0)
    lines.push_back(" EMS Driver Detected : " + PrintForm(ems.major) + PrintForm(ems.minor));
  Version dv = DesqViewVersion();
  if (dv.major > 0)
    lines.push_back(" DesqView Detected : " + PrintForm(dv.major) + PrintForm(dv.minor));
  lines.push_back(ShareLoaded() == 0 ? " Share.EXE NOT Active." : " Share.EXE Active.");
  return lines;
}

}  // namespace lintel
