// Reading and writing a telnet socket through the codec.
#include "platform/telnet_transport.h"

namespace platform {

void TelnetTransport::Fill() {
  while (next_ >= data_.size()) {
    std::string wire;
    for (int b; wire.size() < 512 && (b = line_->ReadByte()) >= 0;) wire += static_cast<char>(b);
    if (wire.empty()) return;
    std::string replies;
    data_ = codec_.Receive(wire, replies);
    next_ = 0;
    if (!replies.empty()) line_->Send(replies);
  }
}

int TelnetTransport::ReadByte() {
  Fill();
  if (next_ >= data_.size()) return -1;
  return static_cast<unsigned char>(data_[next_++]);
}

bool TelnetTransport::BytesWaiting() {
  Fill();
  return next_ < data_.size();
}

bool TelnetTransport::Send(std::string_view bytes) { return line_->Send(codec_.Encode(bytes)); }

void TelnetTransport::Purge() {
  // What is waiting is read through the codec, so the client's negotiations are still answered.
  do {
    data_.clear();
    next_ = 0;
  } while (BytesWaiting());
  line_->Purge();
}

}  // namespace platform
