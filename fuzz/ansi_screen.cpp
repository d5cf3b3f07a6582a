// ANSI art and any other bytes through the local screen's console device, written in pieces
// as a file display writes them: the cursor stays in the text window. Input: one byte (the
// piece size, and bit 6: the file display's window of all 25 rows), then the bytes.
#include "codec/local_screen.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t chunk = data[0] % 64 + 1;
  const bool whole_screen = (data[0] & 64) != 0;
  const std::string_view bytes = fuzz::Bytes(data + 1, size - 1);
  platform::LocalScreen screen;
  if (whole_screen) screen.SetWindow(1, 25);
  for (size_t at = 0; at < bytes.size(); at += chunk) {
    screen.WriteConsole(bytes.substr(at, chunk));
    const bool on_screen = screen.CursorRow() >= 1 && screen.CursorRow() <= 25 &&
                           screen.CursorColumn() >= 1 && screen.CursorColumn() <= 80;
    fuzz::Expect(on_screen, "the cursor left the screen", bytes.substr(0, at + chunk));
    fuzz::Expect(
        screen.CursorRow() >= screen.WindowTop() && screen.CursorRow() <= screen.WindowBottom(),
        "the cursor left the text window", bytes.substr(0, at + chunk));
  }
  return 0;
}
