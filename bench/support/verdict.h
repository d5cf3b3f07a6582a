// A benchmark's verdict: each figure printed next to its floor measured in the same run and
// the ratio of the two, checked against the bound docs/performance.md gives for it. A figure
// whose key has no bound there fails too, so no bound is forgotten.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// The "Bounds" table of docs/performance.md: rows of `| \`key\` | bound | ... |`. A bound is
// the largest ratio (figure / floor) a figure may have, or for a figure with no floor the
// largest value it may have.
class Bounds {
 public:
  static Bounds Parse(const std::string& markdown);
  // BENCH_BOUNDS when it is set, else docs/performance.md of the source tree.
  static Bounds FromDocs();
  std::optional<double> Of(const std::string& key) const;
  bool empty() const { return bounds_.empty(); }

 private:
  std::map<std::string, double> bounds_;
};

class Verdict {
 public:
  explicit Verdict(std::string program);
  Verdict(std::string program, Bounds bounds);
  // One figure and its floor, lower is better for both; prints its line at once.
  void Compare(const std::string& key, const std::string& what, double figure, double floor,
               const std::string& unit);
  // A figure with a bound of its own (no floor program for it: wake-ups a minute, say).
  void Limit(const std::string& key, const std::string& what, double figure,
             const std::string& unit);
  // A figure that is only reported (bytes of a page, say): no bound is looked up.
  void Note(const std::string& what, double figure, const std::string& unit);
  // Prints the summary; the program's exit code: 0 when every figure is within its bound.
  int Finish() const;

 private:
  void Check(const std::string& key, const std::string& line, double value);
  std::string program_;
  Bounds bounds_;
  int checked_ = 0;
  int failures_ = 0;
};

// The door's and the floor's samples, taken in turn (door, floor, door, floor ...) so that a
// change of the machine's load falls on both alike.
struct Paired {
  std::vector<double> figure;
  std::vector<double> floor;
};
Paired Interleave(int rounds, const std::function<double()>& figure,
                  const std::function<double()>& floor);
// The median of the samples (0 when there are none).
double Median(std::vector<double> samples);

}  // namespace bench
