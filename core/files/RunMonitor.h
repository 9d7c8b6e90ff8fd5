#pragma once
// The caller's view into a running operation: progress once per block, and the points where a
// stop the caller asked for is honoured.

#include <cstdint>

#include "core/Errors.h"
#include "core/files/OperationOptions.h"

namespace orvandel {

class RunMonitor {
 public:
  RunMonitor(const OperationOptions& options, std::int64_t bytesTotal)
      : options_(options), total_(bytesTotal) {}

  // A block was read: report it, and stop here if asked to.
  void Advance(std::int64_t bytes) {
    done_ += bytes;
    if (options_.progress) options_.progress(done_, total_);
    ThrowIfCancelled();
  }

  // The run found it has this many more bytes to read than it first said (a further pass).
  void AddToTotal(std::int64_t bytes) { total_ += bytes; }

  void Saving() const {
    if (options_.saving) options_.saving();
  }

  void ThrowIfCancelled() const {
    if (options_.cancelled && options_.cancelled()) throw Cancelled();
  }

  bool replaceExisting() const { return options_.replaceExisting; }

 private:
  const OperationOptions& options_;
  std::int64_t total_;
  std::int64_t done_ = 0;
};

}  // namespace orvandel
