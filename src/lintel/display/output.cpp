// Colour-coded output to the caller, the model of the caller's screen and the local screen:
// DisplayText, ClearScreen, NewLines and ClearToEol.
#include <algorithm>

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

void DoorOutput::DisplayText(const std::string& text, const TextOptions& o) {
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
    DoorCursor& cur = cursor();  // asked once: it lives behind the output's pointer
    if (o.row != 0) cur.CursorRow = static_cast<int16_t>(o.row);
    if (o.column != 0) cur.CursorColumn = static_cast<int16_t>(o.column);
    if (o.letter_case == LetterCase::Upper) text = Upper(text);
    if (o.letter_case == LetterCase::Lower) text = Lower(text);
    // Text from outside (a record, a drop file) may hold control bytes: none reaches a screen
    // as a control.
    // (Through a pointer and a count: a store through text's own char& could change its size,
    // which keeps the compiler from doing many bytes a step.)
    char* const bytes = text.data();
    const size_t length = text.size();
    for (size_t i = 0; i < length; ++i) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      bytes[i] = c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
    }

    // The translation and the bytes go into buffers kept between texts: nothing in here
    // outputs another text while they are in use.
    CodedText& t = coded_;
    TranslateColourCodes(text, Number(o.fg), Number(o.bg), o.blink, o.colour_codes, o.literal_echo,
                         s_.ColourEnabled, t);
    cur.CursorRow = std::clamp<int16_t>(cur.CursorRow, 1, layout::kLastTextRow);
    cur.CursorColumn = std::clamp<int16_t>(cur.CursorColumn, 1, layout::kColumns);
    if (o.centre && t.plain.size() <= layout::kColumns) {
      int spare = layout::kColumns - static_cast<int>(t.plain.size());
      cur.CursorColumn = static_cast<int16_t>(spare > 1 ? spare / 2 : 1);
    }

    // Taken now: the kept buffers serve the next text once this one has gone out.
    const size_t shown = t.plain.size();
    std::string& out = bytes_;
    if (s_.AnsiEnabled) {
      const std::string& body = s_.ColourEnabled ? t.coded : t.plain;
      out.assign("\x1b[");
      out += std::to_string(cur.CursorRow);
      out += ';';
      out += std::to_string(cur.CursorColumn);
      out += 'f';
      out += body;
      out += "\x1b[0m";
    } else {
      out = t.plain;
    }
    out_->Show([&](platform::LocalScreen& sc) {
      sc.Locate(cur.CursorRow, cur.CursorColumn);
      sc.WriteConsole(out);
    });
    if (o.beep) out += '\a';
    out_->Send(out);

    cur.CursorColumn = static_cast<int16_t>(
        std::min<size_t>(layout::kColumns, static_cast<size_t>(cur.CursorColumn) + shown));
    if (o.new_line) NewLines(1);
    sysop_.Colour(15, 0);
    out_->caller_screen().Colour(15, 0);
    ClearKeptBuffer(out);
    ClearKeptBuffer(t.coded);
    ClearKeptBuffer(t.plain);
  });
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
        sc.WriteConsole(clear + "\r\n");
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
      out_->Write("\r\n");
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
  if (row < 1 || row > layout::kLastTextRow || column < 1 || column > layout::kColumns) return;
  Trap(Module::Clreol, [&] {
    std::string clear = ColourSequence(15, Number(background), s_.ColourEnabled) + "\x1b[0K";
    // The local mirror gets the clear without a line break, which at row 23 would scroll
    // the sysop's screen away from what the caller sees.
    out_->Show([&](platform::LocalScreen& sc) {
      sc.Locate(row, column);
      sc.WriteConsole(clear);
    });
    if (!s_.LocalMode) {
      DisplayText(std::string(), {.fg = Colour::Black, .row = row, .column = column});
      port_.Send(clear);
    }
    DisplayText(std::string(),
                {.fg = Colour::Black, .row = cursor().CursorRow, .column = cursor().CursorColumn});
    out_->PlaceCursor();
  });
}

}  // namespace lintel
