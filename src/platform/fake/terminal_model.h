// A caller's terminal, as small as the probes need: it follows the cursor through what the
// door sends and answers a cursor-position request with where the cursor really is.
#pragma once

#include <string>
#include <string_view>

#include "codec/cp437.h"

namespace fakes {

class TerminalModel {
 public:
  explicit TerminalModel(platform::Charset charset = platform::Charset::Cp437)
      : charset_(charset) {}
  // Takes the door's bytes; the terminal's answers are appended to `replies`.
  void Feed(std::string_view bytes, std::string& replies);
  void set_charset(platform::Charset charset) { charset_ = charset; }
  int row() const { return row_; }
  int column() const { return column_; }

 private:
  void Sequence(const std::string& params, char final, std::string& replies);
  platform::Charset charset_;
  int row_ = 1, column_ = 1;
  std::string sequence_;  // an escape sequence being read
};

}  // namespace fakes
