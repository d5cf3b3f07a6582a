// The colour-code translation: ANSI colour sequences and the in-band colour codes
// @ ^ | { } ~ ` with their prefixes * (dim) and % (blink).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lintel {

struct ColourParts {
  std::string foreground;  // ESC "[a;3n;"
  std::string background;  // "4nm"
};

ColourParts SetColour(int foreground, int background, bool colour_enabled);
// The whole 10-character colour sequence.
constexpr size_t kColourSequenceSize = 10;
std::string ColourSequence(int foreground, int background, bool colour_enabled);
// The same written at to, which has room for its 10 characters.
void WriteColourSequence(char* to, int foreground, int background, bool colour_enabled);
// Makes a string that begins with the colour sequence of colour n blink.
std::string ApplyBlinkRule(std::string s, int n);
// The colour number of a colour-code character, or -1 when it is none.
int CodeColour(char c);
// Where the first colour-code character of s at or after from is, or npos.
size_t FindColourCode(std::string_view s, size_t from = 0);
// Deletes the prefixed opening markers ("*@", "%*@" ...) from a plain text.
void StripPrefixedMarkers(std::string& plain, size_t start);

struct CodedText {
  std::string coded;  // with ANSI colour sequences
  std::string plain;  // what the caller reads: the text without codes
};

// Steps 3 to 6 of the output of a text: the base colour, blink, prefixes and code pairs.
CodedText TranslateColourCodes(std::string_view text, int foreground, int background, bool blink,
                               bool colour_codes, bool literal_echo, bool colour_enabled);
// The same into out, whose buffers are used again (the output of every text goes through it).
void TranslateColourCodes(std::string_view text, int foreground, int background, bool blink,
                          bool colour_codes, bool literal_echo, bool colour_enabled,
                          CodedText& out);

}  // namespace lintel
