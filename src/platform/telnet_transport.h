// The caller's connection when it is a telnet socket: the byte stream through the telnet codec.
#pragma once

#include <memory>
#include <string>

#include "platform/telnet_codec.h"
#include "platform/transport.h"

namespace platform {

class TelnetTransport : public Transport {
 public:
  explicit TelnetTransport(std::unique_ptr<Transport> line) : line_(std::move(line)) {}
  int ReadByte() override;
  bool BytesWaiting() override;
  bool Send(std::string_view bytes) override;
  bool CarrierLost() override { return line_->CarrierLost(); }
  void Purge() override;
  int Fd() const override { return line_->Fd(); }
  bool Reopenable() const override { return line_->Reopenable(); }

 private:
  // Decodes what the line holds until the caller's data has a byte or the line is empty.
  void Fill();
  std::unique_ptr<Transport> line_;
  TelnetCodec codec_;
  std::string data_;
  size_t next_ = 0;
};

}  // namespace platform
