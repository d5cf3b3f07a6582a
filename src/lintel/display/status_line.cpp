// The sysop status line on local rows 24 and 25: the status block and the help block.
#include "lintel/display/status_line.h"

#include "lintel/display/screen_layout.h"
#include "lintel/door.h"
#include "lintel/text.h"

namespace lintel {

std::string NumericPicture(int64_t value, const std::string& picture) {
  const bool commas = picture.find(',') != std::string::npos;
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (commas) {
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
      digits.insert(static_cast<size_t>(i), ",");
  }
  if (value < 0) digits = "-" + digits;
  if (digits.size() > picture.size()) return "%" + digits;
  return std::string(picture.size() - digits.size(), ' ') + digits;
}

namespace {
constexpr int kGround = 0, kGroundBg = 7;  // black on light grey

std::string TimesOnText(int v) {
  if (v > 9999) return NumericPicture(v, "##,###");
  if (v >= 1000) return NumericPicture(v, "#,###");
  if (v >= 100) return NumericPicture(v, "###");
  if (v >= 10) return NumericPicture(v, "##");
  return PrintForm(v);
}

std::string MinutesField(int v) {
  return v <= 999 ? NumericPicture(v, "###") : NumericPicture(v, "####");
}
int MinutesColumn(int v) { return v <= 999 ? 71 : 70; }
}  // namespace

// Both blocks start alike: the rows blanked in their ground colour, the node number first.
void Door::DrawBlockGround(platform::LocalScreen& sc) {
  sc.ShowCursor(false);
  sc.SetWindow(1, layout::kLastRow);
  sc.Colour(kGround, kGroundBg);
  for (int row : {layout::kStatusRow, layout::kStatusRow2}) {
    sc.Locate(row, 1);
    sc.Print(std::string(layout::kColumns, ' '));
  }
  sc.Locate(layout::kStatusRow, 1);
  sc.Colour(14, 4);
  sc.Print(std::to_string(s_.NodeNumber) + (s_.NodeNumber < 10 ? " " : ""));
  sc.Colour(kGround, kGroundBg);
}

// And end alike: the door's text back in rows 1 to 23, the cursor where the caller's is.
void Door::EndBlock() {
  auto& sc = p_.screen;
  sc.SetWindow(1, layout::kLastTextRow);
  sc.Colour(15, 0);
  out_.caller_screen().Colour(15, 0);  // as the sysop's screen, which shows the caller's
  PlaceCursor();
  sc.ShowCursor(true);
}

void Door::DrawStatusBlock(platform::LocalScreen& sc) {
  DrawBlockGround(sc);
  // Row 24: rate, name, title, minutes used, sysop flag, logon time.
  std::string who =
      "(" + s_.BaudRate + (!s_.LocalMode && s_.ErrorCorrected != 0 ? "E" : "") + ") " + s_.UserName;
  sc.Print(who);
  const int next_free = sc.CursorColumn();
  const std::string title = s_.DoorName + s_.DoorVersion;
  int title_column = (79 - static_cast<int>(title.size())) / 2;
  if (next_free > title_column) title_column = next_free + 2;
  sc.Locate(layout::kStatusRow, title_column);
  sc.Print(title);
  sc.Locate(layout::kStatusRow, MinutesColumn(s_.MinutesUsed));
  sc.Print(MinutesField(s_.MinutesUsed));
  if (IsPcboardKind(s_.DropFileKind)) {
    sc.Locate(layout::kStatusRow, 74);
    sc.Colour(16, 7);
    sc.Print(s_.SysopFlag.substr(0, 1));
    sc.Colour(kGround, kGroundBg);
  }
  sc.Locate(layout::kStatusRow, 75);
  sc.Print(s_.LogonTime);

  // Row 25: terminal, last call, level, calls, transfers, help, time left, clock.
  sc.Locate(layout::kStatusRow2, 1);
  sc.Print(s_.AnsiEnabled ? "G" : "A");
  sc.Locate(layout::kStatusRow2, 3);
  sc.Print("(" + s_.LastCallDate + ")  ");
  sc.Locate(layout::kStatusRow2, 15);
  sc.Print("Sec(0)=" + std::to_string(s_.SecurityLevel));
  sc.Locate(layout::kStatusRow2, 27);
  sc.Print("Times On=" + TimesOnText(s_.TimesOn) + "  Up:Dn=" + std::to_string(s_.Uploads) + ":" +
           std::to_string(s_.Downloads));
  sc.Locate(layout::kStatusRow2, 60);
  sc.Print("HOME=Help");
  sc.Locate(layout::kStatusRow2, MinutesColumn(s_.TimeLeft));
  sc.Print(MinutesField(s_.TimeLeft));
  sc.Locate(layout::kStatusRow2, 75);
  sc.Print(time_.HourMinute());
}

void Door::DrawHelpBlock(platform::LocalScreen& sc) {
  DrawBlockGround(sc);
  const std::string up(1, '\x18'), down(1, '\x19'), right(1, '\x1a'), left(1, '\x1b');
  if (IsPcboardKind(s_.DropFileKind)) {
    sc.Print("ALT-N = NEXT   ALT-X = DOS    " + up + " = Time+   " + down + " = Time-   " + right +
             " = Level+   " + left + " = Level-");
  } else {
    sc.Print(" " + up + " = Add Time     " + down + " = Subtract Time     " + right +
             " = Add Level     " + left + " = Subtract Level ");
  }
  sc.Locate(layout::kStatusRow2, 1);
  sc.Print("  F3=Print[ ]  F4=Page[ ]  F5=Shell  F7=Alarm[ ]  F8=Dump  F9=Display  F10=Chat");
  auto mark = [&](int column, int16_t flag) {
    sc.Locate(layout::kStatusRow2, column);
    sc.Print(flag == kTrue ? "Y" : "N");
  };
  mark(12, s_.PrinterOn);
  mark(24, s_.PageBell);
  mark(47, s_.CallerAlarm);
}

void Door::UpdateStatusLine() {
  Trap(Module::Display, [&] {
    time_.Update();
    if (s_.LocalDisplay != kTrue) return;
    s_.HelpShown = false;
    DrawStatusBlock(p_.screen);
    EndBlock();
  });
}

void Door::ToggleHelpLine() {
  Trap(Module::Display, [&] {
    if (!s_.HelpShown) {
      s_.HelpShown = true;
      if (s_.LocalDisplay != kTrue) return;
      DrawHelpBlock(p_.screen);
      EndBlock();
    } else {
      s_.HelpShown = false;
      if (s_.LocalDisplay == kTrue) UpdateStatusLine();
    }
  });
}

}  // namespace lintel
