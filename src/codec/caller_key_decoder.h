// Turns the bytes a caller's terminal sends into keys: cursor keys whole, every other control
// sequence swallowed whole whatever its length, UTF-8 characters taken whole.
#pragma once

#include <string>
#include <string_view>

#include "codec/cp437.h"
#include "codec/key_decoder.h"

namespace platform {

// Decodes the first key of the caller's buffered bytes. Cursor keys (ESC [ A-D, ESC O A-D,
// or NUL and a scan code) give the cursor key, and the keypad's Enter (ESC O M) CR; any
// other sequence (Home, PgUp, function keys, a terminal's reports, control strings: OSC, DCS,
// APC, PM, SOS) is consumed with no key, so neither a caller's key nor a terminal's
// answer acts as a sysop's key. A sequence ends at its final byte or terminator, or at CAN or
// SUB.
// DEL is Backspace. With escape_timed_out, an unfinished sequence gives up: a lone ESC is
// Esc, a lone NUL or an unfinished UTF-8 character is dropped. In UTF-8 a character above
// ASCII is consumed whole with no key, as a byte above 127 is dropped in CP437.
DecodedKey DecodeCallerKey(std::string_view bytes, bool escape_timed_out, Charset charset);

// The held bytes of an unfinished control sequence cut down to the few that still decide how
// it decodes, so that a sequence of any length is held in a few bytes.
std::string ShortenSequence(std::string_view held);

}  // namespace platform
