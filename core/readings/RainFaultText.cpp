#include "core/readings/RainFaultText.h"

#include <cstdio>

#include "core/words/DateTimeText.h"
#include "core/words/GroupedNumber.h"

namespace orvandel {
namespace {

// "yyyy-mm-dd hh:nn": a record's minute is its time.
std::string MinuteOf(std::int64_t milliseconds) { return DateTimeText(milliseconds).substr(0, 16); }

const char* Name(RainFaultKind kind, bool many) {
  switch (kind) {
    case RainFaultKind::Jump: return many ? "rain counter jumps" : "rain counter jump";
    case RainFaultKind::Glitch: return many ? "rain total glitches" : "rain total glitch";
    case RainFaultKind::Reset: return many ? "rain counter resets" : "rain counter reset";
  }
  return "";
}

// What a fault of its kind moved: "of 108.8 mm", "from 150.0 mm to 0.0 mm".
std::string Amount(const RainFault& fault) {
  if (fault.kind == RainFaultKind::Jump) return "of " + MillimetresText(fault.Millimetres()) + " mm";
  return "from " + MillimetresText(fault.beforeMm) + " mm to " + MillimetresText(fault.atMm) + " mm";
}

}  // namespace

std::string MillimetresText(float mm) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(mm));
  return text;
}

std::string RainFaultText(const RainFault& fault) {
  std::string text = std::string(Name(fault.kind, false)) + " " + Amount(fault) + " at " +
                     MinuteOf(fault.milliseconds) + " (record " + GroupedNumber(fault.record) + "): ";
  switch (fault.kind) {
    case RainFaultKind::Jump: return text + "not rain";
    case RainFaultKind::Glitch: return text + "back at the next record, so no reading and no rain";
    case RainFaultKind::Reset:
      return text + (fault.bookedMm > 0.0f ? MillimetresText(fault.bookedMm) + " mm since the reset booked as rain"
                                           : "no rain booked");
  }
  return text;
}

std::string RainFaultSummary(const RainFaultCounts& counts, const std::vector<RainFault>& faults) {
  std::string text;
  for (const RainFaultKind kind : {RainFaultKind::Jump, RainFaultKind::Glitch, RainFaultKind::Reset}) {
    const std::int64_t count = kind == RainFaultKind::Jump     ? counts.jumps
                               : kind == RainFaultKind::Glitch ? counts.glitches
                                                               : counts.resets;
    if (count == 0) continue;
    if (!text.empty()) text += ", ";
    text += GroupedNumber(count) + " " + Name(kind, count > 1);
    for (const RainFault& fault : faults) {
      if (fault.kind != kind) continue;
      text += (count > 1 ? ", the first " : " ") + Amount(fault) + " at " + MinuteOf(fault.milliseconds);
      break;
    }
  }
  return text;
}

std::int64_t TellRainFaults(const std::vector<RainFault>& faults, std::int64_t first, std::int64_t last,
                            const std::function<void(const std::string&)>& note) {
  std::int64_t told = 0;
  for (const RainFault& fault : faults) {
    if (fault.record < first || fault.record > last) continue;
    if (++told <= kRainFaultsTold && note) note("Readings: " + RainFaultText(fault));
  }
  if (told > kRainFaultsTold && note) note("Readings: " + std::to_string(told - kRainFaultsTold) + " more rain faults");
  return told;
}

}  // namespace orvandel
