#include "verdict.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bench {

namespace {

std::string Trim(const std::string& s) {
  const size_t begin = s.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  return s.substr(begin, s.find_last_not_of(" \t") - begin + 1);
}

// The cells of a table row "| a | b | c |".
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::stringstream in(row.substr(row.find('|') + 1));
  std::string cell;
  while (std::getline(in, cell, '|')) cells.push_back(Trim(cell));
  return cells;
}

}  // namespace

Bounds Bounds::Parse(const std::string& markdown) {
  Bounds b;
  std::stringstream in(markdown);
  std::string line;
  bool in_section = false;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) in_section = Trim(line.substr(3)) == "Bounds";
    if (!in_section || line.rfind("| `", 0) != 0) continue;
    const std::vector<std::string> cells = Cells(line);
    if (cells.size() < 2 || cells[0].size() < 3) continue;
    char* end = nullptr;
    const double bound = std::strtod(cells[1].c_str(), &end);
    if (end == cells[1].c_str()) continue;
    b.bounds_[cells[0].substr(1, cells[0].size() - 2)] = bound;
  }
  return b;
}

Bounds Bounds::FromDocs() {
  const char* named = std::getenv("BENCH_BOUNDS");
  const std::filesystem::path file =
      named && *named ? std::filesystem::path(named)
                      : std::filesystem::path(CURALEX_SOURCE_DIR) / "docs" / "performance.md";
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  Bounds b = Parse(text.str());
  if (b.empty()) std::fprintf(stderr, "no bounds in %s\n", file.c_str());
  return b;
}

std::optional<double> Bounds::Of(const std::string& key) const {
  const auto at = bounds_.find(key);
  if (at == bounds_.end()) return std::nullopt;
  return at->second;
}

Verdict::Verdict(std::string program) : Verdict(std::move(program), Bounds::FromDocs()) {}

Verdict::Verdict(std::string program, Bounds bounds)
    : program_(std::move(program)), bounds_(std::move(bounds)) {}

void Verdict::Compare(const std::string& key, const std::string& what, double figure, double floor,
                      const std::string& unit) {
  char line[256];
  const double ratio = floor > 0 ? figure / floor : (figure > 0 ? 1e9 : 1.0);
  std::snprintf(line, sizeof line, "%-44s %12.3f %-6s floor %12.3f  ratio %6.2f", what.c_str(),
                figure, unit.c_str(), floor, ratio);
  Check(key, line, ratio);
}

void Verdict::Limit(const std::string& key, const std::string& what, double figure,
                    const std::string& unit) {
  char line[256];
  std::snprintf(line, sizeof line, "%-44s %12.3f %-6s %32s", what.c_str(), figure, unit.c_str(),
                "");
  Check(key, line, figure);
}

void Verdict::Note(const std::string& what, double figure, const std::string& unit) {
  std::printf("%-44s %12.3f %s\n", what.c_str(), figure, unit.c_str());
  std::fflush(stdout);
}

void Verdict::Check(const std::string& key, const std::string& line, double value) {
  ++checked_;
  const std::optional<double> bound = bounds_.Of(key);
  const bool ok = bound && value <= *bound;
  if (!ok) ++failures_;
  if (bound) {
    std::printf("%s  bound %6.2f  %s  [%s]\n", line.c_str(), *bound, ok ? "ok  " : "FAIL",
                key.c_str());
  } else {
    std::printf("%s  bound  none   FAIL  [%s: no bound in docs/performance.md]\n", line.c_str(),
                key.c_str());
  }
  std::fflush(stdout);
}

int Verdict::Finish() const {
  std::printf("%s: %d of %d figures within their bounds%s\n", program_.c_str(),
              checked_ - failures_, checked_, failures_ ? ": FAILED" : "");
  std::fflush(stdout);
  return failures_ ? 1 : 0;
}

Paired Interleave(int rounds, const std::function<double()>& figure,
                  const std::function<double()>& floor) {
  Paired p;
  for (int i = 0; i < rounds; ++i) {
    // The order alternates too, so neither side always runs on a warmer cache.
    if (i % 2 == 0) {
      p.figure.push_back(figure());
      p.floor.push_back(floor());
    } else {
      p.floor.push_back(floor());
      p.figure.push_back(figure());
    }
  }
  return p;
}

double Median(std::vector<double> samples) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const size_t mid = samples.size() / 2;
  return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

}  // namespace bench
