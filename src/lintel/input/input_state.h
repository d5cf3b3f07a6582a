// What the input engine keeps from one input to the next: the last input's text and the two
// modes the application and the door's pauses set.
#pragma once

#include <string>

namespace lintel {

struct InputState {
  // The last input's result: the typed text, a cursor word, "-1" at the time limit, the
  // escape character at the end of a chat, or "" when the line went before start-up.
  std::string InputText;
  // Cursor keys end an input with a word instead of acting as the sysop's time and level keys.
  bool ArrowKeyMode = false;
  // One-shot: the next input that completes emits no line break.
  bool NoInputNewline = false;
};

}  // namespace lintel
