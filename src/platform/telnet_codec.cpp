// The telnet codec over libtelnet's option table.
#include "platform/telnet_codec.h"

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

TelnetCodec::TelnetCodec() { telnet_ = telnet_init(kOptions, &TelnetCodec::OnEvent, 0, this); }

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
    if (!telnet_) break;
    telnet_recv(telnet_, &c, 1);
    if (compress_started_) {
      compress_started_ = false;
      telnet_free(telnet_);
      telnet_ = telnet_init(kOptions, &TelnetCodec::OnEvent, 0, this);
    }
  }
  data_ = nullptr;
  wire_ = nullptr;
  return data;
}

std::string TelnetCodec::Encode(std::string_view bytes) {
  std::string wire;
  wire_ = &wire;
  if (telnet_ && !bytes.empty()) telnet_send(telnet_, bytes.data(), bytes.size());
  wire_ = nullptr;
  return wire;
}

}  // namespace platform
