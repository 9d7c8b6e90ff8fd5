#pragma once
// Progress of a long operation in bytes read, reported once per block (never per record).

#include <cstdint>
#include <functional>

namespace orvandel {

using ProgressCallback = std::function<void(std::int64_t bytesDone, std::int64_t bytesTotal)>;

class ProgressMeter {
 public:
  ProgressMeter(ProgressCallback callback, std::int64_t bytesTotal)
      : callback_(std::move(callback)), total_(bytesTotal) {}

  void Advance(std::int64_t bytes) {
    done_ += bytes;
    if (callback_) callback_(done_, total_);
  }

 private:
  ProgressCallback callback_;
  std::int64_t total_;
  std::int64_t done_ = 0;
};

}  // namespace orvandel
