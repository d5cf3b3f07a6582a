// The sysop status line on local rows 24 and 25: the status block and the help block.
#include "lintel/display/status_line.h"

#include "lintel/display/screen_layout.h"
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
constexpr int kNodeFg = 14, kNodeBg = 4;   // yellow on red
constexpr int kSysopFlagFg = 16;           // blinking black, on the ground's grey

// The status block's columns. Each row is blanked, and the help block's second row printed,
// from its first column.
constexpr int kRowStart = 1;
// Row 24:
constexpr int kNodeColumn = 1;  // the node, then the rate and the caller's name
// The title starts at (kTitleCentring - its length) / 2, or kTitleGap columns after the name.
constexpr int kTitleCentring = 79;
constexpr int kTitleGap = 2;
// Minutes used (row 24) and time left (row 25) end in column 73: "###" from column 71, or
// "####" from column 70 once the value is past 999.
constexpr int kMinutesColumn = 71;
constexpr int kWideMinutesColumn = 70;
constexpr int kMostMinutesShown = 9999;
constexpr int kSysopFlagColumn = 74;
constexpr int kLogonTimeColumn = 75;
// Row 25:
constexpr int kTerminalColumn = 1;  // "G" or "A"
constexpr int kLastCallColumn = 3;
constexpr int kSecurityColumn = 15;  // "Sec(0)="
constexpr int kTimesOnColumn = 27;   // "Times On=", then the uploads and downloads
constexpr int kHelpKeyColumn = 60;   // "HOME=Help"
constexpr int kClockColumn = 75;
// The help line's Y/N marks, inside its brackets on row 25.
constexpr int kPrinterMarkColumn = 12;
constexpr int kPageBellMarkColumn = 24;
constexpr int kCallerAlarmMarkColumn = 47;

std::string TimesOnText(int v) {
  if (v > 9999) return NumericPicture(v, "##,###");
  if (v >= 1000) return NumericPicture(v, "#,###");
  if (v >= 100) return NumericPicture(v, "###");
  if (v >= 10) return NumericPicture(v, "##");
  return PrintForm(v);
}

void PrintMinutes(platform::LocalScreen& sc, int row, int minutes) {
  // BBSes write "unlimited" time as large numbers: past 9999 it ends in column 73 as well.
  if (minutes > kMostMinutesShown) {
    sc.Locate(row, kWideMinutesColumn - 1);
    sc.Print(">" + std::to_string(kMostMinutesShown));
    return;
  }
  const bool wide = minutes > 999;
  sc.Locate(row, wide ? kWideMinutesColumn : kMinutesColumn);
  sc.Print(NumericPicture(minutes, wide ? "####" : "###"));
}
}  // namespace

void StatusLine::DrawGround(platform::LocalScreen& sc) const {
  sc.ShowCursor(false);
  sc.SetWindow(1, layout::kLastRow);
  sc.Colour(kGround, kGroundBg);
  for (int row : {layout::kStatusRow, layout::kStatusRow2}) {
    sc.Locate(row, kRowStart);
    sc.Print(std::string(layout::kColumns, ' '));
  }
  sc.Locate(layout::kStatusRow, kNodeColumn);
  sc.Colour(kNodeFg, kNodeBg);
  sc.Print(std::to_string(s_.NodeNumber) + (s_.NodeNumber < 10 ? " " : ""));
  sc.Colour(kGround, kGroundBg);
}

void StatusLine::DrawStatus(platform::LocalScreen& sc) const {
  DrawGround(sc);
  // Row 24: rate, name, title, minutes used, sysop flag, logon time.
  std::string who =
      "(" + s_.BaudRate + (!s_.LocalMode && s_.ErrorCorrected != 0 ? "E" : "") + ") " + s_.UserName;
  sc.Print(who);
  const int next_free = sc.CursorColumn();
  const std::string title = settings_.DoorName + settings_.DoorVersion;
  int title_column = (kTitleCentring - static_cast<int>(title.size())) / 2;
  if (next_free > title_column) title_column = next_free + kTitleGap;
  sc.Locate(layout::kStatusRow, title_column);
  sc.Print(title);
  PrintMinutes(sc, layout::kStatusRow, s_.MinutesUsed);
  if (IsPcboardKind(s_.DropFileKind)) {
    sc.Locate(layout::kStatusRow, kSysopFlagColumn);
    sc.Colour(kSysopFlagFg, kGroundBg);
    sc.Print(s_.SysopFlag.substr(0, 1));
    sc.Colour(kGround, kGroundBg);
  }
  sc.Locate(layout::kStatusRow, kLogonTimeColumn);
  sc.Print(s_.LogonTime);

  // Row 25: terminal, last call, level, calls, transfers, help, time left, clock.
  sc.Locate(layout::kStatusRow2, kTerminalColumn);
  sc.Print(s_.AnsiEnabled ? "G" : "A");
  sc.Locate(layout::kStatusRow2, kLastCallColumn);
  sc.Print("(" + s_.LastCallDate + ")  ");
  sc.Locate(layout::kStatusRow2, kSecurityColumn);
  sc.Print("Sec(0)=" + std::to_string(s_.SecurityLevel));
  sc.Locate(layout::kStatusRow2, kTimesOnColumn);
  sc.Print("Times On=" + TimesOnText(s_.TimesOn) + "  Up:Dn=" + std::to_string(s_.Uploads) + ":" +
           std::to_string(s_.Downloads));
  sc.Locate(layout::kStatusRow2, kHelpKeyColumn);
  sc.Print("HOME=Help");
  PrintMinutes(sc, layout::kStatusRow2, s_.TimeLeft);
  sc.Locate(layout::kStatusRow2, kClockColumn);
  sc.Print(time_.HourMinute());
}

void StatusLine::DrawHelp(platform::LocalScreen& sc) const {
  DrawGround(sc);
  const std::string up(1, '\x18'), down(1, '\x19'), right(1, '\x1a'), left(1, '\x1b');
  if (IsPcboardKind(s_.DropFileKind)) {
    sc.Print("ALT-N = NEXT   ALT-X = DOS    " + up + " = Time+   " + down + " = Time-   " + right +
             " = Level+   " + left + " = Level-");
  } else {
    sc.Print(" " + up + " = Add Time     " + down + " = Subtract Time     " + right +
             " = Add Level     " + left + " = Subtract Level ");
  }
  sc.Locate(layout::kStatusRow2, kRowStart);
  sc.Print("  F3=Print[ ]  F4=Page[ ]  F5=Shell  F7=Alarm[ ]  F8=Dump  F9=Display  F10=Chat");
  auto mark = [&](int column, int16_t flag) {
    sc.Locate(layout::kStatusRow2, column);
    sc.Print(flag == kTrue ? "Y" : "N");
  };
  mark(kPrinterMarkColumn, s_.PrinterOn);
  mark(kPageBellMarkColumn, s_.PageBell);
  mark(kCallerAlarmMarkColumn, s_.CallerAlarm);
}

}  // namespace lintel
