// A fake monitor server: scripted attachments, descriptors and keys; records what it is
// published and how often it is serviced.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/monitor/endpoint.h"

namespace fakes {

class FakeMonitor : public platform::monitor::Endpoint {
 public:
  struct Publication {
    const platform::LocalScreen* source;  // which screen the door handed over
    platform::LocalScreen screen;         // and what it showed then
    platform::monitor::Status status;
  };

  std::vector<int> Fds() const override { return fds; }
  void Service() override { ++services; }
  uint64_t Changes() const override { return static_cast<uint64_t>(services); }
  void Publish(const platform::LocalScreen& screen,
               const platform::monitor::Status& status) override {
    published.push_back({&screen, screen, status});
  }
  platform::Key TakeKey() override {
    if (keys.empty()) return {};
    const platform::Key key = keys.front();
    keys.pop_front();
    return key;
  }
  size_t Attached() const override { return attached; }
  bool Backlogged() const override { return backlogged; }

  size_t attached = 0;
  bool backlogged = false;
  std::vector<int> fds;
  std::deque<platform::Key> keys;
  int services = 0;
  std::vector<Publication> published;
};

}  // namespace fakes
