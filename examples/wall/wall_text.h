// The wall's text: what a caller may leave on it, and a wall line as the file stores it.
//
// WALL.TXT holds one line per entry, oldest first, each ended by LF:
//   WHEN <TAB> NAME <TAB> TEXT
// WHEN is the local time it was left, "YYYY-MM-DD HH:MM". NAME and TEXT hold printable ASCII
// only (0x20 to 0x7E): no control byte, no tab, nothing a terminal might take as a control,
// whoever reads the file later (a caller, or the sysop with cat). Colour codes (@X1F and the
// like) are kept as the characters they are and never translated: the wall shows its lines
// with colour codes off. A line that does not read this way (a torn last line after a power
// cut, a hand edit) is passed over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wall {

constexpr size_t kMaxText = 70;  // what a caller may type, and what a stored line keeps
constexpr size_t kMaxName = 30;

struct Line {
  std::string when, name, text;
  bool operator==(const Line&) const = default;
};

// The text with every byte outside printable ASCII taken out, blanks at both ends trimmed, and
// cut to `limit` bytes.
std::string Clean(std::string_view text, size_t limit);

// The line as stored, LF included; its fields are cleaned first.
std::string Format(const Line& line);
// A stored line (without its LF), or nothing when it is not one.
std::optional<Line> Parse(std::string_view stored);

}  // namespace wall
