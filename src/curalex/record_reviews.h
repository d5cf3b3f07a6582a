// curalex-db overdue: the records of a database whose review is older than two years.
#pragma once

#include <cstdio>
#include <string>

#include "platform/file_system.h"

namespace curalex {

// Lists on out, one a line, the records of the sources file beside dat_path that were
// reviewed more than two years before today (YYYY-MM-DD) or carry no review date, and a
// count on err. The exit code: 0 listed, 1 the sources file could not be read, 2 today is
// not a date.
int ListOverdueReviews(platform::FileSystem& files, const std::string& dat_path,
                       const std::string& today, std::FILE* out, std::FILE* err);

// Today's date in UTC, as YYYY-MM-DD.
std::string TodayUtc();

}  // namespace curalex
