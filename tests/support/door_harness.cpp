// The door harness.
#include "support/door_harness.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/door_probe.h"

namespace fakes {

// Gives scenario tests a door wired to fakes, a temporary directory that lives as long as its
// object, and helpers to compare text. A scenario puts a caller on with ConnectCaller or
// LocalCaller, schedules input with Caller and collects output with TakeSent, which empties the
// record so that the next call returns only what is new.
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "curalex-test-XXXXXX").string();
  path_ = mkdtemp(pattern.data());
}

TempDir::~TempDir() {
  // The error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Skips from ESC [ to the first letter: "\x1b[1;31mHi" gives "Hi". An ESC without [ after it is
// kept, and a sequence cut off by the end of the text is dropped.
std::string WithoutAnsi(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && !isalpha(static_cast<unsigned char>(bytes[i]))) ++i;
      continue;
    }
    out += bytes[i];
  }
  return out;
}

std::string LfToCrLf(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// A last line without CR LF counts too: "a\r\nb" and "a\r\nb\r\n" both give a and b. Empty text
// gives no lines.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> out;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

namespace {
std::vector<std::string> Arguments(const std::string& command_line) {
  std::vector<std::string> args;
  std::istringstream words(command_line);
  for (std::string word; words >> word;) args.push_back(word);
  return args;
}
}  // namespace

DoorHarness::DoorHarness(const std::string& command_line)
    : platform(On(files, dir.path())), door(platform, Arguments(command_line)) {
  // The BBS's end: readable once the test's parent_gone says the BBS has gone.
  platform.parent_gone_fd = kParentGoneFd;
  clock.ReadableWhen(kParentGoneFd,
                     [this] { return platform.parent_gone && platform.parent_gone(); });
}

void DoorHarness::ConnectCaller(bool ansi, bool colour) {
  ConnectCall(door, {.ansi = ansi, .colour = colour});
}

void DoorHarness::LocalCaller() { ConnectCall(door, {.local = true, .minutes = 999}); }

void DoorHarness::Caller(const std::string& bytes, int64_t at) {
  // Bytes wait in the order of their times; bytes due at the same time keep their order.
  auto& in = transports.line().incoming;
  auto pos = std::upper_bound(in.begin(), in.end(), at,
                              [](int64_t t, const auto& e) { return t < e.first; });
  // Inserting may invalidate pos, so it is taken anew, just behind the byte that went in.
  for (char c : bytes) pos = std::next(in.insert(pos, {at, static_cast<unsigned char>(c)}));
}

std::string DoorHarness::TakeSent() {
  lintel::DoorProbe(door).port().Flush();  // what the door has gathered is on its way
  std::string s = transports.line().sent;
  transports.line().sent.clear();
  return s;
}

}  // namespace fakes
