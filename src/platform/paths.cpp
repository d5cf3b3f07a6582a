// Case-insensitive path resolution.
#include "platform/paths.h"

#include <system_error>

namespace platform {

namespace {
// Only the letters A to Z are folded, by adding 32 ('A' 65 becomes 'a' 97); all other bytes must
// be equal.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}
}  // namespace

std::filesystem::path ResolvePath(const std::filesystem::path& base, std::string_view path) {
  namespace fs = std::filesystem;
  fs::path given(path);
  fs::path result = given.is_absolute() ? fs::path("/") : base;
  std::error_code ec;
  for (const fs::path& part : given.relative_path()) {
    std::string name = part.string();
    if (name.empty() || name == ".") continue;
    fs::path exact = result / part;
    // ".." is appended without a lookup, and an exact match spares reading the directory.
    if (name == ".." || fs::exists(exact, ec)) {
      result = exact;
      continue;
    }
    fs::path found;
    // An empty result stands for the current directory, which has to be opened as ".". If the
    // directory cannot be read, ec ends the loop and the component is kept as written.
    for (fs::directory_iterator it(result.empty() ? fs::path(".") : result, ec), end;
         !ec && it != end; it.increment(ec)) {
      if (SameIgnoringCase(it->path().filename().string(), name)) {
        found = it->path();
        break;
      }
    }
    result = found.empty() ? exact : found;
  }
  return result;
}

}  // namespace platform
