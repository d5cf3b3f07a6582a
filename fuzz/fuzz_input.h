// What the harnesses share: the input as bytes, split into the files of a multi-file case,
// and a check that stops the run with both sides shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The parts of an input that holds several files, separated by this line; the parts past
// the last separator come out empty, so a harness always gets `count` of them.
constexpr std::string_view kSeparator = "\n=====\n";
inline std::vector<std::string> Split(std::string_view bytes, size_t count) {
  std::vector<std::string> parts;
  while (parts.size() + 1 < count) {
    const size_t at = bytes.find(kSeparator);
    if (at == std::string_view::npos) break;
    parts.emplace_back(bytes.substr(0, at));
    bytes.remove_prefix(at + kSeparator.size());
  }
  parts.emplace_back(bytes);
  parts.resize(count);
  return parts;
}

// A property that failed: both sides on standard error, then a crash libFuzzer keeps.
inline void Expect(bool holds, const char* what, std::string_view a = {}, std::string_view b = {}) {
  if (holds) return;
  std::fprintf(stderr, "%s\n--- first (%zu bytes):\n%.*s\n--- second (%zu bytes):\n%.*s\n", what,
               a.size(), static_cast<int>(a.size()), a.data(), b.size(), static_cast<int>(b.size()),
               b.data());
  std::abort();
}

}  // namespace fuzz
