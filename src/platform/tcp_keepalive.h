// A TCP caller who vanishes without closing (a router gone, a cable pulled) ends the call as a
// lost carrier: the kernel's keep-alive and user time-out on the socket find out, at no cost in
// wake-ups. The socket is shared with the BBS, so its options are put back when the door lets
// go of it.
#pragma once

#include <memory>
#include <string>

#include "platform/transport.h"

namespace platform {

struct KeepAliveBound {
  // The longest a vanished peer holds the line, in seconds.
  int seconds = 180;
};

class KeepAliveTransport : public Transport {
 public:
  // Sets the options on fd (a TCP socket that line reads and writes) and keeps the old ones.
  KeepAliveTransport(std::unique_ptr<Transport> line, int fd, KeepAliveBound bound);
  ~KeepAliveTransport() override;
  KeepAliveTransport(const KeepAliveTransport&) = delete;
  KeepAliveTransport& operator=(const KeepAliveTransport&) = delete;

  int ReadByte() override { return line_->ReadByte(); }
  bool BytesWaiting() override { return line_->BytesWaiting(); }
  bool Send(std::string_view bytes) override { return line_->Send(bytes); }
  bool CarrierLost() override { return line_->CarrierLost(); }
  void Purge() override { line_->Purge(); }
  int Fd() const override { return line_->Fd(); }
  bool Reopenable() const override { return line_->Reopenable(); }
  void Waited() override { line_->Waited(); }

 private:
  struct Options {
    int keepalive = 0, idle = 0, interval = 0, count = 0;
    unsigned user_timeout_ms = 0;
  };
  static bool Get(int fd, Options& o);
  static void Set(int fd, const Options& o);
  std::unique_ptr<Transport> line_;
  int fd_;
  bool saved_ = false;
  Options before_;
};

}  // namespace platform
