// The caller's key decoder.
#include "codec/caller_key_decoder.h"

#include <string>

namespace platform {

namespace {
constexpr unsigned char kEsc = 27, kBel = 7, kCan = 24, kSub = 26;

Key CursorKey(char final) {
  switch (final) {
    case 'A':
      return Key::Up;
    case 'B':
      return Key::Down;
    case 'D':
      return Key::Left;
    case 'C':
      return Key::Right;
    default:
      return {};
  }
}

bool IsCursorKey(Key k) {
  return k == Key::Up || k == Key::Down || k == Key::Left || k == Key::Right;
}

// ESC followed by one of these opens a control string (DCS, SOS, OSC, PM, APC).
bool OpensString(char c) { return c == 'P' || c == 'X' || c == ']' || c == '^' || c == '_'; }

DecodedKey Unfinished(bool timed_out, DecodedKey given_up) {
  if (!timed_out) return {{}, 0, true};
  return given_up;
}

// ESC [ parameters intermediates final; the linux console's F1-F5 are ESC [ [ letter. CAN and
// SUB cancel a sequence; any other control ends it and is a key of its own.
DecodedKey Csi(std::string_view bytes, bool timed_out) {
  if (bytes.size() >= 3 && bytes[2] == '[') {
    if (bytes.size() < 4) return Unfinished(timed_out, {{}, 3});
    return {{}, 4};
  }
  for (size_t i = 2; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x40 && c <= 0x7E) {
      return {i == 2 ? CursorKey(static_cast<char>(c)) : Key(), i + 1};
    }
    if (c == kCan || c == kSub) return {{}, i + 1};
    if (c < 0x20 || c > 0x3F) return {{}, i};  // not a sequence after all: drop what came
  }
  return Unfinished(timed_out, {{}, bytes.size()});
}

// A control string ends at BEL or ST (ESC \); CAN and SUB cancel it; another ESC ends it and
// begins a key of its own.
DecodedKey ControlString(std::string_view bytes, bool timed_out) {
  for (size_t i = 2; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == kBel || c == kCan || c == kSub) return {{}, i + 1};
    if (c != kEsc) continue;
    if (i + 1 == bytes.size()) return Unfinished(timed_out, {{}, bytes.size()});
    return {{}, bytes[i + 1] == '\\' ? i + 2 : i};
  }
  return Unfinished(timed_out, {{}, bytes.size()});
}

size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}
}  // namespace

DecodedKey DecodeCallerKey(std::string_view bytes, bool escape_timed_out, Charset charset) {
  if (bytes.empty()) return {};
  const unsigned char first = static_cast<unsigned char>(bytes[0]);
  if (first == 0) {
    if (bytes.size() < 2) return Unfinished(escape_timed_out, {{}, 1});
    const Key k = FromScanCode(static_cast<unsigned char>(bytes[1]));
    return {IsCursorKey(k) ? k : Key(), 2};
  }
  if (first == kEsc) {
    if (bytes.size() < 2) return Unfinished(escape_timed_out, {Key::Esc, 1});
    if (bytes[1] == '[') return Csi(bytes, escape_timed_out);
    if (OpensString(bytes[1])) return ControlString(bytes, escape_timed_out);
    if (bytes[1] == 'O') {
      if (bytes.size() < 3) return Unfinished(escape_timed_out, {{}, 2});
      if (bytes[2] == 'M') return {Key::Enter, 3};  // the keypad's Enter in application mode
      return {CursorKey(bytes[2]), 3};
    }
    return {Key::Esc, 1};  // Esc, and what follows is a key of its own
  }
  if (first == 127) return {Key::Backspace, 1};
  if (first > 127 && charset == Charset::Utf8) {
    const size_t length = Utf8Length(first);
    for (size_t i = 1; i < length && i < bytes.size(); ++i)
      if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return {{}, i};
    if (bytes.size() < length) return Unfinished(escape_timed_out, {{}, bytes.size()});
    return {{}, length};
  }
  return {Key::Char(bytes[0]), 1};
}

std::string ShortenSequence(std::string_view held) {
  if (held.size() < 3 || held[0] != '\x1b') return std::string(held);
  // What is left to decide: the kind of sequence, that it has begun (a parameter, so that its
  // final is never read as a cursor key), and an ESC that may begin its ST.
  if (held[1] == '[') return "\x1b[0";
  if (OpensString(held[1]))
    return std::string(held.substr(0, 2)) + (held.back() == '\x1b' ? "\x1b" : "");
  return std::string(held);
}

}  // namespace platform
