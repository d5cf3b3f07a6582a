// The wall's call, on Lintel's public API only.
#include "wall_door.h"

#include <lintel/online.h>
#include <lintel/options.h>
#include <time.h>

#include <string>
#include <vector>

#include "wall_file.h"
#include "wall_text.h"

namespace wall {

namespace {

using lintel::Colour;

std::string Now() {
  const time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  char text[32];
  strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string Idle(uint32_t seconds) {
  return std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
         std::to_string(seconds % 60);
}

void ShowWall(lintel::Call& call, const WallFile& file, size_t shown) {
  std::vector<Line> lines;
  std::string why;
  if (!file.Read(shown, lines, why)) {
    call.DisplayText("The wall cannot be read just now.",
                     {.fg = Colour::LightRed, .new_line = true});
    call.AppendToErrorLog({"Wall: " + why});
    return;
  }
  if (lines.empty()) call.DisplayText("Nobody has written here yet.", {.new_line = true});
  // Colour codes are off (the default): what others wrote is shown as the characters it is.
  for (const Line& line : lines) {
    call.DisplayText(line.when + "  ", {.fg = Colour::DarkGrey});
    call.DisplayText(line.name + ": ", {.fg = Colour::LightCyan});
    call.DisplayText(line.text, {.new_line = true});
  }
}

void ShowOthers(lintel::Call& call, int wait_ms) {
  std::vector<lintel::OnlineNode> others;
  for (lintel::OnlineNode& node : lintel::WhoIsOnline(call, wait_ms))
    if (!node.self) others.push_back(std::move(node));
  call.NewLines();
  if (others.empty()) {
    call.DisplayText("Nobody else is on just now.", {.new_line = true});
    return;
  }
  call.DisplayText("Also on:", {.fg = Colour::Yellow, .new_line = true});
  for (const lintel::OnlineNode& node : others) {
    std::string text = "  Node " + std::to_string(node.node) + "  ";
    if (node.answered)
      text += Clean(node.caller, kMaxName) + " (" + Clean(node.activity, 30) + ", idle " +
              Idle(node.idle_seconds) + ")";
    else
      text += "(busy)";
    call.DisplayText(text, {.new_line = true});
  }
}

void AddLine(lintel::Call& call, const WallFile& file) {
  call.SetActivity("writing on the wall");
  call.DisplayText("Your line (Enter alone: none):", {.fg = Colour::Yellow, .new_line = true});
  const std::string typed =
      call.GetInput({.max_length = static_cast<int>(kMaxText), .time_limit = 120, .prompt = "> "});
  const std::string text = Clean(typed == "-1" ? "" : typed, kMaxText);
  call.SetActivity("reading the wall");
  if (text.empty()) return;
  std::string why;
  if (file.Add({Now(), Clean(call.Who().UserName, kMaxName), text}, why)) {
    call.DisplayText("Your line is on the wall.", {.fg = Colour::LightGreen, .new_line = true});
    if (!why.empty()) call.AppendToErrorLog({"Wall: " + why});
  } else {
    call.DisplayText("The wall is busy; your line was not added.",
                     {.fg = Colour::LightRed, .new_line = true});
    call.AppendToErrorLog({"Wall: " + why});
  }
}

}  // namespace

void RunWall(lintel::Call& call, const WallSettings& settings) {
  call.StartDoor();
  call.DetectTerminal();
  call.SetActivity("reading the wall");
  const WallFile file(call.ResolvePath("WALL.TXT"), call.ResolvePath("WALL.LCK"), settings.cap);
  call.ClearScreen();
  call.DisplayText("The Wall", {.fg = Colour::Yellow, .new_line = true});
  call.NewLines();
  ShowWall(call, file, settings.shown);
  ShowOthers(call, settings.who_wait_ms);
  call.NewLines();
  call.DisplayText("Add a line to the wall (Y/N)? ", {.fg = Colour::Yellow});
  const std::string answer = call.GetInput({.max_length = 1, .time_limit = 120});
  if (answer == "Y" || answer == "y") AddLine(call, file);
  call.EndDoor("Y");
}

}  // namespace wall
