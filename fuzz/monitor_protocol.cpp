// A peer's bytes through the monitor protocol's decoder, either way: it never reads past
// what it was given, a message it takes encodes back to the bytes it came from, and the
// result does not depend on how the bytes were split into reads.
#include "codec/monitor/protocol.h"
#include "fuzz_input.h"

namespace {
using platform::monitor::Decoder;
using platform::monitor::Direction;

std::string Taken(Decoder& decoder, std::string_view bytes, size_t chunk) {
  std::string encoded;
  for (size_t at = 0; at < bytes.size(); at += chunk) {
    decoder.Feed(bytes.substr(at, chunk));
    while (auto message = decoder.Next()) encoded += platform::monitor::Encode(*message);
  }
  return encoded;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const Direction from = data[0] & 1 ? Direction::FromMonitor : Direction::FromDoor;
  const size_t chunk = data[0] / 2 % 64 + 1;
  const std::string_view bytes = fuzz::Bytes(data + 1, size - 1);

  Decoder whole(from), split(from);
  const std::string once = Taken(whole, bytes, bytes.size() + 1);
  const std::string pieces = Taken(split, bytes, chunk);
  fuzz::Expect(once == pieces, "the messages depend on the reads", once, pieces);
  fuzz::Expect(whole.Failed() == split.Failed(), "a failure depends on the reads");
  // What was taken came from the front of the stream, byte for byte.
  fuzz::Expect(bytes.substr(0, once.size()) == once, "a message does not encode back", bytes, once);
  return 0;
}
