// The caller's connection seam: bytes in and out, and whether the line is still up.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Transport {
 public:
  virtual ~Transport() = default;
  // The next received byte, or -1 when none is waiting. Never waits.
  virtual int ReadByte() = 0;
  virtual bool BytesWaiting() = 0;
  // Sends every byte in order; returns false when the connection is gone. A line that takes
  // no byte for the write deadline, or a send the SendWatch gives up, counts as gone; once
  // gone, nothing more is sent.
  virtual bool Send(std::string_view bytes) = 0;
  virtual bool CarrierLost() = 0;
  virtual void Purge() = 0;
  virtual int Fd() const = 0;
  // A serial device can be closed and opened again; a connection that the BBS handed over
  // is never closed by the door.
  virtual bool Reopenable() const = 0;
  // The door has waited on Fd(): bytes may have come since the last look, and the next read
  // or carrier test looks again, however recent that look was.
  virtual void Waited() {}
};

// What may end a send that the line does not take: a signal, or the sysop putting the caller
// out. A send that waits asks GiveUp whenever one of WakeFds has input or a signal arrives,
// and takes WakeFds again after each GiveUp (-1 entries are left out of the wait).
class SendWatch {
 public:
  virtual ~SendWatch() = default;
  virtual std::vector<int> WakeFds() const = 0;
  virtual bool GiveUp() = 0;
};

// How the door reaches its caller: the connection the BBS hands over (standard I/O or
// LINTEL_COMM_FD), a serial device, or a descriptor the drop file names (DOOR32.SYS).
enum class LineKind { HandedOver, SerialDevice, Descriptor };

class TransportFactory {
 public:
  virtual ~TransportFactory() = default;
  // Opens the caller's connection; nullptr when it cannot be opened. `which` is the port
  // number of a serial device, or the descriptor of LineKind::Descriptor.
  virtual std::unique_ptr<Transport> Open(LineKind kind, int which) = 0;
  // Why the last Open gave nullptr, when it knows ("connection refused by 127.0.0.1:7000").
  virtual std::string LastError() const { return {}; }
};

}  // namespace platform
