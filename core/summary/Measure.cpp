/*
 * Keeps running extremes and sums, so a period's lowest, highest and mean come out without storing
 * its values, and Merge combines two periods as if their records had been added to one.
 */
#include "core/summary/Measure.h"

namespace orvandel {
namespace {

bool Earlier(const Extreme& a, const Extreme& b) { return a.milliseconds < b.milliseconds; }

}  // namespace

void Measure::Add(double value, double minutes, std::int64_t milliseconds) {
  const Extreme here{value, milliseconds};
  // low_ starts at plus infinity and high_ at minus infinity, so the first finite value replaces
  // both.
  if (value < low_.value || (value == low_.value && Earlier(here, low_))) low_ = here;
  if (value > high_.value || (value == high_.value && Earlier(here, high_))) high_ = here;
  weightedSum_ += value * minutes;
  plainSum_ += value;
  minutes_ += minutes;
  ++count_;
}

void Measure::Merge(const Measure& other) {
  if (other.count_ > 0) {
    if (other.low_.value < low_.value || (other.low_.value == low_.value && Earlier(other.low_, low_))) low_ = other.low_;
    if (other.high_.value > high_.value || (other.high_.value == high_.value && Earlier(other.high_, high_)))
      high_ = other.high_;
  }
  weightedSum_ += other.weightedSum_;
  plainSum_ += other.plainSum_;
  minutes_ += other.minutes_;
  count_ += other.count_;
  missing_ += other.missing_;
}

std::optional<Extreme> Measure::Lowest() const { return count_ > 0 ? std::optional(low_) : std::nullopt; }
std::optional<Extreme> Measure::Highest() const { return count_ > 0 ? std::optional(high_) : std::nullopt; }

// 10 over 5 minutes and 20 over 15 minutes give (50 + 300) / 20 = 17.5, where the plain mean would
// be 15.
std::optional<double> Measure::Mean() const {
  if (count_ == 0) return std::nullopt;
  // Records whose interval is unknown (a file of one record) still give a plain mean.
  return minutes_ > 0 ? weightedSum_ / minutes_ : plainSum_ / static_cast<double>(count_);
}

}  // namespace orvandel
