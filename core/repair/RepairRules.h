#pragma once
// What a repair does to one record before the records are put in order: moves its time if it
// lies in a shifted span, and tells whether it stays. Only the time field ever changes.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/format/HistoryFormat.h"
#include "core/format/RecordClock.h"
#include "core/repair/RepairOptions.h"

namespace orvandel {

// What becomes of a record. Filtered: dropped by RepairOptions::filters[filter].
enum class Fate { Kept, NotADate, Before, After, Filtered };

struct Judgement {
  Fate fate = Fate::Kept;
  std::int64_t milliseconds = 0;  // its local time, after any shift (none without a date)
  std::int64_t readMilliseconds = 0;  // as read
  const TimeShift* shift = nullptr;   // the span it moves with, if any
  std::size_t filter = 0;
};

class RepairRules {
 public:
  RepairRules(HistoryFormat format, const RepairOptions& options);

  // Judges a record as read; changes nothing. Inline where no option applies (the usual repair),
  // as it runs for every record of both passes.
  Judgement Judge(std::span<const std::byte> record) const {
    if (!plain_) return JudgeByOptions(record);
    Judgement judgement;
    if (format_ == HistoryFormat::Records36) {
      judgement.milliseconds = clock_.Milliseconds<HistoryFormat::Records36>(record);
    } else if (HasUsableTime(record)) {
      judgement.milliseconds = clock_.Milliseconds<HistoryFormat::Records56>(record);
    } else {
      judgement.fate = Fate::NotADate;
    }
    judgement.readMilliseconds = judgement.milliseconds;
    return judgement;
  }
  // Writes the shifted time into a kept record that Judge found in a shifted span.
  void ApplyShift(std::span<std::byte> record, const Judgement& judgement) const;

  // The local time of a record already judged and kept (shifted if it was).
  std::int64_t MillisecondsOf(std::span<const std::byte> record) const {
    return format_ == HistoryFormat::Records36 ? clock_.Milliseconds<HistoryFormat::Records36>(record)
                                               : clock_.Milliseconds<HistoryFormat::Records56>(record);
  }

  HistoryFormat format() const { return format_; }
  std::size_t recordLength() const { return length_; }
  const RecordClock& clock() const { return clock_; }

 private:
  const TimeShift* ShiftOf(std::int64_t milliseconds) const;
  Judgement JudgeByOptions(std::span<const std::byte> record) const;

  HistoryFormat format_;
  std::size_t length_;
  const RepairOptions& options_;
  RecordClock clock_;
  bool plain_;  // no shift, span or filter: every record with a date is kept as read
};

}  // namespace orvandel
