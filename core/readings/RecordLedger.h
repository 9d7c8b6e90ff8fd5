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
