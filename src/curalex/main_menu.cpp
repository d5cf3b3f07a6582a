// The main menu: a red cross, a framed box with five items under a light bar, and the keys.
#include "curalex/application.h"
#include "lintel/text.h"

namespace curalex {

namespace {
// The main menu is painted and run here one key at a time. MainMenu has DrawMenu paint the whole
// screen, then passes each key to RunMenuKey until that returns true, meaning another screen was
// shown and the menu must be painted again. MenuSelection holds the item under the bar, counted
// from 1, and is shared by the painting, the moves and the Enter key. Centred pads a title with
// blanks to a fixed width; its text must not be longer than that width, since the unsigned
// subtraction would wrap.
std::string Centred(const std::string& text, size_t width) {
  size_t left = (width - text.size()) / 2;
  std::string s(left, ' ');
  s += text;
  s.resize(width, ' ');
  return s;
}
}  // namespace

void Application::DrawItem(int item, bool selected) {
  call_.DisplayText(MenuItems[static_cast<size_t>(item - 1)],
                    {.fg = selected ? Colour::White : Colour::Red,
                     .bg = selected ? Colour::Red : Colour::Black,
                     .row = item + 9,
                     .column = 22,
                     .new_line = true,
                     .colour_codes = true});
}

void Application::DrawMenu() {
  call_.SetActivity("main menu");
  records_.Close();
  call_.ClearScreen(0);
  call_.DrawBox({.top = 10,
                 .left = 1,
                 .bottom = 13,
                 .right = 79,
                 .style = lintel::BoxStyle::Blank,
                 .frame_fg = Colour::LightRed,
                 .fill_fg = Colour::LightRed,
                 .fill_char = 219});
  call_.DrawBox({.top = 1,
                 .left = 36,
                 .bottom = 23,
                 .right = 42,
                 .style = lintel::BoxStyle::Blank,
                 .frame_fg = Colour::LightRed,
                 .fill_fg = Colour::LightRed,
                 .fill_char = 219});
  const std::string title = Centred("Tarnwick's Curalex", 76);
  for (int row : {1, 23})
    call_.DisplayText(title, {.bg = Colour::Red, .row = row, .centre = true, .colour_codes = true});
  call_.SetArrowKeyMode(true);
  MenuSelection = 1;
  std::string box_title = "Main Menu";
  call_.DrawBox({.top = 9,
                 .left = 15,
                 .bottom = 15,
                 .right = 65,
                 .style = lintel::BoxStyle::Double,
                 .frame_fg = Colour::White,
                 .fill_fg = Colour::DarkGrey,
                 .shadow = Colour::Black,
                 .title = box_title,
                 .title_fg = Colour::LightRed});
  for (int item = 1; item <= 5; ++item) DrawItem(item, false);
  DrawItem(MenuSelection, true);
}

bool Application::FromSysop() const { return call_.Who().LocalMode || call_.LastInputWasLocal(); }

// Runs one key of the menu; true when the menu must be drawn again.
bool Application::RunMenuKey(const std::string& key) {
  auto move = [&](int step) {
    DrawItem(MenuSelection, false);
    MenuSelection = static_cast<int16_t>((MenuSelection - 1 + step + 5) % 5 + 1);
    DrawItem(MenuSelection, true);
    return false;
  };
  auto run_item = [&](int item) {
    switch (item) {
      case 1:
        call_.SetActivity("diagnosis");
        Diagnose();
        break;
      case 2:
        call_.SetActivity("browsing");
        Browse(1);
        break;
      case 3:
        call_.SetActivity("browsing");
        Browse(-1);
        break;
      case 4:
        call_.SetActivity("keyword search");
        KeywordSearch();
        break;
      default:
        ReturnToBbs();
    }
    return true;
  };
  if (key == "!" || key == "F") {
    // The editor is the sysop's: a caller who types its key gets nothing.
    if (!FromSysop()) return false;
    call_.SetActivity("editor");
    RecordEditor();
    return true;
  }
  if (key == "A") return run_item(1);
  if (key == "B") return run_item(2);
  if (key == "C") return run_item(3);
  if (key == "D") return run_item(4);
  if (key == "E") return run_item(5);
  // The cursor keys (the caller's and the sysop's alike) move the bar as [ and ] do.
  if (key == "[" || key == "UP") return move(-1);
  if (key == "]" || key == "DOWN") return move(1);
  if (key.empty()) return run_item(MenuSelection);
  return false;
}

void Application::MainMenu() {
  for (;;) {
    DrawMenu();
    for (;;) {
      call_.GetInput({.max_length = 1,
                      .echo_bg = Colour::Blue,
                      .auto_return = true,
                      .prompt = "    Use [ or ]  Keys or Press Highlighted Letters",
                      .prompt_row = 21,
                      .prompt_column = 14,
                      .echo = false});
      MenuKey = lintel::Upper(call_.InputText());
      if (RunMenuKey(MenuKey)) break;
    }
  }
}

}  // namespace curalex
