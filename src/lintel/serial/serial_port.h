// The serial port services the door needs, over the caller's Transport.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "codec/cp437.h"
#include "platform/transport.h"

namespace lintel {

constexpr int16_t kFossilPresent = 0x1954;

// Which line Open opens: the serial device of the port (FossilMode false), or the connection the
// BBS's own driver hands over (FossilMode true). The interrupt line (IrqNumber) means nothing to
// a Linux device and is not asked for.
enum class PortMode { Uart = 0, HandedOver = 1 };

class SerialPort {
 public:
  explicit SerialPort(platform::TransportFactory& factory) : factory_(factory) {}
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // HandedOver answers in fossil_status; Uart opens the serial device of com_port, and port
  // 0 opens nothing.
  void Open(int16_t com_port, int16_t& fossil_status, PortMode mode);
  // A serial device is released; a handed-over connection is kept for a later open.
  void Close();
  // The descriptor a drop file names for the connection (DOOR32.SYS); the BBS's own driver
  // (mode 1) then opens it instead of standard I/O or LINTEL_COMM_FD.
  void SetHandle(int fd) { handle_ = fd; }
  void Purge();
  bool BytesWaiting();
  // The next received byte, or 0 when none; never waits.
  int ReadByte();
  bool CarrierLost();
  // The door has waited on Fd(): the line's next look is a real one.
  void Waited() {
    if (open_) open_->Waited();
  }
  // Sends the door's CP437 bytes, as UTF-8 to a caller whose terminal wants that.
  // The bytes are gathered and go out in one write when the door waits (Flush), when a
  // screenful has gathered, or when the port closes: not a byte of the stream changes, but a
  // screen costs a write or two instead of one per text.
  void Send(std::string_view bytes);
  void Flush();
  void SetCharset(platform::Charset charset) { charset_ = charset; }
  bool IsOpen() const { return open_ != nullptr; }
  // The open line is a serial device, which Close releases and Open opens again.
  bool Reopenable() const { return open_ && open_->Reopenable(); }
  int Fd() const;

  // The carrier-loss notification, as a flag that a send or a bytes-waiting query raises;
  // output never acts on it: the door's waits, the input engine's passes, a file being shown
  // and the terminal probe test it.
  void EnableNotification(bool on) { notify_ = on; }
  bool NotificationRaised() const { return notify_ && raised_; }
  void ClearNotification() { raised_ = false; }

 private:
  void Watch();
  platform::TransportFactory& factory_;
  std::unique_ptr<platform::Transport> open_;
  std::unique_ptr<platform::Transport> kept_;  // a handed-over connection while "closed"
  platform::Charset charset_ = platform::Charset::Cp437;
  int handle_ = -1;
  std::string out_;       // gathered for the next write
  std::string flushing_;  // the write under way
  bool notify_ = false;
  bool raised_ = false;
};

}  // namespace lintel
