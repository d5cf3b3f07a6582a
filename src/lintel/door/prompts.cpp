// Prompts and file display: PressEnter and ShowFile.
#include "codec/local_screen.h"
#include "lintel/caller.h"
#include "lintel/display/caller_output.h"
#include "lintel/display/door_cursor.h"
#include "lintel/display/door_output.h"
#include "lintel/door.h"
#include "lintel/text.h"
#include "platform/platform.h"

namespace lintel {

void Door::PressEnter() {
  Trap(Module::Lintel, [&] {
    if (cursor_.CursorRow == 23) output_.NewLines(1);
    const bool ansi = s_.AnsiEnabled;
    int16_t row = 0, column = 0;
    if (ansi) {
      row = cursor_.CursorRow;
      column = cursor_.CursorColumn;
      output_.ClearToEol({.row = layout::kLastTextRow, .column = 1}, Colour::Black);
      output_.DisplayText(
          " Press (%}ENTER}) to Continue ",
          {.fg = Colour::LightRed, .row = 23, .column = 1, .centre = true, .colour_codes = true});
    } else {
      if (cursor_.CursorRow < 23) output_.NewLines(1);
      output_.DisplayText(std::string(27, ' ') + " Press (ENTER) to Continue ", {});
    }
    input_.NoInputNewline = true;
    GetInput({.max_length = 80,
              .echo_fg = Colour::Black,
              .prompt_fg = Colour::LightCyan,
              .echo = false});
    if (ansi) {
      output_.ClearToEol({.row = layout::kLastTextRow, .column = 1}, Colour::Black);
      cursor_.CursorRow = row;
      cursor_.CursorColumn = column;
    }
  });
}

void Door::ShowFile(std::string& name) {
  Trap(Module::Lintel, [&] {
    name = Trim(name);
    if (!FileCanBeOpened(name)) {
      output_.NewLines(1);
      output_.DisplayText("File not found!",
                          {.fg = Colour::LightRed, .beep = true, .new_line = true, .centre = true});
      Delay(2);
      return;
    }
    // The file may use all 25 rows of the caller's screen and of the sysop's.
    p_.screen.SetWindow(1, 25);
    out_.caller_screen().SetWindow(1, 25);
    // The file closes however the display ends (a lost carrier ends the call in the loop).
    const std::unique_ptr<platform::File> file =
        p_.files.Open(ResolvePath(name), platform::OpenMode::Read);
    const int64_t size = file->Size();
    // Whole blocks of 256 bytes; the last block stops one byte short of the end, so the
    // file's final byte (the ^Z of a DOS text file) is never sent.
    int64_t position = 1;  // counted from 1, as the file's own byte numbers
    char block[256];
    while (position <= size) {
      const bool final_block = position + 256 > size;
      const size_t length = final_block ? static_cast<size_t>(size - position) : 256;
      const size_t got = file->ReadAt(position - 1, block, length);
      std::string_view bytes(block, got);
      out_.Write(bytes);
      out_.Send(bytes);
      // A caller who hangs up during a long file ends the call here, not after the rest.
      TakeCarrierNotification();
      position += 256;
      if (final_block || got < length) break;
    }
    p_.screen.SetWindow(1, 23);
    out_.caller_screen().SetWindow(1, 23);
  });
}

}  // namespace lintel
