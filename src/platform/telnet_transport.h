// The caller's connection when it is a telnet socket: the byte stream through the telnet codec.
#pragma once

#include <memory>
#include <string>

#include "codec/telnet_codec.h"
#include "platform/transport.h"

namespace platform {

class TelnetTransport : public Transport {
 public:
  // offer: the door is the first to speak telnet to the client (a bare TCP connection), so its
  // first send begins with the door's own negotiation; no wait of its own.
  explicit TelnetTransport(std::unique_ptr<Transport> line, bool offer = false)
      : line_(std::move(line)), offer_(offer) {}
  int ReadByte() override;
  bool BytesWaiting() override;
  bool Send(std::string_view bytes) override;
  bool CarrierLost() override { return line_->CarrierLost(); }
  void Purge() override;
  int Fd() const override { return line_->Fd(); }
  bool Reopenable() const override { return line_->Reopenable(); }
  void Waited() override { line_->Waited(); }

 private:
  // Decodes what the line holds until the caller's data has a byte, the line is empty, or a
  // few kilobytes of commands alone have come (a flood of them hands control back).
  void Fill();
  std::unique_ptr<Transport> line_;
  bool offer_;
  TelnetCodec codec_;
  std::string data_;
  size_t next_ = 0;
};

}  // namespace platform
