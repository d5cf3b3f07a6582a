// The line editor of one input: keys in, the text and what to show out. It does no I/O and
// reads no clock; the door shows what it is told, in order, and runs the wait around it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "codec/key.h"

namespace lintel {

struct EditorOptions {
  int max_length = 0;  // the whole input's length, wrapped rows included; 0 or less: no limit
  // A full field ends the input as Enter would; otherwise a key past it is refused with a bell.
  bool auto_return = false;
  bool echo = true;             // typed characters are shown
  bool arrow_key_mode = false;  // cursor keys end the input with a word
  int entry_column = 1;         // the tracked cursor's column as the input began
};

// One thing to show for the editor, in the echo colours.
struct EchoAction {
  enum class Kind {
    Text,       // `text` at the cursor, colour codes shown as typed
    Backspace,  // the character before the cursor erased ("\b \b"), the cursor one back
    Beep,       // a bell to the caller: the field is full
    // Word wrap: the cursor put at `column`, where the tail (`text`) begins; blanks over the
    // tail and a line break; then the tail again at the start of the new row.
    Wrap,
    Unwrap,  // the row above is back in editing: the cursor one row up, at `column`
  };
  Kind kind = Kind::Text;
  std::string text = {};
  int column = 0;
  bool operator==(const EchoAction&) const = default;
};

// What one key did.
struct EditStep {
  std::vector<EchoAction> echo;
  bool typed = false;  // a printable character (32 to 127): activity, even when refused
  bool took = false;   // the character went into the text
  bool done = false;   // the input is complete: Text() holds it
};

class LineEditor {
 public:
  // Rows that word wrap may complete; the input is complete when one more would be needed.
  static constexpr size_t kWrappedLines = 20;

  explicit LineEditor(const EditorOptions& options) : options_(options) {}

  // One key. `column` is the tracked cursor's column as the key comes; a character's echo
  // moves it on by one.
  EditStep Press(platform::Key key, int column);
  // The key ends the input with a cursor word (arrow-key mode).
  bool IsWordKey(platform::Key key) const;
  // The one key of a pass that the editor takes, of the caller's and the sysop's (either may be
  // no key): a caller's cursor word first, then Backspace or Enter from either side, then a
  // character, the local one when both came; none when a character above 127 came from
  // either side. Points at one of the two, or is null.
  const platform::Key* TakenKey(const platform::Key& remote, const platform::Key& local) const;
  // The input as it stands: the wrapped rows, their blanks kept, and the row being edited.
  std::string Text() const;

 private:
  void Backspace(EditStep& step);
  void Character(char c, int column, EditStep& step);

  EditorOptions options_;
  std::string line_;                  // the row being edited
  std::vector<std::string> wrapped_;  // the rows word wrap completed, in order
  size_t wrapped_total_ = 0;
};

}  // namespace lintel
