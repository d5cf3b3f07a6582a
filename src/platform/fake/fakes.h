// Fakes for every platform service: virtual time, scripted keys and caller bytes, a recorded
// shell, a fixed environment and machine.
#pragma once

#include <algorithm>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/fake/terminal_model.h"
#include "platform/platform.h"

namespace fakes {

// Thrown when a scenario has stalled (the reason goes to standard error): the test fails on
// it. It is no std::exception, so that nothing in the door mistakes it for one of its own.
struct Stalled {};

// Virtual time: it moves only when the door sleeps or waits. It also ends a scenario that can
// no longer make progress: nothing scripted is left (no key, caller byte, carrier drop or
// running shell) and more than idle_limit_ms has passed since the last scripted event, or the
// virtual time is past budget_ms. A door that idles on purpose (a 180-second input limit)
// stays well inside both.
class FakeClock : public platform::Clock {
 public:
  explicit FakeClock(platform::LocalTime start = {2026, 12, 21, 11, 24, 35}) : start_(start) {}
  platform::LocalTime Now() override;
  platform::WallReading ReadWall() override;
  int64_t MonotonicMs() override { return ms_; }
  void SleepMs(int64_t ms) override { Pass(ms); }
  // A wait ends early at the next scripted event, as a real one ends when a byte comes.
  void WaitReadable(std::span<const int>, int timeout_ms) override;
  // Ends timeout_ms after the reading `from`, early also at the next change of the wall clock
  // (StepWallClock, ChangeLocalOffset), and at once for a change made since the reading.
  bool WaitReadableOnWallClock(std::span<const int>, const platform::WallReading& from,
                               int timeout_ms) override;
  int waits = 0;  // how often the door has waited
  // false: the wall-clock wait behaves as the real one's where the system gives no wall-clock
  // alarm: a plain wait of at most platform::kNoWallAlarmWaitMs, which a change of the clock
  // during it does not end (one since the reading still ends it at once).
  bool wall_alarm = true;
  // A descriptor that a wait watches is readable once `ready` says so, which ends the wait as
  // the BBS's pidfd ends a real one; it is asked every kReadyStepMs of virtual time meanwhile.
  void ReadableWhen(int fd, std::function<bool()> ready) {
    readable_when_.push_back({fd, std::move(ready)});
  }
  static constexpr int64_t kReadyStepMs = 100;
  // Every wait: when it began (virtual ms), the timeout it asked for, on which clock.
  struct Wait {
    int64_t at;
    int timeout_ms;
    bool wall;
  };
  std::vector<Wait> wait_log;
  // The wall clock is set forward (seconds > 0) or back at virtual time `at`: a wall-clock
  // wait ends there, as a real one ends when the clock set cancels its timer.
  void StepWallClock(int64_t at, int seconds) { changes_.push_back({at, seconds}); }
  // Local time's offset from UTC changes at `at` (+3600: summer time begins, -3600: it ends).
  // The door learns of it as from the real platform, which finds the change in the time zone:
  // its wall-clock wait ends there. Here both move the time of day the same way.
  void ChangeLocalOffset(int64_t at, int seconds) { changes_.push_back({at, seconds}); }
  void Advance(int64_t ms) {
    ms_ += ms;
    Delivered();
  }
  // A fake that scripts events says here whether it has any left.
  void AddScript(std::function<bool()> pending) { scripts_.push_back(std::move(pending)); }
  // A fake that scripts events at times says here when its next one is due (-1: none).
  void AddTimetable(std::function<int64_t()> next) { timetables_.push_back(std::move(next)); }
  // A scripted event has happened.
  void Delivered() { last_event_ms_ = ms_; }
  int64_t budget_ms = 6 * 3600 * 1000;
  int64_t idle_limit_ms = 3600 * 1000;
  // Sets the time of day (the date stays), keeping virtual time running from there.
  void SetTime(int hour, int minute, int second);
  int64_t ms() const { return ms_; }

 private:
  void Pass(int64_t ms);
  // Passes up to `ms`, less when a watched descriptor becomes readable.
  void WaitOn(std::span<const int> fds, int64_t ms);
  std::vector<std::pair<int, std::function<bool()>>> readable_when_;
  // The seconds by which the wall clock has been moved until now; the next change after now.
  int64_t WallOffset() const;
  int64_t NextChange() const;

  struct Change {
    int64_t at;
    int seconds;
  };
  std::vector<Change> changes_;
  platform::LocalTime start_;
  int64_t ms_ = 0;
  int64_t last_event_ms_ = 0;
  std::vector<std::function<bool()>> scripts_;
  std::vector<std::function<int64_t()>> timetables_;
  // The start's fields with `seconds` more (not normalised).
  struct tm StartPlus(int64_t seconds) const;
  int64_t cached_second_ = -1;
  platform::LocalTime cached_;
};

// Keys typed at virtual times; one key per read.
class FakeKeyboard : public platform::LocalKeyboard {
 public:
  explicit FakeKeyboard(FakeClock& clock) : clock_(clock) {
    clock.AddScript([this] { return !keys_.empty(); });
    clock.AddTimetable([this] { return keys_.empty() ? -1 : keys_.front().at; });
  }
  platform::Key ReadKey() override;
  int Fd() const override { return -1; }
  bool Present() const override { return present_; }
  // Each character of text is one key, all due at `at` (virtual ms).
  void Type(const std::string& text, int64_t at = 0);
  // One key (none: a mark in time).
  void Press(platform::Key key, int64_t at = 0) { keys_.push_back({at, key, nullptr}); }
  // Runs action when the keys before it have been read (the read itself gives no key).
  void Then(std::function<void()> action) { keys_.push_back({0, {}, std::move(action)}); }
  bool Empty() const { return keys_.empty(); }
  void set_present(bool p) { present_ = p; }

 private:
  struct Key {
    int64_t at;
    platform::Key key;
    std::function<void()> action;
  };
  FakeClock& clock_;
  std::deque<Key> keys_;
  bool present_ = true;
};

// The caller's line: scripted bytes in, every byte sent captured, carrier dropped on demand.
struct LineState {
  std::deque<std::pair<int64_t, unsigned char>> incoming;
  std::string sent;
  std::vector<size_t> send_sizes;  // one entry per send
  int64_t carrier_drop_at = -1;
  int drop_after_sends = -1;    // the carrier goes after this many more sends
  bool answers_ansi = false;    // replies to ESC [6n with a cursor report
  int answer_after_probes = 1;  // the terminal-detection request that is answered first
  int probes = 0;               // terminal-detection requests (a lone ESC [6n)
  TerminalModel terminal;       // where the caller's cursor is, in the terminal's character set
  int purges = 0;
  std::function<void()> while_sending;  // runs inside each send (as a slow line's watch does)
  // Whether a scripted byte or carrier drop is still to come.
  bool Pending(int64_t now) const {
    return !incoming.empty() || carrier_drop_at > now || drop_after_sends > 0;
  }
};

class FakeTransport : public platform::Transport {
 public:
  FakeTransport(FakeClock& clock, std::shared_ptr<LineState> line, bool reopenable)
      : clock_(clock), line_(std::move(line)), reopenable_(reopenable) {}
  int ReadByte() override;
  bool BytesWaiting() override;
  bool Send(std::string_view bytes) override;
  bool CarrierLost() override;
  void Purge() override;
  int Fd() const override { return -1; }
  bool Reopenable() const override { return reopenable_; }

 private:
  FakeClock& clock_;
  std::shared_ptr<LineState> line_;
  bool reopenable_;
};

class FakeTransportFactory : public platform::TransportFactory {
 public:
  explicit FakeTransportFactory(FakeClock& clock)
      : clock_(clock), line_(std::make_shared<LineState>()) {
    clock.AddScript([this] { return line_->Pending(clock_.ms()); });
    clock.AddTimetable([this] {
      const int64_t byte = line_->incoming.empty() ? -1 : line_->incoming.front().first;
      const int64_t drop = line_->carrier_drop_at > clock_.ms() ? line_->carrier_drop_at : -1;
      return byte < 0 ? drop : drop < 0 ? byte : std::min(byte, drop);
    });
  }
  std::unique_ptr<platform::Transport> Open(platform::LineKind kind, int com_port) override;
  LineState& line() { return *line_; }
  int opens = 0;
  bool fail = false;
  platform::LineKind last_kind = platform::LineKind::HandedOver;
  int last_which = 0;

 private:
  FakeClock& clock_;
  std::shared_ptr<LineState> line_;
};

// A shell that runs for `duration_ms` of virtual time once started.
class FakeShell : public platform::Shell {
 public:
  explicit FakeShell(FakeClock& clock) : clock_(clock) {
    clock.AddScript([this] { return ends_at_ >= 0; });
    clock.AddTimetable([this] { return ends_at_; });
  }
  bool Available() const override { return available; }
  bool Start() override;
  int Fd() const override { return -1; }
  bool Running() override;
  void HangUp() override;
  bool available = true;
  int64_t duration_ms = 0;
  int runs = 0;
  int hangups = 0;

 private:
  FakeClock& clock_;
  int64_t ends_at_ = -1;
};

class FakeEnvironment : public platform::Environment {
 public:
  std::optional<std::string> Get(const std::string& name) const override {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::string> vars;
};

class FakeMachine : public platform::Machine {
 public:
  platform::MachineFacts Facts() const override { return facts; }
  platform::MachineFacts facts{6, 1, 4};
};

// Records what the door would say on standard error and standard output.
class RecordingReporter : public platform::SetupReporter {
 public:
  void Problem(const std::string& line) override { problems.push_back(line); }
  void Result(const std::string& line) override { results.push_back(line); }
  std::vector<std::string> problems, results;
};

// The real file system, recording every change it is asked for, and failing one on demand.
class RecordingFileSystem : public platform::FileSystem {
 public:
  enum class Kind { Replace, WriteAt, Truncate, Append, Rename, Remove, CreateTemporary };
  struct Change {
    Kind kind;
    std::filesystem::path path;
    int64_t offset = 0;  // WriteAt: where; Truncate: the new length
    size_t length = 0;   // WriteAt, Replace, Append: how many bytes
  };
  // A change of this kind on a file of this name fails with error after `after` bytes of it
  // were written.
  struct Fault {
    Kind kind;
    std::string filename;
    int error;
    size_t after = 0;
  };

  std::filesystem::path Resolve(const std::filesystem::path& base, std::string_view name) override {
    return real_.Resolve(base, name);
  }
  bool CanRead(const std::filesystem::path& path) override { return real_.CanRead(path); }
  bool CanWrite(const std::filesystem::path& path) override {
    return !read_only.count(path.filename().string()) && real_.CanWrite(path);
  }
  std::string ReadWhole(const std::filesystem::path& path) override {
    return real_.ReadWhole(path);
  }
  std::unique_ptr<platform::File> Open(const std::filesystem::path& path,
                                       platform::OpenMode mode) override;
  std::unique_ptr<platform::File> CreateTemporary(const std::filesystem::path& beside,
                                                  std::filesystem::path& name) override;
  void Replace(const std::filesystem::path& path, std::string_view bytes) override;
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void Append(const std::filesystem::path& path, std::string_view bytes) override;
  void Remove(const std::filesystem::path& path) override;
  std::optional<platform::FileIdentity> IdentityOf(const std::filesystem::path& path) override {
    return real_.IdentityOf(path);
  }
  std::optional<platform::FileStamp> StampOf(const std::filesystem::path& path) override {
    return real_.StampOf(path);
  }

  // The changes asked for, in order, and only those (reads are not recorded).
  std::vector<Change> changes;
  // Every open, by file name, with its mode.
  std::vector<std::pair<std::string, platform::OpenMode>> opens;
  // Names of files that count as not writable.
  std::set<std::string> read_only;
  std::vector<Fault> faults;
  // Runs before each change is carried out (after it is recorded).
  std::function<void(const Change&)> before_change;
  // Runs before each read of an opened file: its name, where and how much.
  std::function<void(const std::filesystem::path&, int64_t offset, size_t size)> before_read;

  // Records a change; the fault that applies to it, if any.
  const Fault* Note(const Change& change);

 private:
  platform::RealFileSystem real_;
};

class NullPresenter : public platform::ScreenPresenter {
 public:
  void Present(const platform::LocalScreen&) override { ++presents; }
  bool Shows() const override { return shows; }
  int presents = 0;
  bool shows = true;  // false: a door with no sysop's terminal
};

// Every platform service on fakes but the file system, which a door on them takes as it is
// (the real one, or one that records): what scripted calls, tests and benchmarks run a door on.
struct FakeServices {
  FakeClock clock;
  platform::LocalScreen screen;
  NullPresenter presenter;
  FakeKeyboard keyboard{clock};
  FakeTransportFactory transports{clock};
  FakeShell shell{clock};
  FakeEnvironment env;
  FakeMachine machine;
  RecordingReporter reporter;
  // The services, with files, for a door working in dir.
  platform::Platform On(platform::FileSystem& files, const std::filesystem::path& dir) {
    return {clock, screen,  presenter, keyboard, transports, shell,
            env,   machine, files,     dir,      nullptr,    &reporter};
  }
};

}  // namespace fakes
