#pragma once
// One reading over a period: its lowest and highest value with their times, its mean weighted by
// each record's logging interval (the sum of value times minutes over the minutes, as weewx's daily
// summaries keep it), and how many records lack it.

#include <cstdint>
#include <limits>
#include <optional>

namespace orvandel {

struct Extreme {
  double value = 0;
  std::int64_t milliseconds = 0;  // the first record that reached it
};

class Measure {
 public:
  void Add(double value, double minutes, std::int64_t milliseconds);
  void AddMissing() { ++missing_; }
  // Another period's measure, later or earlier: extremes keep the earlier time on a tie.
  void Merge(const Measure& other);

  std::optional<Extreme> Lowest() const;
  std::optional<Extreme> Highest() const;
  std::optional<double> Mean() const;
  std::int64_t missing() const { return missing_; }
  std::int64_t count() const { return count_; }

 private:
  Extreme low_{std::numeric_limits<double>::infinity(), 0};
  Extreme high_{-std::numeric_limits<double>::infinity(), 0};
  double weightedSum_ = 0;
  double plainSum_ = 0;
  double minutes_ = 0;
  std::int64_t count_ = 0;
  std::int64_t missing_ = 0;
};

}  // namespace orvandel
