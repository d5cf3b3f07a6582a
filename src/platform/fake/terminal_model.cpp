// The terminal model's cursor and its answers.
#include "platform/fake/terminal_model.h"

#include <algorithm>
#include <cstdlib>

namespace fakes {

void TerminalModel::Sequence(const std::string& params, char final, std::string& replies) {
  if (final == 'n' && params == "6") {
    replies += "\x1b[" + std::to_string(row_) + ";" + std::to_string(column_) + "R";
  } else if (final == 'H' || final == 'f') {
    const size_t semicolon = params.find(';');
    row_ = std::max(1, std::atoi(params.substr(0, semicolon).c_str()));
    column_ = semicolon == std::string::npos
                  ? 1
                  : std::max(1, std::atoi(params.substr(semicolon + 1).c_str()));
  }
}

void TerminalModel::Feed(std::string_view bytes, std::string& replies) {
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (!sequence_.empty()) {
      sequence_ += c;
      if (sequence_.size() >= 3 && b >= 0x40 && b <= 0x7E) {
        Sequence(sequence_.substr(2, sequence_.size() - 3), c, replies);
        sequence_.clear();
      } else if (sequence_.size() == 2 && c != '[') {
        sequence_.clear();
      }
      continue;
    }
    if (b == 27) {
      sequence_ = "\x1b";
    } else if (b == '\r') {
      column_ = 1;
    } else if (b == '\n') {
      ++row_;
    } else if (b == '\b') {
      column_ = std::max(1, column_ - 1);
    } else if (b >= 0x20 && !(charset_ == platform::Charset::Utf8 && b >= 0x80 && b < 0xC0)) {
      column_ = std::min(80, column_ + 1);  // a UTF-8 terminal draws a character, not its bytes
    }
  }
}

}  // namespace fakes
