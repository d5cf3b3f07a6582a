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
    // Every key but a NUL typed reaches the door through the monitor's wire as well.
    const bool carried = platform::KeyFromBytes(platform::KeyBytes(key.key)) == key.key;
    fuzz::Expect(key.key.empty() || key.key == platform::Key::Char('\0') || carried,
                 "a key the byte pair cannot carry", bytes);
    bytes.remove_prefix(key.consumed);
  }
  return 0;
}
