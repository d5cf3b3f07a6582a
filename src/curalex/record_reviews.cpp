// Listing overdue reviews from the sources file.
#include "curalex/record_reviews.h"

#include <cstring>
#include <ctime>

#include "curalex/record_sources.h"

namespace curalex {

// Reports the records due for a new review, from the sources file beside a database. The date is
// checked before the file is read, the parsed index goes through OverdueReviews, and the list goes
// to out while the count and errors go to err, so redirected output holds only the list.
int ListOverdueReviews(platform::FileSystem& files, const std::string& dat_path,
                       const std::string& today, std::FILE* out, std::FILE* err) {
  if (!IsReviewDate(today)) {
    std::fprintf(err, "%s: not a date written YYYY-MM-DD\n", today.c_str());
    return 2;
  }
  const std::filesystem::path path = SourcesPathFor(dat_path);
  SourceIndex index;
  try {
    index = SourceIndex::Parse(files.ReadWhole(path));
  } catch (const platform::FileError& e) {
    std::fprintf(err, "%s: %s\n", e.path.string().c_str(), std::strerror(e.error));
    return 1;
  }
  const std::vector<std::string> overdue = OverdueReviews(index, today);
  for (const std::string& line : overdue) std::fprintf(out, "%s\n", line.c_str());
  std::fprintf(err, "%zu of %zu records are overdue for review (none since two years before %s)\n",
               overdue.size(), index.entries().size(), today.c_str());
  return 0;
}

// UTC keeps the result independent of the machine's time zone.
std::string TodayUtc() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // Ten characters of date and the terminating zero.
  char text[11];
  std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
  return text;
}

}  // namespace curalex
