/*
 * Turns the rain ledger's faults into text, either one sentence for each fault or one summary line
 * for a whole file. Both forms are put together from the same helpers for the kind's name, the
 * amount moved and the minute, so they describe a fault alike. Phrases and counts go through the
 * given Wording, while the lines told through a callback take the default one. Nothing here
 * changes a fault or keeps state between calls.
 */
#include "core/readings/RainFaultText.h"

#include <cstdio>

#include "core/words/DateTimeText.h"
#include "core/words/GroupedNumber.h"

namespace orvandel {
namespace {

// "yyyy-mm-dd hh:nn": a record's minute is its time.
std::string MinuteOf(std::int64_t milliseconds) { return DateTimeText(milliseconds).substr(0, 16); }

std::string Name(RainFaultKind kind, bool many, const Wording& w) {
  switch (kind) {
    case RainFaultKind::Jump: return many ? w.Text("Report", "rain counter jumps") : w.Text("Report", "rain counter jump");
    case RainFaultKind::Glitch:
      return many ? w.Text("Report", "rain total glitches") : w.Text("Report", "rain total glitch");
    case RainFaultKind::Reset:
      return many ? w.Text("Report", "rain counter resets") : w.Text("Report", "rain counter reset");
  }
  return "";
}

std::string Millimetres(float mm, const Wording& w) { return w.Decimal(MillimetresText(mm)); }

// What a fault of its kind moved: "of 108.8 mm", "from 150.0 mm to 0.0 mm".
std::string Amount(const RainFault& fault, const Wording& w) {
  // A jump is told by how far the total moved: from 10.0 to 118.8 it reads 108.8 mm. The other
  // kinds show both totals.
  if (fault.kind == RainFaultKind::Jump) return Fill(w.Text("Report", "of %1 mm"), {Millimetres(fault.Millimetres(), w)});
  return Fill(w.Text("Report", "from %1 mm to %2 mm"), {Millimetres(fault.beforeMm, w), Millimetres(fault.atMm, w)});
}

// What became of the fault's rain.
std::string Outcome(const RainFault& fault, const Wording& w) {
  switch (fault.kind) {
    case RainFaultKind::Jump: return w.Text("Report", "not rain");
    case RainFaultKind::Glitch: return w.Text("Report", "back at the next record, so no reading and no rain");
    case RainFaultKind::Reset:
      // Zero is booked when the counter restarts at 0.0, or when the new total is itself too much
      // for the interval: 30 mm in 5 minutes is above 250 * 5 / 60 = 20.8.
      return fault.bookedMm > 0.0f
                 ? Fill(w.Text("Report", "%1 mm since the reset booked as rain"), {Millimetres(fault.bookedMm, w)})
                 : w.Text("Report", "no rain booked");
  }
  return "";
}

}  // namespace

std::string MillimetresText(float mm) {
  char text[32];
  // snprintf cuts the text at 31 characters, so even the largest floats cannot overrun the buffer.
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(mm));
  return text;
}

std::string RainFaultText(const RainFault& fault, const Wording& w) {
  return Fill(w.Text("Report", "%1 %2 at %3 (record %4): %5"),
              {Name(fault.kind, false, w), Amount(fault, w), MinuteOf(fault.milliseconds), w.Count(fault.record),
               Outcome(fault, w)});
}

std::string RainFaultSummary(const RainFaultCounts& counts, const std::vector<RainFault>& faults, const Wording& w) {
  std::string text;
  for (const RainFaultKind kind : {RainFaultKind::Jump, RainFaultKind::Glitch, RainFaultKind::Reset}) {
    const std::int64_t count = kind == RainFaultKind::Jump     ? counts.jumps
                               : kind == RainFaultKind::Glitch ? counts.glitches
                                                               : counts.resets;
    if (count == 0) continue;
    std::string told = Fill(w.Text("Report", "%1 %2"), {w.Count(count), Name(kind, count > 1, w)});
    // The count covers every fault, but the list stops at kFaultsKept. A kind whose faults all
    // came later finds no match here and is told by count and name alone.
    for (const RainFault& fault : faults) {
      if (fault.kind != kind) continue;
      told = Fill(count > 1 ? w.Text("Report", "%1, the first %2 at %3") : w.Text("Report", "%1 %2 at %3"),
                  {told, Amount(fault, w), MinuteOf(fault.milliseconds)});
      break;
    }
    text += (text.empty() ? "" : ", ") + told;
  }
  return text;
}

std::int64_t TellRainFaults(const std::vector<RainFault>& faults, std::int64_t first, std::int64_t last,
                            const std::function<void(const std::string&)>& note) {
  std::int64_t told = 0;
  for (const RainFault& fault : faults) {
    if (fault.record < first || fault.record > last) continue;
    // The count goes up before the limit and `note` are tested, so an empty `note` still gives the
    // full number. With 13 faults in range, ten are told, then "3 more rain faults".
    if (++told <= kRainFaultsTold && note) note("Readings: " + RainFaultText(fault));
  }
  if (told > kRainFaultsTold && note) note("Readings: " + std::to_string(told - kRainFaultsTold) + " more rain faults");
  return told;
}

}  // namespace orvandel
