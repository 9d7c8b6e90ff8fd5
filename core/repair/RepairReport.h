#pragma once
// What a repair changed, kind by kind, with the first few records of each, for a preview before
// anything is written and an account after.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/report/Coverage.h"
#include "core/format/HistoryFormat.h"

namespace orvandel {

// How many records one kind of change touched, and the first few of them: their times (local
// milliseconds), or for records without a date their numbers counted from 1.
struct ChangeCount {
  static constexpr std::size_t kShown = 5;
  std::int64_t count = 0;
  std::vector<std::int64_t> first;

  void Note(std::int64_t example) {
    if (count++ < static_cast<std::int64_t>(kShown)) first.push_back(example);
  }
  friend bool operator==(const ChangeCount&, const ChangeCount&) = default;
};

// A Records36 trailer's fields, as found in the source and as written.
struct TrailerFields {
  std::uint32_t count = 0;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  friend bool operator==(const TrailerFields&, const TrailerFields&) = default;
};

struct RepairReport {
  HistoryFormat format = HistoryFormat::Unrecognised;
  std::int64_t recordsRead = 0;
  std::int64_t recordsWritten = 0;

  ChangeCount shifted;                    // times as read, before the shift
  ChangeCount notADate;                   // record numbers: no date, or none once shifted
  ChangeCount droppedBefore;              // earlier than the span kept
  ChangeCount droppedAfter;               // at or after its end
  std::vector<ChangeCount> filtered;      // per RepairOptions::filters, in their order
  std::vector<std::string> filterReasons;  // their reasons, in the same order
  std::vector<std::string> filterCodes;    // and their codes
  // With RepairOptions::dropStrays: the runs far from the rest, each with its records as read.
  std::vector<DayCluster> strays;
  ChangeCount outOfOrder;                 // records earlier than the record kept before them
  std::int64_t ascendingRuns = 0;         // of the records kept, in file order
  ChangeCount sameMinute;                 // later records of a minute already written, in time order
  std::optional<TrailerFields> trailerBefore;  // Records36 only
  std::optional<TrailerFields> trailerAfter;
  // How the records were put in order: merged from their places in the source, or sorted in
  // chunks through this many scratch files.
  std::int64_t scratchFiles = 0;

  bool TrailerRebuilt() const { return trailerBefore != trailerAfter; }
  // The new file's size, and whether it is too small for any program to read it back as a
  // history file (no record, or one record of 56 bytes).
  std::int64_t BytesWritten() const {
    return recordsWritten * static_cast<std::int64_t>(RecordLength(format)) +
           (format == HistoryFormat::Records36 ? std::int64_t{kTrailerLength} : 0);
  }
  bool TooSmallToReadBack() const { return BytesWritten() < kSmallestHistoryFile; }
  // Whether the output differs from the source in anything but the order of bytes never moved.
  bool Changed() const {
    bool filteredAny = false;
    for (const ChangeCount& change : filtered) filteredAny = filteredAny || change.count > 0;
    return shifted.count > 0 || notADate.count > 0 || droppedBefore.count > 0 || droppedAfter.count > 0 ||
           filteredAny || outOfOrder.count > 0 || sameMinute.count > 0 || TrailerRebuilt();
  }
};

}  // namespace orvandel
