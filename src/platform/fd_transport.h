// The caller's connection over file descriptors: the BBS's own (standard I/O or an inherited
// descriptor) or a serial tty device.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>

#include "platform/transport.h"

namespace platform {

// How long a send waits for a line that takes no byte at all before the caller counts as
// gone, and what may end the wait sooner.
struct SendLimits {
  int deadline_ms = 60'000;
  SendWatch* watch = nullptr;
};

class FdTransport : public Transport {
 public:
  // in and out may be the same descriptor. A connection the door does not own (the BBS's)
  // is never closed here; the flags the door changes on it are put back. Only a serial
  // device is ever closed and opened again.
  FdTransport(int in, int out, bool owned, bool serial, SendLimits limits = {});
  ~FdTransport() override;
  int ReadByte() override;
  bool BytesWaiting() override;
  bool Send(std::string_view bytes) override;
  bool CarrierLost() override;
  void Purge() override;
  int Fd() const override { return in_; }
  bool Reopenable() const override { return serial_; }
  void Waited() override { emptied_at_us_ = -1; }

 private:
  void Fill();
  // Reads what is waiting into the buffer (it must be empty), or finds the line gone.
  void Look();
  // The last look took everything that was waiting, so recently that it still holds.
  bool LookedEmptyJustNow() const;
  // Waits for the line to take bytes; false when the send is to be given up.
  bool WaitWritable(int64_t stalled_since_ms);
  int in_, out_;
  bool owned_, serial_;
  SendLimits limits_;
  int out_flags_ = -1;
  int in_flags_ = -1;  // in's own flags, to put back, when it is not out
  bool in_reads_nonblocking_ = false;
  bool lost_ = false;
  bool restore_ = false;
  struct termios saved_ {};
  int64_t emptied_at_us_ = -1;  // when a look last left nothing waiting; -1: not since a wait
  std::string buffer_;
  size_t next_ = 0;
};

}  // namespace platform
