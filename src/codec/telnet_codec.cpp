// The telnet codec over libtelnet's option table.
#include "codec/telnet_codec.h"

#include <libtelnet.h>

namespace platform {

namespace {
const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};
}  // namespace

TelnetCodec::TelnetCodec() { Restart(); }

void TelnetCodec::Restart() {
  if (telnet_) telnet_free(telnet_);
  telnet_ = telnet_init(kOptions, &TelnetCodec::OnEvent, 0, this);
}

TelnetCodec::~TelnetCodec() {
  if (telnet_) telnet_free(telnet_);
}

void TelnetCodec::OnEvent(telnet_t*, telnet_event_t* event, void* self) {
  auto& codec = *static_cast<TelnetCodec*>(self);
  switch (event->type) {
    case TELNET_EV_DATA:
      if (!codec.data_) return;
      for (size_t i = 0; i < event->data.size; ++i) {
        const char c = event->data.buffer[i];
        // A client ends a line with CR NUL or CR LF: the door wants one CR.
        if (codec.after_cr_ && (c == '\0' || c == '\n')) {
          codec.after_cr_ = false;
          continue;
        }
        codec.after_cr_ = c == '\r';
        *codec.data_ += c;
      }
      return;
    case TELNET_EV_SEND:
      if (codec.wire_) codec.wire_->append(event->data.buffer, event->data.size);
      return;
    case TELNET_EV_COMPRESS:
      codec.compress_started_ = true;
      return;
    default:
      return;  // commands, subnegotiations, warnings: nothing for the door
  }
}

std::string TelnetCodec::Receive(std::string_view bytes, std::string& replies) {
  std::string data;
  data_ = &data;
  wire_ = &replies;
  // A client's COMPRESS2 start makes libtelnet inflate what follows, though the door never
  // agreed to compression: the bytes go in one at a time and the parser begins anew right
  // after such a start, so what the caller types next is read as typed, however it was split.
  for (const char c : bytes) {
    if (!Admit(static_cast<unsigned char>(c))) continue;
    if (!telnet_) break;
    telnet_recv(telnet_, &c, 1);
    if (compress_started_) {
      compress_started_ = false;
      Restart();
      wire_state_ = Wire::Data;
    }
  }
  data_ = nullptr;
  wire_ = nullptr;
  return data;
}

bool TelnetCodec::Admit(unsigned char b) {
  constexpr unsigned char kIac = 255, kSb = 250, kSe = 240, kWill = 251, kDont = 254;
  switch (wire_state_) {
    case Wire::Data:
      if (b == kIac) wire_state_ = Wire::Iac;
      break;
    case Wire::Iac:
      if (b == kSb) {
        wire_state_ = Wire::Sb;
        sb_length_ = 0;
      } else {
        wire_state_ = b >= kWill && b <= kDont ? Wire::Option : Wire::Data;
      }
      break;
    case Wire::Option:
      wire_state_ = Wire::Data;
      break;
    case Wire::Sb:
      if (b == kIac) {
        wire_state_ = Wire::SbIac;
      } else if (++sb_length_ > kLongestSubnegotiation && !dropping_sb_) {
        // libtelnet would turn the rest of it into typed bytes once its buffer is full: the
        // parser starts afresh and sees nothing more of it.
        dropping_sb_ = true;
        Restart();
      }
      break;
    case Wire::SbIac:
      if (b == kIac) {
        wire_state_ = Wire::Sb;
        ++sb_length_;
        break;
      }
      if (b == kSe) {
        wire_state_ = Wire::Data;
        if (dropping_sb_) {
          dropping_sb_ = false;
          return false;
        }
        break;
      }
      // Any other command ends the subnegotiation, as libtelnet takes it.
      wire_state_ = b == kSb ? Wire::Sb : b >= kWill && b <= kDont ? Wire::Option : Wire::Data;
      sb_length_ = 0;
      if (dropping_sb_) {
        dropping_sb_ = false;
        // The parser never saw this IAC: it gets it with the command.
        const char iac = static_cast<char>(kIac);
        if (telnet_) telnet_recv(telnet_, &iac, 1);
      }
      break;
  }
  return !dropping_sb_;
}

std::string TelnetCodec::Offer() {
  std::string wire;
  wire_ = &wire;
  if (telnet_) {
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_BINARY);
    telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_BINARY);
  }
  wire_ = nullptr;
  return wire;
}

std::string TelnetCodec::Encode(std::string_view bytes) {
  std::string wire;
  wire_ = &wire;
  if (telnet_ && !bytes.empty()) telnet_send(telnet_, bytes.data(), bytes.size());
  wire_ = nullptr;
  return wire;
}

}  // namespace platform
