// The serial port services over a Transport.
#include "lintel/serial/serial_port.h"

#include "lintel/text.h"

namespace lintel {

void SerialPort::Open(int16_t com_port, int16_t& fossil_status, PortMode mode) {
  raised_ = false;
  if (mode == PortMode::HandedOver) {
    if (kept_) {
      open_ = std::move(kept_);
    } else {
      open_ = handle_ >= 0 ? factory_.Open(platform::LineKind::Descriptor, handle_)
                           : factory_.Open(platform::LineKind::HandedOver, com_port);
    }
    fossil_status = open_ ? kFossilPresent : 0;
    return;
  }
  if (com_port <= 0) return;
  if (kept_) {
    open_ = std::move(kept_);
    return;
  }
  open_ = factory_.Open(platform::LineKind::SerialDevice, com_port);
}

namespace {
// A screenful of text with its colour codes: output beyond it goes out at once.
constexpr size_t kScreenful = 4096;
}  // namespace

SerialPort::~SerialPort() { Flush(); }

void SerialPort::Close() {
  Flush();
  if (open_ && !open_->Reopenable()) kept_ = std::move(open_);
  open_.reset();
}

void SerialPort::Purge() {
  if (open_) open_->Purge();
}

void SerialPort::Watch() {
  if (open_ && open_->CarrierLost()) raised_ = true;
}

bool SerialPort::BytesWaiting() {
  if (!open_) return false;
  if (open_->BytesWaiting()) return true;
  // The carrier test reads what came meanwhile: the count is the one after it.
  Watch();
  return open_->BytesWaiting();
}

int SerialPort::ReadByte() {
  if (!open_) return 0;
  int b = open_->ReadByte();
  return b < 0 ? 0 : b;
}

bool SerialPort::CarrierLost() { return open_ ? open_->CarrierLost() : false; }

void SerialPort::Send(std::string_view bytes) {
  if (!open_ || bytes.empty()) return;
  if (charset_ == platform::Charset::Utf8) {
    out_ += platform::Cp437TextToUtf8(bytes);
  } else {
    out_.append(bytes);
  }
  if (out_.size() >= kScreenful) Flush();
}

void SerialPort::Flush() {
  if (out_.empty()) return;
  // The bytes leave from a buffer of their own (out_ gathers anew meanwhile); both keep
  // their room for the next screenful.
  flushing_.clear();
  flushing_.swap(out_);
  if (open_ && !open_->Send(flushing_)) raised_ = true;
  ClearKeptBuffer(flushing_);
  ClearKeptBuffer(out_);
}

int SerialPort::Fd() const { return open_ ? open_->Fd() : -1; }

}  // namespace lintel
