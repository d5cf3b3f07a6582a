// Reading and writing a telnet socket through the codec.
#include "platform/telnet_transport.h"

namespace platform {

namespace {
constexpr size_t kChunk = 512;
// What one Fill or Purge reads at the most before it hands control back.
constexpr size_t kMostPerCall = 8 * kChunk;
}  // namespace

void TelnetTransport::Fill() {
  for (size_t read = 0; next_ >= data_.size() && read < kMostPerCall;) {
    std::string wire;
    for (int b; wire.size() < kChunk && (b = line_->ReadByte()) >= 0;) wire += static_cast<char>(b);
    if (wire.empty()) return;
    read += wire.size();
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

bool TelnetTransport::Send(std::string_view bytes) {
  std::string wire;
  if (offer_) {
    offer_ = false;
    wire = codec_.Offer();
  }
  return line_->Send(wire + codec_.Encode(bytes));
}

void TelnetTransport::Purge() {
  // What is waiting is read through the codec, so the client's negotiations are still answered;
  // a line that never pauses is read no further than one call's worth.
  for (int pass = 0; pass < 8; ++pass) {
    data_.clear();
    next_ = 0;
    if (!BytesWaiting()) break;
  }
  data_.clear();
  next_ = 0;
  line_->Purge();
}

}  // namespace platform
