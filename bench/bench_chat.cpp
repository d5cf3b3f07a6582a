// Benchmark: what a sysop chat costs per byte the caller types, over the fakes. One megabyte
// of chat as words (wrapped at every row) and one megabyte without a blank (never wrapped).
// Prints CPU seconds; it is not a test.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "fake_door.h"

namespace {

// A remote caller on the fakes, as a BBS hands one over.
struct Bench : bench::FakeDoor {
  explicit Bench(const std::filesystem::path& dir) : FakeDoor(dir, {"DOOR.CFG", "/FD"}) {
    fakes::ConnectCall(door, {.minutes = 999});
  }
  void Caller(const std::string& bytes, int64_t at) {
    for (char c : bytes) transports.line().incoming.push_back({at, static_cast<unsigned char>(c)});
  }
};

// CPU seconds of one chat in which the caller types `typed`, all of it waiting at once; the
// sysop's Esc comes a minute later, and the caller's Enter ends the prompt after it.
double ChatSeconds(const std::filesystem::path& dir, const std::string& typed, size_t& sent) {
  Bench b(dir);
  b.Caller(typed, 0);
  b.keyboard.Press(platform::Key::Esc, 60'000);
  b.Caller("\r", 61'000);
  const std::clock_t start = std::clock();
  b.door.HandleSysopKey(platform::Key::F10);
  const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  sent = b.transports.line().sent.size();
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const size_t bytes = argc > 1 ? static_cast<size_t>(std::atol(argv[1])) : 1u << 20;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "curalex-bench-chat";
  std::filesystem::create_directories(dir);

  std::string words;
  while (words.size() < bytes) words += "the quick brown fox jumps over the lazy dog ";
  words.resize(bytes);
  const std::string unbroken(bytes, 'x');

  size_t sent = 0;
  std::printf("chat input of %zu bytes from the caller\n", bytes);
  const double words_s = ChatSeconds(dir, words, sent);
  std::printf("words, wrapped at every row: %.3f s CPU (%zu bytes sent)\n", words_s, sent);
  const double unbroken_s = ChatSeconds(dir, unbroken, sent);
  std::printf("one word, never wrapped:     %.3f s CPU (%zu bytes sent)\n", unbroken_s, sent);
  std::filesystem::remove_all(dir);
  return 0;
}
