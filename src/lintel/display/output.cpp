// Colour-coded output to the caller, the model of the caller's screen and the local screen:
// DisplayText, ClearScreen, NewLines and ClearToEol.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "codec/local_screen.h"
#include "lintel/call/door_settings.h"
#include "lintel/caller.h"
#include "lintel/display/caller_output.h"
#include "lintel/display/colour_codes.h"
#include "lintel/display/door_output.h"
#include "lintel/display/screen_layout.h"
#include "lintel/serial/serial_port.h"
#include "lintel/text.h"

namespace lintel {

namespace {
// Text from outside (a record, a drop file) may hold control bytes: none reaches a screen as a
// control. (Through a pointer and a count, so the compiler does many bytes a step.)
void BlankControls(char* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    bytes[i] = c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
  }
}

// Writes n (0 to 999, as a clamped row or column is) at to; the characters written.
size_t WriteNumber(char* to, int n) {
  if (n < 10) {
    to[0] = static_cast<char>('0' + n);
    return 1;
  }
  if (n < 100) {
    to[0] = static_cast<char>('0' + n / 10);
    to[1] = static_cast<char>('0' + n % 10);
    return 2;
  }
  to[0] = static_cast<char>('0' + n / 100 % 10);
  to[1] = static_cast<char>('0' + n / 10 % 10);
  to[2] = static_cast<char>('0' + n % 10);
  return 3;
}

// What a colour sequence as WriteColourSequence puts it, ESC "[a;3f;4bm", does to the screen's
// attribute: its three parameters, read where they stand, each looked up by its digit (a digit
// character's low four bits are its value).
template <int kBase>
constexpr std::array<platform::AttributeChange, 16> kRendition = [] {
  std::array<platform::AttributeChange, 16> table{};
  for (int d = 0; d < 10; ++d)
    table[static_cast<size_t>(d)] = platform::LocalScreen::GraphicRendition(kBase + d);
  return table;
}();

platform::AttributeChange SequenceColour(const char* s) {
  auto digit = [&](int at) { return static_cast<size_t>(static_cast<uint8_t>(s[at]) & 15u); };
  return kRendition<0>[digit(2)].Then(kRendition<30>[digit(5)]).Then(kRendition<40>[digit(8)]);
}

// The runs of a translation's coded bytes: each run's glyphs after the colour sequences before
// them. The translation puts in ESC only as its own ten-byte colour sequences and resets; for
// anything else, false, and the console device reads the bytes.
bool CodedRuns(std::string_view coded, std::vector<platform::GlyphRun>& runs) {
  runs.clear();
  auto is_digit = [&](size_t at) { return coded[at] >= '0' && coded[at] <= '9'; };
  platform::AttributeChange colour;
  for (size_t i = 0; i < coded.size();) {
    if (coded[i] != '\x1b') {
      const size_t end = std::min(coded.find('\x1b', i), coded.size());
      runs.push_back({colour, coded.substr(i, end - i)});
      colour = {};
      i = end;
    } else if (coded.compare(i, 4, "\x1b[0m") == 0) {
      colour = colour.Then(kRendition<0>[0]);
      i += 4;
    } else if (i + kColourSequenceSize <= coded.size() && coded[i + 1] == '[' && is_digit(i + 2) &&
               coded[i + 2] != '7' &&  // reverse video swaps: the console device does that
               coded.compare(i + 3, 2, ";3") == 0 && is_digit(i + 5) &&
               coded.compare(i + 6, 2, ";4") == 0 && is_digit(i + 8) && coded[i + 9] == 'm') {
      colour = colour.Then(SequenceColour(coded.data() + i));
      i += kColourSequenceSize;
    } else {
      return false;
    }
  }
  return true;  // sequences after the last glyphs are undone by the reset that follows them
}
}  // namespace

void DoorOutput::DisplayText(const std::string& text, const TextOptions& o) {
  // A text shown as it is needs no copy: its bytes are blanked where they are put out.
  if (o.letter_case == LetterCase::AsIs) {
    Trap(Module::Display, [&] { ShowText(text, o); });
    return;
  }
  // The copy the text is changed in is kept between texts; a text shown while another one is
  // (from a failure screen, say) gets a copy of its own.
  if (copy_in_use_) {
    std::string copy = text;
    DisplayText(copy, o);
    return;
  }
  copy_in_use_ = true;
  struct Release {
    bool& in_use;
    std::string& copy;
    ~Release() {
      in_use = false;
      ClearKeptBuffer(copy);
    }
  } release{copy_in_use_, copy_};
  copy_.assign(text);
  DisplayText(copy_, o);
}

void DoorOutput::DisplayText(std::string& text, const TextOptions& o) {
  Trap(Module::Display, [&] {
    if (o.letter_case == LetterCase::Upper) text = Upper(text);
    if (o.letter_case == LetterCase::Lower) text = Lower(text);
    BlankControls(text.data(), text.size());
    ShowText(text, o);
  });
}

void DoorOutput::ShowText(std::string_view text, const TextOptions& o) {
  DoorCursor& cur = cursor();  // asked once: it lives behind the output's pointer
  if (o.row != 0) cur.CursorRow = static_cast<int16_t>(o.row);
  if (o.column != 0) cur.CursorColumn = static_cast<int16_t>(o.column);

  // A text without colour-code characters translates to its base colour and itself (blanking
  // makes no code character): its bytes go out in one pass, blanked where they are put.
  const bool as_is = !o.colour_codes || FindColourCode(text) == std::string_view::npos;
  // The translation and the bytes go into buffers kept between texts: nothing in here
  // outputs another text while they are in use.
  CodedText& t = coded_;
  if (!as_is) {
    blanked_.assign(text);
    BlankControls(blanked_.data(), blanked_.size());
    TranslateColourCodes(blanked_, Number(o.fg), Number(o.bg), o.blink, o.colour_codes,
                         o.literal_echo, s_.ColourEnabled, t);
  }
  const size_t shown = as_is ? text.size() : t.plain.size();
  cur.CursorRow = std::clamp<int16_t>(cur.CursorRow, 1, layout::kLastTextRow);
  cur.CursorColumn = std::clamp<int16_t>(cur.CursorColumn, 1, layout::kColumns);
  if (o.centre && shown <= layout::kColumns) {
    int spare = layout::kColumns - static_cast<int>(shown);
    cur.CursorColumn = static_cast<int16_t>(spare > 1 ? spare / 2 : 1);
  }

  // What goes before the text, put together in place: the position and, for a text as it
  // is, the translation's base colour (and blink) when colours go out.
  char head[16 + 2 * kColourSequenceSize];
  size_t head_size = 0;
  platform::AttributeChange colour;  // what the base colour's sequences do: none without colour
  if (s_.AnsiEnabled) {
    head[0] = '\x1b';
    head[1] = '[';
    head_size = 2 + WriteNumber(head + 2, cur.CursorRow);
    head[head_size++] = ';';
    head_size += WriteNumber(head + head_size, cur.CursorColumn);
    head[head_size++] = 'f';
    if (as_is && s_.ColourEnabled) {
      const int fg = Number(o.fg);
      char* const base = head + head_size;
      WriteColourSequence(base, fg, Number(o.bg), true);
      head_size += kColourSequenceSize;
      if (o.blink) {
        // As ApplyBlinkRule: a bright colour repeats the sequence with blink, a dim one blinks.
        if (fg > 7) {
          std::memcpy(base + kColourSequenceSize, base, kColourSequenceSize);
          base[kColourSequenceSize + 2] = '5';
          head_size += kColourSequenceSize;
        } else {
          base[2] = '5';
        }
      }
      colour = SequenceColour(base);
      if (head + head_size > base + kColourSequenceSize)
        colour = colour.Then(SequenceColour(base + kColourSequenceSize));
    }
  }
  std::string& out = bytes_;
  out.assign(head, head_size);
  if (as_is) {
    const size_t at = out.size();
    out.append(text);
    BlankControls(out.data() + at, text.size());
  } else {
    out += s_.AnsiEnabled && s_.ColourEnabled ? t.coded : t.plain;
  }
  if (s_.AnsiEnabled) out += "\x1b[0m";
  // With ANSI the bytes are a position, runs of glyphs each after its colour sequences, and a
  // reset: the screens are told the runs rather than given the bytes to interpret. A text as it
  // is, or without colour, is one run in the base colour (none without colour).
  const platform::GlyphRun run{colour, std::string_view(out).substr(head_size, shown)};
  std::span<const platform::GlyphRun> runs;
  bool known = false;
  if (s_.AnsiEnabled && (as_is || !s_.ColourEnabled)) {
    runs = {&run, 1};
    known = true;
  } else if (s_.AnsiEnabled && CodedRuns(t.coded, runs_)) {
    runs = runs_;
    known = true;
  }
  out_->Show([&](platform::LocalScreen& sc) {
    sc.Locate(cur.CursorRow, cur.CursorColumn);
    if (known) {
      sc.WriteText(out, cur.CursorRow, cur.CursorColumn, runs);
    } else {
      sc.WriteConsole(out);
    }
  });
  if (o.beep) out += '\a';
  out_->Send(out);

  cur.CursorColumn = static_cast<int16_t>(
      std::min<size_t>(layout::kColumns, static_cast<size_t>(cur.CursorColumn) + shown));
  if (o.new_line) NewLines(1);
  sysop_.Colour(15, 0);
  out_->caller_screen().Colour(15, 0);
  ClearKeptBuffer(out);
  if (!as_is) {
    ClearKeptBuffer(blanked_);
    ClearKeptBuffer(t.coded);
    ClearKeptBuffer(t.plain);
    runs_.clear();
  }
}

void DoorOutput::ClearScreen(int16_t& background) {
  Trap(Module::Display, [&] {
    cursor().CursorRow = 1;
    cursor().CursorColumn = 1;
    if (background >= 8 && background <= 15)
      background = static_cast<int16_t>(background - 8);
    else if (background >= 16 && background <= 23)
      background = static_cast<int16_t>(background - 16);
    else if (background >= 24 && background <= 31)
      background = static_cast<int16_t>(background - 24);
    else if (background >= 32)
      background = 0;
    std::string clear = ColourSequence(15, background, s_.ColourEnabled) + "\x1b[2J";
    out_->Send(s_.AnsiEnabled ? clear : std::string("\f"));
    out_->Show([&](platform::LocalScreen& sc) {
      sc.Locate(1, 1);
      if (s_.AnsiEnabled) {
        sc.WriteConsole(clear);  // two writes: the two together would not fit a short string
        sc.WriteConsole("\r\n");
      } else {
        sc.Colour(15, background);
        sc.ClearWindow();
      }
    });
    if (s_.LocalDisplay == kTrue) UpdateStatusLine();
  });
}

void DoorOutput::NewLines(int16_t count) {
  if (count < 1) return;
  Trap(Module::Display, [&] {
    DoorCursor& cur = cursor();
    for (int i = 0; i < count; ++i) {
      out_->Send(settings_.LineEnd);
      out_->Show([](platform::LocalScreen& sc) { sc.NewLine(); });
      ++cur.CursorRow;
      if (cur.CursorRow > layout::kLastTextRow) {
        cur.CursorRow = layout::kLastTextRow;
        if (input_text_ != "\r") out_->Send(settings_.LineEnd);
      }
    }
    cur.CursorColumn = 1;
  });
}

void DoorOutput::ClearToEol(ScreenPosition at, Colour background) {
  const int16_t row = at.row, column = at.column;
  // A place outside the text area is ignored, not clamped as in DisplayText, so a bad position
  // cannot erase part of some other row.
  if (row < 1 || row > layout::kLastTextRow || column < 1 || column > layout::kColumns) return;
  Trap(Module::Clreol, [&] {
    std::string clear = ColourSequence(15, Number(background), s_.ColourEnabled) + "\x1b[0K";
    // The local mirror gets the clear without a line break, which at row 23 would scroll
    // the sysop's screen away from what the caller sees.
    out_->Show([&](platform::LocalScreen& sc) {
      sc.Locate(row, column);
      sc.WriteConsole(clear);
    });
    // The empty text moves the caller's cursor to the spot first, because the erase works from
    // wherever the cursor stands. The erase goes straight to the port, as the local screen has
    // already had its own.
    if (!s_.LocalMode) {
      DisplayText(std::string(), {.fg = Colour::Black, .row = row, .column = column});
      port_.Send(clear);
    }
    // With ANSI on, this empty text sends a colour reset, so the erase's background does not last
    // into later output.
    DisplayText(std::string(),
                {.fg = Colour::Black, .row = cursor().CursorRow, .column = cursor().CursorColumn});
    out_->PlaceCursor();
  });
}

}  // namespace lintel
