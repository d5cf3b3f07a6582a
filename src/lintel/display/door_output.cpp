// The door's output: what it is made of and what it tells of itself.
#include "lintel/display/door_output.h"

#include "codec/local_screen.h"
#include "lintel/display/caller_output.h"
#include "lintel/display/status_line.h"

namespace lintel {

// The arguments are kept as references and must outlive the door's output; a later change of
// input_text or the settings is seen here. CallerOutput and StatusLine are owned.
DoorOutput::DoorOutput(platform::LocalScreen& sysop_screen, SerialPort& port, const Caller& s,
                       const DoorSettings& settings, TimeAccount& time,
                       const std::string& input_text, FailureTrap& trap)
    : sysop_(sysop_screen),
      port_(port),
      s_(s),
      settings_(settings),
      time_(time),
      input_text_(input_text),
      trap_(trap),
      out_(std::make_unique<CallerOutput>(sysop_screen, port, s)),
      status_line_(std::make_unique<StatusLine>(s, settings, time)) {}

// Defined here, where CallerOutput and StatusLine are complete types; the header only declares
// them, and unique_ptr cannot delete an incomplete type.
DoorOutput::~DoorOutput() = default;

// CallerOutput holds the one cursor, so a change made through this reference moves where the next
// text goes.
DoorCursor& DoorOutput::cursor() { return out_->cursor(); }
const DoorCursor& DoorOutput::cursor() const { return out_->cursor(); }
const platform::LocalScreen& DoorOutput::caller_screen() const { return out_->caller_screen(); }
bool DoorOutput::HelpShown() const { return status_line_->HelpShown(); }
void DoorOutput::SetHelpShown(bool shown) { status_line_->SetHelpShown(shown); }

}  // namespace lintel
