// Turns the bytes a sysop's terminal sends into keys.
#pragma once

#include <cstddef>
#include <string_view>

#include "codec/key.h"

namespace platform {

struct DecodedKey {
  Key key;                 // none when nothing complete could be decoded
  size_t consumed = 0;     // bytes taken from the input
  bool need_more = false;  // the input is the start of a sequence: wait a little for the rest
};

// Decodes the first key of the buffered bytes. With escape_timed_out, an ESC that starts no
// known sequence is the Esc key itself.
DecodedKey DecodeKey(std::string_view bytes, bool escape_timed_out);

}  // namespace platform
