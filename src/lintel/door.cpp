// The door object itself: construction, file names, the error log and the system report.
#include "lintel/door.h"

#include "lintel/sysinfo/machine_services.h"
#include "lintel/text.h"

namespace lintel {

Door::Door(platform::Platform& platform, std::vector<std::string> args)
    : p_(platform), port_(platform.transports), command_line_(CommandLine::Parse(args)) {}

std::filesystem::path Door::ResolvePath(std::string_view name) const {
  return p_.files.Resolve(p_.work_dir, name);
}

void Door::AppendToErrorLog(const std::vector<std::string>& lines) { log_.Append(lines); }

std::vector<std::string> Door::SystemReport() {
  std::vector<std::string> lines;
  Version dos = DosVersion(p_.machine);
  lines.push_back(" Dos Version : " + PrintForm(dos.major) + PrintForm(dos.minor));
  Version windows = WindowsVersion();
  if (windows.major > 0)
    lines.push_back(" Windows Detected: " + PrintForm(windows.major) + PrintForm(windows.minor));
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
