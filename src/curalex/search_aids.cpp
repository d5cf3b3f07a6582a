// What the record features read beside curalex.dat: the sysop's synonym table and warning
// phrases for diagnose and keyword search, the records' sources for page two (each read
// afresh when used, so an edit shows at once); and the notices with the emergency number.
#include <optional>
#include <string>
#include <vector>

#include "curalex/application.h"
#include "curalex/record_sources.h"
#include "curalex/warning_phrases.h"
#include "lintel/call.h"
#include "platform/file_system.h"

namespace curalex {

namespace {
// The file's text, or nothing when it cannot be read.
std::optional<std::string> ReadIfThere(platform::FileSystem& files, const lintel::Call& call,
                                       const char* name) {
  try {
    return files.ReadWhole(call.ResolvePath(name));
  } catch (const platform::FileError&) {
    return std::nullopt;
  }
}
}  // namespace

const SourceIndex& Application::Sources() {
  // Read afresh whenever its stamp has changed (an edit shows at once), parsed again only
  // when the text has: a missing file reads as an empty one, which holds no entries either.
  std::optional<platform::FileStamp> stamp;
  std::string text;
  constexpr const char* kName = "curalex.ref";
  try {
    // A name found as it is spelt is where the folder's lookup finds it again while it
    // exists, so its stat stands for the lookup's; a name found in another case is looked
    // up afresh (the one spelt exactly may have come meanwhile).
    if (sources_path_.filename() == kName) stamp = files_.StampOf(sources_path_);
    if (!stamp) {
      sources_path_ = call_.ResolvePath(kName);
      stamp = files_.StampOf(sources_path_);
    }
    if (stamp && stamp == sources_stamp_) return sources_;
    text = files_.ReadWhole(sources_path_);
  } catch (const platform::FileError&) {
    stamp.reset();
    text.clear();
  }
  sources_stamp_ = stamp;
  if (text != sources_text_) {
    sources_ = SourceIndex::Parse(text);
    sources_text_ = std::move(text);
  }
  return sources_;
}

CallerNotices Application::Notices() const {
  const lintel::CommandLineInfo cl = call_.Switches();
  return CallerNotices(cl.emergency_number, cl.crisis_line);
}

std::vector<SearchTerm> Application::Terms(const std::vector<std::string>& entries) {
  const std::optional<std::string> text = ReadIfThere(files_, call_, "synonyms.txt");
  const SynonymTable table = text ? SynonymTable::Parse(*text) : SynonymTable();
  std::vector<SearchTerm> terms;
  for (const std::string& entry : entries) terms.push_back({entry, table.Alternatives(entry)});
  return terms;
}

void Application::WarnBeforeMatches(const std::vector<std::string>& entries) {
  const std::optional<std::string> text = ReadIfThere(files_, call_, "warnings.txt");
  const WarningPhrases phrases = text ? WarningPhrases::Parse(*text) : WarningPhrases::Fallback();
  const std::vector<std::string> lines = Notices().WarningLines(phrases.Find(entries));
  if (lines.empty()) return;
  call_.NewLines(1);
  for (const std::string& line : lines) Print(line, 12);
  call_.PressEnter();
}

}  // namespace curalex
