#include "core/readings/RainLedger.h"

#include <cmath>

namespace orvandel {
namespace {

// A difference of two float totals carries their rounding (10.8 - 10.5 is 0.3000002): kept to a
// thousandth of a millimetre, far below any gauge's resolution, it reads as the gauge measured.
float Rounded(float mm) { return static_cast<float>(std::round(static_cast<double>(mm) * 1000.0) / 1000.0); }

}  // namespace

float RainLedger::Rise(const RainEntry& entry) {
  const float rise = entry.totalMm - trusted_;
  if (IsJump(rise, entry.intervalMinutes)) {
    Note(RainFaultKind::Jump, entry, 0.0f);
    trusted_ = entry.totalMm;
    return 0.0f;
  }
  trusted_ = entry.totalMm;
  return Rounded(rise);
}

float RainLedger::Fall(const RainEntry& entry, const RainEntry* next) {
  // Back at the next record (rain may have fallen meanwhile): this one misread, and the next
  // counts from the total before it.
  if (next && next->totalMm >= trusted_) {
    Note(RainFaultKind::Glitch, entry, 0.0f);
    return kMissing;
  }
  const float sinceReset = IsJump(entry.totalMm, entry.intervalMinutes) ? 0.0f : entry.totalMm;
  Note(RainFaultKind::Reset, entry, sinceReset);
  trusted_ = entry.totalMm;
  return sinceReset;
}

void RainLedger::Note(RainFaultKind kind, const RainEntry& entry, float booked) {
  switch (kind) {
    case RainFaultKind::Jump: ++counts_.jumps; break;
    case RainFaultKind::Glitch: ++counts_.glitches; break;
    case RainFaultKind::Reset: ++counts_.resets; break;
  }
  if (faults_.size() < kFaultsKept)
    faults_.push_back({kind, entry.record, entry.milliseconds, trusted_, entry.totalMm, booked});
}

}  // namespace orvandel
