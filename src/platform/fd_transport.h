// The caller's connection over file descriptors: the BBS's own (standard I/O or an inherited
// descriptor) or a serial tty device.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>

#include "platform/transport.h"

namespace platform {

class FdTransport : public Transport {
 public:
  // in and out may be the same descriptor. A handed-over connection is never closed here.
  FdTransport(int in, int out, bool owned, bool serial);
  ~FdTransport() override;
  int ReadByte() override;
  bool BytesWaiting() override;
  bool Send(std::string_view bytes) override;
  bool CarrierLost() override;
  void Purge() override;
  int Fd() const override { return in_; }
  bool Reopenable() const override { return owned_; }

 private:
  void Fill();
  void Poll();
  int in_, out_;
  bool owned_, serial_;
  bool lost_ = false;
  bool just_looked_ = false;
  bool restore_ = false;
  struct termios saved_ {};
  int64_t looked_at_us_ = 0;
  std::string buffer_;
  size_t next_ = 0;
};

class RealTransportFactory : public TransportFactory {
 public:
  explicit RealTransportFactory(const class Environment& env) : env_(env) {}
  std::unique_ptr<Transport> Open(LineKind kind, int com_port) override;

 private:
  const Environment& env_;
};

}  // namespace platform
