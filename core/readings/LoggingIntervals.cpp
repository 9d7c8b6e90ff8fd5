#include "core/readings/LoggingIntervals.h"

namespace orvandel {

std::optional<std::int64_t> StepTally::Usual() const {
  std::int64_t usual = 0;
  for (std::int64_t step = 1; step <= kLongestInterval; ++step) {
    if (counts_[static_cast<std::size_t>(step)] > (usual ? counts_[static_cast<std::size_t>(usual)] : 0)) usual = step;
  }
  if (usual == 0) return std::nullopt;
  return usual;
}

std::int64_t LoggingIntervals::Settle(bool firstRecord) {
  // Add has moved the steps on by one: for the first record, only the step after it is known
  // (it is in next_, its own step_ is none).
  if (firstRecord) {
    if (!IsStep(next_)) return 0;
    return next_;  // the first record's interval is taken from the step after it, not put in force
  }
  const bool usual = IsStep(step_) && (step_ == before_ || step_ == next_);
  if (!usual) return inForce_ != 0 || !IsStep(step_) ? inForce_ : step_;
  if (inForce_ == 0) {
    first_ = step_;
  } else {
    if (changes_.size() < kChangesKept) changes_.push_back({pending_ - step_, pending_, inForce_, step_});
    ++changeCount_;
  }
  inForce_ = step_;
  return step_;
}

std::optional<std::int64_t> LoggingIntervals::Finish() {
  if (seen_ == 0) return std::nullopt;
  // The last record has no step after it: its own step counts where it is the one before too.
  const std::int64_t before = step_, step = next_;
  if (seen_ == 1) return 0;
  if (step == inForce_) return step;
  if (IsStep(step) && step == before) return step;
  return inForce_ != 0 ? inForce_ : (IsStep(step) ? step : 0);
}

}  // namespace orvandel
