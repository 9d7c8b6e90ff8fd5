/*
 * Writes a report as text that two reports can be compared by. ReportFields puts the fields out in
 * a fixed order, with the Put overloads for those that may be absent, and PrintedReport joins the
 * label, value and severity of the rows that ReportRows makes.
 */
#include "support/ReportFields.h"

#include <bit>
#include <sstream>

#include "core/readings/Reading.h"
#include "core/report/ReportRows.h"

namespace orvandel {
namespace {

// The closing semicolon is written even without a place, so an absent value still shows and cannot
// run into the next field. The overloads for times and readings do the same.
void Put(std::ostream& out, const std::optional<RecordPlace>& place) {
  if (place) out << place->number << '@' << place->offset;
  out << ';';
}
void Put(std::ostream& out, const std::optional<PlacedTime>& time) {
  if (time) out << time->place.number << '@' << time->place.offset << '=' << time->milliseconds;
  out << ';';
}
void Put(std::ostream& out, const Occurrences& what) {
  out << what.count << ':';
  Put(out, what.first);
  // A missing time is written as -1, so a count with a place but no time differs from one that has
  // both.
  out << what.firstMilliseconds.value_or(-1) << ';';
}
void Put(std::ostream& out, const std::optional<ReadingAt>& at) {
  // The float goes out as its bit pattern: the stream's default six digits would hide small
  // differences, and 0.0 and -0.0 or two different NaNs stay apart.
  if (at) out << std::bit_cast<std::uint32_t>(at->value) << '#' << at->record << '=' << at->milliseconds;
  out << ';';
}
void Put(std::ostream& out, const ImplausibleReadings& what) {
  out << what.count << ':';
  Put(out, what.first);
}

}  // namespace

// Counts are written beside the lists they belong to, so a report that counts the same but lists
// other entries still differs.
std::string ReportFields(const HistoryReport& report) {
  std::ostringstream out;
  out << "kind " << static_cast<int>(report.format) << " size " << report.size << " records " << report.recordCount
      << "\nfirst ";
  Put(out, report.first);
  out << "\nlast ";
  Put(out, report.last);
  out << "\nearliest ";
  Put(out, report.earliest);
  out << "\nlatest ";
  Put(out, report.latest);
  out << "\nyears ";
  for (const auto& [year, count] : report.recordsPerYear) out << year << ':' << count << ' ';
  // The records outside the listed years end the line as a bare number, without a year and colon
  // before it.
  out << report.recordsInOtherYears << "\nout of order ";
  Put(out, report.outOfOrder);
  out << "\nsame minute ";
  Put(out, report.sameMinutePairs);
  out << "\ndoubled ";
  Put(out, report.doubledMinutes);
  out << "\nin the future ";
  Put(out, report.inTheFuture);
  out << "\nno date ";
  Put(out, report.notADate);
  // -1 stands for no usual interval, which keeps it apart from an interval of 0.
  out << "\nusual interval " << report.usualIntervalMinutes.value_or(-1) << " first " << report.firstIntervalMinutes
      << " changes " << report.intervalChangeCount << ':';
  for (const IntervalChange& change : report.intervalChanges)
    out << ' ' << change.untilMinute << '-' << change.fromMinute << ' ' << change.beforeMinutes << '>'
        << change.afterMinutes;
  out << "\nrain faults " << report.rainFaultCounts.jumps << '/' << report.rainFaultCounts.glitches << '/'
      << report.rainFaultCounts.resets << ':';
  // Each fault is its kind as a number, its record and time, then the three rain amounts as bit
  // patterns.
  for (const RainFault& fault : report.rainFaults)
    out << ' ' << static_cast<int>(fault.kind) << '#' << fault.record << '=' << fault.milliseconds << ' '
        << std::bit_cast<std::uint32_t>(fault.beforeMm) << ' ' << std::bit_cast<std::uint32_t>(fault.atMm) << ' '
        << std::bit_cast<std::uint32_t>(fault.bookedMm);
  out << "\ngaps " << report.gapCount << ':';
  for (const CoverageGap& gap : report.largestGaps) out << ' ' << gap.lastMinute << '-' << gap.nextMinute;
  out << "\ncoverage";
  for (const auto& [day, coverage] : report.coverage.Days()) {
    // A day's records, doubled and out-of-order counts come first, then its minute words as plain
    // numbers, so a single differing minute changes the text.
    out << ' ' << day << ':' << coverage.records << '/' << coverage.doubled << '/' << coverage.outOfOrder;
    for (const std::uint64_t word : coverage.minutes) out << ',' << word;
  }
  // Without a trailer the whole line is left out, so a report with one never matches a report
  // without.
  if (report.trailer)
    out << "\ntrailer " << report.trailer->expectedCount << ' ' << report.trailer->expectedFirst << ' '
        << report.trailer->expectedLast;
  out << "\nreadings";
  for (std::size_t reading = 0; reading < kReadingCount; ++reading) {
    // The loop index is cast to a Reading, so the enumerators must run from 0 to kReadingCount - 1
    // without holes.
    const ReadingSummary summary = report.readings[static_cast<Reading>(reading)];
    out << "\n  " << reading << ' ' << summary.missing << ' ';
    Put(out, summary.lowest);
    Put(out, summary.highest);
  }
  out << "\ntemperature ";
  Put(out, report.readings.temperatureOutOfRange);
  out << " wind ";
  Put(out, report.readings.windAbove75);
  out << " flag ";
  Put(out, report.readings.otherFlag);
  return out.str();
}

// Every gap listed.
std::string PrintedReport(const HistoryReport& report) {
  std::string text;
  // The severity is part of the line, so two rows with the same words but another severity differ.
  for (const ReportRow& row : ReportRows(report, {60, 1'000'000}))
    text += row.label + " | " + row.value + " | " + std::to_string(static_cast<int>(row.severity)) + '\n';
  return text + report.ReadingProblemsText();
}

}  // namespace orvandel
