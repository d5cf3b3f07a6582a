// The client's bytes through the telnet layer: what the caller typed and the answers do not
// depend on how the bytes were split into reads, and the door's own bytes, encoded, read back
// as they were (without a CR, which telnet's line ends change).
#include "codec/telnet_codec.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t chunk = data[0] % 16 + 1;
  const std::string_view bytes = fuzz::Bytes(data + 1, size - 1);

  std::string whole_replies, split_replies, split;
  platform::TelnetCodec whole_codec, split_codec;
  const std::string whole = whole_codec.Receive(bytes, whole_replies);
  for (size_t at = 0; at < bytes.size(); at += chunk)
    split += split_codec.Receive(bytes.substr(at, chunk), split_replies);
  fuzz::Expect(whole == split, "the caller's keys depend on the reads", whole, split);
  fuzz::Expect(whole_replies == split_replies, "the answers depend on the reads", whole_replies,
               split_replies);

  if (bytes.find('\r') != std::string_view::npos) return 0;
  platform::TelnetCodec door, client;
  std::string replies;
  const std::string back = client.Receive(door.Encode(bytes), replies);
  fuzz::Expect(back == bytes && replies.empty(), "the door's bytes do not arrive as sent", bytes,
               back);
  return 0;
}
