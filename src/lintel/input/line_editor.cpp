// The line editor: editing, echo, word wrap, the field's width and the cursor words.
#include "lintel/input/line_editor.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "codec/key.h"
#include "lintel/display/screen_layout.h"

namespace lintel {

namespace {
constexpr int kColumns = layout::kColumns;

using platform::Key;

const char* CursorWord(Key key) {
  if (key == Key::Up) return "UP";
  if (key == Key::Down) return "DOWN";
  if (key == Key::Left) return "LEFT";
  if (key == Key::Right) return "RIGHT";
  return nullptr;
}
}  // namespace

bool LineEditor::IsWordKey(Key key) const {
  return options_.arrow_key_mode && CursorWord(key) != nullptr;
}

const Key* LineEditor::TakenKey(const Key& remote, const Key& local) const {
  if (IsWordKey(remote)) return &remote;
  for (const Key control : {Key::Backspace, Key::Enter}) {
    if (remote == control) return &remote;
    if (local == control) return &local;
  }
  auto code = [](const Key& k) { return k.IsPlainChar() ? static_cast<unsigned char>(k.ch()) : 0; };
  const bool remote_typed = code(remote) >= 0x20, local_typed = code(local) >= 0x20;
  if (!(remote_typed || local_typed) || code(remote) > 0x7f || code(local) > 0x7f) return nullptr;
  return local_typed ? &local : &remote;
}

std::string LineEditor::Text() const {
  std::string joined;
  for (const std::string& row : wrapped_) joined += row;
  return joined + line_;
}

EditStep LineEditor::Press(Key key, int column) {
  EditStep step;
  if (IsWordKey(key)) {
    line_ = CursorWord(key);
    step.done = true;
  } else if (key == Key::Backspace) {
    Backspace(step);
  } else if (key == Key::Enter) {
    step.done = true;
  } else if (key.IsPlainChar()) {
    // Characters 32 to 127 are taken, 127 included; control characters and anything above
    // 127 are not.
    const unsigned char c = static_cast<unsigned char>(key.ch());
    if (c >= 0x20 && c <= 0x7f) Character(key.ch(), column, step);
  }
  return step;
}

void LineEditor::Backspace(EditStep& step) {
  if (!line_.empty()) {
    step.echo.push_back({.kind = EchoAction::Kind::Backspace});
    line_.pop_back();
  }
  if (line_.empty() && !wrapped_.empty()) {
    line_ = wrapped_.back();
    wrapped_.pop_back();
    wrapped_total_ -= line_.size();
    // The first row began where the input did; a wrapped row at column 1.
    const int start = wrapped_.empty() ? options_.entry_column : 1;
    step.echo.push_back(
        {.kind = EchoAction::Kind::Unwrap, .column = static_cast<int>(line_.size()) + start});
  }
}

void LineEditor::Character(char c, int column, EditStep& step) {
  step.typed = true;
  const size_t length = line_.size() + wrapped_total_;
  const bool limited = options_.max_length > 0;
  if (limited && length == static_cast<size_t>(options_.max_length) && !options_.auto_return) {
    step.echo.push_back({.kind = EchoAction::Kind::Beep});
    return;
  }
  step.took = true;
  if (options_.echo) {
    step.echo.push_back({.kind = EchoAction::Kind::Text, .text = std::string(1, c)});
    column = std::min(kColumns, std::clamp(column, 1, kColumns) + 1);
  }
  line_ += c;
  if (column >= kColumns) {
    // Only the current row can hold the blank to wrap at, and a row has 80 columns: searching
    // further back would cost time in proportion to everything typed when a word never ends.
    const size_t row_start = line_.size() > kColumns ? line_.size() - kColumns : 0;
    const size_t blank = std::string_view(line_).substr(row_start).rfind(' ');
    if (blank != std::string::npos) {
      if (wrapped_.size() == kWrappedLines) {
        // No room for another wrapped row: the input is complete as it stands.
        step.done = true;
        return;
      }
      const size_t p = row_start + blank + 1;
      std::string tail = line_.substr(p);
      wrapped_.push_back(line_.substr(0, p));
      wrapped_total_ += p;
      const int tail_column = column - static_cast<int>(line_.size()) + static_cast<int>(p);
      step.echo.push_back({.kind = EchoAction::Kind::Wrap, .text = tail, .column = tail_column});
      line_ = std::move(tail);
    }
  }
  if (limited && line_.size() + wrapped_total_ >= static_cast<size_t>(options_.max_length) &&
      options_.auto_return)
    step.done = true;
}

}  // namespace lintel
