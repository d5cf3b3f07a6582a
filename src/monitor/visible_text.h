// Text that came from outside (a caller's name, what a door says it shows) as the sysop's
// terminal may show it: no byte of it ever reaches the terminal as a control.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sysmon {

// The CP437 text in UTF-8 with every control byte made visible in caret form (^[ for ESC,
// ^? for DEL); width > 0: cut or padded with blanks to exactly that many columns.
std::string VisibleText(std::string_view cp437, size_t width = 0);

}  // namespace sysmon
