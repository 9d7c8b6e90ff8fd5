#pragma once
// The logging interval in force at each record. The station software's interval can be set from a
// minute to hours and is changed in the middle of archives, so no one interval fits a file: a
// record's interval is its step to the record before where that step is the usual one around it
// (the step before or after it is the same), else the interval in force. A gap (the PC was off)
// or a record missed is a lone step and never becomes an interval.
//
// A record's interval needs the step after it too: the pass hands each one back one record late.

#include <cstdint>
#include <optional>
#include <vector>

namespace orvandel {

// A run without records longer than this many intervals in force is a gap.
inline constexpr std::int64_t kGapIntervals = 3;
// Intervals and usual steps are sought among steps up to a day.
inline constexpr std::int64_t kLongestInterval = 1'440;

// Where the interval in force changes: the last record at the old one and the first at the new.
struct IntervalChange {
  std::int64_t untilMinute = 0;  // minutes since 1899-12-30 00:00, local standard time
  std::int64_t fromMinute = 0;
  std::int64_t beforeMinutes = 0;
  std::int64_t afterMinutes = 0;
};

// How often each step forward occurs; the most common one is the file's usual interval.
class StepTally {
 public:
  void Add(std::int64_t step, std::int64_t times = 1) {
    if (step > 0 && step <= kLongestInterval) counts_[static_cast<std::size_t>(step)] += times;
  }
  // The most common step, the shorter among equals; none when no step was counted.
  std::optional<std::int64_t> Usual() const;
  // The counts of another tally added, or taken away (one counted among this one's).
  StepTally& operator+=(const StepTally& other) {
    for (std::size_t step = 0; step < counts_.size(); ++step) counts_[step] += other.counts_[step];
    return *this;
  }
  StepTally& operator-=(const StepTally& other) {
    for (std::size_t step = 0; step < counts_.size(); ++step) counts_[step] -= other.counts_[step];
    return *this;
  }
  bool operator==(const StepTally&) const = default;

 private:
  std::vector<std::int64_t> counts_ = std::vector<std::int64_t>(kLongestInterval + 1);
};

class LoggingIntervals {
 public:
  static constexpr std::size_t kChangesKept = 1'000;

  // Feeds the next record's minute (since 1899-12-30 00:00), in file order; hands back the
  // interval of the record before it (0 while none is known), if there is one.
  std::optional<std::int64_t> Add(std::int64_t minute) {
    std::int64_t interval = 0;
    if (!Next(minute, interval)) return std::nullopt;
    return interval;
  }
  // The same for a loop over millions of records: true when `interval` holds the interval of the
  // record fed before.
  bool Next(std::int64_t minute, std::int64_t& interval) {
    const std::int64_t next = minute - latest_;
    const std::int64_t seen = seen_++;
    before_ = step_;
    step_ = next_;
    next_ = next;
    pending_ = latest_;
    latest_ = minute;
    if (seen == 0) [[unlikely]]
      return false;
    // The usual record: its step to the one before is the interval in force.
    interval = step_ == inForce_ && seen > 1 ? step_ : Settle(seen == 1);
    return true;
  }
  // The interval of the last record fed, if any.
  std::optional<std::int64_t> Finish();

  // The first interval in force (0: none), and where it changed; at most kChangesKept are kept.
  std::int64_t FirstInterval() const { return first_; }
  const std::vector<IntervalChange>& Changes() const { return changes_; }
  std::int64_t ChangeCount() const { return changeCount_; }
  // The minute of the record fed last.
  std::int64_t LatestMinute() const { return latest_; }

 private:
  friend class RecordLedger;  // skips runs of records that change nothing
  static bool IsStep(std::int64_t step) { return step > 0 && step <= kLongestInterval; }
  // The pending record's interval, when its step is not the one in force.
  std::int64_t Settle(bool firstRecord);

  std::int64_t seen_ = 0;
  std::int64_t latest_ = 0;   // the minute of the record fed last
  std::int64_t pending_ = 0;  // the minute of the record whose interval is handed back next
  // Steps to the record before: of the record before the pending one, of the pending one, of the latest.
  std::int64_t before_ = 0, step_ = 0, next_ = 0;
  std::int64_t inForce_ = 0;
  std::int64_t first_ = 0;
  std::vector<IntervalChange> changes_;
  std::int64_t changeCount_ = 0;
};

}  // namespace orvandel
