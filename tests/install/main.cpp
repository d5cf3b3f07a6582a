// The smallest door on the public API: it greets the caller by name and ends the call.
#include <lintel/lintel.h>

int main(int argc, char** argv) {
  lintel::DoorInfo info;
  info.name = "Lintel consumer";
  info.version = LINTEL_VERSION_STRING;
  info.program = "lintel-consumer";
  return lintel::RunDoor(argc, argv, info, [](lintel::Call& call) {
    call.StartDoor();
    call.DisplayText("Hello, " + call.Who().UserName,
                     {.fg = lintel::Colour::Yellow, .new_line = true});
    call.EndDoor("N");
  });
}
