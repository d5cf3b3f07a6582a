// The fakes' behaviour.
#include "platform/fake/fakes.h"

#include <algorithm>
#include <ctime>
#include <iostream>

namespace fakes {

struct tm FakeClock::StartPlus(int64_t seconds) const {
  struct tm tm {};
  tm.tm_year = start_.year - 1900;
  tm.tm_mon = start_.month - 1;
  tm.tm_mday = start_.day;
  tm.tm_hour = start_.hour;
  tm.tm_min = start_.minute;
  tm.tm_sec = start_.second + static_cast<int>(seconds);
  return tm;
}

platform::LocalTime FakeClock::Now() {
  // The door asks several times a pass; the calendar sum is done once a virtual second.
  const int64_t second = ms_ / 1000 + WallOffset();
  if (second == cached_second_) return cached_;
  struct tm tm = StartPlus(second);
  timegm(&tm);  // normalises the fields, day and month roll-over included
  cached_second_ = second;
  cached_ = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  return cached_;
}

platform::WallReading FakeClock::ReadWall() {
  const platform::LocalTime t = Now();
  // The start's local time taken as UTC: both move together here.
  struct tm tm = StartPlus(0);
  const int64_t utc_ms = int64_t{timegm(&tm)} * 1000 + ms_ + WallOffset() * 1000;
  return {t.hour * 3600 + t.minute * 60 + t.second, static_cast<int>(ms_ % 1000), utc_ms, ms_};
}

void FakeClock::WaitReadable(std::span<const int> fds, int timeout_ms) {
  ++waits;
  wait_log.push_back({ms_, timeout_ms, false});
  int64_t wait = timeout_ms;
  for (const auto& next : timetables_) {
    const int64_t at = next();
    if (at > ms_) wait = std::min(wait, at - ms_);
  }
  WaitOn(fds, wait);
}

bool FakeClock::WaitReadableOnWallClock(std::span<const int> fds, const platform::WallReading& from,
                                        int timeout_ms) {
  ++waits;
  wait_log.push_back({ms_, timeout_ms, true});
  if (timeout_ms <= 0) {
    WaitOn(fds, 0);
    return false;
  }
  // The real clock tells a set made since the reading from how the wall clock and the
  // monotonic one moved apart.
  for (const Change& c : changes_)
    if (c.at > from.monotonic_ms && c.at <= ms_) {
      Delivered();
      return true;
    }
  int64_t wait = std::max<int64_t>(from.monotonic_ms + timeout_ms - ms_, 0);
  if (!wall_alarm) {
    wait = std::min<int64_t>(wait, platform::kNoWallAlarmWaitMs);
    for (const auto& next : timetables_) {
      const int64_t at = next();
      if (at > ms_) wait = std::min(wait, at - ms_);
    }
    WaitOn(fds, wait);
    return false;
  }
  const int64_t change = NextChange();
  if (change >= 0) wait = std::min(wait, change - ms_);
  for (const auto& next : timetables_) {
    const int64_t at = next();
    if (at > ms_) wait = std::min(wait, at - ms_);
  }
  WaitOn(fds, wait);
  const bool changed = change >= 0 && ms_ >= change;
  if (changed) Delivered();
  return changed;
}

void FakeClock::WaitOn(std::span<const int> fds, int64_t ms) {
  std::vector<const std::function<bool()>*> watched;
  for (const auto& [fd, ready] : readable_when_)
    if (std::find(fds.begin(), fds.end(), fd) != fds.end()) watched.push_back(&ready);
  auto readable = [&] {
    return std::any_of(watched.begin(), watched.end(),
                       [](const auto* ready) { return (*ready)(); });
  };
  if (watched.empty() || readable()) {
    if (watched.empty()) Pass(ms);
    return;
  }
  for (int64_t left = ms; left > 0 && !readable(); left -= kReadyStepMs)
    Pass(std::min(left, kReadyStepMs));
}

int64_t FakeClock::WallOffset() const {
  int64_t offset = 0;
  for (const Change& c : changes_)
    if (c.at <= ms_) offset += c.seconds;
  return offset;
}

int64_t FakeClock::NextChange() const {
  int64_t next = -1;
  for (const Change& c : changes_)
    if (c.at > ms_ && (next < 0 || c.at < next)) next = c.at;
  return next;
}

void FakeClock::Pass(int64_t ms) {
  ms_ += ms;
  if (ms_ > budget_ms) {
    std::cerr << "FAILED: the scenario ran past its virtual-time budget of " << budget_ms
              << " ms\n";
    throw Stalled{};
  }
  if (ms_ - last_event_ms_ <= idle_limit_ms) return;
  for (const auto& pending : scripts_)
    if (pending()) return;
  if (NextChange() >= 0) return;
  std::cerr << "FAILED: the door waits, but nothing scripted is left (" << ms_ - last_event_ms_
            << " ms of virtual time since the last event)\n";
  throw Stalled{};
}

void FakeClock::SetTime(int hour, int minute, int second) {
  start_.hour = hour;
  start_.minute = minute;
  start_.second = second - static_cast<int>(ms_ / 1000 + WallOffset());
  ms_ -= ms_ % 1000;
  cached_second_ = -1;
}

platform::Key FakeKeyboard::ReadKey() {
  if (keys_.empty() || keys_.front().at > clock_.ms()) return {};
  Key k = keys_.front();
  keys_.pop_front();
  clock_.Delivered();
  if (k.action) k.action();
  return k.key;
}

void FakeKeyboard::Type(const std::string& text, int64_t at) {
  auto pos = std::upper_bound(keys_.begin(), keys_.end(), at,
                              [](int64_t t, const Key& k) { return t < k.at; });
  for (char c : text) pos = std::next(keys_.insert(pos, {at, platform::Key::Char(c), nullptr}));
}

int FakeTransport::ReadByte() {
  if (line_->incoming.empty() || line_->incoming.front().first > clock_.ms()) return -1;
  int b = line_->incoming.front().second;
  line_->incoming.pop_front();
  clock_.Delivered();
  return b;
}

bool FakeTransport::BytesWaiting() {
  return !line_->incoming.empty() && line_->incoming.front().first <= clock_.ms();
}

bool FakeTransport::Send(std::string_view bytes) {
  if (line_->drop_after_sends == 0) line_->carrier_drop_at = clock_.ms();
  if (line_->drop_after_sends > 0) --line_->drop_after_sends;
  if (CarrierLost()) return false;
  if (line_->while_sending) line_->while_sending();
  line_->sent += bytes;
  line_->send_sizes.push_back(bytes.size());
  std::string replies;
  if (line_->answers_ansi)
    line_->terminal.Feed(bytes, replies);  // a silent terminal needs no model
  // Terminal-detection requests: cursor reports asked for on their own, not the charset probe's.
  for (size_t at = bytes.find("\x1b[6n"); at != std::string_view::npos;
       at = bytes.find("\x1b[6n", at + 1))
    if (at < 2 || bytes.substr(at - 2, 2) != "\xc3\xa3") ++line_->probes;
  if (line_->answers_ansi && line_->probes >= line_->answer_after_probes) {
    // The answer comes now, before what the caller types later.
    auto& in = line_->incoming;
    auto pos = std::upper_bound(in.begin(), in.end(), clock_.ms(),
                                [](int64_t t, const auto& e) { return t < e.first; });
    for (char c : replies)
      pos = std::next(in.insert(pos, {clock_.ms(), static_cast<unsigned char>(c)}));
  }
  return true;
}

bool FakeTransport::CarrierLost() {
  return line_->carrier_drop_at >= 0 && clock_.ms() >= line_->carrier_drop_at;
}

void FakeTransport::Purge() {
  ++line_->purges;
  while (!line_->incoming.empty() && line_->incoming.front().first <= clock_.ms())
    line_->incoming.pop_front();
}

std::unique_ptr<platform::Transport> FakeTransportFactory::Open(platform::LineKind kind,
                                                                int which) {
  ++opens;
  last_kind = kind;
  last_which = which;
  if (fail) return nullptr;
  return std::make_unique<FakeTransport>(clock_, line_, kind == platform::LineKind::SerialDevice);
}

bool FakeShell::Start() {
  ++runs;
  ends_at_ = clock_.ms() + duration_ms;
  return true;
}

bool FakeShell::Running() {
  if (ends_at_ < 0) return false;
  if (clock_.ms() < ends_at_) return true;
  ends_at_ = -1;
  clock_.Delivered();
  return false;
}

void FakeShell::HangUp() {
  if (ends_at_ < 0) return;
  ++hangups;
  ends_at_ = -1;
}

}  // namespace fakes

namespace fakes {

namespace {
using Kind = RecordingFileSystem::Kind;

class RecordingFile : public platform::File {
 public:
  RecordingFile(RecordingFileSystem& fs, std::unique_ptr<platform::File> real)
      : fs_(fs), real_(std::move(real)) {}
  size_t ReadAt(int64_t offset, char* data, size_t size) override {
    if (fs_.before_read) fs_.before_read(Path(), offset, size);
    return real_->ReadAt(offset, data, size);
  }
  void WriteAt(int64_t offset, std::string_view bytes) override {
    if (const auto* fault = fs_.Note({Kind::WriteAt, Path(), offset, bytes.size()})) {
      real_->WriteAt(offset, bytes.substr(0, std::min(fault->after, bytes.size())));
      throw platform::FileError{Path(), fault->error};
    }
    real_->WriteAt(offset, bytes);
  }
  int64_t Size() override { return real_->Size(); }
  void Truncate(int64_t length) override {
    if (const auto* fault = fs_.Note({Kind::Truncate, Path(), length, 0}))
      throw platform::FileError{Path(), fault->error};
    real_->Truncate(length);
  }
  void Sync() override { real_->Sync(); }
  void Lock(platform::LockKind kind) override { real_->Lock(kind); }
  void Unlock() override { real_->Unlock(); }
  platform::FileIdentity Identity() override { return real_->Identity(); }
  const std::filesystem::path& Path() const override { return real_->Path(); }
  bool TakeOwnerAndMode(const std::filesystem::path& of) override {
    return real_->TakeOwnerAndMode(of);
  }

 private:
  RecordingFileSystem& fs_;
  std::unique_ptr<platform::File> real_;
};
}  // namespace

const RecordingFileSystem::Fault* RecordingFileSystem::Note(const Change& change) {
  changes.push_back(change);
  if (before_change) before_change(change);
  for (const Fault& f : faults)
    if (f.kind == change.kind && f.filename == change.path.filename().string()) return &f;
  return nullptr;
}

std::unique_ptr<platform::File> RecordingFileSystem::Open(const std::filesystem::path& path,
                                                          platform::OpenMode mode) {
  opens.push_back({path.filename().string(), mode});
  return std::make_unique<RecordingFile>(*this, real_.Open(path, mode));
}

std::unique_ptr<platform::File> RecordingFileSystem::CreateTemporary(
    const std::filesystem::path& beside, std::filesystem::path& name) {
  if (const auto* fault = Note({Kind::CreateTemporary, beside, 0, 0}))
    throw platform::FileError{beside, fault->error};
  return std::make_unique<RecordingFile>(*this, real_.CreateTemporary(beside, name));
}

void RecordingFileSystem::Replace(const std::filesystem::path& path, std::string_view bytes) {
  if (const auto* fault = Note({Kind::Replace, path, 0, bytes.size()}))
    throw platform::FileError{path, fault->error};
  real_.Replace(path, bytes);
}

void RecordingFileSystem::Rename(const std::filesystem::path& from,
                                 const std::filesystem::path& to) {
  if (const auto* fault = Note({Kind::Rename, to, 0, 0}))
    throw platform::FileError{to, fault->error};
  real_.Rename(from, to);
}

void RecordingFileSystem::Append(const std::filesystem::path& path, std::string_view bytes) {
  if (const auto* fault = Note({Kind::Append, path, 0, bytes.size()}))
    throw platform::FileError{path, fault->error};
  real_.Append(path, bytes);
}

void RecordingFileSystem::Remove(const std::filesystem::path& path) {
  if (const auto* fault = Note({Kind::Remove, path, 0, 0}))
    throw platform::FileError{path, fault->error};
  real_.Remove(path);
}

}  // namespace fakes
