/*
 * Judges the records in one pass in file order and cuts the file wherever a kept record's minute
 * falls below that of the kept record before it. Each judgement goes to the report through
 * NoteDrop or directly, while startRun closes one run and opens the next. The trailer comes from
 * the same reader, so it can be read only after the last block.
 */
#include "core/repair/AscendingRuns.h"

#include <algorithm>

#include "core/time/MinuteOrder.h"
#include "core/format/RecordClock.h"

namespace orvandel {
namespace {

// A record without a valid date has no time to tell, so its number, counted from 1, is noted
// instead.
void NoteDrop(const Judgement& judgement, std::int64_t number, RepairReport& report) {
  switch (judgement.fate) {
    case Fate::NotADate:
      report.notADate.Note(number);
      break;
    case Fate::Before:
      report.droppedBefore.Note(judgement.milliseconds);
      break;
    case Fate::After:
      report.droppedAfter.Note(judgement.milliseconds);
      break;
    case Fate::Filtered:
      report.filtered[judgement.filter].Note(judgement.milliseconds);
      break;
    case Fate::Kept:
      break;
  }
}

}  // namespace

RunScan FindAscendingRuns(SourceReader& reader, std::int64_t recordCount, const RepairRules& rules,
                          const RepairOptions& options, RepairReport& report) {
  const std::size_t length = rules.recordLength();
  const bool is36 = rules.format() == HistoryFormat::Records36;
  RunScan scan;
  bool keptAny = false;
  MinuteOrder previous(0);
  const auto startRun = [&](std::int64_t first) {
    // The count goes on after the list is given up, so the report still gets the full number.
    if (++scan.runCount > static_cast<std::int64_t>(options.mostMergedRuns)) {
      // Past the most runs merged: the chunks take over, and the runs are of no more use.
      std::vector<SourceRun>().swap(scan.runs);
      return;
    }
    if (!scan.runs.empty()) scan.runs.back().end = first;
    // The end is provisional: the next run's start cuts it back.
    scan.runs.push_back({first, recordCount});
  };
  std::int64_t index = 0;
  ForEachBlock(reader, length, recordCount, [&](std::span<const std::byte> block) {
    for (std::size_t offset = 0; offset < block.size(); offset += length, ++index) {
      const Judgement judgement = rules.Judge(block.subspan(offset, length));
      if (judgement.shift && judgement.fate != Fate::NotADate) report.shifted.Note(judgement.readMilliseconds);
      if (judgement.fate != Fate::Kept) {
        NoteDrop(judgement, index + 1, report);
        scan.keptAsRead = false;
        continue;
      }
      if (judgement.shift) scan.keptAsRead = false;
      if (is36) scan.stamps.Fold(RecordStamp(block.subspan(offset, length)));
      const MinuteOrder order(judgement.milliseconds);
      if (!keptAny) {
        // From 0, not index, so that records dropped at the front belong to the first run.
        startRun(0);
      } else if (const auto step = CompareMinuteKeys(order, previous); step <= 0) {
        // Minutes 10, 12, 12, 11 give runs [0, 3) and [3, 4): the equal minute starts no run but
        // still rules out keeping the file as read.
        scan.keptAsRead = false;
        if (step < 0) {
          report.outOfOrder.Note(judgement.milliseconds);
          startRun(index);
        }
      }
      keptAny = true;
      previous = order;
    }
  });
  // No record kept: one run over everything, which the merge finds empty.
  if (!keptAny) scan.runs.push_back({0, recordCount});
  report.ascendingRuns = scan.runCount;
  if (rules.format() == HistoryFormat::Records36) {
    const std::span<const std::byte> trailer = reader.Next(kTrailerLength);
    std::copy(trailer.begin(), trailer.end(), scan.trailer.begin());
  }
  return scan;
}

}  // namespace orvandel
