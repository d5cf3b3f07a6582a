// Reading and writing text drop files: CR LF or LF lines, ^Z ends the text, atomic write-back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lintel {

// Every line of the file (a CR before the LF is never part of a line; a final line without a
// line end counts). A failure to open or read is a run-time failure.
std::vector<std::string> ReadTextLines(const std::filesystem::path& path);
// The whole file as bytes; a failure is a run-time failure.
std::string ReadWholeFile(const std::filesystem::path& path);
// Writes the lines, each ended by CR LF, into a temporary file beside path and renames it into
// place, so the old file stays whole until the new one is.
void WriteTextLinesAtomic(const std::filesystem::path& path, const std::vector<std::string>& lines);
void WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes);
// Throws the run-time failure that names an operating-system error on path; it carries the
// path and the errno for the log.
[[noreturn]] void ThrowFileError(int err, const std::filesystem::path& path);

}  // namespace lintel
