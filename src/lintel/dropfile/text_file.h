// Text files as lines: CR LF or LF lines, ^Z ends the text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace lintel {

// Every line of the text (a CR before the LF is never part of a line; a final line without
// a line end counts; a ^Z ends the text).
std::vector<std::string> SplitTextLines(std::string data);
// The lines of a file; a failure to read it is the file system's.
std::vector<std::string> ReadTextLines(platform::FileSystem& files,
                                       const std::filesystem::path& path);
// The lines, each ended by LF alone when lf (and no line ends in CR, which would read back as
// a CR LF line end), else by CR LF.
std::string JoinLines(const std::vector<std::string>& lines, bool lf);
// Whether the text's lines end in LF alone: it has a line end, and no CR comes before an LF
// (up to a ^Z, which ends the text).
bool EndsLinesWithLfAlone(std::string_view data);

}  // namespace lintel
