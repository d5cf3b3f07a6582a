// RunScripted: a door's call on the fakes (platform/fake/), in a door folder of its own.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "codec/local_screen.h"
#include "lintel/door.h"
#include "lintel/launch/launch_door.h"
#include "lintel/testing.h"
#include "platform/fake/fakes.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace lintel::testing {

namespace {

namespace fs = std::filesystem;
namespace pm = platform::monitor;

// The run's door folder, made fresh and removed with everything in it when the run is over.
class DoorFolder {
 public:
  DoorFolder() {
    std::string pattern = (fs::temp_directory_path() / "lintel-scripted-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no door folder could be made");
    path_ = pattern;
  }
  ~DoorFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  DoorFolder(const DoorFolder&) = delete;
  DoorFolder& operator=(const DoorFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A script's file name stays inside the folder: relative, and never through "..".
fs::path InFolder(const fs::path& folder, const std::string& name) {
  const fs::path relative(name);
  if (name.empty() || relative.is_absolute())
    throw std::invalid_argument("a scripted file's name must be relative: \"" + name + "\"");
  for (const fs::path& part : relative)
    if (part == "..") throw std::invalid_argument("a scripted file's name leaves the folder");
  return folder / relative;
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out.flush()) throw std::runtime_error("a scripted file could not be written");
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the monitor socket of a scripted other node would have answered.
pm::NodeReply ReplyOf(const OnlineNode& node) {
  pm::NodeReply reply;
  reply.id.node = node.node;
  reply.id.pid = static_cast<decltype(reply.id.pid)>(node.pid);
  reply.answer = node.answered ? pm::Answer::Live : pm::Answer::Silent;
  pm::Status& status = reply.hello.status;
  status.caller = node.caller;
  status.activity = node.activity;
  status.minutes_left = static_cast<decltype(status.minutes_left)>(node.minutes_left);
  status.minutes_on = static_cast<decltype(status.minutes_on)>(node.minutes_on);
  status.idle_seconds = node.idle_seconds;
  return reply;
}

void ScriptCaller(const Script& script, fakes::LineState& line) {
  std::vector<CallerBytes> caller = script.caller;
  // Bytes due at the same time keep the script's order.
  std::stable_sort(caller.begin(), caller.end(),
                   [](const CallerBytes& a, const CallerBytes& b) { return a.at_ms < b.at_ms; });
  for (const CallerBytes& c : caller)
    for (char byte : c.bytes) line.incoming.push_back({c.at_ms, static_cast<unsigned char>(byte)});
  line.answers_ansi = script.caller_answers_ansi;
  line.carrier_drop_at = script.carrier_drop_ms;
}

void ScriptSysop(const Script& script, fakes::FakeKeyboard& keyboard) {
  std::vector<SysopKey> keys = script.sysop;
  std::stable_sort(keys.begin(), keys.end(),
                   [](const SysopKey& a, const SysopKey& b) { return a.at_ms < b.at_ms; });
  for (const SysopKey& k : keys) keyboard.Press(k.key, k.at_ms);
}

void CollectFiles(const fs::path& folder, Result& result) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().lexically_relative(folder).generic_string();
    result.files[name] = Read(entry.path());
  }
  if (auto log = result.files.find("LINTEL.ERR"); log != result.files.end())
    result.error_log = log->second;
}

}  // namespace

Result RunScripted(const Script& script, const DoorInfo& info,
                   const std::function<void(Call&)>& body) {
  DoorFolder folder;
  for (const auto& [name, bytes] : script.files) Write(InFolder(folder.path(), name), bytes);

  fakes::FakeServices fake;
  platform::RealFileSystem files;
  ScriptCaller(script, fake.transports.line());
  ScriptSysop(script, fake.keyboard);
  fake.env.vars = script.environment;

  platform::Platform p = fake.On(files, folder.path());
  if (!script.other_nodes.empty()) {
    p.ask_nodes = [&script](const fs::path&, int) {
      std::vector<pm::NodeReply> replies;
      for (const OnlineNode& node : script.other_nodes) replies.push_back(ReplyOf(node));
      return replies;
    };
  }

  Result result;
  try {
    Door door(p, script.arguments);
    result.exit_code = RunBody(door, info, body);
  } catch (const fakes::Stalled&) {
    result.stalled = true;
  }
  result.sent = fake.transports.line().sent;
  for (int row = 1; row <= platform::LocalScreen::kRows; ++row)
    result.screen.push_back(fake.screen.RowText(row));
  result.standard_error = fake.reporter.problems;
  result.ended_at_ms = fake.clock.ms();
  CollectFiles(folder.path(), result);
  return result;
}

}  // namespace lintel::testing
