// The line editor alone: key streams in, the text and the echo script out, no door, clock or
// port. The echo script names what the door is told to show: 'abc' (text), bs (bs*3: three),
// beep, wrap@C 'tail' (the tail moved down from column C), up@C (the row above back, at C).
#include "lintel/input/line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codec/key.h"

namespace {

using lintel::EchoAction;
using lintel::EditorOptions;
using lintel::LineEditor;
using Kind = EchoAction::Kind;

// A key stream: one key per character, and {Up}, {Down}, {Left}, {Right} for cursor keys.
std::vector<platform::Key> Keys(const std::string& stream) {
  using platform::Key;
  // Enter and Backspace need no name here, since they are given as the characters \r and \b.
  const std::vector<std::pair<std::string, Key>> named = {
      {"{Up}", Key::Up}, {"{Down}", Key::Down}, {"{Left}", Key::Left}, {"{Right}", Key::Right}};
  std::vector<platform::Key> keys;
  for (size_t i = 0; i < stream.size();) {
    bool found = false;
    for (const auto& [name, key] : named) {
      // A match moves i on while this loop is still running, so i may already equal the stream's
      // size at the next name. compare accepts that position and finds no match, as it does when
      // fewer characters are left than the name has.
      if (stream.compare(i, name.size(), name) != 0) continue;
      keys.push_back(key);
      i += name.size();
      found = true;
    }
    // Skipped after a match, because i then stands past the named key and perhaps at the end of
    // the stream.
    if (!found) keys.push_back(platform::Key::Char(stream[i++]));
  }
  return keys;
}

struct Outcome {
  std::string text;
  std::string script;
  bool done = false;
  bool done_early = false;  // complete before the last key
};

// Feeds the keys, moving the cursor column as the door's output would.
Outcome Feed(const EditorOptions& options, const std::string& stream) {
  // The editor is told the cursor column with each key, so the column has to be kept here from the
  // echo it returns. A wrong column would move the wraps and change the script.
  LineEditor editor(options);
  int column = options.entry_column;
  std::vector<std::string> tokens;
  int backspaces = 0;
  // Backspaces are only counted as they come, and become one token when another kind of action
  // follows or the keys run out. Three in a row give "bs*3".
  auto flush = [&] {
    if (backspaces > 0)
      tokens.push_back(backspaces == 1 ? "bs" : "bs*" + std::to_string(backspaces));
    backspaces = 0;
  };
  Outcome run;
  const std::vector<platform::Key> keys = Keys(stream);
  // Stops at the key that completes the input; keys left over are what done_early reports.
  for (size_t k = 0; k < keys.size() && !run.done; ++k) {
    const lintel::EditStep step = editor.Press(keys[k], column);
    for (const EchoAction& a : step.echo) {
      if (a.kind != Kind::Backspace) flush();
      switch (a.kind) {
        case Kind::Text:
          if (!tokens.empty() && tokens.back().front() == '\'') {
            // Goes in before the closing quote, so 'a' followed by b becomes 'ab'.
            tokens.back().insert(tokens.back().size() - 1, a.text);
          } else {
            tokens.push_back("'" + a.text + "'");
          }
          // The cursor stays in the last column instead of moving to the next row, so text longer
          // than the row leaves it at 80.
          column = std::min(80, std::clamp(column, 1, 80) + static_cast<int>(a.text.size()));
          break;
        case Kind::Backspace:
          ++backspaces;
          column = column > 1 ? column - 1 : 80;
          break;
        case Kind::Beep:
          tokens.push_back("beep");
          break;
        case Kind::Wrap:
          tokens.push_back("wrap@" + std::to_string(a.column) + " '" + a.text + "'");
          tokens.push_back("");  // the tail is not joined with what is typed next
          // The tail is shown again from column 1 of the new row: 73 characters leave the cursor
          // at 74.
          column = std::min(80, 1 + static_cast<int>(a.text.size()));
          break;
        case Kind::Unwrap:
          tokens.push_back("up@" + std::to_string(a.column));
          // The row above is back with its tail erased, so the cursor stands where that tail had
          // begun.
          column = a.column;
          break;
      }
    }
    run.done = step.done;
    run.done_early = step.done && k + 1 < keys.size();
  }
  // Without this, backspaces at the end of the stream would be missing from the script.
  flush();
  for (const std::string& t : tokens) {
    // The empty tokens only keep a wrapped tail apart from later text and have no place in the
    // script.
    if (t.empty()) continue;
    run.script += (run.script.empty() ? "" : " ") + t;
  }
  run.text = editor.Text();
  return run;
}

struct Case {
  const char* name;
  EditorOptions options;
  std::string keys;
  std::string text;
  std::string script;
  bool done = true;  // the last key completes the input
};

// The lengths bring the cursor exactly to column 80, where the wrap is due. From column 1, "hello
// " and 73 characters give 1 + 6 + 73 = 80; from column 10, 10 + 6 + 64 = 80; from column 5, "a "
// and 73 give 5 + 2 + 73 = 80. Changing one length means changing the expected script.
const std::string x73(73, 'x'), x64(64, 'x'), b73(73, 'b');
const EditorOptions kLine{.max_length = 80};
const EditorOptions kArrows{.max_length = 80, .arrow_key_mode = true};

// The number after wrap@ is the column where the moved word began. With entry column 5, "a " puts
// the b's at 7, hence wrap@7. On the next row they fill columns 1 to 73, the blank is at 74 and
// the c's begin at 75, hence wrap@75. Erasing the last character of a tail brings the row above
// back in the same step, so five backspaces give bs*5 up@75. A cursor word replaces only the
// current row: "hello ", already wrapped, stays in front of UP.
const Case kCases[] = {
    {"typed and Enter", kLine, "ab\r", "ab", "'ab'"},
    {"no echo", {.max_length = 80, .echo = false}, "ab\r", "ab", ""},
    {"backspace", kLine, "ab\bc\r", "ac", "'ab' bs 'c'"},
    {"backspace on nothing", kLine, "\b\bx\r", "x", "'x'"},
    {"backspace shows without echo", {.echo = false}, "ab\b\r", "a", "bs"},
    {"controls and high bytes are no keys", kLine, "a\x01\x1b\xe9~\x7f\r", "a~\x7f", "'a~\x7f'"},
    {"full field beeps, then edits", {.max_length = 3}, "abcd\bz\r", "abz", "'abc' beep bs 'z'"},
    {"full field returns", {.max_length = 2, .auto_return = true}, "ab", "ab", "'ab'"},
    {"one key, no echo", {.max_length = 1, .auto_return = true, .echo = false}, "q", "q", ""},
    {"no limit",
     {},
     std::string(100, 'k') + "\r",
     std::string(100, 'k'),
     "'" + std::string(100, 'k') + "'"},
    {"cursor word ends the input", kArrows, "ab{Down}", "DOWN", "'ab'"},
    {"all four words", kArrows, "{Left}", "LEFT", ""},
    {"right", kArrows, "{Right}", "RIGHT", ""},
    {"up", kArrows, "{Up}", "UP", ""},
    {"letters stay letters", kArrows, "HPKM\r", "HPKM", "'HPKM'"},
    {"cursor keys are nothing without arrow mode", kLine, "a{Up}b\r", "ab", "'ab'"},
    {"word wrap at column 80",
     {},
     "hello " + x73 + "yy\r",
     "hello " + x73 + "yy",
     "'hello " + x73 + "' wrap@7 '" + x73 + "' 'yy'"},
    {"backspace brings the wrapped row back",
     {},
     "hello " + x73 + std::string(73, '\b') + "!\r",
     "hello !",
     "'hello " + x73 + "' wrap@7 '" + x73 + "' bs*73 up@7 '!'"},
    {"the first row starts at the entry column",
     {.entry_column = 10},
     "hello " + x64 + std::string(65, '\b') + "\r",
     "hello",
     "'hello " + x64 + "' wrap@16 '" + x64 + "' bs*64 up@16 bs"},
    {"a later row starts at column 1",
     {.entry_column = 5},
     "a " + b73 + " ccccc" + std::string(5, '\b') + "\r",
     "a " + b73 + " ",
     "'a " + b73 + "' wrap@7 '" + b73 + "' ' ccccc' wrap@75 'ccccc' bs*5 up@75"},
    {"a word longer than the row is not wrapped",
     {},
     std::string(85, 'w') + "\r",
     std::string(85, 'w'),
     "'" + std::string(85, 'w') + "'"},
    {"the wrap follows the cursor, echo or not",
     {.echo = false, .entry_column = 80},
     "a b\r",
     "a b",
     "wrap@80 ''"},
    {"the width counts wrapped rows",
     {.max_length = 90},
     "hello " + x73 + std::string(12, 'y'),
     "hello " + x73 + std::string(11, 'y'),
     "'hello " + x73 + "' wrap@7 '" + x73 + "' '" + std::string(11, 'y') + "' beep",
     false},
    {"a cursor word after wrapped rows", kArrows, "hello " + x73 + "{Up}", "hello UP",
     "'hello " + x73 + "' wrap@7 '" + x73 + "'"},
};

TEST(LineEditor, KeyStreamsGiveTheirTextAndEcho) {
  for (const Case& c : kCases) {
    const Outcome run = Feed(c.options, c.keys);
    EXPECT_EQ(run.text, c.text) << c.name;
    EXPECT_EQ(run.script, c.script) << c.name;
    EXPECT_EQ(run.done, c.done) << c.name;
    // Every stream must be used up, so a case whose input ends too soon fails even if its text and
    // script agree.
    EXPECT_FALSE(run.done_early) << c.name;
  }
}

// Each row wraps once: the 21st wrap finds no room, and the input is complete as it stands.
TEST(LineEditor, TwentyWrappedRowsAreTheMost) {
  // A row is 79 characters, which take the cursor from column 1 to column 80, and its blank gives
  // the wrap a place to break. 22 rows are more than the editor can hold, so keys must be left
  // over.
  const std::string row = std::string(70, 'w') + " " + std::string(8, 'x');
  std::string typed;
  for (int i = 0; i < 22; ++i) typed += row;
  const Outcome run = Feed({}, typed);
  EXPECT_TRUE(run.done_early);
  size_t wraps = 0;
  for (size_t at = run.script.find("wrap@"); at != std::string::npos;
       at = run.script.find("wrap@", at + 1))
    ++wraps;
  EXPECT_EQ(wraps, LineEditor::kWrappedLines);
  // The text must be an exact beginning of what was typed, which shows that no wrap lost, doubled
  // or moved a character.
  EXPECT_EQ(run.text, typed.substr(0, run.text.size()));
  EXPECT_GT(run.text.size(), 20u * 71u);
}

// Activity and where the character went, for the door's inactivity watch and its callers.
TEST(LineEditor, APrintableKeyIsActivityEvenWhenRefused) {
  // A limit of one without auto-return keeps the input open when full, so the second character is
  // refused rather than ending it. typed and took then differ: the key counts as activity but adds
  // nothing to the text.
  LineEditor editor({.max_length = 1});
  const lintel::EditStep first = editor.Press(platform::Key::Char('a'), 1),
                         refused = editor.Press(platform::Key::Char('b'), 2);
  EXPECT_TRUE(first.typed && first.took);
  EXPECT_TRUE(refused.typed);
  EXPECT_FALSE(refused.took);
  const lintel::EditStep control = editor.Press(platform::Key::Char('\x01'), 2),
                         high = editor.Press(platform::Key::Char('\xe9'), 2);
  EXPECT_FALSE(control.typed || high.typed);
  EXPECT_EQ(editor.Text(), "a");
}

// Of a pass's two keys, the caller's and the sysop's, the one the editor takes.
TEST(LineEditor, TakesOneKeyOfAPassByItsOrder) {
  using platform::Key;
  // A default key stands for a side that pressed nothing in this pass. The other two differ in
  // effect: a control character is passed over, while a high byte from either side voids the whole
  // pass.
  const Key none{}, high = Key::Char('\xe9'), ctrl = Key::Char('\x01');
  struct Pass {
    const char* name;
    bool arrows;
    Key remote, local;
    const char* taken;  // "caller", "sysop" or "none"
  };
  // The cases fix an order of kinds before an order of sides: Backspace, then Enter, then a
  // character. Only between two characters does the side decide, and then the sysop's wins.
  const Pass cases[] = {
      {"a caller's character", false, Key::Char('a'), none, "caller"},
      {"the sysop's character wins", false, Key::Char('a'), Key::Char('b'), "sysop"},
      {"the caller's Backspace before the sysop's character", false, Key::Backspace, Key::Char('b'),
       "caller"},
      {"the sysop's Enter before the caller's character", false, Key::Char('a'), Key::Enter,
       "sysop"},
      {"Backspace before Enter", false, Key::Enter, Key::Backspace, "sysop"},
      {"a byte above 127 from the sysop spoils the pass", false, Key::Char('a'), high, "none"},
      {"a byte above 127 from the caller spoils the pass", false, high, Key::Char('b'), "none"},
      {"a control character is no character", false, ctrl, none, "none"},
      {"beside a control character the other side's counts", false, ctrl, Key::Char('b'), "sysop"},
      {"a caller's cursor word first", true, Key::Up, Key::Char('b'), "caller"},
      {"a cursor key outside arrow mode is not the editor's", false, Key::Up, none, "none"},
  };
  for (const Pass& c : cases) {
    // A new editor for each case, so that no key can affect the next one.
    LineEditor editor({.arrow_key_mode = c.arrows});
    const Key* key = editor.TakenKey(c.remote, c.local);
    // TakenKey answers with the address of one of its two arguments, so the side is told by
    // address and not by value. Any other pointer counts as "none".
    const std::string taken = key == &c.remote ? "caller" : key == &c.local ? "sysop" : "none";
    EXPECT_EQ(taken, c.taken) << c.name;
  }
}

}  // namespace
