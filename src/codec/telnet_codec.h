// The telnet protocol on the caller's socket: negotiations answered, commands removed from
// what the caller typed, the door's 0xFF bytes escaped.
#pragma once

#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

namespace platform {

// The door echoes itself, so it answers DO ECHO with WILL ECHO; SGA and BINARY are accepted
// both ways; every other option is refused. Where the door is the first to speak to the client
// it offers those options itself (Offer); each option's state follows RFC 1143, so an option a
// BBS before it has already agreed is not asked again. A subnegotiation longer than any the
// door needs is dropped whole, up to its IAC SE.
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
  // WILL ECHO, WILL SGA, WILL BINARY and DO BINARY, for options not yet agreed or asked.
  std::string Offer();

  static constexpr size_t kLongestSubnegotiation = 4096;

 private:
  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  // Follows the command structure ahead of libtelnet; false for a byte of an over-long
  // subnegotiation, which libtelnet never sees.
  bool Admit(unsigned char b);
  void Restart();
  enum class Wire { Data, Iac, Option, Sb, SbIac };
  Wire wire_state_ = Wire::Data;
  size_t sb_length_ = 0;
  bool dropping_sb_ = false;
  telnet_t* telnet_ = nullptr;
  std::string* data_ = nullptr;  // where Receive gathers the caller's bytes
  std::string* wire_ = nullptr;  // where replies and encoded bytes go
  bool after_cr_ = false;
  bool compress_started_ = false;  // the client began COMPRESS2 in the byte just parsed
};

}  // namespace platform
