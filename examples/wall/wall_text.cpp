// The wall's text: cleaning what a caller typed, and the stored line's format.
#include "wall_text.h"

namespace wall {

std::string Clean(std::string_view text, size_t limit) {
  std::string out;
  for (char c : text)
    if (c >= 0x20 && c <= 0x7E) out += c;
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  out = out.substr(first, out.find_last_not_of(' ') - first + 1);
  if (out.size() > limit) out.resize(limit);
  return out;
}

std::string Format(const Line& line) {
  return Clean(line.when, 16) + '\t' + Clean(line.name, kMaxName) + '\t' +
         Clean(line.text, kMaxText) + '\n';
}

std::optional<Line> Parse(std::string_view stored) {
  const size_t tab1 = stored.find('\t');
  if (tab1 == std::string_view::npos) return std::nullopt;
  const size_t tab2 = stored.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos) return std::nullopt;
  Line line{std::string(stored.substr(0, tab1)),
            std::string(stored.substr(tab1 + 1, tab2 - tab1 - 1)),
            std::string(stored.substr(tab2 + 1))};
  // Only what Format writes is taken: anything else in the file is not shown to a caller.
  if (line.when.size() != 16 || Clean(line.when, 16) != line.when ||
      Clean(line.name, kMaxName) != line.name || Clean(line.text, kMaxText) != line.text ||
      line.text.empty())
    return std::nullopt;
  return line;
}

}  // namespace wall
