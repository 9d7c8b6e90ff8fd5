#pragma once
// The logging interval and the rain of each record, in one pass in file order: the intervals
// feed the rain ledger, which judges a rise over the interval in force. Each takes one record of
// look-ahead, so each record's line comes back two records late, in order.

#include <bit>
#include <cstdint>

#include "core/readings/LoggingIntervals.h"
#include "core/readings/RainLedger.h"
#include "core/time/MinuteKey.h"

namespace orvandel {

struct LedgerLine {
  std::int64_t intervalMinutes = 0;  // 0: not known
  BookedRain rain;
};

class RecordLedger {
 public:
  // Feeds a record (its number, local time and rain total, NaN when missing); calls line(LedgerLine)
  // for the record two before it, once there is one.
  template <typename Line>
  void Add(std::int64_t record, std::int64_t milliseconds, float totalMm, Line&& line) {
    std::int64_t interval = 0;
    if (intervals_.Next(MinuteOf(milliseconds), interval)) [[likely]]
      Pass(interval, line);
    waitingRecord_ = record;
    waitingMilliseconds_ = milliseconds;
    waitingTotal_ = totalMm;
  }
  // Calls line for the records still waiting.
  template <typename Line>
  void Finish(Line&& line) {
    if (const std::optional<std::int64_t> interval = intervals_.Finish()) Pass(*interval, line);
    if (const std::optional<BookedRain> rain = rain_.Finish()) line(LedgerLine{bookedInterval_, *rain});
  }

  // A run of records that changes nothing the ledger tells: each a step of the interval in force
  // after the one before, each total the one before it or a rise on it that no rule questions
  // (under kLeastJumpMm, so never a jump). Such a run books no fault and no change, so a pass that
  // only wants the faults and changes may skip it: SteadyStep() is the step a run must keep (none
  // while the ledger is not steady), and Skip moves the ledger past a run of at least three
  // records, leaving it as feeding each would have. It books run.count lines, each at the
  // interval in force; their rain (nothing but rises) is not told.
  std::optional<std::int64_t> SteadyStep() const {
    const std::int64_t step = intervals_.inForce_;
    const bool steady = step != 0 && intervals_.seen_ > 2 && intervals_.next_ == step && intervals_.step_ == step &&
                        rain_.havePending_ && rain_.pending_.intervalMinutes == step && bookedInterval_ == step &&
                        !IsMissing(rain_.trusted_) && SteadyRise(rain_.trusted_, rain_.pending_.totalMm) &&
                        SteadyRise(rain_.pending_.totalMm, waitingTotal_);
    if (!steady) return std::nullopt;
    return step;
  }
  // Whether a total (as decoded: NaN when missing) after one counted from, itself not missing,
  // changes nothing but the total counted from: the same bits (an equal total of the other sign
  // of zero would keep the old one), or a rise that is rain by every rule.
  // (Without a branch, for loops over runs of records.)
  static bool SteadyRise(float from, float to) {
    return (std::bit_cast<std::uint32_t>(from) == std::bit_cast<std::uint32_t>(to)) |
           ((to > from) & (to - from < RainLedger::kLeastJumpMm));
  }
  // The time and total of the record fed last, which a run's first record steps from.
  std::int64_t LatestMilliseconds() const { return waitingMilliseconds_; }
  float LatestTotal() const { return waitingTotal_; }
  // The run's count, and its last three records' numbers, times, totals and minutes (the last first).
  struct SteadyRun {
    std::int64_t count;
    std::int64_t records[3];
    std::int64_t milliseconds[3];
    float totals[3];
    std::int64_t minutes[2];
  };
  void Skip(const SteadyRun& run) {
    const std::int64_t step = intervals_.inForce_;
    intervals_.seen_ += run.count;
    intervals_.latest_ = run.minutes[0];
    intervals_.pending_ = run.minutes[1];
    intervals_.before_ = step;
    rain_.previousMilliseconds_ = run.milliseconds[2];
    rain_.trusted_ = run.totals[2];
    rain_.pending_ = {run.records[1], run.milliseconds[1], run.totals[1], step};
    waitingRecord_ = run.records[0];
    waitingMilliseconds_ = run.milliseconds[0];
    waitingTotal_ = run.totals[0];
  }

  const LoggingIntervals& Intervals() const { return intervals_; }
  const RainLedger& Rain() const { return rain_; }

  // The minute as records are ordered: by day, then time of day (before 1899-12-30 a time counts
  // its day back and its time of day forward).
  static std::int64_t MinuteOf(std::int64_t milliseconds) {
    // From the start on, that is the count of whole minutes: one division instead of two.
    if (milliseconds >= 0) [[likely]]
      return milliseconds / kMillisecondsPerMinute;
    const RecordMinute minute = MinuteOfMilliseconds(milliseconds);
    return minute.day * kMinutesADay + minute.minuteOfDay;
  }

 private:
  // The waiting record's interval is known: on to the rain ledger, which books the one before.
  template <typename Line>
  void Pass(std::int64_t interval, Line& line) {
    BookedRain rain;
    if (rain_.Next(waitingRecord_, waitingMilliseconds_, waitingTotal_, interval, rain)) [[likely]]
      line(LedgerLine{bookedInterval_, rain});
    bookedInterval_ = interval;
  }

  static constexpr std::int64_t kMinutesADay = 1'440;
  LoggingIntervals intervals_;
  RainLedger rain_;
  // The record whose interval comes with the next.
  std::int64_t waitingRecord_ = 0;
  std::int64_t waitingMilliseconds_ = 0;
  float waitingTotal_ = kMissing;
  std::int64_t bookedInterval_ = 0;  // the interval of the record the rain ledger holds
};

}  // namespace orvandel
