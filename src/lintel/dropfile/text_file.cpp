// Splitting text files into lines and joining lines into text.
#include "lintel/dropfile/text_file.h"

namespace lintel {

std::vector<std::string> SplitTextLines(std::string data) {
  size_t eof = data.find('\x1a');
  if (eof != std::string::npos) data.resize(eof);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < data.size()) {
    size_t lf = data.find('\n', start);
    size_t end = lf == std::string::npos ? data.size() : lf;
    std::string line = data.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> ReadTextLines(platform::FileSystem& files,
                                       const std::filesystem::path& path) {
  return SplitTextLines(files.ReadWhole(path));
}

std::string JoinLines(const std::vector<std::string>& lines, bool lf) {
  // A line that ends in CR would read back as a CR LF line end: such a file gets CR LF.
  for (const std::string& line : lines)
    if (!line.empty() && line.back() == '\r') lf = false;
  const char* end = lf ? "\n" : "\r\n";
  std::string bytes;
  for (const std::string& line : lines) bytes += line + end;
  return bytes;
}

bool EndsLinesWithLfAlone(std::string_view data) {
  data = data.substr(0, data.find('\x1a'));
  size_t lf = data.find('\n');
  if (lf == std::string_view::npos) return false;
  for (; lf != std::string_view::npos; lf = data.find('\n', lf + 1))
    if (lf > 0 && data[lf - 1] == '\r') return false;
  return true;
}

}  // namespace lintel
