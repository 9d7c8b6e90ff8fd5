#pragma once
// The logging interval and the rain of each record, in one pass in file order: the intervals
// feed the rain ledger, which judges a rise over the interval in force. Each takes one record of
// look-ahead, so each record's line comes back two records late, in order.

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
    const std::optional<std::int64_t> interval = intervals_.Add(MinuteOf(milliseconds));
    if (interval) Pass(*interval, line);
    waiting_ = {record, milliseconds, totalMm, 0};
  }
  // Calls line for the records still waiting.
  template <typename Line>
  void Finish(Line&& line) {
    if (const std::optional<std::int64_t> interval = intervals_.Finish()) Pass(*interval, line);
    if (const std::optional<BookedRain> rain = rain_.Finish()) line(LedgerLine{bookedInterval_, *rain});
  }

  const LoggingIntervals& Intervals() const { return intervals_; }
  const RainLedger& Rain() const { return rain_; }

 private:
  // The minute as records are ordered: by day, then time of day (before 1899-12-30 a time counts
  // its day back and its time of day forward).
  static std::int64_t MinuteOf(std::int64_t milliseconds) {
    const RecordMinute minute = MinuteOfMilliseconds(milliseconds);
    return minute.day * kMinutesADay + minute.minuteOfDay;
  }
  // The waiting record's interval is known: on to the rain ledger, which books the one before.
  template <typename Line>
  void Pass(std::int64_t interval, Line& line) {
    waiting_.intervalMinutes = interval;
    const std::optional<BookedRain> rain = rain_.Add(waiting_);
    if (rain) line(LedgerLine{bookedInterval_, *rain});
    bookedInterval_ = interval;
  }

  static constexpr std::int64_t kMinutesADay = 1'440;
  LoggingIntervals intervals_;
  RainLedger rain_;
  RainEntry waiting_;  // the record whose interval comes with the next
  std::int64_t bookedInterval_ = 0;  // the interval of the record the rain ledger holds
};

}  // namespace orvandel
