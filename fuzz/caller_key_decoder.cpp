// The caller's bytes through the caller's key decoder, in CP437 and in UTF-8: each key takes
// bytes from the front, an unfinished sequence is retried after the escape time.
#include "codec/caller_key_decoder.h"

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (platform::Charset charset : {platform::Charset::Cp437, platform::Charset::Utf8}) {
    std::string_view bytes = fuzz::Bytes(data, size);
    while (!bytes.empty()) {
      platform::DecodedKey key = platform::DecodeCallerKey(bytes, false, charset);
      if (key.need_more) key = platform::DecodeCallerKey(bytes, true, charset);
      fuzz::Expect(key.consumed > 0 && key.consumed <= bytes.size(),
                   "a key takes no byte, or too many", bytes);
      const bool carried = platform::KeyFromBytes(platform::KeyBytes(key.key)) == key.key;
      fuzz::Expect(key.key.empty() || carried, "a key the byte pair cannot carry", bytes);
      bytes.remove_prefix(key.consumed);
    }
  }
  return 0;
}
