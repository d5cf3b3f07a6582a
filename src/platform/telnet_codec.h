// The telnet protocol on the caller's socket: negotiations answered, commands removed from
// what the caller typed, the door's 0xFF bytes escaped.
#pragma once

#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

namespace platform {

// The door starts no negotiation of its own (the BBS has already negotiated the line). It
// echoes itself, so it answers DO ECHO with WILL ECHO; SGA and BINARY are accepted both
// ways; every other option is refused.
class TelnetCodec {
 public:
  TelnetCodec();
  ~TelnetCodec();
  TelnetCodec(const TelnetCodec&) = delete;
  TelnetCodec& operator=(const TelnetCodec&) = delete;

  // Takes bytes from the client. Returns what the caller typed (CR NUL and CR LF are one CR);
  // the answers to the client's negotiations are appended to `replies`.
  std::string Receive(std::string_view bytes, std::string& replies);
  // The door's bytes as telnet sends them (0xFF doubled).
  std::string Encode(std::string_view bytes);

 private:
  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  telnet_t* telnet_ = nullptr;
  std::string* data_ = nullptr;  // where Receive gathers the caller's bytes
  std::string* wire_ = nullptr;  // where replies and encoded bytes go
  bool after_cr_ = false;
  bool compress_started_ = false;  // the client began COMPRESS2 in the byte just parsed
};

}  // namespace platform
