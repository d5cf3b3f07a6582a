// The sysop's terminal bytes through the local key decoder, as the keyboard reads them: each
// key takes bytes from the front, an unfinished sequence is retried after the escape time.
#include "codec/key_decoder.h"

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes = fuzz::Bytes(data, size);
  while (!bytes.empty()) {
    platform::DecodedKey key = platform::DecodeKey(bytes, false);
    if (key.need_more) key = platform::DecodeKey(bytes, true);
    fuzz::Expect(key.consumed > 0 && key.consumed <= bytes.size(),
                 "a key takes no byte, or too many", bytes);
    fuzz::Expect(key.key.size() <= 2, "a key longer than two bytes", key.key);
    bytes.remove_prefix(key.consumed);
  }
  return 0;
}
