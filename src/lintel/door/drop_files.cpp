// The door's side of the drop file: its entry points, which hand the files to the store, and
// the screens, log lines and exits of a drop file that cannot be read.
#include "codec/local_screen.h"
#include "lintel/door.h"
#include "lintel/door/configuration.h"
#include "lintel/door/drop_file_store.h"
#include "lintel/dropfile/pcboard.h"
#include "platform/platform.h"

namespace lintel {

void Door::ReadDropFile(const DropFileFormat& format) {
  Trap(Module::Getsys, [&] {
    try {
      drop_store_.Read(format);
    } catch (const DropFileMissing& missing) {
      RequireDropFileFailed(missing);
    } catch (const ShortPcboardSys& short_file) {
      ShortPcboardSysFailed(short_file);
    } catch (const NoCaller&) {
      throw DoorExit{exit_code::kCallEnded};  // no caller: the BBS wants nothing of us
    }
  });
}

void Door::WriteBack(const DropFileFormat& format) { drop_store_.WriteBack(format); }

void Door::RequireDropFileFailed(const DropFileMissing& missing) {
  SetUpFailure("Error reading System File!!");
  auto& sc = p_.screen;
  sc.SetAttribute(0x07);
  sc.ClearWindow();
  sc.Beep();
  sc.Locate(19, 20);
  sc.Colour(12, 0);
  sc.Print("Error reading System File!!");
  FailurePause(4, true);
  ErrorTrap(RuntimeFailure{failure::kFileNotFound, missing.location, missing.path.string(), 0,
                           config_.DropFileReason(missing.error)});
}

void Door::ShortPcboardSysFailed(const ShortPcboardSys& short_file) {
  SetUpFailure("Error reading PCBOARD.SYS", short_file.path.string(),
               "holds " + std::to_string(short_file.size) + " bytes; its record has " +
                   std::to_string(kPcboardSysSize));
  auto& sc = p_.screen;
  sc.Beep();
  // On a line of its own, not after the start-up report's last words.
  sc.WriteConsole(std::string(sc.CursorColumn() > 1 ? "\r\n" : "") +
                  "Error reading PCBOARD.SYS\r\n");
  FailurePause(4, true);
  EndFailedSetUp();
}

}  // namespace lintel
